// The level flow: which scene each call of the level manager loads, the record it keeps, the
// first win in the user data, and the level scene's moments (HUD, guide, stages, clean-up).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "framework/ui/TQUIEvent.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXConfig.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/EXEvent.h"
#include "game/level/EXStageTransitionBase.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelScene.h"

using namespace Tolq::Engine;
using namespace Game;
namespace fs = std::filesystem;

namespace {

// An empty NextID ends a chain, as at "a2". "b1" leads to a record whose scene is not registered
// and "c1" to an id without a record. "a1", "b1" and "c1" share SceneA1, so the scene name alone
// does not tell which level is current.
const char* kLevels = R"([
  {"ID": "a1", "Path": "SceneA1", "Order": 1, "NextID": "a2"},
  {"ID": "a2", "Path": "SceneA2", "Order": 2, "NextID": ""},
  {"ID": "t0", "Path": "", "Order": 3, "NextID": ""},
  {"ID": "b1", "Path": "SceneA1", "Order": 4, "NextID": "b2"},
  {"ID": "b2", "Path": "NoSuchScene", "Order": 5, "NextID": ""},
  {"ID": "c1", "Path": "SceneA1", "Order": 6, "NextID": "nowhere"}
])";

// Gives each test its own data folder, schedule and configs, and a level manager without a
// transition scene. Tests call the manager, let Loaded() run the frame and compare the scene name,
// with Cur() giving the id of the record kept.
class LevelFlow : public TolqTest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        dir = fs::temp_directory_path() / ("tolq-levelflow-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Platform::SetPersistentDataPath(dir);
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        // Takes the place of the config that LevelTest::SetUp installed, so it has to be set after
        // that call.
        auto cfg = std::make_shared<EXConfig>();
        cfg->m_Type = EXLevelAddType::NextLevel;
        cfg->m_OpenLevelNum = 1;
        cfg->m_EXStageTransitionInterval = 10;
        EXConfig::SetInstance(cfg);
        WordConfig::SetInstance(std::make_shared<WordConfig>());
        // Since the table is loaded for the first test only, a level needed by any test here
        // belongs in kLevels. If loading failed, the assertion below ends SetUp and gtest skips
        // the test body.
        static const bool tables =
            LevelVoCfgMgr::SP()->Init({"Configs/LevelCfg", kLevels});  // once a run
        ASSERT_TRUE(tables);
        EXUserDataManager::SP()->Init();
        // The scenes have empty builders because only their names matter here. "NoSuchScene" is
        // left out on purpose: it is the scene that level "b2" fails to find.
        for (const char* name :
             {"SceneA1", "SceneA2", "StageScene", "Welcome", "Loading", "Tutorial"})
            SceneManager::RegisterScene(name, [] {});
        LevelManager::SP()->Init();
        Record(Tolq::TQUIEvent::UIShow);
        Record(Tolq::TQUIEvent::UIDestory);
    }
    void TearDown() override {
        // The level manager outlives the test, while the callbacks added by a test point at this
        // fixture. They are removed before it is destroyed, as is the pointer to its schedule.
        LevelManager::SP()->LevelOverAction.Clear();
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        Tolq::TQSchedule::SetSP(nullptr);
        fs::remove_all(dir);
        LevelTest::TearDown();
    }
    // The scene the frame's end loaded (empty when none was asked for).
    std::string Loaded() {
        // Compares handles rather than names, so loading the same scene again counts as a load:
        // ResetLevel on "a2" returns "SceneA2" although that scene was already active.
        const int before = SceneManager::GetActiveScene().handle;
        Frames(1);
        const Scene now = SceneManager::GetActiveScene();
        return now.handle == before ? "" : now.name;
    }
    // Reads the record without a null check, so a level must have been created first.
    static std::string Cur() { return LevelManager::SP()->CurLevelVo()->ID; }

public:
    // Public because each test body is a class derived from LevelFlow, and C++ does not let a
    // derived class form &LevelFlow::OnOver from a protected member.
    void OnOver() { ++overs; }

protected:
    fs::path dir;
    Tolq::TQSchedule schedule;
    int overs = 0;
};

// The steps share one manager and build on each other. The refused "zz" leaves "a1" current, which
// is why the next step reaches "a2"; there the empty NextID keeps both scene and record. Going
// home changes the scene but not the record.
TEST_F(LevelFlow, EachCallLoadsItsSceneAndKeepsTheRecord) {
    auto* lm = LevelManager::SP();
    struct Step {
        const char* what;
        std::function<void()> call;
        const char* scene;
        const char* cur;
    } steps[] = {
        {"create a1", [&] { lm->CreateLevel("a1"); }, "SceneA1", "a1"},
        {"unknown id", [&] { lm->CreateLevel("zz"); }, "", "a1"},
        {"next", [&] { lm->NextLevel(); }, "SceneA2", "a2"},
        {"reset", [&] { lm->ResetLevel(); }, "SceneA2", "a2"},
        {"next at the end, nobody listening", [&] { lm->NextLevel(); }, "", "a2"},
        {"home", [&] { lm->BackLevelScene(); }, "StageScene", "a2"},
        {"load without a transition", [&] { lm->LoadLevel(); }, "", "a2"},
    };
    for (auto& s : steps) {
        s.call();
        EXPECT_EQ(Loaded(), s.scene) << s.what;
        EXPECT_EQ(Cur(), s.cur) << s.what;
    }
    EXPECT_TRUE(Logged("'zz'"));
    EXPECT_NE(lm->CurLevelVo(), LevelVoCfgMgr::SP()->GetConfig("a2"));  // a copy
}

TEST_F(LevelFlow, EndOfChainCallsTheLevelOverCallbacks) {
    auto* lm = LevelManager::SP();
    lm->LevelOverAction += Tolq::Delegate<void()>::Bind<&LevelFlow::OnOver>(this);
    lm->CreateLevel("a1");
    lm->NextLevel();
    EXPECT_EQ(overs, 0);
    EXPECT_EQ(Loaded(), "SceneA2");
    // No frame runs between this call and the check, so the callbacks have to run inside NextLevel
    // itself and not at the end of the frame.
    lm->NextLevel();
    EXPECT_EQ(overs, 1);
}

TEST_F(LevelFlow, ANextLevelThatCannotLoadEndsTheChainInsteadOfStrandingThePlayer) {
    auto* lm = LevelManager::SP();
    lm->LevelOverAction += Tolq::Delegate<void()>::Bind<&LevelFlow::OnOver>(this);
    for (const char* level : {"b1", "c1"}) {  // no scene; no record
        SCOPED_TRACE(level);
        lm->CreateLevel(level);
        EXPECT_EQ(Loaded(), "SceneA1");
        // The counter runs on across both levels, 0 to 1 and then 1 to 2, so each round compares
        // with its own starting value.
        const int before = overs;
        lm->NextLevel();
        EXPECT_EQ(overs, before + 1) << "the end-of-chain callbacks run";
        EXPECT_EQ(Cur(), level) << "the record stays";
    }
    EXPECT_TRUE(Logged("has no scene 'NoSuchScene'; the chain ends here"));
    EXPECT_TRUE(Logged("'nowhere' after 'c1' is not in Configs/LevelCfg"));
}

TEST_F(LevelFlow, TransitionSceneComesFirstButNotOnReplay) {
    auto* lm = LevelManager::SP();
    // With the command set, CreateLevel loads only "Loading", and the level's scene waits for the
    // LoadLevel call. ResetLevel goes straight to the level's scene.
    lm->Init(std::make_shared<LevelTransitionSceneCommand>("Loading"));
    lm->CreateLevel("a1");
    EXPECT_EQ(Loaded(), "Loading");
    lm->LoadLevel();
    EXPECT_EQ(Loaded(), "SceneA1");
    lm->ResetLevel();
    EXPECT_EQ(Loaded(), "SceneA1");
    // The manager is shared by the tests, so it is initialised again without the command.
    lm->Init();
}

TEST_F(LevelFlow, FirstWinPassesTheLevelOnceAndOpensTheNext) {
    auto* user = EXUserDataManager::SP();
    LevelManager::SP()->CreateLevel("a1");
    ASSERT_EQ(user->GetLevelData("a1")->Type, UserLevelData::Open);
    ASSERT_EQ(user->GetLevelData("a2"), nullptr);
    // Emptying the energy leaves the whole range up to the maximum free for the award, so the sum
    // below is not cut short. The value is then read back instead of being taken as zero.
    user->ChangeEnergy(-user->GetEnergy());
    const int energy = user->GetEnergy();
    bus.ExecuteEvent(EXEvent::LevelWin);
    EXPECT_EQ(user->GetLevelData("a1")->Type, UserLevelData::Passed);
    ASSERT_NE(user->GetLevelData("a2"), nullptr);
    EXPECT_EQ(user->GetLevelData("a2")->Type, UserLevelData::Open);
    EXPECT_EQ(user->GetEnergy(), energy + WordConfig::SP()->EnergyAwardPass());
    // The level is already Passed, so a second win must leave the energy where the first one put
    // it.
    bus.ExecuteEvent(EXEvent::LevelWin);
    EXPECT_EQ(user->GetEnergy(), energy + WordConfig::SP()->EnergyAwardPass());
}

TEST_F(LevelFlow, ReplayOfALevelWithoutASceneReloadsTheSceneBeingPlayed) {
    // As the tutorial, which is started by its scene name and has no scene in its record.
    SceneManager::LoadSceneImmediate("Tutorial");
    // The record's Path is empty, so the active scene is taken instead, here and in ResetLevel.
    // Both are real loads, which Loaded() notices by the new handle.
    LevelManager::SP()->CreateLevel("t0");
    EXPECT_EQ(Loaded(), "Tutorial");
    LevelManager::SP()->ResetLevel();
    EXPECT_EQ(Loaded(), "Tutorial");
}

class LevelSceneTest : public LevelFlow {
protected:
    // The object is inactive while the component is added and its stage numbers are set, so they
    // are in place before the level becomes active. Objects made by earlier calls stay in the
    // scene.
    LevelScene* MakeLevel(int total, int cur) {
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        auto* ls = go->AddComponent<LevelScene>();
        ls->m_TotalStage = total;
        ls->m_CurStage = cur;
        go->SetActive(true);
        Frames(1);  // started
        return ls;
    }
};

// Panel 1 is the HUD and panel 9 the guide. Showing the guide sets IsGuide in the user data, so
// the second level publishes the HUD alone.
TEST_F(LevelSceneTest, HudOnCreationGuideOnlyOnTheVeryFirstLevel) {
    ASSERT_FALSE(EXUserDataManager::SP()->IsGuide());
    MakeLevel(1, 1);
    EXPECT_EQ(Published(), "TQUIShow[1] TQUIShow[9]");
    EXPECT_TRUE(EXUserDataManager::SP()->IsGuide());
    published.clear();
    MakeLevel(1, 1);
    EXPECT_EQ(Published(), "TQUIShow[1]");
}

TEST_F(LevelSceneTest, StageChangesInBothFormsAreClamped) {
    LevelScene* ls = MakeLevel(3, 1);
    ASSERT_NE(ls->Transition(), nullptr);
    // MakeLevel assigns no transition, so a level with several stages has to supply the default
    // one itself.
    EXPECT_NE(dynamic_cast<EXStageTransitionDefault*>(ls->Transition()), nullptr);
    // One argument is a step relative to the current stage; with two, the second is the stage to
    // go to. With three stages, 5 becomes 3, then -1 gives 2 and 1, and a further -1 stays at 1
    // instead of reaching 0. No arguments change nothing.
    struct Step {
        std::vector<Tolq::Variant> args;
        int stage;
    } steps[] = {
        {{Tolq::Variant(0), Tolq::Variant(5)}, 3},
        {{Tolq::Variant(-1)}, 2},
        {{Tolq::Variant(-1)}, 1},
        {{Tolq::Variant(-1)}, 1},
        {{Tolq::Variant(0), Tolq::Variant(2)}, 2},
        {{}, 2},
    };
    for (auto& s : steps) {
        bus.ExecuteEvent(EXEvent::ChangeStage, s.args);
        EXPECT_EQ(ls->m_CurStage, s.stage);
        EXPECT_EQ(ls->Transition()->CurStage(), s.stage);
    }
    LevelScene* one = MakeLevel(1, 1);
    bus.ExecuteEvent(EXEvent::ChangeStage, {Tolq::Variant(0), Tolq::Variant(3)});
    EXPECT_EQ(one->m_CurStage, 1);
}

TEST_F(LevelSceneTest, GameOverLeavesOnlyTheMainCameraOneFrameLater) {
    MakeLevel(1, 1);
    GameObject::Create("Table");
    GameObject::Create("Lamp")->SetTag("Item");
    published.clear();
    bus.ExecuteEvent(EXEvent::GameOver);
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // The camera, the level, "Table" and "Lamp" are all still there right after the event, because
    // the clean-up waits. "Lamp" has a tag of its own to show that only MainCamera protects an
    // object.
    EXPECT_EQ(roots.size(), 4u);
    Frames(2);
    roots.clear();
    SceneManager::GetRootGameObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->CompareTag("MainCamera"));
    EXPECT_EQ(Published(), "TQUIDestory[1]");  // the HUD goes with the level object
}

}  // namespace
