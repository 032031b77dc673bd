// The actions that end a level and switch touches: what each publishes, in which order, and
// what it does to the scene's raycaster and the active drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "framework/input/DragManager.h"
#include "framework/ui/TQUIEvent.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/EXEvent.h"

using namespace Tolq::Engine;
using namespace Game;

namespace {

// Adds a raycaster to the camera LevelTest makes and logs five event tags. A test passes an
// action's JSON to Run and compares Published() with the expected text, so the arguments and the
// order of the events are both checked.
class FlowActions : public TolqTest::LevelTest {
protected:
    // LevelTest::SetUp has to come first: it creates the camera that the raycaster is added to and
    // installs the bus that Record subscribes to.
    void SetUp() override {
        LevelTest::SetUp();
        raycaster = camera->gameObject()->AddComponent<Physics2DRaycaster>();
        for (const char* tag :
             {EXEvent::GameTouchBan, EXEvent::LevelWin, Tolq::TQUIEvent::UIUserData,
              Tolq::TQUIEvent::UIShow, EXEvent::GameOver})
            Record(tag);
    }
    // The folder name stays empty unless UserData() ran, so tests without player data skip this
    // part. The schedule is a member of the fixture, so the shared pointer to it is cleared before
    // the fixture goes.
    void TearDown() override {
        if (!dir.empty()) {
            Tolq::TQExecuteMgr::SP()->Init(Game::EXExecuteTag::TagMaxNum);
            Tolq::TQSchedule::SetSP(nullptr);
            std::filesystem::remove_all(dir);
        }
        LevelTest::TearDown();
    }
    // The player's data in a fresh folder, for the actions that read the energy.
    void UserData() {
        // The process id keeps test processes that run side by side out of each other's folder;
        // what an earlier run left under the same id is removed first.
        dir = std::filesystem::temp_directory_path() /
              ("tolq-flowactions-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Platform::SetPersistentDataPath(dir);
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQExecuteMgr::SP()->Init(Game::EXExecuteTag::TagMaxNum);
        WordConfig::SetInstance(std::make_shared<WordConfig>());
        EXUserDataManager::SP()->Init();
    }
    std::filesystem::path dir;
    Tolq::TQSchedule schedule;
    // A machine whose start state holds the one action; runs its first frame.
    void Run(const std::string& action) {
        // The action is pasted into a one-state machine. "pic" is declared without a value, so
        // {"var": "pic"} stands for a sprite that is named but empty, while {"ref": "Level"}
        // points at the object that carries the machine.
        const std::string scene =
            R"({"objects": [{"name": "Level", "components": [{"type": "StateMachine",
            "fsm": {"variables": {"pic": {"type": "object"}}, "states": [{"name": "Go", "actions": [)" +
            action + R"(]}]}}]}]})";
        SceneData::BuildScene(SceneData::Parse(scene, "Scenes/Flow.scene.json"),
                              "Scenes/Flow.scene.json");
        Frames(1);
    }
    Physics2DRaycaster* raycaster = nullptr;
};

// A sprite that is absent and one that is an empty variable give the same result: no TQUIUserData.
// With a real object that event comes before TQUIShow for the same panel, 3 after a win and 4
// after a loss. LevelWin belongs to the win alone.
TEST_F(FlowActions, EndOfLevelPublishesInOrder) {
    struct Row {
        const char* action;
        const char* published;
    } rows[] = {
        {R"({"type": "EXGameWin"})", "GameTouchBan[false] LevelWin[] TQUIShow[3] GameOver[]"},
        {R"({"type": "EXGameWin", "sprite": {"var": "pic"}})",
         "GameTouchBan[false] LevelWin[] TQUIShow[3] GameOver[]"},
        {R"({"type": "EXGameWin", "sprite": {"ref": "Level"}})",
         "GameTouchBan[false] LevelWin[] TQUIUserData[3,object] TQUIShow[3] GameOver[]"},
        {R"({"type": "EXGameLose"})", "GameTouchBan[false] TQUIShow[4] GameOver[]"},
        {R"({"type": "EXGameLose", "sprite": {"ref": "Level"}})",
         "GameTouchBan[false] TQUIUserData[4,object] TQUIShow[4] GameOver[]"},
    };
    for (const Row& r : rows) {
        published.clear();
        // Each row switches the raycaster on and starts a drag again, since the action before it
        // ended both; otherwise a later row would pass on what the previous one left behind.
        raycaster->SetEnabled(true);
        Tolq::DragManager::SP()->StartDrag(std::make_shared<Tolq::DragDataInfo>());
        Run(r.action);
        EXPECT_EQ(Published(), r.published) << r.action;
        EXPECT_FALSE(raycaster->enabled()) << r.action;
        EXPECT_EQ(Tolq::DragManager::SP()->ActiveDrag(), nullptr) << r.action;
    }
}

// An item level's own win line reaches the win panel in the player's language; a line the table
// lacks leaves the panel its usual text and says so.
TEST_F(FlowActions, WinTextIsTheLineInThePlayersLanguage) {
    // The static loads the table once per process, so a repeated test checks the kept result
    // instead of loading again.
    static const bool lines = SayTextVoCfgMgr::SP()->Init(
        {"Configs/SayTextVoCfg",
         R"([{"SayID": 5, "Color": "green", "LangTxt": {"zh-cn": "猫挪窝了。", "en": "The cat moved."}}])"});
    ASSERT_TRUE(lines);
    struct Row {
        const char* lang;
        const char* action;
        const char* published;
    } rows[] = {
        {"en-US", R"({"type": "EXGameWin", "endText": 5})",
         "GameTouchBan[false] LevelWin[] TQUIUserData[3,'The cat moved.'] TQUIShow[3] GameOver[]"},
        {"zh-CN", R"({"type": "EXGameWin", "endText": 5, "sprite": {"ref": "Level"}})",
         "GameTouchBan[false] LevelWin[] TQUIUserData[3,'猫挪窝了。'] TQUIShow[3] GameOver[]"},
        {"en-US", R"({"type": "EXGameWin", "endText": 6})",
         "GameTouchBan[false] LevelWin[] TQUIShow[3] GameOver[]"},
    };
    // The language is a process-wide setting, so it is kept here and put back after the loop.
    // EXPECT_EQ does not leave the test, so a failing row still reaches that step.
    const std::string language = Platform::SystemLanguage();
    for (const Row& r : rows) {
        Platform::SetSystemLanguage(r.lang);
        published.clear();
        Run(r.action);
        EXPECT_EQ(Published(), r.published) << r.action;
    }
    Platform::SetSystemLanguage(language);
}

// The event carries the opposite of "Ban": true publishes GameTouchBan[false] and false publishes
// GameTouchBan[true]. The rows depend on their order, because the raycaster is not reset between
// them: the second switches on what the first switched off, and the global row expects it to be
// still on.
TEST_F(FlowActions, LocalTouchBanSwitchesSceneTapsAndStageButtons) {
    struct Row {
        const char* action;
        bool raycasterOn;
        const char* published;
    } rows[] = {
        {R"({"type": "EXTouchBan", "IsGlobal": false, "Ban": true})", false, "GameTouchBan[false]"},
        {R"({"type": "EXTouchBan", "IsGlobal": false, "Ban": false})", true, "GameTouchBan[true]"},
        // Global: only the input module, which a run without a director does not have.
        {R"({"type": "EXTouchBan", "IsGlobal": true, "Ban": true})", true, ""},
    };
    for (const Row& r : rows) {
        published.clear();
        Run(r.action);
        EXPECT_EQ(raycaster->enabled(), r.raycasterOn) << r.action;
        EXPECT_EQ(Published(), r.published) << r.action;
    }
    // Without a raycaster the events still go out.
    GameObject::DestroyImmediate(raycaster);
    // The raycaster pointer must not be used from here on, so only the published text is compared.
    published.clear();
    Run(R"({"type": "EXGameLose"})");
    EXPECT_EQ(Published(), "GameTouchBan[false] TQUIShow[4] GameOver[]");
}

TEST_F(FlowActions, SayOpensItsPanelOnlyWhileTheEnergyCoversALoss) {
    static const bool blocks = SayVoCfgMgr::SP()->Init(
        {"Configs/SayVoCfg",
         R"([{"SayID": 7, "SayType": 1}, {"SayID": 8, "SayType": 0}, {"SayID": 9, "SayType": 4}])"});
    ASSERT_TRUE(blocks);
    UserData();
    auto* user = EXUserDataManager::SP();
    // Both limits are read from the config, so the rows follow it if the values change. The
    // maximum has to lie above the cost, because the rows for block 7 expect different text at the
    // two.
    const int cost = WordConfig::SP()->EnergyExpendLose(), max = WordConfig::SP()->EnergyMax();
    // For block 7 the gate is inclusive: one below the cost opens panel 14 alone, exactly the cost
    // lets the dialogue through. Panel 13 comes first while the energy is below the maximum.
    // SayType 4 and an unknown id publish nothing.
    struct Row {
        int say, energy;
        const char* published;
    } rows[] = {
        {7, cost - 1, "TQUIShow[14]"},  // the energy-ads panel instead of the dialogue
        {7, cost, "TQUIShow[13] TQUIUserData[10,record] TQUIShow[10]"},
        {7, max, "TQUIUserData[10,record] TQUIShow[10]"},
        {8, 0, "TQUIUserData[11,record] TQUIShow[11]"},  // narration has no energy gate
        {9, max, ""},
        {99, max, ""},  // no such block
    };
    for (const Row& r : rows) {
        // ChangeEnergy takes a difference, not a target: going from 5 to 0 passes -5. The
        // assertion stops the test if the wanted value was not reached, and the log is cleared
        // only afterwards, so a row sees just what its action publishes.
        user->ChangeEnergy(r.energy - user->GetEnergy());
        ASSERT_EQ(user->GetEnergy(), r.energy);
        published.clear();
        Run(R"({"type": "ExSay", "SayId": )" + std::to_string(r.say) + "}");
        EXPECT_EQ(Published(), r.published) << r.say << " at " << r.energy;
    }
}

}  // namespace
