// Stage clamping, camera positions, the HUD's button codes and the global stage mirror.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "game/level/EXEvent.h"
#include "game/level/EXStageTransitionBase.h"

using namespace Tolq::Engine;
using namespace Game;
using namespace TolqTest;

namespace {

// Fixture that listens to the two HUD tags, so Published() shows which messages the stage code
// sends and in what order. The tags are registered in the opposite order to the one the tests
// expect, so the expected strings reflect publishing order.
class StageTransition : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Record(EXEvent::EXUI_GameUI_UpdateStageBtn);
        Record(EXEvent::EXUI_GameUI_VisbleStageBtnBox);
    }
    float CamX() const { return camera->transform()->position().x; }
    // Reads the stage from the state machines' global variable, not from the component, so a test
    // can tell whether both hold the same number.
    int GlobalStage() const { return FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int)->Int(); }
};

// The code is -1 when there is at most one stage, 0 on the first, 2 on the last and 1 in between.
// Two stages have no middle, so 1/2 gives 0 and 2/2 gives 2. Stages out of range count as the
// nearest end: 0/3 gives 0 and 4/3 gives 2.
TEST(StageButtonCode, ByStageAndTotal) {
    struct Row {
        int cur, total, code;
    } rows[] = {{1, 1, -1}, {1, 0, -1}, {1, 2, 0}, {2, 2, 2}, {1, 3, 0},
                {2, 3, 1},  {3, 3, 2},  {0, 3, 0}, {4, 3, 2}};
    for (auto r : rows)
        EXPECT_EQ(EXStageTransitionBase::StageButtonCode(r.cur, r.total), r.code)
            << r.cur << "/" << r.total;
}

TEST_F(StageTransition, CameraFollowsTheClampedStageAndKeepsItsHeight) {
    auto* t = GameObject::Create("Level")->AddComponent<EXStageTransitionDefault>();
    // Init places the view and publishes by itself, before any Transform: stage 1 puts x at 8.55 *
    // (1 - 1) = 0.
    t->Init(1, 3);
    EXPECT_EQ(CamX(), 0.0f);
    EXPECT_EQ(Published(), "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[0]");
    // The rows run in order on one component, each starting from the stage the row before left.
    // Asking for 3 on stage 3 does nothing, but asking for 5 there clamps to 3 and still
    // publishes, so the early exit compares the number asked for, not the clamped one. The last
    // row shows the same at the low end: 0 on stage 1.
    struct Step {
        int ask, stage;
        float x;
        const char* published;
    } steps[] = {
        {3, 3, 8.55f * 2, "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[2]"},
        {3, 3, 8.55f * 2, ""},  // the current stage: nothing at all
        {5, 3, 8.55f * 2, "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[2]"},
        {2, 2, 8.55f, "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[1]"},
        {-4, 1, 0.0f, "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[0]"},
        {0, 1, 0.0f, "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[0]"},
    };
    for (const Step& s : steps) {
        // Without this the row that expects no publication would see the messages of the row
        // before.
        published.clear();
        EXPECT_EQ(t->Transform(s.ask), s.stage) << s.ask;
        EXPECT_EQ(t->CurStage(), s.stage);
        EXPECT_EQ(GlobalStage(), s.stage);
        EXPECT_FLOAT_EQ(CamX(), s.x) << s.ask;
        EXPECT_EQ(camera->transform()->position().y, 1.5f);
        EXPECT_EQ(camera->transform()->position().z, -10.0f);
        EXPECT_EQ(Published(), s.published) << s.ask;
    }
    // Doubling a float is exact, so this can be a strict comparison where the steps above use a
    // tolerance.
    EXPECT_EQ(8.55f * static_cast<float>(3 - 1), 17.1f);  // single precision, as the camera
}

TEST_F(StageTransition, InitStartsOnTheGivenStageAndOneStageHidesBothButtons) {
    auto* a = GameObject::Create("A")->AddComponent<EXStageTransitionDefault>();
    a->Init(2, 3);
    EXPECT_FLOAT_EQ(CamX(), 8.55f);
    EXPECT_EQ(GlobalStage(), 2);
    published.clear();
    // A second component with its own count takes over the shared camera and moves it back from
    // 8.55 to 0. With one stage the box message is unchanged and the button code is -1.
    auto* b = GameObject::Create("B")->AddComponent<EXStageTransitionDefault>();
    b->Init(1, 1);
    EXPECT_EQ(CamX(), 0.0f);
    EXPECT_EQ(Published(), "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[-1]");
}

TEST_F(StageTransition, WithoutAnEventBusOrCameraItStillCountsStages) {
    Tolq::TQEventManager::SetSP(nullptr);
    // The camera has to be gone before Init runs, since Init itself moves the view.
    GameObject::DestroyImmediate(camera->gameObject());
    auto* t = GameObject::Create("Level")->AddComponent<EXStageTransitionDefault>();
    t->Init(1, 2);
    EXPECT_EQ(t->Transform(2), 2);
    EXPECT_EQ(GlobalStage(), 2);
}

// The transition machine: a short wait, the view jumps (a method call back into the component),
// another wait, the end call. Actions of one state run side by side, so each step is a state.
constexpr const char* kTransitionFsm = R"({"name": "Stage", "states": [
    {"name": "Idle"},
    {"name": "StartStageTransform", "actions": [{"type": "Wait", "time": 0.1}],
     "transitions": {"FINISHED": "Middle"}},
    {"name": "Middle", "actions": [{"type": "CallMethod", "method": "TransformMiddle"},
                                   {"type": "Wait", "time": 0.1}],
     "transitions": {"FINISHED": "End"}},
    {"name": "End", "actions": [{"type": "CallMethod", "method": "TransformEnd"}],
     "transitions": {"FINISHED": "Idle"}}]})";

// The machine's Idle state has no transition to StartStageTransform, so Transform has to enter
// that state itself. The view and the HUD messages follow when Middle calls back.
TEST_F(StageTransition, TheMachineVariantMovesWhenItsMachineSaysSo) {
    StateMachine* sm = Make(kTransitionFsm, "Level");
    auto* t = sm->gameObject()->AddComponent<EXStageTransitionFsm>();
    t->Init(1, 3);
    // The machine needs a frame to reach its first state. The messages published up to then are
    // cleared below, so later checks see the transition's own.
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
    published.clear();

    EXPECT_EQ(t->Transform(2), 2);
    EXPECT_EQ(GlobalStage(), 2);  // already the new stage
    EXPECT_EQ(sm->ActiveStateName(), "StartStageTransform");
    EXPECT_EQ(CamX(), 0.0f);  // the view waits for the machine
    EXPECT_EQ(Published(), "");
    // Three frames are still inside the first 0.1 s wait.
    Frames(3);
    EXPECT_EQ(CamX(), 0.0f);
    EXPECT_EQ(sm->ActiveStateName(), "StartStageTransform");
    // Long enough for both waits of 0.1 s, the jump in Middle and the return through End to Idle.
    Frames(30);
    EXPECT_FLOAT_EQ(CamX(), 8.55f);
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
    EXPECT_EQ(Published(), "EXUI_GameUI_VisbleStageBtnBox[true,1] EXUI_GameUI_UpdateStageBtn[1]");

    // Asking past the end twice plays the transition twice, the stage staying clamped.
    const auto enters = sm->GetFsm()->EnterCount();
    EXPECT_EQ(t->Transform(5), 3);
    EXPECT_EQ(sm->ActiveStateName(), "StartStageTransform");
    // Stage 3 is already current here, but the number asked for is 5, so the call is not ignored
    // and the running transition starts over.
    EXPECT_EQ(t->Transform(5), 3);
    EXPECT_EQ(sm->GetFsm()->EnterCount(), enters + 2);  // entered again, not left for Idle
}

// Here the transition component is listed before its machine, the reverse of the order in the test
// above, and it must still find the machine when Transform is called.
TEST_F(StageTransition, TheMachineVariantFromSceneData) {
    const std::string scene = std::string(R"({"name": "Level", "components": [
        {"type": "EXStageTransitionFsm"},
        {"type": "StateMachine", "fsm": )") +
                              kTransitionFsm + "}]}";
    GameObject* go = Tolq::Engine::SceneData::Build(
        Tolq::Engine::SceneData::Parse(scene, "test.scene.json"), "test.scene.json", nullptr);
    auto* t = go->GetComponent<EXStageTransitionFsm>();
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(t, nullptr);
    t->Init(1, 2);
    Frames(1);
    t->Transform(2);
    Frames(30);
    EXPECT_FLOAT_EQ(CamX(), 8.55f);
}

}  // namespace
