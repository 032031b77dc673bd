// Language codes, the state switch of the actions, the machine registry, atlas lookups, tags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "game/level/EXAtlasManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXFsmController.h"
#include "game/level/EXHelpUtils.h"

using namespace Tolq::Engine;
using namespace Game;
using namespace TolqTest;

namespace {

// Codes and plain language names are both accepted, and whatever is not recognised, the empty
// string included, becomes "en". The language part must match as a whole: "zhx" is not Chinese,
// though it starts with "zh". A region decides only where no script is given, so "zh-HK" gives
// "zh-hk" but "zh-Hans-HK" gives "zh-cn".
TEST(EXHelpUtilsLanguage, DeviceLanguageToTextCode) {
    struct Row {
        const char* device;
        const char* code;
    } rows[] = {
        {"zh-CN", "zh-cn"},
        {"zh", "zh-cn"},
        {"zh_CN.UTF-8", "zh-cn"},
        {"zh-Hans-CN", "zh-cn"},
        {"zh-SG", "zh-cn"},
        {"ChineseSimplified", "zh-cn"},
        {"Chinese", "zh-cn"},
        {"zh-TW", "zh-hk"},
        {"zh_HK", "zh-hk"},
        {"zh-Hant", "zh-hk"},
        {"zh-MO", "zh-hk"},
        {"ChineseTraditional", "zh-hk"},
        {"ja-JP", "jp"},
        {"ja", "jp"},
        {"Japanese", "jp"},
        {"ko_KR.UTF-8", "ko"},
        {"Korean", "ko"},
        {"fr-FR", "en"},
        {"en-US", "en"},
        {"", "en"},
        {"C", "en"},
        {"zhx", "en"},
        {"kok-IN", "en"},  // Konkani is not Korean
        // The script decides before the region.
        {"zh-Hans-HK", "zh-cn"},
        {"zh-Hans-TW", "zh-cn"},
        {"zh_Hans_MO", "zh-cn"},
        {"zh-Hant-CN", "zh-hk"},
        {"zh-Hant-TW", "zh-hk"},
        {"zh-HK", "zh-hk"},
    };
    for (auto r : rows) EXPECT_EQ(EXHelpUtils::LanguageCode(r.device), r.code) << r.device;
}

// The device language changes between the two calls, so a result cached by the first would fail
// the second check.
TEST(EXHelpUtilsLanguage, ReadAgainOnEveryCall) {
    const std::string before = Platform::SystemLanguage();
    Platform::SetSystemLanguage("zh-TW");
    EXPECT_EQ(EXHelpUtils::SystemLanguage(), "zh-hk");
    Platform::SetSystemLanguage("fr-FR");
    EXPECT_EQ(EXHelpUtils::SystemLanguage(), "en");
    Platform::SetSystemLanguage(before);
}

// The tags are C strings, so EXPECT_STREQ compares their text and not their addresses. The
// spelling "Visble" is part of the tag and has to stay the same wherever the tag is written out.
TEST(EXEventTags, TheNameIsTheTag) {
    EXPECT_STREQ(EXEvent::GameTouchBan, "GameTouchBan");
    EXPECT_STREQ(EXEvent::ChangeStage, "ChangeStage");
    EXPECT_STREQ(EXEvent::EXUI_GameUI_VisbleStageBtnBox, "EXUI_GameUI_VisbleStageBtnBox");
    EXPECT_STREQ(EXEvent::EXUI_GameUI_UpdateTipBtn, "EXUI_GameUI_UpdateTipBtn");
    EXPECT_STREQ(EXEvent::ShowRectADS, "ShowRectADS");
}

// Neither probe ever finishes, so a machine stays in its state until something switches it, and
// the trace shows just the switches a test asked for.
constexpr const char* kTwoStates = R"({"states": [
    {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]},
    {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]})";

class LevelHelpers : public LevelTest {};

// A change before the first frame only replaces the start state, so "A" is never entered on the
// way to "B". Once the machine has started, the same call switches at once, without waiting for a
// frame.
TEST_F(LevelHelpers, ChangeFsmStateBeforeStartOnlyMovesTheStart) {
    StateMachine* sm = Make(kTwoStates);
    EXHelpUtils::ChangeFSMState(sm, "B");
    EXPECT_EQ(sm->ActiveStateName(), "");  // sent nowhere yet
    EXPECT_EQ(TraceText(), "");
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "B");
    EXHelpUtils::ChangeFSMState(sm, "A");
    EXPECT_EQ(sm->ActiveStateName(), "A");
    // A null machine is accepted and leaves the trace as it was.
    EXHelpUtils::ChangeFSMState(nullptr, "A");
    // The probes also log other steps; only enter and exit matter for the order of states.
    std::erase_if(Trace(), [](auto& s) { return !s.ends_with("enter") && !s.ends_with("exit"); });
    EXPECT_EQ(TraceText(), "b.enter b.exit a.enter");
}

// The controller switches only machines that were added to it: a call for an unknown or removed
// one is ignored, while adding the same one twice throws.
TEST_F(LevelHelpers, FsmControllerRegistersAndSwitches) {
    auto* ctrl = GameObject::Create("Ctrl")->AddComponent<EXFsmController>();
    EXPECT_EQ(EXFsmController::SP(), ctrl);
    StateMachine* sm = Make(kTwoStates, "m");
    StateMachine* other = Make(kTwoStates, "other");
    Frames(1);
    ctrl->AddFsm(sm);
    EXPECT_THROW(ctrl->AddFsm(sm), std::logic_error);
    ctrl->ChangeFSMState(other, "B");  // not registered
    EXPECT_EQ(other->ActiveStateName(), "A");
    ctrl->ChangeFSMState(sm, "B");
    EXPECT_EQ(sm->ActiveStateName(), "B");
    ctrl->RemoveFsm(sm);
    ctrl->ChangeFSMState(sm, "A");
    EXPECT_EQ(sm->ActiveStateName(), "B");
    // Scene machines add themselves with a method call.
    ctrl->gameObject()->SendMessage("AddFsm", Tolq::Variant(other->gameObject()));
    EXPECT_TRUE(ctrl->Contains(other));
    // After this frame the test uses the pointer only as a key and does not read through it. The
    // controller still has it registered until the next ChangeFSMState call finds the machine gone
    // and drops the entry.
    GameObject::Destroy(other->gameObject());
    Frames(1);
    ctrl->ChangeFSMState(other, "B");  // gone: dropped, not touched
    EXPECT_FALSE(ctrl->Contains(other));
    // The last controller made is the one; a destroyed one reads as none.
    GameObject::Destroy(ctrl->gameObject());
    // Destroy takes effect with the frame, so SP() is checked only after one has run.
    Frames(1);
    EXPECT_EQ(EXFsmController::SP(), nullptr);
}

// Builds a small resource folder with three atlases on one texture, two of them named "beta". The
// x of each rectangle tells where a sprite came from: 0 and 20 are Items/beta, 40 is More/alpha
// and 60 is More/beta.
class AtlasManager : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        root =
            std::filesystem::temp_directory_path() / ("atlas_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Items");
        std::filesystem::create_directories(root / "More");
        // The picture comes from the real resource folder, so it has to be copied before SetRoot
        // changes what Root() returns.
        std::filesystem::copy_file(Resources::Root() / "Img/UI/ui.png", root / "Items/sheet.png");
        Write("Items/beta.atlas.json", R"({"texture": "Items/sheet", "sprites": {
            "key": {"rect": [0, 0, 10, 10]}, "shared": {"rect": [20, 0, 10, 10]}}})");
        Write("More/alpha.atlas.json", R"({"texture": "Items/sheet", "sprites": {
            "shared": {"rect": [40, 0, 10, 10]}}})");
        Write("More/beta.atlas.json",
              R"({"texture": "Items/sheet", "sprites": {"key": {"rect": [60, 0, 10, 10]}}})");
        // The old root is kept for TearDown, as the setting is shared with other tests. Rescan
        // follows each SetRoot so that the lookup matches the files of the folder now in use.
        previousRoot = Resources::Root();
        Resources::SetRoot(root);
        Resources::Rescan();
        manager = std::make_unique<EXAtlasManager>();
    }
    void TearDown() override {
        Resources::SetRoot(previousRoot);
        Resources::Rescan();
        std::filesystem::remove_all(root);
        LevelTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Rescan looks for it.
    void Write(const char* rel, const char* text) { std::ofstream(root / rel) << text; }
    // A missing sprite gives -1, which no rectangle here uses, so it fails the comparison instead
    // of crashing the test.
    float X(const std::shared_ptr<Sprite>& s) { return s ? s->rect().x : -1; }

    std::filesystem::path root, previousRoot;
    std::unique_ptr<EXAtlasManager> manager;
};

// Atlases are loaded and removed by path but looked up by the last part of it, so "Items/beta"
// becomes "beta". Without an atlas name the search goes by name and not by load order.
TEST_F(AtlasManager, LooksUpByNameInNameOrder) {
    EXPECT_EQ(manager->GetSprite("key"), nullptr);  // nothing loaded
    manager->LoadAtlas("Items/beta");
    manager->LoadAtlas("More/alpha");
    manager->LoadAtlas("Missing/atlas");  // nothing
    EXPECT_EQ(manager->Atlases().size(), 2u);
    EXPECT_EQ(X(manager->GetSprite("shared")), 40.0f);  // "alpha" comes before "beta"
    EXPECT_EQ(X(manager->GetSprite("key")), 0.0f);
    EXPECT_EQ(X(manager->GetSprite("shared", "beta")), 20.0f);
    // Naming an atlas limits the search to it: "key" exists in "beta", but that is no fallback for
    // "alpha".
    EXPECT_EQ(manager->GetSprite("key", "alpha"), nullptr);
    EXPECT_EQ(manager->GetSprite("key", "gamma"), nullptr);
    EXPECT_EQ(manager->GetSprite("nothing"), nullptr);

    manager->LoadAtlas("More/beta");  // the name is taken: refused, the first one stays
    EXPECT_TRUE(Logged("an atlas named 'beta' is already loaded"));
    // 0 is the sprite from Items/beta; 60 would mean that More/beta had replaced it.
    EXPECT_EQ(X(manager->GetSprite("key", "beta")), 0.0f);

    manager->RemoveAtlas("More/alpha");
    // With "alpha" gone, the same lookup moves on to "beta" and its 20.
    EXPECT_EQ(X(manager->GetSprite("shared")), 20.0f);
    manager->RemoveAtlas("Missing/atlas");
    EXPECT_EQ(manager->Atlases().size(), 1u);
}

}  // namespace

namespace {

// Runs the actions through a built scene: "Ctrl" switches "Door", publishes the stage events and
// finishes. Its last action in "Go" names no machine and has no effect, and "Ctrl" still reaches
// "Done". Both ways of referring to "Door", with and without the component name, find its machine.
TEST_F(LevelHelpers, FlowActionsSteerStagesAndOtherMachines) {
    Record(EXEvent::ChangeStage);
    Record(EXEvent::EXUI_GameUI_VisbleStageBtnBox);
    // "Ctrl" comes first, so it starts first and switches "Door" before Door has started.
    const char* scene = R"({"objects": [
        {"name": "Ctrl", "components": [{"type": "StateMachine", "fsm": {"globalTransitions": {"Again": "Again"}, "states": [
            {"name": "Go", "actions": [
                {"type": "EXInitState"},
                {"type": "EXFsmChangeState", "FsmComponent": {"ref": "Door", "component": "StateMachine"}, "StateName": "B"},
                {"type": "EXSetStage", "Stage": 3},
                {"type": "EXCameraVisbleStageBox", "Visble": false},
                {"type": "EXFsmChangeState", "StateName": "A"}],
             "transitions": {"FINISHED": "Done"}},
            {"name": "Done"},
            {"name": "Again", "actions": [
                {"type": "EXFsmChangeState", "FsmComponent": {"ref": "Door"}, "StateName": "A"}]}]}}]},
        {"name": "Door", "components": [{"type": "StateMachine", "fsm": {"states": [
            {"name": "A", "actions": [{"type": "Probe", "tag": "a", "finish": "never"}]},
            {"name": "B", "actions": [{"type": "Probe", "tag": "b", "finish": "never"}]}]}}]}]})";
    SceneData::BuildScene(SceneData::Parse(scene, "Scenes/Flow.scene.json"),
                          "Scenes/Flow.scene.json");
    Frames(1);
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // Returns null for an unknown name, which the assertion below catches before either pointer is
    // used.
    auto machineOf = [&](const char* name) -> StateMachine* {
        for (GameObject* r : roots)
            if (r->name() == name) return r->GetComponent<StateMachine>();
        return nullptr;
    };
    StateMachine* c = machineOf("Ctrl");
    StateMachine* door = machineOf("Door");
    ASSERT_TRUE(c && door);
    EXPECT_EQ(door->ActiveStateName(), "B");
    std::erase_if(Trace(), [](auto& s) { return s.ends_with(".setup"); });
    EXPECT_EQ(TraceText(), "b.enter");  // started in B, never in A
    // EXSetStage sends the two-argument form, a 0 followed by the stage, which LevelScene reads as
    // a stage to go to and not as a step.
    EXPECT_EQ(Published(), "ChangeStage[0,3] EXUI_GameUI_VisbleStageBtnBox[false,2]");
    EXPECT_EQ(c->ActiveStateName(), "Done");
    // EXInitState: switched off and on, the machine stays where it was.
    EXPECT_FALSE(c->RestartOnEnable());
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    EXPECT_EQ(c->ActiveStateName(), "Done");
    // "Again" is a global transition, so it is accepted in "Done", which has no transitions of its
    // own.
    c->SendEvent("Again");  // now Door has started: it switches at once
    EXPECT_EQ(door->ActiveStateName(), "A");
}

}  // namespace
