// Reading definitions: what a broken one reports, scene and resource definitions, writing back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FsmTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

using namespace Tolq::Engine;
using namespace TolqTest;

namespace {

// One row of the table below. The name becomes the last part of the gtest test name, so it has to
// be unique among the rows and hold nothing but letters, digits and underscores. The pointers
// refer to string literals, which live as long as the program, so rows can be copied freely.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // a part of the error, after the file name
};

// gtest finds this by argument-dependent lookup when it prints the parameter of a failing case, so
// it has to stay in the same namespace as BadCase. Without it a failure would show the raw bytes
// of the struct instead of the row's name.
std::ostream& operator<<(std::ostream& os, const BadCase& c) {
    return os << c.name;
}

// Positions in the messages count from 1: the row WrongParameterKind puts a good Log first and the
// bad Wait second, and expects "action 2". Rows whose machine has no name start their text further
// along, at the parameter or the state, so they don't depend on the name an unnamed machine gets.
// IntegerBeyond32Bits uses 4294967296, which is 2 to the power 32, one more than even an unsigned
// 32-bit integer can hold.
const BadCase kBad[] = {
    {"UnknownActionType",
     R"({"name": "M", "states": [{"name": "S", "actions": [{"type": "Nope"}]}]})",
     ": state machine 'M', state 'S', action 1 'Nope': unknown action type 'Nope'"},
    {"WrongParameterKind",
     R"({"name": "M", "states": [{"name": "S", "actions": [{"type": "Log"}, {"type": "Wait", "time": "soon"}]}]})",
     ": state machine 'M', state 'S', action 2 'Wait', parameter 'time': expected a number, got "
     "string"},
    {"FractionForAnInteger",
     R"({"variables": {"n": {"type": "int"}}, "states": [{"name": "S", "actions": [{"type": "SetInt", "variable": {"var": "n"}, "value": 1.5}]}]})",
     "parameter 'value': expected an integer, got a fraction"},
    {"IntegerBeyond32Bits",
     R"({"variables": {"n": {"type": "int", "value": 4294967296}}, "states": []})",
     "integer 4294967296 does not fit 32 bits"},
    {"UnknownVariable",
     R"({"states": [{"name": "S", "actions": [{"type": "Wait", "time": {"var": "Nope"}}]}]})",
     "parameter 'time': no variable 'Nope' in the machine or the globals"},
    {"VariableOfAnotherKind",
     R"({"variables": {"f": {"type": "float", "value": 2}}, "states": [{"name": "S", "actions": [
        {"type": "CompareInt", "a": {"var": "f"}, "b": 1}]}]})",
     "action 1 'CompareInt', parameter 'a': variable 'f' is float, expected int"},
    {"GlobalOfAnotherKind",
     R"({"states": [{"name": "S", "actions": [{"type": "Wait", "time": {"var": "EXGlobalCurStage"}}]}]})",
     "parameter 'time': global 'EXGlobalCurStage' is int, expected float"},
    {"MalformedVariableName",
     R"({"states": [{"name": "S", "actions": [{"type": "Wait", "time": {"var": 3}}]}]})",
     "parameter 'time': \"var\" must name a variable, got 3"},
    {"UnknownParameter", R"({"states": [{"name": "S", "actions": [{"type": "Wait", "tme": 1}]}]})",
     "action 1 'Wait': Wait has no parameter 'tme' (it has: time, finishEvent, realTime)"},
    {"ConstantWhereAVariableIsNeeded",
     R"({"states": [{"name": "S", "actions": [{"type": "SetInt", "variable": 3, "value": 1}]}]})",
     "action 1 'SetInt': \"variable\" must name a variable"},
    {"UnknownEnumName",
     R"({"states": [{"name": "S", "actions": [{"type": "SetPosition", "space": "up"}]}]})",
     "parameter 'space': expected one of \"local\", \"world\", got \"up\""},
    {"TransitionToNoState", R"({"states": [{"name": "S", "transitions": {"Go": "Nowhere"}}]})",
     "state 'S': transition on 'Go' leads to no state 'Nowhere'"},
    {"GlobalTransitionToNoState",
     R"({"globalTransitions": {"Go": "X"}, "states": [{"name": "S"}]})",
     "global transition on 'Go' leads to no state 'X'"},
    {"StartStateIsNoState", R"({"startState": "X", "states": [{"name": "S"}]})",
     "start state 'X' is not a state"},
    {"TwoStatesOfOneName", R"({"states": [{"name": "A"}, {"name": "A"}]})",
     "two states are named 'A'"},
    {"StateWithoutName", R"({"states": [{"actions": []}]})", "state 1 has no \"name\""},
    {"UnknownVariableType", R"({"variables": {"v": {"type": "double"}}, "states": []})",
     "variable 'v' has unknown type 'double'"},
    {"UndeclaredEvent",
     R"({"events": ["Open"], "states": [{"name": "S", "transitions": {"Opne": "S"}}]})",
     "transition on 'Opne', an event not in \"events\""},
    {"SceneReferenceOutsideAScene",
     R"({"states": [{"name": "S", "actions": [{"type": "SetActive", "target": {"ref": "Lamp"}}]}]})",
     "parameter 'target': references to scene objects need the definition to sit in a scene or "
     "prefab file"},
    {"UnknownDefinitionMember", R"({"state": []})", "a definition has no member 'state'"},
    {"UnknownStateMember", R"({"states": [{"name": "S", "action": []}]})",
     "state 'S': a state has no member 'action'"},
    {"BadEventTarget",
     R"({"states": [{"name": "S", "actions": [{"type": "SendEvent", "event": "E", "to": "everyone"}]}]})",
     "parameter 'to': expected \"self\", \"broadcast\""},
    {"WeightsWithoutEvents",
     R"({"states": [{"name": "S", "actions": [{"type": "RandomEvent", "events": ["A"], "weights": [1, 2]}]}]})",
     "\"weights\" needs one weight per event"},
    {"BrokenJson", R"({"states": [)", "broken JSON at byte"},
};

// WithParamInterface adds GetParam() to the common fixture, which TEST_P needs. The set-up and
// tear-down remain those of FsmTest.
class FsmLoadErrors : public FsmTest, public ::testing::WithParamInterface<BadCase> {};

// Runs once per row of kBad. Parse has to throw, and the text of the exception is checked in two
// parts: the file name at its start and the row's message anywhere in it.
TEST_P(FsmLoadErrors, NameTheFileAndWhatIsWrong) {
    const BadCase& c = GetParam();
    // Only SceneDataError is caught here. An exception of another type leaves the test body and
    // gtest reports it as a failure, so the type of the error is checked as well as its text.
    try {
        FsmDefinition::Parse(c.json, "Fsm/Bad.fsm.json");
        // Reached only when Parse returned normally. FAIL records a fatal failure and returns from
        // the test, so the handler below is not involved.
        FAIL() << "loaded";
    } catch (const SceneDataError& e) {
        const std::string what = e.what();
        // rfind with start position 0 can match at index 0 alone, which makes it a "starts with"
        // test. A plain find would also accept the file name in the middle of the message.
        EXPECT_EQ(what.rfind("Fsm/Bad.fsm.json", 0), 0u) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// The lambda turns the row's name into the suffix of the test name, as in
// Definitions/FsmLoadErrors.NameTheFileAndWhatIsWrong/UnknownActionType. A new row in kBad becomes
// a test of its own with no change here.
INSTANTIATE_TEST_SUITE_P(Definitions, FsmLoadErrors, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds nothing to FsmTest; it gives the scene tests a suite name of their own to filter by.
class FsmScenes : public FsmTest {};

// The broken machine sits two levels down, so the error must give the object's path 'Root/Door'
// and not just its name. Here the machine's name comes from the definition itself, since the
// component sets no "fsmName".
TEST_F(FsmScenes, ABrokenMachineInASceneNamesTheObjectAndLeavesNothing) {
    const char* scene =
        R"({"objects": [{"name": "Root", "children": [{"name": "Door", "components": [
        {"type": "StateMachine", "fsm": {"name": "DoorFsm", "states": [
            {"name": "Shut", "actions": [{"type": "Wait", "time": "soon"}]}]}}]}]}]})";
    try {
        // The path is passed to both calls: Parse gets it along with the text, BuildScene along
        // with the parsed data. The error expected below comes from valid JSON with a wrong value
        // in it and has to start with this path.
        SceneData::BuildScene(SceneData::Parse(scene, "Scenes/T.scene.json"),
                              "Scenes/T.scene.json");
        FAIL() << "loaded";
    } catch (const SceneDataError& e) {
        EXPECT_STREQ(
            e.what(),
            "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'Shut', "
            "action 1 'Wait', parameter 'time': expected a number, got string");
    }
    // After the throw the scene must hold no root object. A build that stopped halfway and left
    // Root behind would show up here, and would also leak into whatever runs next in the same
    // scene.
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    EXPECT_TRUE(roots.empty());
}

// In a scene, every check (also those made once the whole definition is read, and references
// resolved once the tree exists) names the object and the machine by the name the scene gives it.
struct SceneBadCase {
    const char* name;
    const char* fsm;      // the "fsm" member of the component named "DoorFsm" on Root/Door
    const char* message;  // the whole error
};

// Printed by gtest for a failing row, in the same way as the one for BadCase.
std::ostream& operator<<(std::ostream& os, const SceneBadCase& c) {
    return os << c.name;
}

// The first row names its definition "Inner" while the component says "DoorFsm", and the error has
// to use the component's name. The last row refers to 'Root/Lamp' in a scene that holds just Root
// and Root/Door, so the definition is well formed by itself and the mistake shows once the path is
// looked up in the tree.
const SceneBadCase kSceneBad[] = {
    {"VariableOfAnotherKind",
     R"({"name": "Inner", "variables": {"f": {"type": "float"}}, "states": [{"name": "S",
        "actions": [{"type": "CompareInt", "a": {"var": "f"}, "b": 1}]}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'S', action 1 "
     "'CompareInt', parameter 'a': variable 'f' is float, expected int"},
    {"UndefinedVariable",
     R"({"states": [{"name": "S", "actions": [{"type": "Wait", "time": {"var": "nope"}}]}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'S', action 1 "
     "'Wait', parameter 'time': no variable 'nope' in the machine or the globals"},
    {"TransitionTarget", R"({"states": [{"name": "S", "transitions": {"Go": "Nowhere"}}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'S': transition on "
     "'Go' leads to no state 'Nowhere'"},
    {"UndeclaredEvent",
     R"({"events": ["Open"], "states": [{"name": "S", "transitions": {"Opne": "S"}}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'S': transition on "
     "'Opne', an event not in \"events\""},
    {"StartState", R"({"startState": "X", "states": [{"name": "S"}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm': start state 'X' is not a "
     "state"},
    {"ReferenceToNoObject",
     R"({"states": [{"name": "S", "actions": [{"type": "SetActive", "target": {"ref": "Root/Lamp"}}]}]})",
     "Scenes/T.scene.json: object 'Root/Door': state machine 'DoorFsm', state 'S', action 1 "
     "'SetActive', parameter 'target': no object at 'Root/Lamp'"},
};

class FsmSceneErrors : public FsmTest, public ::testing::WithParamInterface<SceneBadCase> {};

// Puts the row's definition into a fixed scene around Root/Door, builds it and compares the
// complete error text.
TEST_P(FsmSceneErrors, NameTheObjectAndTheMachine) {
    // The row's text is pasted in as the value of "fsm". The tail then closes, in order, the
    // component, the components list, Door, the children list, Root, the objects list and the
    // scene, so a change to the nesting above needs the same change there. The std::string around
    // the first literal is needed because two character pointers cannot be added.
    const std::string scene =
        std::string(R"({"objects": [{"name": "Root", "children": [{"name": "Door", "components": [
        {"type": "StateMachine", "fsmName": "DoorFsm", "fsm": )") +
        GetParam().fsm + "}]}]}]}";
    try {
        SceneData::BuildScene(SceneData::Parse(scene, "Scenes/T.scene.json"),
                              "Scenes/T.scene.json");
        FAIL() << "loaded";
    } catch (const SceneDataError& e) {
        // Compares the whole string, unlike FsmLoadErrors, which looks for a part. That pins down
        // the order of file, object, machine, state and action, and shows that no part is
        // repeated.
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FsmSceneErrors, ::testing::ValuesIn(kSceneBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Refers to the same child in two ways, through a variable's initial value and directly in an
// action's parameter. Both have to lead to the Bulb of the tree the machine belongs to, in the
// built scene and in a copy of it.
TEST_F(FsmScenes, ReferencesResolveInTheFileAndFollowCopies) {
    const char* scene =
        R"({"objects": [{"name": "Lamp", "children": [{"name": "Bulb"}], "components": [
        {"type": "StateMachine", "fsmName": "LampFsm", "restartOnEnable": false, "fsm": {
            "variables": {"light": {"type": "gameObject", "value": {"ref": "Lamp/Bulb"}}},
            "states": [{"name": "Off", "actions": [
                {"type": "SetActive", "target": {"var": "light"}, "active": false},
                {"type": "SetPosition", "target": {"ref": "Lamp/Bulb"}, "x": 4}]}]}}]}]})";
    SceneData::BuildScene(SceneData::Parse(scene, "Scenes/T.scene.json"), "Scenes/T.scene.json");
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // An ASSERT, since the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(roots.size(), 1u);
    GameObject* lamp = roots[0];
    auto* sm = lamp->GetComponent<StateMachine>();
    EXPECT_EQ(sm->FsmName(), "LampFsm");
    EXPECT_FALSE(sm->RestartOnEnable());
    // Checked before any frame has run, so the reference was resolved by building the scene and
    // not by starting the machine.
    EXPECT_EQ(sm->FindVariable("light", FsmVarType::GameObject)->GameObjectValue(),
              lamp->Find("Bulb"));

    // The copy is made before the first frame, while Lamp's Bulb is still active and unmoved. What
    // the copy's Bulb shows later is therefore the work of the copy's own machine and was not
    // copied along.
    GameObject* copy = GameObject::Instantiate(lamp);
    // Starts both machines, which enter "Off" and run its two actions.
    Frames(1);
    EXPECT_FALSE(lamp->Find("Bulb")->activeSelf());
    // Would fail if the copy's variable still pointed at the original's Bulb: that one would be
    // switched off twice and this one would stay active.
    EXPECT_FALSE(copy->Find("Bulb")->activeSelf());
    EXPECT_EQ(copy->GetComponent<StateMachine>()->FindVariable("light")->GameObjectValue(),
              copy->Find("Bulb"));
    // Covers the direct reference, as SetPosition names its target by path and not through the
    // variable.
    EXPECT_EQ(copy->Find("Bulb")->transform()->localPosition().x, 4.0f);
    EXPECT_EQ(copy->GetComponent<StateMachine>()->FsmName(), "LampFsm");
}

// The definition has a variable of each of seven types, parameters bound to variables, an explicit
// null, a list with weights, and a start state that isn't the first one. Together they exercise
// the different forms a value can take when written.
TEST_F(FsmScenes, WritingBackReadsTheSame) {
    const char* json = R"({"name": "All", "startState": "B", "events": ["Go"],
        "variables": {"i": {"type": "int", "value": 3}, "f": {"type": "float", "value": 0.5},
                      "b": {"type": "bool", "value": true}, "s": {"type": "string", "value": "文字"},
                      "v": {"type": "vector3", "value": [1, 2, 3]}, "o": {"type": "object"},
                      "g": {"type": "gameObject"}},
        "globalTransitions": {"Go": "A"},
        "states": [
          {"name": "A", "actions": [{"type": "SendEvent", "event": "Go", "to": {"broadcast": true, "excludeSelf": true}, "delay": {"var": "f"}},
                                    {"type": "SetPosition", "target": {"var": "g"}, "position": {"var": "v"}, "y": null, "space": "world"},
                                    {"type": "CallMethod", "method": "Ping", "argument": {"var": "i"}}]},
          {"name": "B", "actions": [{"type": "RandomEvent", "events": ["Go", "Go"], "weights": [1, 3]}],
           "transitions": {"FINISHED": "A"}}]})";
    auto def = FsmDefinition::Parse(json, "t");
    SaveContext sc;
    const Json once = def->Write(sc);
    // Compares one written form with the next instead of with the text above, so the test doesn't
    // depend on how the writer treats default values or the layout. A member lost in the first
    // write would be missing from both sides and pass, which is why a few values are also checked
    // one by one below.
    const Json twice = FsmDefinition::Parse(once.dump(), "t2")->Write(sc);
    EXPECT_EQ(once, twice);
    EXPECT_EQ(once["startState"], "B");
    // The null has to be written as null; a number in its place would turn an axis that was left
    // open into a fixed one.
    EXPECT_EQ(once["states"][0]["actions"][1]["y"], nullptr);
    // A bound parameter is written as its binding, not as the value [1, 2, 3] the variable holds.
    EXPECT_EQ(once["states"][0]["actions"][1]["position"], Json({{"var", "v"}}));
    // Text outside ASCII has to come through parsing and writing unchanged.
    EXPECT_EQ(once["variables"]["s"]["value"], "文字");
}

// A folder of resources of its own: machine files, and a copy of the project's globals.
class FsmResources : public FsmTest {
protected:
    // The files are written before the root is switched, so the Rescan at the end sees a complete
    // folder. The old root is saved first, because the globals are copied from it and TearDown has
    // to put it back.
    void SetUp() override {
        FsmTest::SetUp();
        previous = Resources::Root();
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Tests within one process share the name, which works because TearDown removes
        // the folder after each of them.
        root = std::filesystem::temp_directory_path() / ("fsm_res_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Fsm");
        std::filesystem::copy_file(previous / "Fsm/globals.json", root / "Fsm/globals.json");
        Write("Fsm/Blink.fsm.json", R"({"name": "Blink", "states": [
            {"name": "On", "actions": [{"type": "Wait", "time": 0.05}], "transitions": {"FINISHED": "Off"}},
            {"name": "Off", "actions": [{"type": "Wait", "time": 0.05}], "transitions": {"FINISHED": "On"}}]})");
        // Has no "name", so the error for it shows the fallback name 'FSM'. The value true is
        // valid JSON, and the file fails only when the definition is read.
        Write("Fsm/Broken.fsm.json",
              R"({"states": [{"name": "S", "actions": [{"type": "Wait", "time": true}]}]})");
        Resources::SetRoot(root);
        Resources::Rescan();
    }
    // Undoes SetUp in reverse: resources point back at the old folder before the temporary one is
    // deleted, and the base fixture is torn down last.
    void TearDown() override {
        Resources::SetRoot(previous);
        Resources::Rescan();
        std::filesystem::remove_all(root);
        FsmTest::TearDown();
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when the next line runs. It doesn't create folders; SetUp has to make "Fsm"
    // first.
    void Write(const char* rel, const char* text) { std::ofstream(root / rel) << text; }
    // Takes the value of "fsm" as JSON text and pastes it in as it stands. A resource path
    // therefore needs its own quotes, as in R"("Fsm/Blink")", while 42 arrives as a number.
    GameObject* Build(const std::string& fsmJson) {
        return SceneData::Build(
            SceneData::Parse(R"({"name": "Obj", "components": [{"type": "StateMachine", "fsm": )" +
                                 fsmJson + "}]}",
                             "Scenes/R.scene.json"),
            "Scenes/R.scene.json", nullptr);
    }
    std::filesystem::path root, previous;
};

TEST_F(FsmResources, MachinesShareOneResourceDefinition) {
    GameObject* a = Build(R"("Fsm/Blink")");
    GameObject* b = Build(R"("Fsm/Blink")");
    auto* sa = a->GetComponent<StateMachine>();
    auto* sb = b->GetComponent<StateMachine>();
    // Compares the pointers: both machines must hold the very same definition object, not two
    // equal ones.
    EXPECT_EQ(sa->Definition(), sb->Definition());
    // Has to be long enough for the first wait of 0.05 s to end and too short for the second, or
    // the machines would be back in "On".
    Frames(4);
    EXPECT_EQ(sa->ActiveStateName(), "Off");
    EXPECT_EQ(sb->ActiveStateName(), "Off");
    // Changes one machine after both reached "Off", to show that the shared definition carries no
    // running state.
    sb->SetState("On");
    EXPECT_EQ(sa->ActiveStateName(), "Off");  // each machine runs on its own
    // Written back as the path, so copies share it too.
    GameObject* c = GameObject::Instantiate(a);
    EXPECT_EQ(c->GetComponent<StateMachine>()->Definition(), sa->Definition());
}

// The three rows fail at different places. A missing resource is reported against the scene file,
// the object and the field, because the mistake is the path written there. A broken resource is
// reported against its own file. The number 42 is neither an inline definition nor a path.
TEST_F(FsmResources, AMissingOrBrokenResourceIsALoadError) {
    struct Row {
        const char* fsm;
        const char* message;
    } rows[] = {
        {R"("Fsm/None")",
         "Scenes/R.scene.json: object 'Obj', field 'fsm': no state machine 'Fsm/None' (a file "
         "Fsm/None.fsm.json)"},
        {R"("Fsm/Broken")",
         "Fsm/Broken.fsm.json: state machine 'FSM', state 'S', action 1 'Wait', parameter 'time': "
         "expected a number, got boolean"},
        {"42", "expected a definition {...} or a resource path"},
    };
    for (auto r : rows) {
        try {
            Build(r.fsm);
            // ADD_FAILURE doesn't return from the test as FAIL would, so the remaining rows are
            // still tried.
            ADD_FAILURE() << r.fsm << " loaded";
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

// The first example of docs/state-machines.md, as written there.
TEST_F(FsmScenes, TheLampOfTheAuthorsNotes) {
    // The counter ends the loop: Off and On wait 0.3 s each, On adds one to "blinks", and Count
    // compares it with 3. The values 1 and 2 take "Again" back to Off, and 3 takes "Stay" to Lit,
    // which has no actions and no transitions. The component stands before "children" in the text,
    // yet it refers to Lamp/Light, so the path can't be resolved while reading from top to bottom.
    const char* scene = R"({"objects": [{"name": "Lamp", "components": [
  {"type": "StateMachine", "fsmName": "Blinker", "fsm": {
    "startState": "Off",
    "variables": {"blinks": {"type": "int", "value": 0}},
    "states": [
      {"name": "Off",
       "actions": [{"type": "SetActive", "target": {"ref": "Lamp/Light"}, "active": false},
                   {"type": "Wait", "time": 0.3}],
       "transitions": {"FINISHED": "On"}},
      {"name": "On",
       "actions": [{"type": "SetActive", "target": {"ref": "Lamp/Light"}, "active": true},
                   {"type": "AddInt", "variable": {"var": "blinks"}},
                   {"type": "Wait", "time": 0.3}],
       "transitions": {"FINISHED": "Count"}},
      {"name": "Count",
       "actions": [{"type": "CompareInt", "a": {"var": "blinks"}, "b": 3,
                    "less": "Again", "equal": "Stay"}],
       "transitions": {"Again": "Off", "Stay": "Lit"}},
      {"name": "Lit"}
    ]}}],
 "children": [{"name": "Light"}]}]})";
    SceneData::BuildScene(SceneData::Parse(scene, "Scenes/Lamp.scene.json"),
                          "Scenes/Lamp.scene.json");
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // at() throws when the scene has no root, which fails the test before the unchecked roots[0]
    // on the next line.
    auto* sm = roots.at(0)->GetComponent<StateMachine>();
    GameObject* light = roots[0]->child(0);
    // Well within the first wait, so the machine is still in Off and its first action has already
    // hidden the light.
    Frames(10);
    EXPECT_EQ(sm->ActiveStateName(), "Off");
    EXPECT_FALSE(light->activeSelf());
    Frames(200);  // six waits of 0.3 s
    EXPECT_EQ(sm->ActiveStateName(), "Lit");
    EXPECT_EQ(sm->FindVariable("blinks")->Int(), 3);
    // On switched the light on for the third time, and neither Count nor Lit touches it
    // afterwards.
    EXPECT_TRUE(light->activeSelf());
}

}  // namespace
