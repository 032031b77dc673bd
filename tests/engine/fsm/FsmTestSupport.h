#pragma once
// Small machines for tests: a recording action and a fixture that builds machines from JSON.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fsm/FsmDefinition.h"
#include "engine/fsm/StateMachine.h"
#include "support/EngineFixture.h"

namespace TolqTest {

// Every hook of every "Probe" action, as "tag.hook" (events as "tag.event:Name").
std::vector<std::string>& Trace();
std::string TraceText();

// "Probe": records its hooks. finish: "enter", "never", or "update" (after `after` updates);
// send: events (space-separated) it sends to its machine on enter; eat: an event it eats; exitSend:
// an event it sends on exit; fail: a hook that throws.
class ProbeAction : public Tolq::Engine::FsmAction {
public:
    std::string tag = "p";
    std::string finish = "enter";
    std::int32_t after = 1;
    std::string send, eat, exitSend, fail;

    void OnSetup() override;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    bool OnEvent(std::string_view e) override;

private:
    void hook(const char* name);
    int updates_ = 0;
};

class FsmTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A machine on a new object, from a definition's JSON (parsed as file "test").
    Tolq::Engine::StateMachine* Make(const std::string& json,
                                     const std::string& objectName = "obj");
};

}  // namespace TolqTest
