// One engine frame of 100 to 3,000 running state machines (blinkers, counters, movers and a ring of
// pingers, from the demo definitions in Fsm/), beside the same behaviours written as plain
// components, and a floor of as many components whose Update does nothing. Also the cost of one
// event that switches a machine's state, beside a hand-written switch.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"

using namespace Tolq::Engine;

namespace {

void Fresh() {
    EngineLoop::Get().Reset();
    Tolq::Log::SetEcho(false);
    static bool rooted = false;
    if (!rooted) {
        const char* assets = std::getenv("TOLQ_ASSETS");
        Resources::SetRoot(std::string(assets ? assets : "assets") + "/Resources");
        rooted = true;
    }
}

void BuildMachines(int count) {
    const char* kinds[] = {"Fsm/DemoBlink", "Fsm/DemoCounter", "Fsm/DemoMover", "Fsm/DemoPinger"};
    StateMachine *first = nullptr, *last = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("m" + std::to_string(i));
        auto* sm = go->AddComponent<StateMachine>();
        auto def = FsmDefinition::LoadResource(kinds[i % 4]);
        if (!def)
            throw std::runtime_error(std::string("no ") + kinds[i % 4] +
                                     " (run from the repository root)");
        sm->SetDefinition(def);
        if (i % 4 == 0)
            sm->FindVariable("light")->SetGameObjectValue(GameObject::Create("light", go));
        if (i % 4 == 3) {
            if (last)
                sm->FindVariable("peer")->SetGameObjectValue(last->gameObject());
            else
                first = sm;
            last = sm;
        }
    }
    if (first) first->FindVariable("peer")->SetGameObjectValue(last->gameObject());
}

// The same four behaviours, written by hand.
struct Blink : Component {
    GameObject* light = nullptr;
    float t = 0;
    bool on = true;
    void Start() override { light->SetActive(true); }
    void Update() override {
        t += Time::deltaTime();
        if (t >= 0.25f) {
            t = 0;
            on = !on;
            light->SetActive(on);
        }
    }
};
struct Counter : Component {
    int n = 0;
    void Update() override {
        if (++n > 30) n = 0;
    }
};
struct Mover : Component {
    float x = 0, dir = 2;
    void Update() override {
        x += dir * Time::deltaTime();
        Vector3 p = transform()->localPosition();
        p.x = x;
        transform()->SetLocalPosition(p);
        if ((dir > 0 && x > 1) || (dir < 0 && x < -1)) dir = -dir;
    }
};
struct Pinger : Component {
    Pinger* peer = nullptr;
    float t = 0;
    bool serving = true;
    int hits = 0;
    void Ping() {
        ++hits;
        serving = true;
        t = 0;
    }
    void Update() override {
        if (!serving) return;
        t += Time::deltaTime();
        if (t >= 0.2f) {
            serving = false;
            peer->Ping();
        }
    }
};
struct Idle : Component {
    void Update() override {}
};

void BuildHandwritten(int count) {
    Pinger *first = nullptr, *last = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("m" + std::to_string(i));
        switch (i % 4) {
            case 0:
                go->AddComponent<Blink>()->light = GameObject::Create("light", go);
                break;
            case 1:
                go->AddComponent<Counter>();
                break;
            case 2:
                go->AddComponent<Mover>();
                break;
            case 3: {
                auto* p = go->AddComponent<Pinger>();
                if (last)
                    p->peer = last;
                else
                    first = p;
                last = p;
            }
        }
    }
    if (first) first->peer = last;
}

void Run(benchmark::State& state, void (*build)(int)) {
    Fresh();
    build(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) EngineLoop::Get().Frame(1.0f / 60.0f);
    for (auto _ : state) EngineLoop::Get().Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EngineLoop::Get().Reset();
}

void BM_Frame_StateMachines(benchmark::State& s) {
    Run(s, &BuildMachines);
}
void BM_Frame_Handwritten(benchmark::State& s) {
    Run(s, &BuildHandwritten);
}
void BM_Frame_IdleComponents(benchmark::State& s) {
    Run(s, [](int n) {
        for (int i = 0; i < n; ++i)
            GameObject::Create("m" + std::to_string(i))->AddComponent<Idle>();
    });
}
// 300 is a busy level; the larger sizes show whether a machine's cost stays flat.
BENCHMARK(BM_Frame_StateMachines)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);
BENCHMARK(BM_Frame_Handwritten)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);
BENCHMARK(BM_Frame_IdleComponents)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);

// One event switching between two states, each with one action.
void BM_Event_StateMachine(benchmark::State& state) {
    Fresh();
    auto* sm = GameObject::Create("m")->AddComponent<StateMachine>();
    sm->SetDefinition(FsmDefinition::Parse(R"({"states": [
        {"name": "A", "actions": [{"type": "AddInt", "variable": {"var": "n"}}], "transitions": {"Go": "B"}},
        {"name": "B", "actions": [{"type": "AddInt", "variable": {"var": "n"}}], "transitions": {"Go": "A"}}],
        "variables": {"n": {"type": "int"}}})",
                                           "bench"));
    EngineLoop::Get().Frame(1.0f / 60.0f);
    int sent = 0;
    for (auto _ : state) {
        sm->SendEvent("Go");
        // The per-frame switch budget guards against loops; a new frame now and then keeps
        // this honest loop of events under it.
        if (++sent == 900) {
            EngineLoop::Get().Frame(1.0f / 60.0f);
            sent = 0;
        }
    }
    benchmark::DoNotOptimize(sm->FindVariable("n")->Int());
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_Event_StateMachine);

void BM_Event_Handwritten(benchmark::State& state) {
    struct Switch {
        int state = 0, n = 0;
        void Event(std::string_view e) {
            if (e == "Go") {
                state = 1 - state;
                ++n;
            }
        }
    } sw;
    std::string_view ev = "Go";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ev);
        sw.Event(ev);
        benchmark::DoNotOptimize(sw.n);
    }
}
BENCHMARK(BM_Event_Handwritten);

}  // namespace

BENCHMARK_MAIN();
