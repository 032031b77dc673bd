/*
 * Records the hooks of scripted test actions as strings in one process-wide list, and builds
 * machines from JSON to run them. Each hook writes its entry before it acts, so the entry stands
 * even when that hook then throws, and precedes whatever its own events cause. The fixture empties
 * the list before each test, and reloads the globals both before and after it.
 */
#include "FsmTestSupport.h"

#include <stdexcept>

#include "engine/fsm/FsmVariables.h"

using namespace Tolq::Engine;

namespace TolqTest {

std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

std::string TraceText() {
    std::string s;
    for (auto& e : Trace()) s += (s.empty() ? "" : " ") + e;
    return s;
}

void ProbeAction::hook(const char* name) {
    Trace().push_back(tag + "." + name);
    if (fail == name) throw std::runtime_error("probe failed");
}

void ProbeAction::OnSetup() {
    hook("setup");
}

void ProbeAction::OnEnter() {
    updates_ = 0;
    hook("enter");
    if (finish == "enter") Finish();
    // Several events, space-separated, sent one after the other from this one hook.
    for (std::size_t at = 0; at < send.size();) {
        // For "A B" the first pass sends "A" and moves to 2; the second finds no space, sends "B"
        // and ends. Doubled spaces give an empty piece, which is skipped.
        std::size_t end = send.find(' ', at);
        if (end == std::string::npos) end = send.size();
        if (end > at) SendEvent(send.substr(at, end - at));
        at = end + 1;
    }
}

void ProbeAction::OnUpdate() {
    hook("update");
    // With after = 2 the first update counts 1 and the second finishes. Entering resets the count,
    // so a revisited state waits the full number again.
    if (finish == "update" && ++updates_ >= after) Finish();
}

void ProbeAction::OnExit() {
    hook("exit");
    if (!exitSend.empty()) SendEvent(exitSend);
}

bool ProbeAction::OnEvent(std::string_view e) {
    Trace().push_back(tag + ".event:" + std::string(e));
    // Without the empty check, an unset eat would match an event with an empty name.
    return !eat.empty() && e == eat;
}

TOLQ_FSM_ACTION(ProbeAction, "Probe") {
    a.Param("tag", &ProbeAction::tag);
    a.Param("finish", &ProbeAction::finish);
    a.Param("after", &ProbeAction::after);
    a.Param("send", &ProbeAction::send);
    a.Param("eat", &ProbeAction::eat);
    a.Param("exitSend", &ProbeAction::exitSend);
    a.Param("fail", &ProbeAction::fail);
}

void FsmTest::SetUp() {
    EngineTest::SetUp();
    Trace().clear();
    FsmGlobals::Reload();
}

void FsmTest::TearDown() {
    EngineTest::TearDown();
    FsmGlobals::Reload();
}

StateMachine* FsmTest::Make(const std::string& json, const std::string& objectName) {
    auto* go = GameObject::Create(objectName);
    auto* sm = go->AddComponent<StateMachine>();
    sm->SetDefinition(FsmDefinition::Parse(json, "test"));
    return sm;
}

}  // namespace TolqTest
