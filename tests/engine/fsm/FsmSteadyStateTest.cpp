// Running machines allocate nothing per frame once warmed up: 300 machines of the demo kinds.
#include <gtest/gtest.h>

#include "FsmTestSupport.h"
#include "engine/core/Transform.h"
#include "support/CountingAllocator.h"

using namespace Tolq::Engine;
using namespace TolqTest;

namespace {

class FsmSteadyState : public FsmTest {
protected:
    // Blinkers, counters, movers and a ring of pingers, from the resource definitions.
    void Build(int count) {
        const char* kinds[] = {"Fsm/DemoBlink", "Fsm/DemoCounter", "Fsm/DemoMover",
                               "Fsm/DemoPinger"};
        StateMachine* firstPinger = nullptr;
        StateMachine* lastPinger = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("m" + std::to_string(i));
            auto* sm = go->AddComponent<StateMachine>();
            sm->SetDefinition(FsmDefinition::LoadResource(kinds[i % 4]));
            machines.push_back(sm);
            if (i % 4 == 0)
                sm->FindVariable("light")->SetGameObjectValue(GameObject::Create("light", go));
            if (i % 4 == 3) {
                if (lastPinger)
                    sm->FindVariable("peer")->SetGameObjectValue(lastPinger->gameObject());
                else
                    firstPinger = sm;
                lastPinger = sm;
            }
        }
        if (firstPinger && lastPinger)
            firstPinger->FindVariable("peer")->SetGameObjectValue(lastPinger->gameObject());
    }
    std::vector<StateMachine*> machines;
};

TEST_F(FsmSteadyState, ThreeHundredMachinesAllocateNothingPerFrame) {
    Build(300);
    Frames(120);
    const auto entersBefore = machines[3]->GetFsm()->EnterCount();
    {
        AllocationCounter counter;
        Frames(600);
        EXPECT_EQ(counter.Count(), 0u);
    }
    // And they did run: states changed, pings went round, objects moved.
    EXPECT_GT(machines[3]->GetFsm()->EnterCount(), entersBefore + 20);
    EXPECT_GT(machines[3]->FindVariable("hits")->Int(), 10);
    EXPECT_GT(machines[0]->GetFsm()->EnterCount(), 40u);
    EXPECT_NE(machines[2]->gameObject()->transform()->localPosition().x, 0.0f);
    EXPECT_FALSE(Logged("machine"));  // no errors on the way
}

}  // namespace
