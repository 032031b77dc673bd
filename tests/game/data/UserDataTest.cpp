// The player's user data: every operation, when it saves, the save file's form, the first run,
// and saves that survive crashes and damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/platform/Platform.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "framework/data/TQEncrypt.h"
#include "framework/data/TQSaveData.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "sdk/analytics/EXAnalysis.h"
#include "support/EngineFixture.h"

using namespace Game;
using Tolq::TQSaveData;
namespace fs = std::filesystem;
namespace Platform = Tolq::Engine::Platform;

namespace {

// Serves as the application identifier and also as the encryption key of the save, which is why
// the helpers below encrypt and decrypt with it.
constexpr const char* kAppId = "com.example.userdata";

// By Order: b1, b2, a1, a2, lock, c1. a2 ends its chain; "lock" opens only explicitly.
const char* kLevels = R"([
  {"ID": "a1", "Order": 3, "NextID": "a2"},
  {"ID": "a2", "Order": 4, "NextID": ""},
  {"ID": "b1", "Order": 1, "NextID": "b2"},
  {"ID": "b2", "Order": 2, "NextID": "a1"},
  {"ID": "lock", "Order": 5, "LockType": 1},
  {"ID": "c1", "Order": 6}
])";

// Fills the shared level table once, before the first test runs. It cannot move into the fixture's
// SetUp, because a filled table refuses another load and the second test would fail.
struct Tables : ::testing::Environment {
    void SetUp() override { ASSERT_TRUE(LevelVoCfgMgr::SP()->Init({"Configs/LevelCfg", kLevels})); }
};
// Registered during static initialisation, ahead of the test run. GoogleTest takes ownership of
// the object, so it must not be deleted here; the variable exists only to make the call happen.
[[maybe_unused]] const auto* const kTables = ::testing::AddGlobalTestEnvironment(new Tables);

// Stands in for the analytics service and keeps each event as one string: the id, followed by "#"
// and the sayId when that parameter is present.
struct Reports : IAnalysisAdapter {
    std::vector<std::string> events;
    void CustomEvent(std::string_view id, const AnalysisParameters& p) override {
        events.push_back(std::string(id) +
                         (p.count("sayId") ? "#" + std::to_string(p.at("sayId").AsInt()) : ""));
    }
};

// Counts how often an event reaches it, whatever the arguments.
struct Listener {
    int calls = 0;
    void On(std::string_view, Tolq::Args) { ++calls; }
};

// Gives each test its own data folder, schedule, event manager and analytics adapter, and points
// the process-wide singletons at them. The level table and the save manager's write counter are
// shared by all tests.
class UserDataTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process number and the test name make the folder unique. It is removed at once in
        // case an earlier run left it, and not created again: the first save has to do that
        // itself.
        dir = fs::temp_directory_path() /
              ("tolq-userdata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Platform::SetPersistentDataPath(dir);
        Platform::SetApplicationIdentifier(kAppId);
        Tolq::TQSchedule::SetSP(&schedule);
        Tolq::TQEventManager::SetSP(&events);
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        // The starting rule for the tests. One that wants another must call Config() before
        // Start(), since a fresh record is built from the settings in force at that moment.
        Config(EXLevelAddType::NextLevel, 3);
        WordConfig::SetInstance(std::make_shared<WordConfig>());
        reports = std::make_shared<Reports>();
        EXAnalysis::Init(reports);
    }
    void TearDown() override {
        // Cleared first, so a test that stopped halfway does not leave later saves failing.
        Platform::SetWriteFault(Platform::WriteStep::None);
        EXAnalysis::Init(nullptr);
        Tolq::TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        // The singletons point at members of this fixture, so they are unhooked before those
        // members are destroyed.
        Tolq::TQEventManager::SetSP(nullptr);
        Tolq::TQSchedule::SetSP(nullptr);
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Installs a new settings object directly, so the tests do not depend on the values in the
    // shipped asset.
    static void Config(EXLevelAddType type, int open) {
        auto cfg = std::make_shared<EXConfig>();
        cfg->m_Type = type;
        cfg->m_OpenLevelNum = open;
        EXConfig::SetInstance(cfg);
    }
    // A fresh manager over the files in the data folder, as at a new start.
    EXUserDataManager& Start() {
        // Replaces the previous manager, so a reference returned by an earlier Start() is dangling
        // after the next one. Tests that restart go through user or take the new reference.
        user = std::make_unique<EXUserDataManager>();
        user->Init();
        return *user;
    }
    // The late step of one frame: the registry's pass.
    void Frame() { schedule.Update(1.0f / 60); }
    // The counter runs on across tests, so it only means something as a difference from a value
    // taken beforehand.
    std::uint64_t Writes() const { return TQSaveData::SP()->Writes(); }
    // Reads and decrypts the file on disk. A failed read gives a marker text that is not JSON, so
    // it cannot be mistaken for a record.
    std::string SavedText() {
        return TQSaveData::SP()->ReadData("UserData.tolq").value_or("<unreadable>");
    }
    // Parses what is on disk, not what the manager holds in memory; comparing the two shows
    // whether a change has been saved.
    UserData Saved() { return UserData::FromJson(SavedText(), "UserData.tolq"); }
    // Writes the bytes directly, past the save manager: no encryption, no backup and no count in
    // Writes(). Binary mode keeps them unchanged.
    void PutRaw(const std::string& name, const std::string& bytes) {
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Writes a file the game can decrypt, or, with another key, one that is well formed but
    // belongs to a different application.
    void PutEncrypted(const std::string& name, const std::string& text,
                      const std::string& key = kAppId) {
        auto b = Tolq::TQEncrypt::Encrypt(text, key);
        PutRaw(name, std::string(b.begin(), b.end()));
    }
    // Lists the main saves that were set aside. The match is on the start of the name, so
    // "UserData.tolq.bak.damaged-" files are not counted.
    std::vector<std::string> DamagedCopies() {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("UserData.tolq.damaged-", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir;
    Tolq::TQSchedule schedule;
    Tolq::TQEventManager events;
    std::shared_ptr<Reports> reports;
    // Declared last and therefore destroyed first, while the schedule and the event manager still
    // exist.
    std::unique_ptr<EXUserDataManager> user;
};

TEST_F(UserDataTest, FirstRunSavesAFreshRecordWithTheLowestOrderLevelsOpen) {
    const auto before = Writes();
    auto& u = Start();
    EXPECT_EQ(Writes() - before, 1u) << "the first run saves at once";
    const UserData d = Saved();
    EXPECT_TRUE(d.IsFirst);
    EXPECT_EQ(d.Energy, 500);
    EXPECT_EQ(d.SoundVolume, 60);
    EXPECT_EQ(d.SignNumber, 1);
    // The lowest Orders are 1, 2 and 3, which belong to b1, b2 and a1. Choosing by ID would have
    // given a1, a2 and b1.
    ASSERT_EQ(d.Levels.size(), 3u);
    for (const char* id : {"b1", "b2", "a1"}) {
        ASSERT_TRUE(d.Levels.count(id)) << id;
        EXPECT_EQ(d.Levels.at(id).Type, 1);
        EXPECT_EQ(d.Levels.at(id).ID, id);
    }
    // Levels opened with a fresh record are not queued for an opening animation.
    EXPECT_TRUE(u.LevelLockAnimates().empty());
    // Shows that the immediate save left no deferred request behind.
    Frame();
    EXPECT_EQ(Writes() - before, 1u);
}

TEST_F(UserDataTest, TheFirstSceneOpensTheTenLevelsAndClearsTheFlagInOneWrite) {
    auto& u = Start();
    const auto before = Writes();
    const std::vector<std::string> ten = {"s1", "s4", "s7", "s10", "z1",
                                          "z2", "z3", "x1", "x2",  "x3"};
    // None of these IDs is in the test's level table; opening by list does not need a record
    // there. With the three from the first run they make thirteen.
    u.UnLockLevel(ten);
    u.SetIsFrist(false);
    Frame();
    EXPECT_EQ(Writes() - before, 1u);
    const UserData d = Saved();
    EXPECT_FALSE(d.IsFirst);
    EXPECT_EQ(d.Levels.size(), 13u);
    for (const auto& id : ten) EXPECT_EQ(d.Levels.at(id).Type, 1) << id;
}

TEST_F(UserDataTest, TheSaveIsTheCipherTextOfTheRecordInItsMemberOrder) {
    // Must come before Start(). Under FixedNum a fresh record opens one level whatever the open
    // count says, which keeps the expected text short.
    Config(EXLevelAddType::FixedNum, 3);  // one level on a fresh record
    Start();
    const std::string tips = "[false,false,false,false,false,false,false,false,false,false]";
    // Compared character by character, so the order of the members, the null for an unset date and
    // the "0.0" form of Time are all part of the save's form.
    const std::string want =
        R"({"IsFirst":true,"IsGuide":false,"SoundVolume":60,"IsSound":false,"Energy":500,"LastTime":0,)"
        R"("SignNumber":1,"LstSignTime":null,"Levels":{"b1":{"ID":"b1","Type":1,"IsTip":)" +
        tips + R"(,"IsAnswer":false,"SayId":0,"Time":0.0}},"Achievements":[]})";
    // Reads the raw file and decrypts it separately, so the check covers the bytes on disk and not
    // just what the save manager reads back.
    const auto raw = Platform::ReadFile(dir / "UserData.tolq");
    ASSERT_TRUE(raw);
    EXPECT_EQ(Tolq::TQEncrypt::DecryptToString(Tolq::TQEncrypt::BytesOf(*raw), kAppId), want);
}

TEST_F(UserDataTest, DeferredChangesInOneFrameCostOneWrite) {
    auto& u = Start();
    const auto before = Writes();
    u.SetIsGuide(true);
    u.SetAchievement(3);
    // Achievements are kept as a plain list: setting 3 twice stores it twice.
    u.SetAchievement(3);
    u.UnLockLevel({"c1", "b1"});
    u.SetIsFrist(false);
    u.ChangeLevelDataAnswer("b1");
    // Without a play time this call only asks for a deferred save; with a third argument it writes
    // at once.
    u.ChangeLevelDataPlan("b1", 1002);
    EXPECT_EQ(Writes(), before) << "nothing is written before the late step";
    Frame();
    EXPECT_EQ(Writes() - before, 1u);
    Frame();
    EXPECT_EQ(Writes() - before, 1u) << "no request, no write";
    const UserData d = Saved();
    EXPECT_TRUE(d.IsGuide);
    EXPECT_FALSE(d.IsFirst);
    EXPECT_EQ(d.Achievements, (std::vector<std::int32_t>{3, 3}));
    EXPECT_TRUE(u.IsAchievement(3));
    EXPECT_EQ(d.Levels.at("c1").Type, 1);
    EXPECT_TRUE(d.Levels.at("b1").IsAnswer);
    EXPECT_EQ(d.Levels.at("b1").SayId, 1002);
}

TEST_F(UserDataTest, ImmediateChangesWriteAtOnceAndSilentOnesWaitForTheNextSave) {
    auto& u = Start();
    // Each step names the number of writes the call itself causes. The order matters: the silent
    // steps come first so that a later save carries them to disk, and the sign number is set to 4
    // before the sign-in raises it to 5.
    struct Step {
        const char* what;
        std::function<void()> run;
        std::uint64_t writes;
    } steps[] = {
        {"sound volume", [&] { u.SetSoundVolume(0); }, 0},
        {"mute", [&] { u.SetIsSound(true); }, 0},
        {"sign number", [&] { u.SetSignNumber(4); }, 0},
        {"force unlock", [&] { u.ForceUnlockLevelData("lock"); }, 0},
        {"energy", [&] { u.ChangeEnergy(-1); }, 1},
        {"last time", [&] { u.SetLastTime(1700000000); }, 1},
        {"sign in", [&] { u.SetLastSign("2024-05-01"); }, 1},
        {"play time", [&] { u.ChangeLevelDataPlan("a1", 7, 12.5); }, 1},
        {"first pass", [&] { u.ChangeLevelDataType("a1"); }, 2},  // the energy award, then the pass
    };
    for (const Step& s : steps) {
        // Taken anew for each step, then checked twice: right after the call, and after a frame
        // that would have carried out a deferred request.
        const auto before = Writes();
        s.run();
        EXPECT_EQ(Writes() - before, s.writes) << s.what;
        Frame();
        EXPECT_EQ(Writes() - before, s.writes) << s.what << " asks for no deferred save";
    }
    const UserData d = Saved();
    EXPECT_TRUE(d.IsSound);
    EXPECT_EQ(d.SoundVolume, 0);
    EXPECT_EQ(d.SignNumber, 5) << "set to 4, then one sign-in";
    EXPECT_EQ(d.LstSignTime, "2024-05-01");
    EXPECT_EQ(d.LastTime, 1700000000);
    EXPECT_EQ(d.Levels.at("lock").Type, 1);
    EXPECT_EQ(d.Levels.at("a1").Time, 12.5);
    EXPECT_EQ(d.Levels.at("a1").Type, 2);
}

TEST_F(UserDataTest, EnergyIsClampedToItsRange) {
    auto& u = Start();
    // Each row starts from an exact level. 145 + 50 is held at 150, and 5 - 10 at 0. The INT_MAX
    // and INT_MIN rows need a sum that does not wrap: 100 + INT_MAX must end at 150, not at a
    // negative number turned into 0.
    struct Case {
        int start, change, want;
        bool belowMax;
    } cases[] = {{5, -10, 0, true},          {145, 50, 150, false},   {0, 1000, 150, false},
                 {100, INT_MAX, 150, false}, {100, INT_MIN, 0, true}, {20, 10, 30, true}};
    for (const Case& c : cases) {
        // Empties the energy whatever it was, so the next call sets the start value exactly. The
        // result of a change tells whether the energy is now below the maximum.
        u.ChangeEnergy(-1000);
        u.ChangeEnergy(c.start);
        EXPECT_EQ(u.ChangeEnergy(c.change), c.belowMax) << c.start << " + " << c.change;
        EXPECT_EQ(u.GetEnergy(), c.want) << c.start << " + " << c.change;
    }
}

TEST_F(UserDataTest, AFirstPassAwardsEnergyOpensTheNextLevelOnce) {
    auto& u = Start();
    // Starts from zero so that the 10 read below is the award alone.
    u.ChangeEnergy(-1000);
    u.ChangeLevelDataType("a1");
    EXPECT_EQ(u.GetEnergy(), 10);
    EXPECT_EQ(u.GetLevelData("a1")->Type, 2);
    ASSERT_NE(u.GetLevelData("a2"), nullptr);
    EXPECT_EQ(u.GetLevelData("a2")->Type, 1);
    EXPECT_EQ(u.LevelLockAnimates(), std::vector<std::string>{"a2"});
    EXPECT_EQ(u.CurLevelWinAnimate(), "a1");

    const auto before = Writes();
    u.ChangeLevelDataType("a1");
    EXPECT_EQ(u.GetEnergy(), 10) << "a passed level earns nothing again";
    EXPECT_EQ(Writes(), before);

    u.ChangeLevelDataType("a2");  // the end of its chain opens nothing
    EXPECT_TRUE(u.LevelLockAnimates().empty()) << "a passed level leaves the opening animations";
    EXPECT_EQ(u.Data().Levels.size(), 4u);
    u.ClearCurLevelWinAnimate();
    EXPECT_EQ(u.CurLevelWinAnimate(), "");
    // c1 was never opened, so it has no record, and passing it must not create one.
    u.ChangeLevelDataType("c1");
    EXPECT_EQ(u.GetLevelData("c1"), nullptr) << "a locked level cannot be passed";
}

TEST_F(UserDataTest, FixedNumOpensTheFirstUnopenedLevelInOrderSkippingLockedOnes) {
    Config(EXLevelAddType::FixedNum, 3);
    auto& u = Start();
    EXPECT_EQ(u.Data().Levels.size(), 1u) << "a fresh record opens one level";
    u.UnLockLevel({"b2", "a1", "a2"});
    // b1, b2, a1 and a2 are open by now. Next by Order is lock at 5, which opens only explicitly,
    // so the pass opens c1 at 6. Opening by list queued no animation, which is why c1 stands
    // alone.
    u.ChangeLevelDataType("b1");
    EXPECT_EQ(u.LevelLockAnimates(), std::vector<std::string>{"c1"}) << "lock is skipped";
    // Only lock remains unopened, and a pass never opens it, so the count stays at five.
    u.ChangeLevelDataType("c1");
    EXPECT_EQ(u.Data().Levels.size(), 5u) << "nothing left to open";
}

TEST_F(UserDataTest, OneWayFlagsAndLevelRecordsNeverGoBack) {
    auto& u = Start();
    u.SetIsFrist(false);
    Frame();
    const auto before = Writes();
    // Refused without a request, so the single write after the frame comes from the guide flag
    // alone. The two flags run in opposite directions: IsFirst stays false, IsGuide stays true.
    u.SetIsFrist(true);
    u.SetIsGuide(true);
    Frame();
    EXPECT_FALSE(u.IsFrist()) << "once false, IsFirst stays false";
    EXPECT_EQ(Writes() - before, 1u) << "only the guide flag asked for a save";
    u.SetIsGuide(false);
    EXPECT_TRUE(u.IsGuide());

    // The next level of b1 is b2, open since the first run, so the pass queues nothing for
    // animation.
    u.ChangeLevelDataType("b1");
    u.UnLockLevel({"b1", "c1"});
    EXPECT_EQ(u.GetLevelData("b1")->Type, 2) << "opening a passed level keeps it passed";
    u.ForceUnlockLevelData("c1");  // LockType 0: not for this operation
    EXPECT_TRUE(u.LevelLockAnimates().empty())
        << "b2 was open already; c1 is not explicitly locked";
    u.ForceUnlockLevelData("lock");
    EXPECT_EQ(u.LevelLockAnimates(), std::vector<std::string>{"lock"});
}

TEST_F(UserDataTest, OperationsOnALockedLevelDoNothing) {
    auto& u = Start();
    const auto before = Writes();
    // "nope" is in neither the record nor the level table. Each operation must leave without a
    // write, a deferred request, a new record or an analytics event.
    u.ChangeLevelDataAnswer("nope");
    u.ChangeLevelDataPlan("nope", 3);
    u.ChangeLevelDataPlan("nope", 3, 1.0);
    u.ChangeLevelDataType("nope");
    u.ForceUnlockLevelData("nope");
    Frame();
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(u.GetLevelData("nope"), nullptr);
    EXPECT_TRUE(reports->events.empty());
}

TEST_F(UserDataTest, LevelDataIsACopy) {
    auto& u = Start();
    auto copy = u.GetLevelData("b1");
    // Changes a plain field and an element of the tip list, so a copy that shared the list with
    // the record would be caught too.
    copy->SayId = 99;
    copy->IsTip[0] = true;
    EXPECT_EQ(u.GetLevelData("b1")->SayId, 0);
    EXPECT_FALSE(u.GetLevelData("b1")->IsTip[0]);
}

TEST_F(UserDataTest, StoryProgressReportsOnlyUnpassedLevelsAndAnswersPublish) {
    auto& u = Start();
    Listener tipButton;
    events.AddEvent(EXUserDataManager::kEventUpdateTipBtn,
                    Tolq::TQEventHandler::Bind<&Listener::On>(&tipButton), &tipButton);
    // b1 is still unpassed, so this step is reported. The same call after the pass stores the new
    // step but reports nothing, which leaves one event.
    u.ChangeLevelDataPlan("b1", 1002);
    u.ChangeLevelDataType("b1");
    u.ChangeLevelDataPlan("b1", 1003);
    EXPECT_EQ(reports->events, std::vector<std::string>{"解锁关卡b1进度id#1002"});
    u.ChangeLevelDataAnswer("b1");
    EXPECT_EQ(tipButton.calls, 1);
    // The listener is a local while the event manager belongs to the fixture, so its handlers are
    // removed before it goes out of scope.
    events.RemoveAllEvent(&tipButton);
}

TEST_F(UserDataTest, TheSoundSettingsReachTheAudioManagerAtTheNextStart) {
    Tolq::TQAudioManager audio(nullptr);
    Tolq::TQAudioManager::SetSP(&audio);
    Start();
    EXPECT_EQ(audio.MusicVolume(), 100) << "a first run leaves the audio manager's own volumes";
    // Volume 0 also turns IsSound on, so that flag means muted; a volume of 40 turns it off again
    // further down. Setting the volume does not save, so a saving call has to follow before the
    // restart.
    user->SetSoundVolume(0);
    EXPECT_TRUE(user->IsSound());
    user->SetLastTime(1);  // any save
    // The volumes reach the audio manager when a save is read at start. The setter leaves them
    // alone.
    Start();
    EXPECT_EQ(audio.MusicVolume(), 0);
    EXPECT_EQ(audio.SoundVolume(), 0);
    user->SetSoundVolume(40);
    EXPECT_FALSE(user->IsSound());
    user->SetLastTime(2);
    Start();
    EXPECT_EQ(audio.MusicVolume(), 40);
    EXPECT_EQ(audio.SoundVolume(), 40);
    // The audio manager is a local, so the singleton must let go of it before the test returns.
    Tolq::TQAudioManager::SetSP(nullptr);
}

TEST_F(UserDataTest, ASecondStartReadsTheSaveAndWritesNothing) {
    Start().ChangeEnergy(-450);
    const auto before = Writes();
    auto& u = Start();
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(u.GetEnergy(), 50);
    EXPECT_FALSE(u.Data().Levels.empty());
}

TEST_F(UserDataTest, ASaveCutShortAtAnyStepLosesAtMostThatChange) {
    for (auto step : {Platform::WriteStep::AfterTempWrite, Platform::WriteStep::AfterTempSync,
                      Platform::WriteStep::AfterRename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each step begins with an empty folder, so the outcome depends on that step alone.
        fs::remove_all(dir);
        Start().ChangeEnergy(-500);
        user->ChangeEnergy(42);
        Platform::SetWriteFault(step);
        user->ChangeEnergy(1);  // the crash happens in this save
        // The fault is lifted before the restart, which stands for a healthy machine after the
        // crash.
        Platform::SetWriteFault(Platform::WriteStep::None);
        auto& again = Start();
        EXPECT_EQ(again.GetEnergy(), step == Platform::WriteStep::AfterRename ? 43 : 42);
        EXPECT_FALSE(again.IsFrist() && again.Data().Levels.size() == 3 && again.GetEnergy() == 500)
            << "never back to a fresh record";
        EXPECT_TRUE(DamagedCopies().empty());
    }
}

TEST_F(UserDataTest, ADamagedSaveIsKeptAsideAndTheLastGoodOneRestored) {
    // Ways for the main save to be unreadable, from bytes that do not decrypt to valid JSON with a
    // value of the wrong type or beyond the range of a double. The "{}" under another key would be
    // acceptable content, so there only the key is wrong.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"garbage", [&] { PutRaw("UserData.tolq", "not a save at all"); }},
        {"another key", [&] { PutEncrypted("UserData.tolq", "{}", "com.other.game"); }},
        {"cut short",
         [&] {
             PutRaw("UserData.tolq", Platform::ReadFile(dir / "UserData.tolq")->substr(0, 21));
         }},
        {"not JSON", [&] { PutEncrypted("UserData.tolq", "{\"Energy\": 12"); }},
        {"wrong type", [&] { PutEncrypted("UserData.tolq", "{\"Energy\": \"twelve\"}"); }},
        {"number overflow", [&] { PutEncrypted("UserData.tolq", "{\"Energy\": 1e999}"); }},
        {"empty", [&] { PutRaw("UserData.tolq", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        Start().ChangeEnergy(-490);  // 10, saved; the fresh record becomes the backup
        user->ChangeEnergy(5);       // 15, saved; 10 is now the backup
        // Damages the file and keeps its exact bytes before the start moves it, for the comparison
        // with the copy set aside.
        const std::string damagedBytes = [&] {
            c.damage();
            return *Platform::ReadFile(dir / "UserData.tolq");
        }();
        // Drops anything logged earlier, so exactly one line has to come from this start.
        logs_.clear();
        auto& u = Start();
        EXPECT_EQ(u.GetEnergy(), 10) << "the last good save";
        EXPECT_FALSE(u.IsFrist() && u.GetEnergy() == 500);
        ASSERT_EQ(DamagedCopies().size(), 1u);
        EXPECT_EQ(*Platform::ReadFile(dir / DamagedCopies()[0]), damagedBytes)
            << "kept byte for byte";
        EXPECT_EQ(Saved().Energy, 10) << "the restored record is saved again";
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find("UserData.tolq is unreadable"), std::string::npos) << logs_[0];
        EXPECT_NE(logs_[0].find("restored the last good save UserData.tolq.bak"), std::string::npos)
            << logs_[0];
    }
}

TEST_F(UserDataTest, ADamagedSaveWithoutAGoodBackupStartsFreshAndKeepsBoth) {
    PutRaw("UserData.tolq", "damaged");
    PutRaw("UserData.tolq.bak", "damaged too");
    auto& u = Start();
    EXPECT_TRUE(u.IsFrist());
    EXPECT_EQ(u.Data().Levels.size(), 3u);
    // Counts the main save only; the damaged backup is set aside under a name of its own.
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(Saved().Energy, 500) << "the fresh record is saved";
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("starting a fresh record"), std::string::npos) << logs_[0];
}

// The last good copy survives whatever the start finds: a damaged save that cannot be moved
// aside is not written over at start and never becomes the backup, and a damaged backup is
// kept aside rather than overwritten.
TEST_F(UserDataTest, TheLastGoodBackupIsNeverDestroyed) {
    struct Case {
        const char* what;
        bool mainDamaged, backupDamaged, renameRefused;
        int energyAtStart;         // what the start restores
        std::size_t asideBackups;  // damaged backups kept aside
    } cases[] = {
        {"main stuck, backup good", true, false, true, 10, 0},
        {"main aside, backup good", true, false, false, 10, 0},
        {"main aside, backup damaged", true, true, false, 500, 1},
        {"main missing, backup damaged", false, true, false, 500, 1},
    };
    // Returns -1 when the backup cannot be read, a value outside the energy range, so it cannot be
    // confused with a restored record.
    auto backupEnergy = [] {
        const auto text = TQSaveData::SP()->ReadData("UserData.tolq.bak");
        return text ? UserData::FromJson(*text, "bak").Energy : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        Start().ChangeEnergy(-490);  // 10
        user->ChangeEnergy(5);       // 15; 10 is the backup
        // A case without damage to the main save removes it instead, as every row is about a start
        // with no usable main file.
        if (c.mainDamaged)
            PutRaw("UserData.tolq", "damaged");
        else
            fs::remove(dir / "UserData.tolq");
        if (c.backupDamaged) PutRaw("UserData.tolq.bak", "damaged backup");
        // The refusal covers the start only. It is lifted before the next save, which then has to
        // cope with a damaged file still in place.
        Platform::SetRenameFault(c.renameRefused);
        auto& u = Start();
        Platform::SetRenameFault(false);
        EXPECT_EQ(u.GetEnergy(), c.energyAtStart);
        if (!c.backupDamaged) EXPECT_EQ(backupEnergy(), 10) << "the good backup is kept";
        // An ordinary save turns the previous main file into the backup. With a good backup the
        // energy goes from 10 to 9 and the backup still says 10. After a fresh start 500 becomes
        // the backup, and 499 is clamped to 150.
        u.ChangeEnergy(-1);  // a save during the run (clamped to the energy range)
        const int after = u.GetEnergy();
        EXPECT_EQ(backupEnergy(), c.backupDamaged ? 500 : 10)
            << "a damaged file is never made the backup";
        EXPECT_EQ(Saved().Energy, after);
        // Each comparison adds 1 for a match and 0 otherwise, so this counts the backups that were
        // set aside.
        std::size_t aside = 0;
        for (auto& e : fs::directory_iterator(dir))
            aside += e.path().filename().string().rfind("UserData.tolq.bak.damaged-", 0) == 0;
        EXPECT_EQ(aside, c.asideBackups);
        EXPECT_EQ(Start().GetEnergy(), after) << "the next start reads it";
    }
}

TEST_F(UserDataTest, PlayTimeThatWouldOverflowStaysFiniteAndTheSaveLoads) {
    auto& u = Start();
    const double big = std::numeric_limits<double>::max();
    u.ChangeLevelDataPlan("a1", 7, big);
    // Twice the largest double would be infinity, which JSON cannot express. The time stays at the
    // maximum, and the SayId from the same call is still stored.
    u.ChangeLevelDataPlan("a1", 8, big);
    EXPECT_EQ(u.GetLevelData("a1")->Time, big);
    EXPECT_EQ(Saved().Levels.at("a1").Time, big);
    auto& again = Start();
    EXPECT_EQ(again.GetLevelData("a1")->Time, big) << "the next start reads the last change";
    EXPECT_EQ(again.GetLevelData("a1")->SayId, 8);
}

TEST_F(UserDataTest, AMissingSaveWithABackupIsRestored) {
    // Saves 100, then 101 on the next line, which makes 100 the backup. With the main file gone,
    // the start returns to 100 and only the last change is lost.
    Start().ChangeEnergy(-400);
    user->ChangeEnergy(1);
    fs::remove(dir / "UserData.tolq");
    auto& u = Start();
    EXPECT_EQ(u.GetEnergy(), 100);
    EXPECT_TRUE(TQSaveData::SP()->isExists("UserData.tolq"));
}

TEST_F(UserDataTest, MembersMissingFromTheFileKeepTheirDefaults) {
    // The file holds three members, one of them unknown, and a level with nothing but its Type.
    // That counts as readable: the gaps are filled, down to ten tip entries, and nothing is
    // logged. IsFirst defaults to false, so an existing save is not taken for a first run.
    PutEncrypted("UserData.tolq",
                 R"({"Energy": 7, "Levels": {"z1": {"Type": 2}}, "Unknown": [1]})");
    auto& u = Start();
    EXPECT_EQ(u.GetEnergy(), 7);
    EXPECT_EQ(u.SignNumber(), 1);
    EXPECT_FALSE(u.IsFrist());
    ASSERT_NE(u.GetLevelData("z1"), nullptr);
    EXPECT_EQ(u.GetLevelData("z1")->IsTip.size(), 10u);
    EXPECT_TRUE(logs_.empty());
}

}  // namespace
