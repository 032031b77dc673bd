// The generic actions, variables and parameter kinds, event targets.
#include <gtest/gtest.h>

#include "FsmTestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StandardActions.h"

using namespace Tolq::Engine;
using namespace TolqTest;

namespace {

// Answers method calls by name, recording what it got.
struct Receiver : Component {
    // Entries stay in call order, so the test also proves that the actions of a state run from
    // first to last.
    std::vector<std::string> got;
    void Ping() { got.push_back("Ping"); }
    // Taking the Variant itself lets a single method accept each kind of argument and record which
    // kind arrived.
    void Take(const Tolq::Variant& v) {
        switch (v.GetKind()) {
            case Tolq::Variant::Kind::Int32:
                got.push_back("int " + std::to_string(v.AsInt()));
                break;
            case Tolq::Variant::Kind::String:
                got.push_back("string " + v.AsString());
                break;
            case Tolq::Variant::Kind::Float:
                // std::to_string writes six decimals, so 0.5 is recorded as "0.500000".
                got.push_back("float " + std::to_string(v.AsFloat()));
                break;
            case Tolq::Variant::Kind::Empty:
                got.push_back("empty");
                break;
            default:
                got.push_back(v.KindName());
        }
    }
};
TOLQ_COMPONENT(Receiver, "FsmTestReceiver") {
    t.Message("Ping", &Receiver::Ping);
    t.Message("Take", &Receiver::Take);
}

class FsmActions : public FsmTest {
protected:
    // Frames until the machine is in the state, at most limit.
    int FramesUntil(StateMachine* sm, const char* state, int limit = 200) {
        // The state is checked after each frame, so 1 means that the state was reached within the
        // very first frame. The result is -1 if the limit runs out.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (sm->ActiveStateName() == state) return i;
        }
        return -1;
    }
};

// The frame of entry adds no time. A wait of 0.05 s takes 1 + 3 = 4 frames at 60 a second, one of
// 0.1 s takes 1 + 6 = 7, and one of zero ends in the frame of entry.
TEST_F(FsmActions, WaitCountsTimeFromTheFrameAfterEntry) {
    struct Row {
        const char* json;
        float timeScale;
        int frames;
    } rows[] = {
        // At 60 frames a second, 0.05 s are three frames after the start frame.
        {R"({"type": "Wait", "time": 0.05})", 1, 4},
        {R"({"type": "Wait", "time": 0})", 1, 1},
        {R"({"type": "Wait", "time": 0.05, "finishEvent": "Done"})", 1, 4},
        {R"({"type": "Wait", "time": 0.05})", 0, -1},  // game time stands still
        {R"({"type": "Wait", "time": 0.05, "realTime": true})", 0, 4},
        {R"({"type": "Wait", "time": {"var": "t"}})", 1, 7},
    };
    for (auto r : rows) {
        // Clears the machine of the previous row. The time scale is set afterwards, so the reset
        // cannot undo it.
        EngineLoop::Get().Reset();
        Time::SetTimeScale(r.timeScale);
        // Both FINISHED and Done lead to End, so the same frame holds rows with and without a
        // finish event of their own.
        StateMachine* sm = Make(std::string(R"({"variables": {"t": {"type": "float", "value": 0.1}},
            "states": [{"name": "W", "actions": [)") +
                                r.json + R"(],
            "transitions": {"FINISHED": "End", "Done": "End"}}, {"name": "End"}]})");
        EXPECT_EQ(FramesUntil(sm, "End", 20), r.frames) << r.json;
    }
    // The time scale is shared, so a scale of 0 left from a row must not reach other tests.
    Time::SetTimeScale(1);
}

TEST_F(FsmActions, EventsReachTheirTargets) {
    // Listeners count their hits in a variable.
    const char* listener = R"({"variables": {"hits": {"type": "int"}}, "states": [
        {"name": "Idle", "transitions": {"Hit": "Count"}},
        {"name": "Count", "actions": [{"type": "AddInt", "variable": {"var": "hits"}}],
         "transitions": {"FINISHED": "Idle"}}]})";
    StateMachine* first = Make(listener, "B");
    first->SetFsmName("first");
    StateMachine* second = first->gameObject()->AddComponent<StateMachine>();
    second->SetFsmName("second");
    // Both machines on this object run the same definition, yet each counts in its own variable,
    // as the first result "0100" shows.
    second->SetDefinition(first->Definition());
    StateMachine* c = Make(listener, "C");
    StateMachine* sender =
        Make(R"({"variables": {"b": {"type": "gameObject"}, "c": {"type": "gameObject"},
                                                  "hits": {"type": "int"}},
        "globalTransitions": {"ToSecond": "ToSecond", "ToB": "ToB", "All": "All", "Others": "Others",
                              "Later": "Later", "Next": "Next", "Hit": "Count"},
        "states": [
        {"name": "Idle"},
        {"name": "Count", "actions": [{"type": "AddInt", "variable": {"var": "hits"}}], "transitions": {"FINISHED": "Idle"}},
        {"name": "ToSecond", "actions": [{"type": "SendEvent", "event": "Hit", "to": {"object": {"var": "b"}, "machine": "second"}}]},
        {"name": "ToB", "actions": [{"type": "SendEvent", "event": "Hit", "to": {"object": {"var": "b"}}}]},
        {"name": "All", "actions": [{"type": "SendEvent", "event": "Hit", "to": "broadcast"}]},
        {"name": "Others", "actions": [{"type": "SendEvent", "event": "Hit", "to": {"broadcast": true, "excludeSelf": true}}]},
        {"name": "Later", "actions": [{"type": "SendEvent", "event": "Hit", "to": {"object": {"var": "c"}}, "delay": 0.05}]},
        {"name": "Next", "actions": [{"type": "SendEventNextFrame", "event": "Hit", "to": {"object": {"var": "c"}}}]}]})",
             "S");
    // The object variables are filled before the first frame, so the targets are known before any
    // event is sent.
    sender->FindVariable("b")->SetGameObjectValue(first->gameObject());
    sender->FindVariable("c")->SetGameObjectValue(c->gameObject());
    Frames(1);
    // One digit per machine, in the order first, second, c, sender; "0100" means that only the
    // second machine was hit.
    auto hits = [&] {
        std::string s;
        for (StateMachine* m : {first, second, c, sender})
            s += std::to_string(m->FindVariable("hits", FsmVarType::Int)->Int());
        return s;
    };
    // The events take effect inside the call, so the counts can be read without running a frame.
    sender->SendEvent("ToSecond");
    EXPECT_EQ(hits(), "0100");
    sender->SendEvent("ToB");  // every machine of the object
    EXPECT_EQ(hits(), "1200");
    // A broadcast reaches the sender too: "1200" becomes "2311". With excludeSelf the last digit
    // stays as it is, giving "3421".
    sender->SendEvent("All");
    EXPECT_EQ(hits(), "2311");
    sender->SendEvent("Others");
    EXPECT_EQ(hits(), "3421");
    sender->SendEvent("Later");  // 0.05 s: the third frame from now
    Frames(2);
    EXPECT_EQ(hits(), "3421");
    Frames(1);
    EXPECT_EQ(hits(), "3431");
    sender->SendEvent("Later");
    // Two frames are one too few for the delay. Moving to "Next" now drops the pending event, so c
    // gets one hit in the next frame instead of two.
    Frames(2);
    sender->SendEvent("Next");  // leaving the state before the delay cancels the event
    EXPECT_EQ(hits(), "3431");
    Frames(1);
    EXPECT_EQ(hits(), "3441");
    Frames(5);
    // The extra frames would let a delayed event that was not cancelled still arrive and raise the
    // third digit to 5.
    EXPECT_EQ(hits(), "3441");
    // A disabled machine hears no broadcast.
    c->SetEnabled(false);
    // From "3441" each digit but the third goes up by one, giving "4542".
    sender->SendEvent("All");
    EXPECT_EQ(hits(), "4542");
}

// The machine loops through Step until n equals the limit: n goes 1, 2, 3 and f goes 0.25, 0.5,
// 0.75. Then 0.75 is within 0.1 of 0.7, so the float comparison counts as equal and leads on to
// Flag.
TEST_F(FsmActions, VariablesCountCompareAndTest) {
    StateMachine* sm =
        Make(R"({"variables": {"n": {"type": "int"}, "limit": {"type": "int", "value": 3},
            "f": {"type": "float"}, "done": {"type": "bool"}, "name": {"type": "string"}},
        "states": [
        {"name": "Step", "actions": [{"type": "AddInt", "variable": {"var": "n"}, "add": 1},
                                     {"type": "AddFloat", "variable": {"var": "f"}, "add": 0.25},
                                     {"type": "CompareInt", "a": {"var": "n"}, "b": {"var": "limit"},
                                      "less": "Again", "equal": "Stop", "greater": "Over"}],
         "transitions": {"Again": "Step", "Stop": "Check", "Over": "Over"}},
        {"name": "Check", "actions": [{"type": "CompareFloat", "a": {"var": "f"}, "b": 0.7, "tolerance": 0.1,
                                       "equal": "Close", "less": "Far", "greater": "Far"}],
         "transitions": {"Close": "Flag", "Far": "Over"}},
        {"name": "Flag", "actions": [{"type": "SetBool", "variable": {"var": "done"}, "value": true},
                                     {"type": "SetString", "variable": {"var": "name"}, "value": "终"},
                                     {"type": "TestBool", "value": {"var": "done"}, "isTrue": "Yes", "isFalse": "No"}],
         "transitions": {"Yes": "End", "No": "Over"}},
        {"name": "Over"}, {"name": "End"}]})");
    // One frame is enough for the whole chain, since a state whose actions send an event is left
    // at once.
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "End");
    EXPECT_EQ(sm->FindVariable("n")->Int(), 3);
    EXPECT_FLOAT_EQ(sm->FindVariable("f")->Float(), 0.75f);
    EXPECT_TRUE(sm->FindVariable("done")->Bool());
    EXPECT_EQ(sm->FindVariable("name")->String(), "终");
    // Reading a variable as the wrong type throws, while looking it up with the wrong type gives
    // null.
    EXPECT_THROW(sm->FindVariable("n")->Float(), FsmError);
    EXPECT_EQ(sm->FindVariable("n", FsmVarType::Float), nullptr);
}

TEST_F(FsmActions, EveryFrameActionsRunUntilTheStateEnds) {
    // The comparison stands last, so it sees the value added in the same update, and n is still
    // counted in the update that ends the state.
    StateMachine* sm = Make(R"({"variables": {"t": {"type": "float"}, "n": {"type": "int"}},
        "states": [{"name": "Run", "actions": [
            {"type": "AddFloat", "variable": {"var": "t"}, "add": 1, "perSecond": true, "everyFrame": true},
            {"type": "AddInt", "variable": {"var": "n"}, "everyFrame": true},
            {"type": "CompareFloat", "a": {"var": "t"}, "b": 0.1, "greater": "Stop", "everyFrame": true}],
         "transitions": {"Stop": "End"}}, {"name": "End"}]})");
    // More frames than needed: the values must stay as they were when the state ended.
    Frames(20);
    EXPECT_EQ(sm->ActiveStateName(), "End");
    // Entered in frame 1, updated from frame 2: 1/s passes 0.1 s in the 7th update.
    EXPECT_NEAR(sm->FindVariable("t")->Float(), 7.0f / 60.0f, 1e-5);
    EXPECT_EQ(sm->FindVariable("n")->Int(), 8);  // once on entry, then once per update
}

TEST_F(FsmActions, ParametersMayBeConstantsVariablesGlobalsOrUnset) {
    // State A takes its position from p but y from the separate variable, giving local (1, 5, 3).
    // State B sets only world x, so the local x becomes -1 - 10 = -11.
    StateMachine* sm = Make(
        R"({"variables": {"p": {"type": "vector3", "value": [1, 2, 3]}, "y": {"type": "float", "value": 9}},
        "states": [{"name": "A", "actions": [{"type": "SetPosition", "position": {"var": "p"}, "y": {"var": "y"}}],
                    "transitions": {"FINISHED": "B"}},
                   {"name": "B", "actions": [{"type": "SetPosition", "x": -1, "space": "world"},
                                             {"type": "SetInt", "variable": {"var": "EXGlobalCurStage"}, "value": 3}]}]})");
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // Passing false leaves the local position alone instead of keeping the world position.
    sm->gameObject()->SetParent(parent, false);
    sm->FindVariable("y")->SetFloat(5);  // before start: the machine sees it
    Frames(1);
    const Vector3 local = sm->gameObject()->transform()->localPosition();
    EXPECT_EQ(local, Vector3(-11, 5, 3));  // world x −1 under a parent at x 10; unset y and z kept
    // The machine has no variable of this name itself, so the action reached the global one.
    EXPECT_EQ(FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int)->Int(), 3);
    // Two machines share the global; reloading puts the file's value back in the same variable.
    FsmVariable* global = FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int);
    // The pointer taken above must stay valid across a reload, because machines may hold on to it;
    // only the value goes back, from 3 to 1.
    FsmGlobals::Reload();
    EXPECT_EQ(FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int), global);
    EXPECT_EQ(global->Int(), 1);
    EXPECT_EQ(FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Float), nullptr);
    EXPECT_EQ(FsmGlobals::Find("NoSuchGlobal", FsmVarType::Int), nullptr);
}

TEST_F(FsmActions, SetActiveAndPutBackOnExit) {
    StateMachine* sm = Make(R"({"variables": {"o": {"type": "gameObject"}}, "states": [
        {"name": "Hide", "actions": [{"type": "SetActive", "target": {"var": "o"}, "active": false, "resetOnExit": true}],
         "transitions": {"Go": "Done"}},
        {"name": "Done"}]})");
    auto* other = GameObject::Create("Other");
    sm->FindVariable("o")->SetGameObjectValue(other);
    Frames(1);
    EXPECT_FALSE(other->activeSelf());
    // Leaving the state puts the object back to active within the call, with no frame in between.
    sm->SendEvent("Go");
    EXPECT_TRUE(other->activeSelf());
}

// The argument may be a constant, a variable or left out, and the method name may come from a
// variable too. A method that nobody has is logged and does not throw.
TEST_F(FsmActions, CallMethodByNameWithAnArgument) {
    StateMachine* sm = Make(
        R"({"variables": {"i": {"type": "int", "value": 7}, "m": {"type": "string", "value": "Take"}},
        "states": [{"name": "A", "actions": [
            {"type": "CallMethod", "method": "Ping"},
            {"type": "CallMethod", "method": "Take", "argument": 4},
            {"type": "CallMethod", "method": "Take", "argument": "四"},
            {"type": "CallMethod", "method": {"var": "m"}, "argument": {"var": "i"}},
            {"type": "CallMethod", "method": "Take", "argument": 0.5},
            {"type": "CallMethod", "method": "Take"},
            {"type": "CallMethod", "method": "Nobody"}]}]})");
    // Added before the first frame, when the start state runs its actions and needs a receiver.
    auto* r = sm->gameObject()->AddComponent<Receiver>();
    Frames(1);
    EXPECT_EQ(r->got, (std::vector<std::string>{"Ping", "int 4", "string 四", "int 7",
                                                "float 0.500000", "empty"}));
    EXPECT_TRUE(Logged("SendMessage 'Nobody' has no receiver"));
}

TEST_F(FsmActions, RandomEventsFollowTheirWeights) {
    // %W and %R are placeholders that each row replaces, so a single machine text serves all rows.
    const char* json =
        R"({"variables": {"a": {"type": "int"}, "b": {"type": "int"}, "rounds": {"type": "int"}}, "states": [
        {"name": "Pick", "actions": [{"type": "RandomEvent", "events": ["A", "B"], "weights": %W, "noRepeat": %R}],
         "transitions": {"A": "CountA", "B": "CountB"}},
        {"name": "CountA", "actions": [{"type": "AddInt", "variable": {"var": "a"}}], "transitions": {"FINISHED": "Next"}},
        {"name": "CountB", "actions": [{"type": "AddInt", "variable": {"var": "b"}}], "transitions": {"FINISHED": "Next"}},
        {"name": "Next", "actions": [{"type": "AddInt", "variable": {"var": "rounds"}},
                                     {"type": "SendEventNextFrame", "event": "Again"}],
         "transitions": {"Again": "Pick"}}]})";
    struct Row {
        const char* weights;
        const char* noRepeat;
        // Weights 3 to 1 expect about 75 of 100 for A, with room from 60 to 90. Weight 0 must
        // never be picked, and two events without repeats must alternate, which makes exactly 50
        // whichever comes first.
        int minA, maxA;
    } rows[] = {{"[0, 1]", "false", 0, 0}, {"[3, 1]", "false", 60, 90}, {"[]", "true", 50, 50}};
    for (auto r : rows) {
        EngineLoop::Get().Reset();
        // A fixed seed gives the same draws on every run, so the range check cannot fail by
        // chance.
        FsmRandom::Seed(7);
        std::string def = json;
        def.replace(def.find("%W"), 2, r.weights);
        def.replace(def.find("%R"), 2, r.noRepeat);
        StateMachine* sm = Make(def);
        // Each frame makes one round: pick, count, next. The event sent for the next frame starts
        // the following one, so 100 frames make 100 rounds.
        Frames(100);
        EXPECT_EQ(sm->FindVariable("rounds")->Int(), 100);
        const int a = sm->FindVariable("a")->Int();
        EXPECT_GE(a, r.minA) << r.weights;
        EXPECT_LE(a, r.maxA) << r.weights;
        EXPECT_EQ(a + sm->FindVariable("b")->Int(), 100);
    }
}

// The prefix names the object, the machine and the state, so a line in the log leads back to its
// action.
TEST_F(FsmActions, LogSaysWhereItComesFrom) {
    Make(R"({"name": "Talker", "states": [{"name": "Hello", "actions": [
        {"type": "Log", "text": "你好"}, {"type": "Log", "text": "careful", "level": "warning"}]}]})",
         "Npc");
    Frames(1);
    EXPECT_TRUE(Logged("[Npc machine 'Talker', state 'Hello'] 你好"));
    EXPECT_TRUE(Logged("[Npc machine 'Talker', state 'Hello'] careful"));
}

// Resources as object values: a layer registers how to load its type.
struct Thing {
    std::string path;
};
Tolq::Variant LoadThing(const std::string& path) {
    // An empty Variant is the loader's way to say that there is no such resource; parsing turns it
    // into an error.
    if (path == "Missing") return {};
    return Tolq::Variant(std::make_shared<Thing>(Thing{path}));
}
class HoldsThing : public FsmAction {
public:
    FsmObject thing;
    // Static, because the test has no hold on the action objects inside the machine. Each entry
    // overwrites it, so it keeps only the last one.
    static inline std::string seen;
    void OnEnter() override {
        // The record is null when the parameter was left out, which is recorded as "none".
        auto t = thing.RecordOf<Thing>();
        seen = t ? t->path : "none";
        // Finishing sends the machine on through FINISHED, so A, B and C follow one another in a
        // single frame.
        Finish();
    }
};
TOLQ_FSM_ACTION(HoldsThing, "TestHoldsThing") {
    a.Param("thing", &HoldsThing::thing);
}

TEST_F(FsmActions, ObjectValuesMayBeResources) {
    // Must come before the machine is made, since parsing already loads the resources and rejects
    // an unknown type.
    FsmResourceTypes::Register("TestThing", &LoadThing);
    StateMachine* sm = Make(
        R"({"variables": {"v": {"type": "object", "value": {"resource": "Audio/x", "type": "TestThing"}}},
        "states": [{"name": "A", "actions": [{"type": "TestHoldsThing", "thing": {"var": "v"}}], "transitions": {"FINISHED": "B"}},
                   {"name": "B", "actions": [{"type": "TestHoldsThing", "thing": {"resource": "Img/y", "type": "TestThing"}}],
                    "transitions": {"FINISHED": "C"}},
                   {"name": "C", "actions": [{"type": "TestHoldsThing"}]}]})");
    Frames(1);
    // The value comes from state C, the last one, whose parameter is unset. It also shows that A
    // and B finished, as the machine would otherwise not have got there.
    EXPECT_EQ(HoldsThing::seen, "none");
    SaveContext sc;
    // Writing gives back the path and type name as they stood in the text, not the loaded object.
    const Json back = sm->Definition()->Write(sc);
    EXPECT_EQ(back["variables"]["v"]["value"],
              Json({{"resource", "Audio/x"}, {"type", "TestThing"}}));
    // A missing resource and an unknown type both fail while parsing, before any machine could run
    // with them.
    EXPECT_THROW(FsmDefinition::Parse(R"({"states": [{"name": "A", "actions": [
        {"type": "TestHoldsThing", "thing": {"resource": "Missing", "type": "TestThing"}}]}]})",
                                      "t"),
                 SceneDataError);
    EXPECT_THROW(FsmDefinition::Parse(R"({"states": [{"name": "A", "actions": [
        {"type": "TestHoldsThing", "thing": {"resource": "x", "type": "Unknown"}}]}]})",
                                      "t"),
                 SceneDataError);
}

}  // namespace
