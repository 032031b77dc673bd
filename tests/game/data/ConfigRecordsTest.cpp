// The game's records and table managers: language rules, derived lists, the shipped tables and
// tuning assets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/WordConfig.h"
#include "support/EngineFixture.h"

using namespace Game;
using Tolq::TQTextAsset;

namespace {

// One row of the language table: the texts a record holds, the language asked for and the text
// expected back. Only the first character of the rule is read.
struct LangCase {
    const char* rule;  // "A" (tips, answers), "B" (dialogue lines), "C" (sign-in steps)
    LangMap map;
    const char* lang;
    const char* want;
};

// Builds a throwaway record of the type that follows the rule, gives it the map and asks it for
// the language. Rule A goes through two record types that must agree, so one bad lookup there can
// report two failures.
std::string Apply(const LangCase& c) {
    switch (c.rule[0]) {
        case 'A': {
            TipVo tip;
            tip.LangTxt = c.map;
            AnswerVo answer;
            answer.LangTxt = c.map;
            EXPECT_EQ(tip.GetLang(c.lang), answer.GetLang(c.lang))
                << "tips and answers share rule A";
            return answer.GetLang(c.lang);
        }
        case 'B': {
            SayTextVo line;
            line.LangTxt = c.map;
            return line.GetLang(c.lang);
        }
        // Every letter other than A and B lands here, so a mistyped rule in a row tests the
        // sign-in record instead of failing.
        default: {
            SignVoCfg step;
            step.LangTxt = c.map;
            return step.GetLang(c.lang);
        }
    }
}

TEST(LanguageRules, PickTheTextOrTheirFallback) {
    // The keys "ko" and "zh-hk" are present with empty text. That is a different case from a
    // missing key, and the rules part ways exactly there.
    const LangMap full = {
        {"zh-cn", "中文"}, {"en", "English"}, {"ko", ""}, {"jp", "日本語"}, {"zh-hk", ""}};
    // Take "ko". Where it is present but empty, A returns the empty text while B and C return the
    // Chinese. Where it is absent and English exists, A returns "English" and B returns nothing; C
    // is shown doing the same as A with an absent "jp".
    const LangCase cases[] = {
        {"A", full, "jp", "日本語"},
        {"A", full, "zh-hk", ""},  // present but empty: no fallback
        {"A", {{"zh-cn", "中文"}, {"en", "English"}}, "ko", "English"},
        {"A", {{"zh-cn", "中文"}}, "ko", ""},
        {"B", full, "ko", "中文"},  // present but empty: the Chinese text
        {"B", full, "jp", "日本語"},
        {"B", {{"zh-cn", "中文"}, {"en", "English"}}, "ko", ""},  // absent: no text
        {"C", full, "ko", "中文"},
        {"C", {{"zh-cn", "中文"}, {"en", "English"}}, "jp", "English"},
        {"C", full, "en", "English"},
    };
    for (const LangCase& c : cases)
        EXPECT_EQ(Apply(c), c.want) << "rule " << c.rule << ", " << c.lang;
}

// Returns a JSON array of n cards with one level each: Cards(2) holds c0 with Order 100 and level
// s0, then c1 with Order 99 and level s1. Zero cards give "[]".
std::string Cards(int n) {
    // Orders descend with the ids so key order and Order order differ.
    std::string text = "[";
    // The comma goes in front of every card but the first, since JSON allows none after the last
    // element.
    for (int i = 0; i < n; ++i)
        text += (i ? "," : "") + std::string("{\"ID\": \"c") + std::to_string(i) +
                "\", \"Order\": " + std::to_string(100 - i) + ", \"Levels\": [\"s" +
                std::to_string(i) + "\"]}";
    return text + "]";
}

// Reduces records to their IDs in list order, so one comparison checks both membership and order
// and a failure prints readable names.
std::vector<std::string> Ids(const std::vector<ChapterStageVoCfgMgr::Record>& list) {
    std::vector<std::string> ids;
    for (auto& r : list) ids.push_back(r->ID);
    return ids;
}

TEST(ChapterCards, TheSixLowestOrdersGoToTheFirstModeAndTheRestToTheSecond) {
    // Eight cards carry the Orders 100 down to 93, so c7 comes first. The six lowest, 93 to 98,
    // are c7 to c2; c1 with 99 and c0 with 100 are left for the second list.
    ChapterStageVoCfgMgr eight;
    ASSERT_TRUE(eight.Init({"Configs/ChapterStageVoCfg", Cards(8)}));
    EXPECT_EQ(Ids(eight.ChapterStageVoList()),
              (std::vector<std::string>{"c7", "c6", "c5", "c4", "c3", "c2", "c1", "c0"}));
    EXPECT_EQ(Ids(eight.ChapterZhanvVoList()),
              (std::vector<std::string>{"c7", "c6", "c5", "c4", "c3", "c2"}));
    EXPECT_EQ(Ids(eight.ChapterZhananVoList()), (std::vector<std::string>{"c1", "c0"}));

    // With fewer than six cards the first list takes them all and the second is empty rather than
    // an error.
    ChapterStageVoCfgMgr four;
    ASSERT_TRUE(four.Init({"Configs/ChapterStageVoCfg", Cards(4)}));
    EXPECT_EQ(four.ChapterZhanvVoList().size(), 4u);
    EXPECT_TRUE(four.ChapterZhananVoList().empty());
}

TEST(ChapterCards, ACloneIsAPrivateCopy) {
    ChapterStageVoCfgMgr t;
    ASSERT_TRUE(t.Init({"Configs/ChapterStageVoCfg", Cards(1)}));
    // Both a list element and a string are changed in the copy, so a Clone that shared its Levels
    // with the table's record would show up here. Name is absent from the JSON, hence the empty
    // text expected in the table.
    auto copy = t.GetConfig("c0")->Clone();
    copy->Levels[0] = "changed";
    copy->Name = "changed";
    EXPECT_EQ(t.GetConfig("c0")->Levels[0], "s0");
    EXPECT_EQ(t.GetConfig("c0")->Name, "");
}

TEST(DerivedLists, SortByTheirFieldAndStayWhenALaterLoadIsRefused) {
    // The expected order s4, s10, s1 is neither the file's order nor the text order of the keys
    // (s1, s10, s4), so only a sort by Order can produce it.
    LevelVoCfgMgr levels;
    ASSERT_TRUE(
        levels.Init({"Configs/LevelCfg", R"([{"ID": "s10", "Order": 2}, {"ID": "s4", "Order": 1},
                                                     {"ID": "s1", "Order": 3}])"}));
    std::vector<std::string> order;
    for (auto& l : levels.LevelVoLists()) order.push_back(l->ID);
    EXPECT_EQ(order, (std::vector<std::string>{"s4", "s10", "s1"}));
    // A filled table refuses a second load. The refused row has Order 0 and would lead the list if
    // it had been merged or had replaced the old rows.
    EXPECT_FALSE(levels.Init({"Configs/LevelCfg", R"([{"ID": "x", "Order": 0}])"}));
    EXPECT_EQ(levels.LevelVoLists().size(), 3u);

    // Sign-in steps have no Order in this input; their list is sorted by the numeric ID.
    SignVoCfgMgr steps;
    ASSERT_TRUE(steps.Init({"Configs/SignVoCfg", R"([{"ID": 3}, {"ID": 1}, {"ID": 2}])"}));
    std::vector<int> ids;
    for (auto& s : steps.signVoList()) ids.push_back(s->ID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    // These records sort by ID as text, which puts the x names before the z names.
    ZhanvLevelNameCfgMgr names;
    ASSERT_TRUE(
        names.Init({"Configs/ZhanvLevelNameCfg", R"([{"ID": "z2"}, {"ID": "x1"}, {"ID": "z1"}])"}));
    std::vector<std::string> keys;
    for (auto& n : names.LevelVoLists()) keys.push_back(n->ID);
    EXPECT_EQ(keys, (std::vector<std::string>{"x1", "z1", "z2"}));
}

TEST(LevelRecords, CloneCopiesEveryField) {
    LevelVoCfgMgr levels;
    // Every field gets a value other than zero or empty, so one that Clone forgets to copy stands
    // out in the checks below. A field added to the record needs a value and a check here too.
    ASSERT_TRUE(levels.Init(
        {"Configs/LevelCfg", R"([{"ID": "s1", "Path": "Level_s1", "Order": 4, "AnswerID": 9,
                                                     "NextID": "s2", "LockType": 1, "Img": "i"}])"}));
    auto copy = levels.GetConfig("s1")->Clone();
    EXPECT_EQ(copy->Path, "Level_s1");
    EXPECT_EQ(copy->Order, 4);
    EXPECT_EQ(copy->AnswerID, 9);
    EXPECT_EQ(copy->NextID, "s2");
    EXPECT_EQ(copy->LockType, 1);
    EXPECT_EQ(copy->Img, "i");
    copy->NextID.clear();
    EXPECT_EQ(levels.GetConfig("s1")->NextID, "s2");
}

// The shipped tables: each loads cleanly in its own manager and refers only to what exists.
class ShippedTables : public TolqTest::EngineTest {};

TEST_F(ShippedTables, LoadWithoutComplaintAndHoldTheFirstRunLevels) {
    LevelVoCfgMgr levels;
    ZhanvLevelCfgMgr zhanv;
    ZhananLevelCfgMgr zhanan;
    TipVoCfgMgr tips;
    AnswerVoCfgMgr answers;
    SayTextVoCfgMgr lines;
    SayVoCfgMgr blocks;
    ChapterVoCfgMgr chapters;
    ChapterStageVoCfgMgr cards;
    ZhanvLevelNameCfgMgr names;
    SignVoCfgMgr signs;
    // The position in this array decides which manager loads which table: entry i receives
    // tables[i]. The order must match ConfigTables(), and a new table needs its manager at the
    // same index.
    Tolq::IConfigManager* all[] = {&levels, &tips,  &answers, &lines, &blocks, &chapters,
                                   &cards,  &zhanv, &zhanan,  &names, &signs};
    const auto tables = ConfigTables();
    // An assertion and not an expectation, because the loop below indexes the eleven managers by
    // the table count and must not run past them.
    ASSERT_EQ(tables.size(), 11u);
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_TRUE(all[i]->Init(TQTextAsset::Load(tables[i].resource))) << tables[i].resource;
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs_.empty()) << logs_.front();

    // Levels start through the level table, so the ten first-run levels need their records there
    // (a ZN table record alone gives a button that starts nothing), and each is on a selection
    // screen: a chapter card or a ZN list.
    std::set<std::string> listed;
    // Gathers the level IDs from the chapter cards and then from both mode tables. A set is
    // enough, as a level may be listed in more than one place.
    for (auto& card : cards.ChapterStageVoList())
        listed.insert(card->Levels.begin(), card->Levels.end());
    for (auto* mode : {&zhanv.LevelVoList(), &zhanan.LevelVoList()})
        for (auto& level : *mode) listed.insert(level->ID);
    for (const char* id : {"s1", "s4", "s7", "s10", "z1", "z2", "z3", "x1", "x2", "x3"}) {
        EXPECT_TRUE(levels.Has(id)) << id;
        EXPECT_TRUE(listed.count(id)) << id << " is on no selection screen";
    }
    // Every ZN button starts its own scene: the level table's record has the mode table's path,
    // and the scene is shipped.
    for (auto* mode : {&zhanv.LevelVoList(), &zhanan.LevelVoList()})
        for (auto& level : *mode) {
            auto record = levels.GetConfig(level->ID);
            // Stops the test at a missing record, because the following checks read through the
            // pointer.
            ASSERT_NE(record, nullptr) << level->ID;
            EXPECT_EQ(record->Path, level->Path) << level->ID;
            EXPECT_TRUE(Tolq::Engine::Resources::Find("Scenes/" + level->Path, {".scene.json"}))
                << level->ID << ": no scene " << level->Path;
            // The AnswerID in the level's record must lead to a group in the answer table.
            EXPECT_NE(answers.GetGroup(record->AnswerID), nullptr) << level->ID;
        }
    for (auto& card : cards.ChapterStageVoList())
        for (auto& id : card->Levels) EXPECT_TRUE(levels.Has(id)) << card->ID << " names " << id;
    // Chapters are keyed by level ID, so the key itself must exist in the level table. Describe
    // refers to say blocks, while WinText refers directly to single lines.
    for (auto& [id, chapter] : chapters.ItemTable()) {
        EXPECT_TRUE(levels.Has(id)) << id;
        for (int block : chapter->Describe) EXPECT_TRUE(blocks.Has(block)) << id << " " << block;
        for (int line : chapter->WinText) EXPECT_TRUE(lines.Has(line)) << id << " " << line;
    }
    // Completes the chain from chapter to block to line: each line number inside a block must
    // exist as well.
    for (auto& [id, block] : blocks.ItemTable())
        for (int line : block->sayText) EXPECT_TRUE(lines.Has(line)) << id << " " << line;
    // The names table is keyed by the same IDs as the two mode tables, so each of their levels
    // needs an entry there.
    for (auto& level : zhanv.LevelVoList()) EXPECT_TRUE(names.Has(level->ID)) << level->ID;
    for (auto& level : zhanan.LevelVoList()) EXPECT_TRUE(names.Has(level->ID)) << level->ID;
    EXPECT_EQ(signs.signVoList().size(), 7u);
    EXPECT_NE(answers.GetGroup(levels.GetConfig("s1")->AnswerID), nullptr);
}

// A story step's hint plays its right choice and zooms on the scene object named after that
// block; every shipped level with a story has that anchor for each of its steps.
TEST_F(ShippedTables, EveryRightChoiceHasItsHintAnchorInTheLevelsScene) {
    // Two tables are enough: the chapter gives the right choices in NextId, and the level record
    // gives the path of the scene to search.
    LevelVoCfgMgr levels;
    ChapterVoCfgMgr chapters;
    ASSERT_TRUE(levels.Init(TQTextAsset::Load("Configs/LevelCfg")));
    ASSERT_TRUE(chapters.Init(TQTextAsset::Load("Configs/ChapterVoCfg")));
    // Collects the names of an object and all its descendants. It is a std::function captured by
    // reference because a lambda stored with auto could not call itself by name. An object without
    // a name adds an empty string, which matches no block number.
    std::function<void(const nlohmann::json&, std::set<std::string>&)> names =
        [&](const nlohmann::json& object, std::set<std::string>& out) {
            out.insert(object.value("name", std::string()));
            if (auto c = object.find("children"); c != object.end())
                for (const auto& child : *c) names(child, out);
        };
    // With an empty table the loop below would pass without having checked anything.
    ASSERT_FALSE(chapters.ItemTable().empty());
    for (auto& [id, chapter] : chapters.ItemTable()) {
        auto level = levels.GetConfig(id);
        ASSERT_NE(level, nullptr) << id;
        auto file = Tolq::Engine::Resources::Find("Scenes/" + level->Path, {".scene.json"});
        ASSERT_TRUE(file) << id << ": no scene " << level->Path;
        std::set<std::string> objects;
        // A scene that does not parse, or has no "objects", throws here and fails the test through
        // the exception.
        const auto scene = nlohmann::json::parse(Tolq::Engine::Resources::ReadFile(*file));
        for (const auto& root : scene.at("objects")) names(root, objects);
        // Blocks are numbers and object names are text, so block 1002 needs an object named
        // exactly "1002" at some depth in the scene.
        for (int block : chapter->NextId)
            EXPECT_TRUE(objects.contains(std::to_string(block)))
                << id << ": no object '" << block << "' in " << level->Path;
    }
}

TEST(TuningAssets, ShippedValuesAndDefaults) {
    // Dropping the held instances makes the next SP() load the assets again, so settings left
    // behind by another test cannot pass for the shipped values.
    EXConfig::SetInstance(nullptr);
    WordConfig::SetInstance(nullptr);
    EXPECT_EQ(EXConfig::SP()->Type(), EXLevelAddType::NextLevel);
    EXPECT_EQ(EXConfig::SP()->OpenLevelNum(), 3);
    EXPECT_EQ(EXConfig::AudioRootPath(), "Audio/");
    EXPECT_EQ(WordConfig::SP()->EnergyMax(), 150);
    EXPECT_FLOAT_EQ(WordConfig::SP()->ImgHHalf(), 7.2f);

    // The enum is accepted by name, the unknown m_Other is ignored, and the fields that are absent
    // keep their defaults of 3 and 8.55.
    auto partial =
        EXConfig::FromJsonText(R"({"m_Type": "FixedNum", "m_Other": [1]})", "EXConfig.asset.json");
    EXPECT_EQ(partial->Type(), EXLevelAddType::FixedNum);
    EXPECT_EQ(partial->OpenLevelNum(), 3);
    EXPECT_FLOAT_EQ(partial->EXStageTransitionInterval(), 8.55f);
    auto word = WordConfig::FromJsonText(R"({"m_EnergyMax": 90})", "WordConfig.asset.json");
    EXPECT_EQ(word->EnergyMax(), 90);
    EXPECT_EQ(word->EnergyAwardAds(), 50);
}

// Adds nothing to the engine fixture beyond a suite name; the tests read the log lines it collects
// in logs_.
class MissingTuningAssets : public TolqTest::EngineTest {};

TEST_F(MissingTuningAssets, AreLoggedOnceAndTheirDefaultsStandIn) {
    // The resource root is shared by the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const auto previous = Tolq::Engine::Resources::Root();
    // The process number in the folder name keeps test programs running side by side out of each
    // other's files.
    const auto empty =
        std::filesystem::temp_directory_path() / ("tolq-no-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    Tolq::Engine::Resources::SetRoot(empty);
    EXPECT_EQ(EXConfig::SP()->OpenLevelNum(), 3);
    // Compares the pointers: the defaults are held like a loaded asset, so later calls neither
    // build them again nor log again.
    EXPECT_EQ(EXConfig::SP(), EXConfig::SP()) << "made once";
    EXPECT_EQ(WordConfig::SP()->EnergyAwardAds(), 50);
    WordConfig::SP();
    // The exact list proves both the wording and the count: SP() was called several times on each
    // holder, yet each logged one line, in the order of first use.
    EXPECT_EQ(logs_, (std::vector<std::string>{
                         "EXConfig: the resource \"EXConfig\" is missing; using the default values",
                         "WordConfig: the resource \"WordConfig\" is missing; using the default "
                         "values"}));
    Tolq::Engine::Resources::SetRoot(previous);
    std::filesystem::remove_all(empty);
}

TEST_F(MissingTuningAssets, ABrokenOneIsLoggedWithFileAndFieldAndItsDefaultsStandIn) {
    // A broken asset must not end the game: the reader throws, the holder logs and plays on.
    const auto previous = Tolq::Engine::Resources::Root();
    const auto dir =
        std::filesystem::temp_directory_path() / ("tolq-bad-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary streams close at the end of their statements, so both files are complete
    // before SP() reads them.
    std::ofstream(dir / "EXConfig.asset.json") << "{";
    // Valid JSON with a refused value, next to the file above that does not parse at all: the two
    // ways of being broken.
    std::ofstream(dir / "WordConfig.asset.json") << R"({"m_EnergyMax": -1})";
    Tolq::Engine::Resources::SetRoot(dir);
    EXConfig::SetInstance(nullptr);
    WordConfig::SetInstance(nullptr);
    EXPECT_EQ(EXConfig::SP()->OpenLevelNum(), 3);
    // The bad field was m_EnergyMax, yet the whole asset falls back to its defaults; nothing is
    // taken from a file with an error.
    EXPECT_EQ(WordConfig::SP()->EnergyAwardAds(), 50);
    // Stops here if a line is missing, since the checks below index both. EXConfig was asked first
    // and therefore logged first.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("EXConfig.asset.json: broken JSON"), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[1].find("WordConfig.asset.json: field 'm_EnergyMax': must be 0 or more"),
              std::string::npos)
        << logs_[1];
    for (const auto& l : logs_)
        EXPECT_NE(l.find("; using the default values"), std::string::npos) << l;
    Tolq::Engine::Resources::SetRoot(previous);
    std::filesystem::remove_all(dir);
    EXConfig::SetInstance(nullptr);
    WordConfig::SetInstance(nullptr);
}

TEST(TuningAssets, AWrongValueNamesTheFileAndTheField) {
    // The flag picks the reader, EXConfig when true and WordConfig when false. The message is
    // compared whole, so changing the wording of an error means changing its row.
    struct Case {
        bool ex;
        const char* text;
        const char* message;
    } cases[] = {
        {true, R"({"m_Type": 2})",
         "EXConfig.asset.json: field 'm_Type': expected one of 0 (NextLevel), 1 (FixedNum), got 2"},
        {true, R"({"m_OpenLevelNum": "3"})",
         "EXConfig.asset.json: field 'm_OpenLevelNum': expected a whole number, got string"},
        {true, R"({"m_OpenLevelNum": -2})",
         "EXConfig.asset.json: field 'm_OpenLevelNum': must be 0 or more, got -2"},
        {true, R"({"m_Type": "Sometimes"})",
         "EXConfig.asset.json: field 'm_Type': expected one of 0 (NextLevel), 1 (FixedNum), got "
         "\"Sometimes\""},
        {true, R"({"m_AudioRootPath": 1})",
         "EXConfig.asset.json: field 'm_AudioRootPath': expected a string, got number"},
        {true, R"([1])", "EXConfig.asset.json: a tuning asset is one JSON object, got array"},
        {false, R"({"m_Speed": true})",
         "WordConfig.asset.json: field 'm_Speed': expected a number, got boolean"},
        {false, R"({"m_EnergyMax": 1.5})",
         "WordConfig.asset.json: field 'm_EnergyMax': expected a whole number, got 1.5"},
        {false, R"({"m_EnergyMax": -1})",
         "WordConfig.asset.json: field 'm_EnergyMax': must be 0 or more, got -1"},
    };
    for (const Case& c : cases) {
        try {
            if (c.ex)
                EXConfig::FromJsonText(c.text, "EXConfig.asset.json");
            else
                WordConfig::FromJsonText(c.text, "WordConfig.asset.json");
            // Reached only when the reader accepted the text. An exception of a type other than
            // std::runtime_error is not caught below and fails the test on its own.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // For broken JSON only the exception type is checked, so the parser's own wording does not
    // matter.
    EXPECT_THROW(EXConfig::FromJsonText("{", "EXConfig.asset.json"), std::runtime_error);
}

}  // namespace
