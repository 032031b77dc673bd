/*
 * Sets up a small, known story world and turns what the story code publishes into text a test can
 * compare. The tables are loaded once into shared managers, while the bus, the schedule and the
 * data folder belong to one fixture object. SetUp points the shared instances at the fixture's own
 * members and TearDown must take them away again before those members die. Record binds a tag to
 * On, which appends one entry per publication, and Published joins the entries in the order they
 * came.
 */
#include "StoryTestSupport.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQExecuteMgr.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/SayInit.h"

namespace fs = std::filesystem;
using namespace Tolq::Engine;

namespace TolqTest {

namespace {
// The ids match the ChapterID values of the next table, except "nochap", which has no entry there.
const char* kLevels = R"([
  {"ID": "c3", "Order": 1, "NextID": ""}, {"ID": "s9", "Order": 2, "NextID": ""},
  {"ID": "short", "Order": 3, "NextID": ""}, {"ID": "nochap", "Order": 4, "NextID": ""}
])";
// The lists of a chapter run side by side by step. Step 1 of "c3" has block 102, right choice 202,
// win text 2 and lose text 5; step 1 of "short" has a block and nothing else.
const char* kChapters = R"([
  {"ChapterID": "c3", "Describe": [101, 102, 103], "NextId": [201, 202, 203],
   "WinText": [1, 2, 3], "LoseText": [4, 5, 6]},
  {"ChapterID": "s9", "Describe": [101], "NextId": [201], "WinText": [1], "LoseText": [4]},
  {"ChapterID": "short", "Describe": [101, 102], "NextId": [201], "WinText": [1], "LoseText": [4]}
])";
// sayText names entries of the line table; nextID and misleadSayId name other blocks. Block 999 is
// not in the table, and neither are the choices 202 and 203, which serve here as numbers to
// compare.
const char* kBlocks = R"([
  {"SayID": 101, "SayType": 2, "sayText": [11, 12], "nextID": 102},
  {"SayID": 102, "SayType": 2, "sayText": [13]},
  {"SayID": 103, "SayType": 2, "sayText": [11], "nextID": 999},
  {"SayID": 201, "SayType": 1, "sayText": [14], "IsContinue": true, "misleadSayId": 303},
  {"SayID": 301, "SayType": 1, "sayText": [11, 12, 13]},
  {"SayID": 302, "SayType": 1, "sayText": [14], "IsContinue": true, "misleadSayId": 303},
  {"SayID": 303, "SayType": 1, "sayText": [15]},
  {"SayID": 304, "SayType": 1, "sayText": [16, 17], "IsAuto": true},
  {"SayID": 305, "SayType": 1, "sayText": [11], "nextID": 301}
])";
const char* kLines = R"([
  {"SayID": 1, "Color": "green", "LangTxt": {"zh-cn": "选对了", "en": "Right"}},
  {"SayID": 2, "Color": "green", "LangTxt": {"zh-cn": "又对了", "en": "Right again"}},
  {"SayID": 3, "Color": "green", "LangTxt": {"zh-cn": "全对了", "en": "All right"}},
  {"SayID": 4, "Color": "red", "LangTxt": {"zh-cn": "选错了", "en": "Wrong"}},
  {"SayID": 5, "Color": "red", "LangTxt": {"zh-cn": "又错了", "en": "Wrong again"}},
  {"SayID": 6, "Color": "red", "LangTxt": {"zh-cn": "全错了", "en": "All wrong"}},
  {"SayID": 11, "Color": "black", "LangTxt": {"zh-cn": "第一行", "en": "First"}},
  {"SayID": 12, "Color": "red", "LangTxt": {"zh-cn": "第二行", "en": "Second"}},
  {"SayID": 13, "Color": "purple", "LangTxt": {"zh-cn": "第三行", "en": "Third"}},
  {"SayID": 14, "Color": "yellow", "LangTxt": {"zh-cn": "就是他", "en": "It is him"}},
  {"SayID": 15, "Color": "white", "LangTxt": {"zh-cn": "再想想", "en": "Think again"}},
  {"SayID": 16, "Color": "black", "LangTxt": {"zh-cn": "一二三四五六七八九十一二三四五六七八九十", "en": "twenty characters!!!"}},
  {"SayID": 17, "Color": "black", "LangTxt": {"zh-cn": "完", "en": "End"}}
])";
}  // namespace

void LoadStoryTables() {
    // A static local is initialised on the first call, so later tests reuse the tables and Init
    // does not run on them again.
    static const bool loaded = [] {
        Game::LevelVoCfgMgr::SP()->Init({"Configs/LevelCfg", kLevels});
        Game::ChapterVoCfgMgr::SP()->Init({"Configs/ChapterVoCfg", kChapters});
        Game::SayVoCfgMgr::SP()->Init({"Configs/SayVoCfg", kBlocks});
        Game::SayTextVoCfgMgr::SP()->Init({"Configs/SayTextVoCfg", kLines});
        return true;
    }();
    (void)loaded;
}

void StoryTest::SetUp() {
    EngineTest::SetUp();
    LoadStoryTables();
    Tolq::TQEventManager::SetSP(&bus);
    Tolq::TQSchedule::SetSP(&schedule);
    Tolq::TQExecuteMgr::SP()->Init(Game::EXExecuteTag::TagMaxNum);
    // New default settings for each test, so a change made by one test does not reach the next.
    Game::WordConfig::SetInstance(std::make_shared<Game::WordConfig>());
    Game::EXConfig::SetInstance(std::make_shared<Game::EXConfig>());
    Platform::SetSystemLanguage("zh-CN");
    // Width over height is 0.5625, the factor the camera limits in the close-up tests are worked
    // out with.
    Platform::SetScreen(720, 1280);
    // The process id and the test's name keep test binaries running at the same time out of each
    // other's folder.
    dir = (fs::temp_directory_path() /
           ("tolq-story-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    Platform::SetPersistentDataPath(dir);
    Platform::SetApplicationIdentifier("com.example.story");
    // Must follow the path settings: it deletes the folder named by dir and then starts the user
    // data afresh.
    FreshPlayer();
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camera = camGo->AddComponent<Camera>();
    camera->SetOrthographicSize(6.4f);
}

void StoryTest::TearDown() {
    EngineTest::TearDown();  // objects go while the bus they publish on is still there
    // The shared pointers lead to members of this fixture, so they are cleared before it is
    // destroyed.
    Tolq::TQEventManager::SetSP(nullptr);
    Tolq::TQSchedule::SetSP(nullptr);
    fs::remove_all(dir);
}

void StoryTest::FreshPlayer() {
    // The folder goes first, so Init finds no saved record from an earlier run or case.
    fs::remove_all(dir);
    Game::EXUserDataManager::SP()->Init();
}

void StoryTest::OpenLevel(const std::string& id, bool passed) {
    Game::EXUserDataManager::SP()->ForceUnlockLevelData(id);
    if (passed) Game::EXUserDataManager::SP()->ChangeLevelDataType(id);
}

void StoryTest::Record(const char* tag) {
    bus.AddEvent(tag, Tolq::TQEventHandler::Bind<&StoryTest::On>(this), this);
}

void StoryTest::On(std::string_view tag, Tolq::Args args) {
    std::string s(tag);
    s += "[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ",";
        // Numbers and strings are written as they are, and a record is read as a SayInit and shown
        // by its sayID. Other kinds appear by kind name, so an unexpected argument still shows up
        // in the comparison. Example: tag "T" with 4 and "x" becomes "T[4,x]".
        switch (args[i].GetKind()) {
            case Tolq::Variant::Kind::Int32:
                s += std::to_string(args[i].AsInt());
                break;
            case Tolq::Variant::Kind::String:
                s += args[i].AsString();
                break;
            case Tolq::Variant::Kind::Record:
                s += "say:" + std::to_string(args[i].AsRecord<Game::SayInit>()->sayID);
                break;
            default:
                s += args[i].KindName();
        }
    }
    published.push_back(s + "]");
}

std::string StoryTest::Published() const {
    std::string s;
    // Entries are separated by one space; with nothing recorded the result is an empty string.
    for (auto& p : published) s += (s.empty() ? "" : " ") + p;
    return s;
}

}  // namespace TolqTest
