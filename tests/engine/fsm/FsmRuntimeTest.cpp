// The machine's semantics, as small machines driven step by step against the hooks they record.
#include <gtest/gtest.h>

#include <algorithm>

#include "FsmTestSupport.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"
#include "engine/fsm/StandardActions.h"

using namespace Tolq::Engine;
using namespace TolqTest;

namespace {

// One machine, the steps that drive it and the text it must leave behind. The steps run in order
// on a single machine, so each one starts from the state the one before it left.
struct Case {
    const char* name;
    const char* json;
    // frame, event:E, state:S, disable, enable, @ (active state), # (the actions the next frame
    // calls, "#-" when the frame leaves the machine alone)
    std::vector<std::string> steps;
    // The recorded entries joined by single spaces: "tag.hook" from the Probe actions, mixed with
    // what the "@" and "#" steps add at the moment they run. The order is therefore part of the
    // check, and a lone "@" means that no state was active.
    const char* trace;
    // Trailing members with defaults, so a row can leave them out. A row that needs withSetup has
    // to give this one too.
    bool restartOnEnable = true;
    // When false, the setup entries are removed before comparing, which keeps them out of the rows
    // that aren't about set-up.
    bool withSetup = false;
};

// Lets gtest print a failing row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// To read a row, take FinishedWhenEveryActionHasFinished. The first frame enters "a". The next two
// update it, and the second update finishes it because "after" is 2. The state then has nothing
// left to wait for, so FINISHED is raised: "a" sees it as an event, exits, and "e" is entered, all
// in that third frame. A Probe without "finish" finishes on entering, which is why many rows show
// FINISHED straight after an enter.
const Case kCases[] = {
    {"SetsUpEveryActionOnceThenEntersTheStartState",
     R"({"startState": "A", "states": [
         {"name": "B", "actions": [{"type": "Probe", "tag": "b"}]},
         {"name": "A", "actions": [{"type": "Probe", "tag": "a1"}, {"type": "Probe", "tag": "a2", "finish": "never"}]}]})",
     {"frame", "frame", "@"},
     "b.setup a1.setup a2.setup a1.enter a2.enter a2.update @A",
     true,
     true},
    {"FinishedWhenEveryActionHasFinished",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "update", "after": 2}],
          "transitions": {"FINISHED": "End"}},
         {"name": "End", "actions": [{"type": "Probe", "tag": "e", "finish": "never"}]}]})",
     {"frame", "frame", "frame", "@"},
     "a.enter a.update a.update a.event:FINISHED a.exit e.enter @End"},
    {"AStateWithoutActionsFinishesAtOnce",
     R"({"states": [{"name": "A", "transitions": {"FINISHED": "B"}},
                    {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})",
     {"frame", "@"},
     "b.enter @B"},
    {"StateTransitionsComeBeforeGlobalOnesAndUnknownEventsPass",
     R"({"globalTransitions": {"Go": "G"}, "states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}], "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]},
         {"name": "G"}]})",
     {"frame", "event:Nope", "event:Go", "@", "event:Go", "@"},
     "a.enter a.event:Nope a.event:Go a.exit b.enter @B b.event:Go b.exit @G"},
    {"AnEatenEventReachesNoLaterActionAndNoTransition",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "x", "finish": "never", "eat": "Go"},
                                   {"type": "Probe", "tag": "y", "finish": "never"}],
          "transitions": {"Go": "B", "Other": "B"}},
         {"name": "B"}]})",
     {"frame", "event:Go", "@", "event:Other", "@"},
     "x.enter y.enter x.event:Go @A x.event:Other y.event:Other x.exit y.exit "
     "@B"},
    {"ASwitchAskedOnEnterStopsEnteringAndOnlyEnteredActionsExit",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "p", "send": "Go"}, {"type": "Probe", "tag": "q"}],
          "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "r", "finish": "never"}]}]})",
     {"frame", "@"},
     "p.enter p.event:Go p.exit r.enter @B"},
    {"EventsSentWhileLeavingAStateReachTheNextOne",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "p", "finish": "never", "exitSend": "Ping"}],
          "transitions": {"Go": "B", "Ping": "A"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "r", "finish": "never"}], "transitions": {"Ping": "C"}},
         {"name": "C"}]})",
     {"frame", "event:Go", "@"},
     "p.enter p.event:Go p.exit r.enter r.event:Ping r.exit @C"},
    {"EventsFromLeavingComeBeforeTheNextStatesEntryEvents",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never", "exitSend": "Y"}],
          "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never", "send": "Z"}],
          "transitions": {"Y": "FromY", "Z": "C"}},
         {"name": "C", "transitions": {"Y": "WrongY"}},
         {"name": "FromY"}, {"name": "WrongY"}]})",
     {"frame", "event:Go", "@"},
     "a.enter a.event:Go a.exit b.enter b.event:Y b.exit @FromY"},
    {"EventsSentWithTheSwitchComeBeforeTheNextStatesFinished",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never", "send": "Go Y"}],
          "transitions": {"Go": "B"}},
         {"name": "B", "transitions": {"Y": "FromY", "FINISHED": "C"}},
         {"name": "C", "transitions": {"Y": "WrongY"}},
         {"name": "FromY"}, {"name": "WrongY"}]})",
     {"frame", "@"},
     "a.enter a.event:Go a.exit @FromY"},
    {"WaitingEventsWithoutATransitionLeaveFinishedToTheState",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never", "send": "Go Y"}],
          "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b"}], "transitions": {"FINISHED": "C"}},
         {"name": "C"}]})",
     {"frame", "@"},
     "a.enter a.event:Go a.exit b.enter b.event:Y b.event:FINISHED b.exit @C"},
    {"DisablingLeavesTheStateAndEnablingRestarts",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "p", "finish": "never"}], "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "q", "finish": "never"}]}]})",
     {"frame", "event:Go", "disable", "@", "event:Go", "enable", "@"},
     "p.enter p.event:Go p.exit q.enter q.exit @ p.enter @A"},
    {"WithoutRestartDisablingPausesWhereItIs",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "p", "finish": "never"}], "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "q", "finish": "update", "after": 1}],
          "transitions": {"FINISHED": "C"}},
         {"name": "C"}]})",
     {"frame", "event:Go", "disable", "frame", "frame", "event:Go", "@", "enable", "frame", "@"},
     "p.enter p.event:Go p.exit q.enter @B q.update q.event:FINISHED q.exit @C",
     false},
    {"ASwitchAskedWhileSwitchedOffWaitsForSwitchingOn",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})",
     {"frame", "disable", "state:B", "frame", "@", "enable", "@"},
     "a.enter @A a.exit b.enter @B",
     false},
    {"ASwitchAskedWhileSwitchedOffIsDroppedWhenEnablingRestarts",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})",
     {"frame", "disable", "state:B", "frame", "@", "enable", "@"},
     "a.enter a.exit @ a.enter @A"},
    {"AStartStateSetBeforeStartIsWhereItStarts",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})",
     {"state:B", "@", "frame", "@", "state:A", "@"},
     "@ b.enter @B b.exit a.enter @A"},
    {"SetStateToTheActiveStateEntersItAgain",
     R"({"states": [{"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]}]})",
     {"frame", "state:A", "@"},
     "a.enter a.exit a.enter @A"},
    {"AFaultInAnActionEndsThatActionOnly",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never", "fail": "enter"},
                                   {"type": "Probe", "tag": "b"}],
          "transitions": {"FINISHED": "B"}},
         {"name": "B"}]})",
     {"frame", "@"},
     "a.enter b.enter a.event:FINISHED b.event:FINISHED a.exit b.exit @B"},
    {"TheFrameVisitsAMachineOnlyWhileAnActionUpdates",
     R"({"states": [
         {"name": "A", "actions": [{"type": "Probe", "tag": "a"}], "transitions": {"Go": "B"}},
         {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "update", "after": 2},
                                   {"type": "TestExternal"}],
          "transitions": {"FINISHED": "C", "Back": "A"}},
         {"name": "C", "actions": [{"type": "Probe", "tag": "c", "finish": "never"}],
          "transitions": {"Back": "A"}}]})",
     {"#",          "frame", "#",     "event:Go", "#", "frame", "frame",   "#", "frame",  "@",
      "event:Back", "#",     "frame", "state:C",  "#", "frame", "disable", "#", "enable", "#"},
     "#- a.enter a.event:FINISHED #- a.event:Go a.exit b.enter #1 b.update b.update #- @B "
     "b.event:Back b.exit a.enter a.event:FINISHED #- a.exit c.enter #1 c.update c.exit #- "
     "a.enter a.event:FINISHED #-"},
    {"ManyUpdatingActionsUpdateInOrderAsSomeFinish",
     R"({"states": [{"name": "A", "actions": [
         {"type": "Probe", "tag": "p1", "finish": "never"}, {"type": "Probe", "tag": "p2", "finish": "update"},
         {"type": "Probe", "tag": "p3", "finish": "never"}, {"type": "Probe", "tag": "p4", "finish": "never"},
         {"type": "Probe", "tag": "p5", "finish": "never", "fail": "update"},
         {"type": "Probe", "tag": "p6", "finish": "never"}]}]})",
     {"frame", "#", "frame", "#", "frame", "#", "event:Go"},
     "p1.enter p2.enter p3.enter p4.enter p5.enter p6.enter #6 p1.update p2.update p3.update "
     "p4.update p5.update p6.update #4 p1.update p3.update p4.update p6.update #4 "
     "p1.event:Go p2.event:Go p3.event:Go p4.event:Go p5.event:Go p6.event:Go"},
};

class FsmRuntimeCases : public FsmTest, public ::testing::WithParamInterface<Case> {};

// Plays the steps of one row and compares everything recorded with its trace. The "@" and "#"
// steps write into the same list as the actions, so the trace shows what had happened before each
// of them.
TEST_P(FsmRuntimeCases, Trace) {
    const Case& c = GetParam();
    StateMachine* sm = Make(c.json);
    // Set before the first step, while the machine has not started, so it holds for the whole row.
    sm->SetRestartOnEnable(c.restartOnEnable);
    std::vector<std::string> marks;
    // Whole words are compared first, then the two prefixes. Both "event:" and "state:" have six
    // characters, so substr(6) leaves the name: "event:Go" sends "Go". Events and state changes
    // are made directly, without a frame, so their effects must be in the trace before the next
    // step. A misspelt step fails the row instead of being skipped.
    for (const std::string& step : c.steps) {
        if (step == "frame")
            Frames(1);
        else if (step == "disable")
            sm->SetEnabled(false);
        else if (step == "enable")
            sm->SetEnabled(true);
        else if (step == "@")
            Trace().push_back("@" + sm->ActiveStateName());
        else if (step == "#")
            Trace().push_back(sm->Hot() ? "#" + std::to_string(sm->Hot()->UpdatingCount())
                                        : std::string("#-"));
        else if (step.rfind("event:", 0) == 0)
            sm->SendEvent(step.substr(6));
        else if (step.rfind("state:", 0) == 0)
            sm->SetState(step.substr(6));
        else
            FAIL() << "bad step " << step;
    }
    // Filtered after the run, since the setup entries are recorded among the others when the
    // machine starts.
    if (!c.withSetup)
        std::erase_if(Trace(), [](const std::string& s) { return s.ends_with(".setup"); });
    EXPECT_EQ(TraceText(), c.trace);
}

// Gives every row a test of its own, so one wrong trace doesn't hide the rows after it.
INSTANTIATE_TEST_SUITE_P(Machines, FsmRuntimeCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Finishes only when the test says so, like an action waiting for a tween's callback.
class ExternalAction : public FsmAction {
public:
    // The action whose state is active now, or null. There is one pointer for the whole program,
    // so a test should have no more than one such action entered at a time; a second would replace
    // the first.
    static inline ExternalAction* current = nullptr;
    // Doesn't finish, so the state stays open. The row
    // TheFrameVisitsAMachineOnlyWhileAnActionUpdates relies on this: once its Probe is done, state
    // B remains active with nothing to update.
    void OnEnter() override { current = this; }
    // Cleared on leaving, so a test can tell from the pointer that the state was left.
    void OnExit() override { current = nullptr; }
};
// Registers the type under the name used in the JSON. The body is empty because the action has no
// parameters.
TOLQ_FSM_ACTION(ExternalAction, "TestExternal") {}

class FsmRuntime : public FsmTest {};

// Finish is called here by the test, outside any hook and between frames. The machine has to raise
// FINISHED and switch inside that call, not wait for the next frame.
TEST_F(FsmRuntime, AFinishFromOutsideTheHooksRaisesFinishedAtOnce) {
    StateMachine* sm = Make(R"({"states": [{"name": "A", "actions": [{"type": "TestExternal"}],
        "transitions": {"FINISHED": "B"}}, {"name": "B"}]})");
    Frames(2);
    // An ASSERT, because the pointer is used two lines further down.
    ASSERT_NE(ExternalAction::current, nullptr);
    EXPECT_EQ(sm->ActiveStateName(), "A");
    ExternalAction::current->Finish();
    EXPECT_EQ(sm->ActiveStateName(), "B");
    // The switch ran OnExit of the old state too, all before Finish returned to the test.
    EXPECT_EQ(ExternalAction::current, nullptr);
}

// A and B have no actions, so each finishes as it is entered and leads to the other without end.
// The machine has to stop after a bounded number of switches and let the frame go on.
TEST_F(FsmRuntime, ALoopOfEmptyStatesIsCutEachFrameAndReportedOnce) {
    StateMachine* sm = Make(R"({"states": [{"name": "A", "transitions": {"FINISHED": "B"}},
                                           {"name": "B", "transitions": {"FINISHED": "A"}}]})");
    Frames(1);
    EXPECT_TRUE(Logged("more than 1000 state switches in one frame"));
    // The limit counts switches while this counts entries, and the first entry needs no switch
    // before it. A thousand switches can thus give 1001 entries, which is the upper bound below.
    const auto enters = sm->GetFsm()->EnterCount();
    EXPECT_GE(enters, 1000u);
    EXPECT_LE(enters, 1001u);  // per frame, however many times the machine is driven in it
    Frames(1);                 // goes on, still bounded
    // With 1001 entries in the first frame this allows 2004 in total, so the second frame gets a
    // limit of its own but no more than about the same amount.
    EXPECT_LE(sm->GetFsm()->EnterCount(), 2 * enters + 2);
    Frames(30);
    // Thirty-two frames have run into the limit by now, and the log must still hold one message,
    // or a looping machine would flood it.
    EXPECT_EQ(std::ranges::count_if(logs_,
                                    [](const std::string& l) {
                                        return l.find("state switches in one frame") !=
                                               std::string::npos;
                                    }),
              1);
}

// The text needed to find a fault: the object's path, the machine, the state and the action's
// number and type. The first Probe is there to make the faulty one number 2, which shows that
// actions are counted from 1.
TEST_F(FsmRuntime, AFaultNamesTheObjectMachineStateAndAction) {
    auto* parent = GameObject::Create("Level");
    StateMachine* sm = Make(R"({"name": "Door", "states": [{"name": "Shut", "actions": [
        {"type": "Probe"}, {"type": "Probe", "fail": "enter"}]}]})",
                            "Door");
    // The parent is set after the machine was made and before it runs. The path in the message
    // must therefore be the one at the time of the fault, "Level/Door".
    sm->gameObject()->SetParent(parent);
    Frames(1);
    EXPECT_TRUE(
        Logged("Level/Door machine 'Door', state 'Shut', action 2 'Probe': OnEnter: probe failed"));
}

TEST_F(FsmRuntime, EventsReachOnlyEnabledStartedMachines) {
    StateMachine* sm = Make(R"({"states": [{"name": "A", "transitions": {"Go": "B"},
        "actions": [{"type": "Probe", "finish": "never"}]}, {"name": "B"}]})");
    // The event is dropped, not kept for later: otherwise the frame below would take the machine
    // to B.
    sm->SendEvent("Go");  // not started yet
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "A");
    // Switching the object off and on restarts the machine at once, with no frame between, so it
    // is back in A.
    sm->gameObject()->SetActive(false);
    sm->gameObject()->SetActive(true);
    EXPECT_EQ(sm->ActiveStateName(), "A");
    sm->SetEnabled(false);
    sm->SendEvent("Go");
    // With restart left on, disabling leaves the state, so there is no active state whose
    // transition "Go" could take.
    EXPECT_EQ(sm->ActiveStateName(), "");
    sm->SetEnabled(true);
    sm->SendEvent("Go");
    EXPECT_EQ(sm->ActiveStateName(), "B");
}

// The second action has no target, so it works on the machine's own object, in the middle of
// entering state A. The rest of the entry must be given up: "q" is set up but not entered, and
// only "p" gets an exit.
TEST_F(FsmRuntime, SwitchingOffItsOwnObjectFromAnActionStopsCleanly) {
    StateMachine* sm = Make(R"({"states": [{"name": "A", "actions": [
        {"type": "Probe", "tag": "p", "finish": "never"},
        {"type": "SetActive", "active": false},
        {"type": "Probe", "tag": "q", "finish": "never"}]}]})");
    Frames(1);
    EXPECT_FALSE(sm->gameObject()->activeSelf());
    EXPECT_EQ(sm->ActiveStateName(), "");
    EXPECT_EQ(TraceText(), "p.setup q.setup p.enter p.exit");
    // Activating enters A again right here, before the call returns. The trace grows by one enter
    // and exit but no setup, as actions are set up once per machine.
    sm->gameObject()->SetActive(true);  // restarts, and switches itself off again
    EXPECT_FALSE(sm->gameObject()->activeSelf());
    EXPECT_EQ(sm->ActiveStateName(), "");
    EXPECT_EQ(TraceText(), "p.setup q.setup p.enter p.exit p.enter p.exit");
}

// A machine that is already running is given another definition. It must be set up and in the new
// start state when SetDefinition returns, since no frame follows.
TEST_F(FsmRuntime, ReplacingTheDefinitionRestartsOnTheNewOne) {
    StateMachine* sm = Make(R"({"states": [{"name": "A"}]})");
    Frames(1);
    sm->SetDefinition(FsmDefinition::Parse(
        R"({"states": [{"name": "Z", "actions": [{"type": "Probe"}]}]})", "t2"));
    EXPECT_EQ(sm->ActiveStateName(), "Z");
    EXPECT_TRUE(sm->Initialized());
}

// Types made from a registered action: a frame runs the OnUpdate of the type itself.
struct LoudWait : FsmWait {
    // Shared by all instances, so a test that reads it has to reset it first.
    static inline int updates = 0;
    // Counts the call and passes it on. Without the call to the base the time would not advance
    // and the wait would not end.
    void OnUpdate() override {
        ++updates;
        FsmWait::OnUpdate();
    }
};
struct QuietWait : FsmWait {};  // Wait's own OnUpdate
// Base takes over what FsmWait registered, so that "time" is a known parameter of this type too.
// Without it the JSON in the test below would name a parameter the type doesn't have.
TOLQ_FSM_ACTION(LoudWait, "TestLoudWait") {
    a.Base<FsmWait>();
}
TOLQ_FSM_ACTION(QuietWait, "TestQuietWait") {
    a.Base<FsmWait>();
}

// One type overrides OnUpdate and the other inherits it. Both must end their wait, and the first
// must do so through its own override.
TEST_F(FsmRuntime, ActionsDerivedFromAnotherRunTheirOwnUpdate) {
    LoudWait::updates = 0;
    const std::string machine = R"({"states": [{"name": "A", "actions": [{"type": "TYPE",
        "time": 0.04}], "transitions": {"FINISHED": "B"}}, {"name": "B"}]})";
    // Makes a machine from the template with the placeholder replaced. The search is
    // case-sensitive, so it skips the key "type" and finds the four letters TYPE.
    auto with = [&](const char* type) {
        std::string json = machine;
        json.replace(json.find("TYPE"), 4, type);
        return Make(json);
    };
    StateMachine* loud = with("TestLoudWait");
    StateMachine* quiet = with("TestQuietWait");
    // The first frame enters the state and the second brings the first update, hence a count of 1.
    Frames(2);
    EXPECT_EQ(LoudWait::updates, 1);
    EXPECT_EQ(loud->ActiveStateName(), "A");
    Frames(4);
    EXPECT_EQ(loud->ActiveStateName(), "B");
    EXPECT_EQ(quiet->ActiveStateName(), "B") << "the base type's update counted the time";
    // Five updates were possible in six frames, but the wait ended on the third and state B has
    // nothing to update.
    EXPECT_EQ(LoudWait::updates, 3);
}

// Hooks a type inherits from a base between it and FsmAction are its own: a machine calls them.
struct Reacting : FsmAction {
    // Writes the fixed tag "r", as this type takes no parameters.
    void OnExit() override { Trace().push_back("r.exit"); }
    // Returning true eats the event: later actions and the transitions don't see it. "Eat" alone
    // is eaten; other events are recorded and passed on.
    bool OnEvent(std::string_view e) override {
        Trace().push_back("r.event:" + std::string(e));
        return e == "Eat";
    }
};
// Overrides nothing itself. A check that looked just at the hooks declared in this type would
// wrongly skip OnExit and OnEvent.
struct InheritsReacting : Reacting {};
// Keeps every hook but OnEnter empty, so a machine does not call them.
struct EntersOnly : FsmAction {
    void OnEnter() override { Trace().push_back("o.enter"); }
};
TOLQ_FSM_ACTION(InheritsReacting, "TestInheritsReacting") {}
TOLQ_FSM_ACTION(EntersOnly, "TestEntersOnly") {}

// State A mixes an action with one hook, one with inherited hooks and a Probe. Leaving out the
// empty hooks must not shift the others, so that each event still reaches the right actions in
// their order.
TEST_F(FsmRuntime, InheritedHooksRunAndEmptyOnesLeaveTheOthersAlone) {
    StateMachine* sm = Make(R"({"states": [
        {"name": "A", "actions": [{"type": "TestEntersOnly"}, {"type": "TestInheritsReacting"},
                                  {"type": "Probe", "tag": "p", "finish": "never", "eat": "Mine"}],
         "transitions": {"Go": "B", "Eat": "B", "Mine": "B"}},
        {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})");
    Frames(1);
    // The transition on "Eat" exists but isn't taken, and the Probe after the eating action gets
    // no entry for it in the trace.
    sm->SendEvent("Eat");
    EXPECT_EQ(sm->ActiveStateName(), "A") << "the inherited OnEvent ate it";
    // Passed on by the second action and eaten by the third, which shows that the first one,
    // having no OnEvent, doesn't cut the round short.
    sm->SendEvent("Mine");
    EXPECT_EQ(sm->ActiveStateName(), "A") << "an action after one with no OnEvent ate it";
    sm->SendEvent("Go");
    EXPECT_EQ(sm->ActiveStateName(), "B");
    std::erase_if(Trace(), [](const std::string& s) { return s.ends_with(".setup"); });
    EXPECT_EQ(TraceText(),
              "o.enter p.enter r.event:Eat r.event:Mine p.event:Mine r.event:Go p.event:Go "
              "r.exit p.exit b.enter");
}

// Each updating machine asks for the lines of the ones the frame updated after it last time: that
// record must follow machines that stop updating, are destroyed, or come back in another order.
TEST_F(FsmRuntime, MachinesKeepUpdatingAsOthersComeGoAndReorder) {
    // Adds one to "n" on entering and one in each later frame, so the value tells how often the
    // machine ran. A missed update or a double one shows at once.
    const std::string counter = R"({"variables": {"n": {"type": "int"}}, "states": [{"name": "A",
        "actions": [{"type": "AddInt", "variable": {"var": "n"}, "everyFrame": true}]}]})";
    std::vector<StateMachine*> sms;
    for (int i = 0; i < 6; ++i) sms.push_back(Make(counter, "m" + std::to_string(i)));
    // Reads the counter of a machine by its index. The vector keeps the pointers of destroyed
    // machines, so this may be called only for those still alive.
    auto n = [&](int i) { return sms[static_cast<std::size_t>(i)]->FindVariable("n")->Int(); };
    Frames(3);
    ASSERT_EQ(n(0), 3);  // one on entry, one a frame after it
    EXPECT_EQ(n(5), 3);
    // Takes a machine out of the middle at once, and the next line makes another stop without
    // destroying it. After two frames the others must stand at 3 + 2 = 5 and the stopped one still
    // at 3.
    ComponentLifecycle::DestroyGameObjectNow(sms[2]->gameObject());
    sms[4]->gameObject()->SetActive(false);
    Frames(2);
    for (int i : {0, 1, 3, 5}) EXPECT_EQ(n(i), 5) << i;
    EXPECT_EQ(n(4), 3);
    // The variable keeps its value over the restart: 3 becomes 4 here on entry, and the two frames
    // below bring it to 6.
    sms[4]->gameObject()->SetActive(true);  // restarts: one more on entry
    // Removes the last and the first of the six, while number 4 has just come back and a new
    // machine is added behind them.
    ComponentLifecycle::DestroyGameObjectNow(sms[5]->gameObject());
    ComponentLifecycle::DestroyGameObjectNow(sms[0]->gameObject());
    auto* late = Make(counter, "late");
    Frames(2);
    for (int i : {1, 3}) EXPECT_EQ(n(i), 7) << i;
    EXPECT_EQ(n(4), 6);
    // Entered in the first of the two frames and updated in the second.
    EXPECT_EQ(late->FindVariable("n")->Int(), 2);
    // Leaves the restarted machine and the late one, which must both be updated in one more frame.
    ComponentLifecycle::DestroyGameObjectNow(sms[3]->gameObject());
    ComponentLifecycle::DestroyGameObjectNow(sms[1]->gameObject());
    Frames(1);
    EXPECT_EQ(n(4), 7);
    EXPECT_EQ(late->FindVariable("n")->Int(), 3);
}

// Builds a machine without JSON and runs it through its loop in a single frame. The variable
// starts at 2 and Count adds one on each entry: 3 and 4 are less than 5 and send "Again", which
// enters Count anew; 5 is equal and sends "Done", which leads to End.
TEST_F(FsmRuntime, BuiltInCode) {
    auto def = std::make_shared<FsmDefinition>("Coded");
    def->AddVariable("count", FsmVarType::Int).SetInt(2);
    auto& count = def->AddState("Count");
    count.Add<FsmAddInt>().variable = FsmInt::Var("count");
    count.Add<FsmCompareInt>();
    // The cast is valid because the comparison was added on the line before and is therefore the
    // last action. Another Add in between would make it refer to the wrong type.
    auto& cmp = static_cast<FsmCompareInt&>(*count.Actions().back());
    cmp.a = FsmInt::Var("count");
    cmp.b = 5;
    cmp.less = "Again";
    cmp.equal = "Done";
    // "End" is named here before the state exists, so a transition's target can't be looked up at
    // this point.
    count.On("Again", "Count").On("Done", "End");
    def->AddState("End");
    // Comes after the last state and transition, when all the names used above are there to be
    // found.
    def->Finalize();
    auto* sm = GameObject::Create("coded")->AddComponent<StateMachine>();
    // Set before the first frame, so the machine starts directly on this definition.
    sm->SetDefinition(def);
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "End");
    EXPECT_EQ(sm->FindVariable("count", FsmVarType::Int)->Int(), 5);
    EXPECT_EQ(def->Variables().Find("count")->Int(), 2);  // the definition keeps its initial value
    // No name was set on the component, so it reports that of the definition.
    EXPECT_EQ(sm->FsmName(), "Coded");
}

}  // namespace
