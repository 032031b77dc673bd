// The win and lose panels' controllers on hand-made views: end text, the cost of a loss on every
// show, where the next button leads on story and plain levels; the grade of a playing time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/EXEvent.h"
#include "game/level/LevelManager.h"
#include "game/ui/Pinfen.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/GameLosePanel.h"
#include "game/ui/panels/GameWinPanel.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;
using namespace Game;
using Tolq::Variant;
namespace fs = std::filesystem;

namespace {

// Each limit belongs to the better grade: 20 is still "SSS" and 20.001 is "SS". The steps are 20
// wide up to 140, beyond which the grade is "F"; a negative time falls into the first step.
TEST(Pinfen, GradeByPlayingTime) {
    struct Row {
        double times;
        const char* grade;
    } rows[] = {{0, "SSS"},   {20, "SSS"}, {20.001, "SS"}, {40, "SS"}, {40.5, "S"},
                {60, "S"},    {79.9, "A"}, {80, "A"},      {100, "B"}, {120, "C"},
                {120.1, "D"}, {140, "D"},  {140.5, "F"},   {1e9, "F"}, {-3, "SSS"}};
    for (auto r : rows) EXPECT_EQ(Pinfen::GetPinfen(r.times), r.grade) << r.times;
}

const char* kLevels = R"([
  {"ID": "p1", "Path": "SceneP1", "Order": 1, "NextID": "p2"},
  {"ID": "p2", "Path": "SceneP2", "Order": 2, "NextID": ""},
  {"ID": "st", "Path": "SceneSt", "Order": 3, "NextID": "p2"}
])";
const char* kChapters =
    R"([{"ChapterID": "st", "Describe": [1001, 1005], "NextId": [1002, 1005]}])";

// Sets up the managers that the panel controllers work with, on a data folder of its own. A test
// makes a view, links it to a controller and calls the controller, then reads the user's data, the
// published tags and the scene that was loaded.
class EndPanels : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process ID keeps simultaneous runs apart. The folder is emptied before
        // EXUserDataManager's Init, so that no saved data of an earlier test is there to be read.
        dir = fs::temp_directory_path() / ("tolq-endpanels-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Platform::SetPersistentDataPath(dir);
        Tolq::TQEventManager::SetSP(&bus);
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        auto cfg = std::make_shared<EXConfig>();
        cfg->m_Type = EXLevelAddType::NextLevel;
        cfg->m_OpenLevelNum = 3;
        EXConfig::SetInstance(cfg);
        WordConfig::SetInstance(std::make_shared<WordConfig>());
        // The tables are loaded once per process: the static is set on the first SetUp and later
        // tests reuse its result. The && skips the chapters if the levels fail, and the assert
        // then stops the setup.
        static const bool tables = LevelVoCfgMgr::SP()->Init({"Configs/LevelCfg", kLevels}) &&
                                   ChapterVoCfgMgr::SP()->Init({"Configs/ChapterVoCfg", kChapters});
        ASSERT_TRUE(tables);
        UIConfig::Init();
        EXUserDataManager::SP()->Init();
        LevelManager::SP()->Init();
        for (const char* name : {"SceneP1", "SceneP2", "SceneSt", "StageScene", "Welcome"})
            SceneManager::RegisterScene(name, [] {});
        for (const char* tag : {EXEvent::LevelWin, EXEvent::GameOver, "RefreshEnergyPanel"})
            bus.AddEvent(tag, Tolq::TQEventHandler::Bind<&EndPanels::On>(this), this);
    }
    void TearDown() override {
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        // The bus and the schedule are members of the fixture, so the global pointers to them must
        // be cleared before it is destroyed.
        Tolq::TQEventManager::SetSP(nullptr);
        Tolq::TQSchedule::SetSP(nullptr);
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    template <class View>
    View* MakeView(Text*& text) {
        GameObject* go = GameObject::Create(typeid(View).name());
        auto* view = go->AddComponent<View>();
        text = GameObject::Create("Text")->AddComponent<Text>();
        // The text starts with content of its own, so that a panel that fails to replace or clear
        // it is noticed.
        text->SetText("from the prefab");
        return view;
    }
    std::string Loaded() {
        // Compares handles, not names, so loading the same scene again counts as a load. The
        // replay of "SceneSt" could not be told from staying put otherwise.
        const int before = SceneManager::GetActiveScene().handle;
        Frames(1);
        const Scene now = SceneManager::GetActiveScene();
        return now.handle == before ? "" : now.name;
    }

public:
    void On(std::string_view tag, Tolq::Args) {
        published += (published.empty() ? "" : " ") + std::string(tag);
    }

protected:
    fs::path dir;
    Tolq::TQEventManager bus;
    Tolq::TQSchedule schedule;
    std::string published;
};

TEST_F(EndPanels, LosePanelCostsEnergyOnEveryShowAndShowsItsText) {
    GameLosePanelCtrl ctrl(UIConfig::GetTQUIVo(EXUIConfig::GameLosePanel));
    Text* text = nullptr;
    auto* view = MakeView<GameLosePanel>(text);
    view->EndText = text;
    ctrl.Link(view->gameObject());
    auto* user = EXUserDataManager::SP();
    const int cost = WordConfig::SP()->EnergyExpendLose();
    // Brings the energy to cost + 3, whatever it was before, so the first show leaves exactly 3
    // and the second has too little left to pay in full.
    user->ChangeEnergy(-user->GetEnergy() + cost + 3);
    // Text is shown as given, no data switches the text off, and a value that is no text leaves it
    // on but empty. Show uses the data up, so a later show cannot repeat an old message.
    struct Show {
        Variant data;
        int energy;
        bool textOn;
        const char* text;
    } shows[] = {
        {Variant("差一点"), 3, true, "差一点"},
        {Variant(), 0, false, ""},  // clamped at 0
        {Variant(view), 0, true, ""},
    };
    for (auto& s : shows) {
        published.clear();
        ctrl.SetUserData(s.data);
        ctrl.Show();
        EXPECT_EQ(user->GetEnergy(), s.energy);
        EXPECT_EQ(text->enabled(), s.textOn);
        EXPECT_EQ(text->text(), s.text);
        EXPECT_TRUE(ctrl.UserData().IsEmpty());
        EXPECT_EQ(published, "RefreshEnergyPanel");
    }
    ctrl.DestoryUI();  // the view goes before its controller
    Frames(1);
}

TEST_F(EndPanels, WinPanelNextReplaysAnUnfinishedStoryElseGoesOn) {
    GameWinPanelCtrl ctrl(UIConfig::GetTQUIVo(EXUIConfig::GameWinPanel));
    Text* text = nullptr;
    auto* view = MakeView<GameWinPanel>(text);
    view->endText = text;
    ctrl.Link(view->gameObject());
    auto* user = EXUserDataManager::SP();
    // With 1001 saved the story is unfinished, so the button loads the same level again and
    // publishes nothing. With 1005 saved the story is done, and the level is won and leads on to
    // "p2".
    struct Row {
        const char* level;
        int sayId;  // saved story step, 0 for none
        const char* published;
        const char* scene;
    } rows[] = {
        {"p1", 0, "LevelWin GameOver", "SceneP2"},
        {"st", 1001, "", "SceneSt"},  // the story goes on in the same level
        {"st", 1005, "LevelWin GameOver", "SceneP2"},
        {"p2", 0, "LevelWin GameOver", ""},  // end of the chain, nobody listening
    };
    for (auto& r : rows) {
        LevelManager::SP()->CreateLevel(r.level);
        // The scene name is built from the level ID: "p1" gives "Scene" + "P" + "1" and "st" gives
        // "Scene" + "S" + "t". Loaded() also runs the frame that finishes this load, so the call
        // after the click sees just what the button did.
        ASSERT_EQ(Loaded(), std::string("Scene") + (r.level[0] == 'p' ? "P" : "S") + (r.level + 1))
            << r.level;
        if (r.sayId) user->ChangeLevelDataPlan(r.level, r.sayId);
        published.clear();
        ctrl.onClickNext();
        EXPECT_EQ(published, r.published) << r.level << " " << r.sayId;
        EXPECT_EQ(Loaded(), r.scene) << r.level << " " << r.sayId;
    }
    EXPECT_EQ(user->GetLevelData("p1")->Type, UserLevelData::Passed);
    EXPECT_EQ(user->GetLevelData("st")->Type, UserLevelData::Passed);
    ctrl.DestoryUI();
    Frames(1);
}

}  // namespace
