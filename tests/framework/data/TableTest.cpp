// Loading rules of the four generic table managers: what is kept, what is logged, what throws.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/data/TQCfgManagers.h"
#include "framework/data/TQTableReader.h"
#include "support/EngineFixture.h"

using namespace Tolq;

namespace {

// One record type for several managers, so that the tests differ only in the loading rule: GetKey1
// serves the one-key and group tables, both keys serve the two-key table. The initial values are
// what a record shows when its JSON lacks the member.
struct Item : ITabItemWith2Key<std::int32_t, std::string> {
    std::int32_t ID = 0;
    std::string Name;
    bool Flag = false;
    std::vector<std::int32_t> Nums;
    std::map<std::string, std::string> LangTxt;

    std::int32_t GetKey1() const override { return ID; }
    std::string GetKey2() const override { return Name; }
    // Pairs each JSON member name with the field it fills. A member without an entry here, such as
    // "Extra" in a test below, is skipped together with all it contains.
    static std::vector<std::shared_ptr<Item>> ReadAll(const TQTextAsset& text) {
        return ReadTable<Item>(
            text, std::make_tuple(Field("ID", &Item::ID), Field("Name", &Item::Name),
                                  Field("Flag", &Item::Flag), Field("Nums", &Item::Nums),
                                  Field("LangTxt", &Item::LangTxt)));
    }
};

struct Named : ITabItemWith1Key<std::string> {
    std::string ID;
    std::string GetKey1() const override { return ID; }
    static std::vector<std::shared_ptr<Named>> ReadAll(const TQTextAsset& text) {
        return ReadTable<Named>(text, std::make_tuple(Field("ID", &Named::ID)));
    }
};

// Each manager passes itself as the first template argument, followed by its key types and the
// record type; the list has no key type because it goes by position.
struct OneKey : CCfg1KeyMgrTemplate<OneKey, std::int32_t, Item> {};
struct ByName : CCfg1KeyMgrTemplate<ByName, std::string, Named> {};
struct Groups : CCfg1GroupMgrTemplate<Groups, std::int32_t, Item> {};
struct TwoKey : CCfg2KeyMgrTemplate<TwoKey, std::int32_t, std::string, Item> {};
struct List : CCfgListMgrTemplate<List, Item> {};

// The fixed resource name is the "Configs/Test" that the expected messages begin with or contain.
TQTextAsset Asset(std::string text) {
    return {"Configs/Test", std::move(text)};
}

class TableTest : public TolqTest::EngineTest {
protected:
    // Picks out only the messages with the managers' own prefix. Errors in the JSON text begin
    // with the resource name instead and do not show up here.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : logs_)
            if (l.rfind("[ERROR] Failed to init TabManager:", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(TableTest, OneKeyTableKeepsTheFirstRecordOfARepeatedKeyAndLogsWhere) {
    OneKey t;
    EXPECT_TRUE(
        t.Init(Asset("[\n"
                     "  {\"ID\": 7, \"Name\": \"first\"},\n"
                     "  {\"ID\": 2, \"Name\": \"two\"},\n"
                     "  {\"ID\": 7, \"Name\": \"second\"}\n"
                     "]")));
    ASSERT_EQ(t.ItemTable().size(), 2u);
    EXPECT_EQ(t.GetConfig(7)->Name, "first");
    EXPECT_EQ(t[2]->Name, "two");
    EXPECT_TRUE(t.Has(2));
    EXPECT_FALSE(t.Has(3));
    EXPECT_EQ(t.GetConfig(3), nullptr);
    EXPECT_EQ(
        Errors(),
        std::vector<std::string>{
            "[ERROR] Failed to init TabManager:Configs/Test, multi key:7, line:4 (record 3)"});
}

TEST_F(TableTest, EmptyAndRepeatedLoadsAreRefusedWithTheirLines) {
    OneKey t;
    EXPECT_FALSE(t.Init(TQTextAsset{"Configs/Missing", ""}));
    EXPECT_TRUE(t.Init(Asset("[]"))) << "an empty table loads";
    // The empty array before it left no entries, so the table does not count as loaded and takes
    // this text. The next call finds an entry and is refused, leaving key 1 in place and key 2
    // absent.
    EXPECT_TRUE(t.Init(Asset("[{\"ID\": 1}]"))) << "the loaded test looks at the contents";
    EXPECT_FALSE(t.Init(Asset("[{\"ID\": 2}]")));
    EXPECT_TRUE(t.Has(1));
    EXPECT_FALSE(t.Has(2));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[ERROR] Failed to init TabManager:Configs/Missing, text is null",
                            "[ERROR] Failed to init TabManager:Configs/Test, already inited"}));
}

TEST_F(TableTest, WhereTheGameMeetsABrokenTableItIsLoggedAndStaysEmpty) {
    // InitOrLog: the launch, the channel and item tables; a throw there would end the game.
    OneKey broken;
    // The first record is sound and the second is not, yet neither is kept. Column 20 is the
    // opening quote of "two", the value at fault, not its member name.
    EXPECT_FALSE(InitOrLog(broken, Asset(R"([{"ID": 1}, {"ID": "two"}])")));
    EXPECT_TRUE(broken.ItemTable().empty()) << "never half loaded";
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].rfind("Configs/Test: line 1, column 20 (record 2, field 'ID')", 0), 0u)
        << logs_[0];
    OneKey good;
    EXPECT_TRUE(InitOrLog(good, Asset(R"([{"ID": 1}])")));
    EXPECT_TRUE(good.Has(1));
    OneKey direct;
    EXPECT_THROW(direct.Init(Asset("[")), TQTableError) << "Init itself still throws";
}

TEST_F(TableTest, MembersMatchByExactNameAndMissingOnesKeepDefaults) {
    OneKey t;
    // Covers in one record a name in the wrong case, an unknown member with nested content and a
    // null inside a map; the second record has a null for a plain string.
    ASSERT_TRUE(
        t.Init(Asset(R"([{"ID": 1, "name": "wrong case", "Extra": {"deep": [1, 2]}, "Flag": true,
                                  "Nums": [3, -4], "LangTxt": {"en": "Hi", "zh-cn": null}},
                                 {"ID": 2, "Name": null}])")));
    auto one = t.GetConfig(1);
    EXPECT_EQ(one->Name, "") << "a member spelled with another case is ignored";
    EXPECT_TRUE(one->Flag);
    EXPECT_EQ(one->Nums, (std::vector<std::int32_t>{3, -4}));
    // A null text keeps its language key and becomes an empty string, so looking the language up
    // still finds an entry.
    EXPECT_EQ(one->LangTxt, (std::map<std::string, std::string>{{"en", "Hi"}, {"zh-cn", ""}}));
    auto two = t.GetConfig(2);
    EXPECT_EQ(two->Name, "");
    EXPECT_FALSE(two->Flag);
    EXPECT_TRUE(two->Nums.empty());
}

// Keys compare character by character, not as numbers: "s10" comes before "s4" because '1' is less
// than '4'.
TEST_F(TableTest, StringKeysSortOrdinally) {
    ByName t;
    ASSERT_TRUE(t.Init(Asset(R"([{"ID": "s4"}, {"ID": "s10"}, {"ID": "s1"}])")));
    std::vector<std::string> keys;
    for (auto& [k, v] : t.ItemTable()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"s1", "s10", "s4"}));
}

// Two orders apply at once: keys ascend, so 3 comes first although 5 was read first, while the
// records under one key stay as they stood in the text, "a" before "c".
TEST_F(TableTest, GroupTableKeepsEveryRecordOfAKeyInTextOrder) {
    Groups t;
    ASSERT_TRUE(t.Init(
        Asset(R"([{"ID": 5, "Name": "a"}, {"ID": 3, "Name": "b"}, {"ID": 5, "Name": "c"}])")));
    const auto* five = t.GetGroup(5);
    ASSERT_NE(five, nullptr);
    ASSERT_EQ(five->size(), 2u);
    EXPECT_EQ((*five)[0]->Name, "a");
    EXPECT_EQ((*five)[1]->Name, "c");
    EXPECT_EQ(t.ItemTable().begin()->first, 3);
    // An absent key gives a null pointer, not an empty group, so callers must test before they
    // iterate.
    EXPECT_EQ(t[4], nullptr);
    EXPECT_TRUE(Errors().empty()) << "duplicates are the point of a group table";
}

// Unlike the one-key table, which skips a repeated key and carries on, this one breaks off and
// returns false. Records 1 and 2 stay loaded, record 3 repeats the pair (1, "a"), and record 4 is
// never taken in, so a false result does not mean an empty table.
TEST_F(TableTest, TwoKeyTableStopsAtARepeatedPairAndKeepsWhatCameBefore) {
    TwoKey t;
    EXPECT_FALSE(
        t.Init(Asset(R"([{"ID": 1, "Name": "a"}, {"ID": 1, "Name": "b"}, {"ID": 1, "Name": "a"},
                                  {"ID": 2, "Name": "never read"}])")));
    EXPECT_TRUE(t.Has(1, "a"));
    EXPECT_TRUE(t.Has(1, "b"));
    EXPECT_EQ(t(1, "b")->Name, "b");
    EXPECT_EQ(t.GetGroup(2), nullptr);
    EXPECT_EQ(t[1]->size(), 2u);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[ERROR] Failed to init TabManager:Configs/Test, multi key1:1, "
                            "key2:a, line:1 (record 3)"});
}

// The list does not look at keys, so the repeated 9 is kept twice and nothing is refused.
// Positions below zero or past the end answer with a null pointer.
TEST_F(TableTest, ListTableAnswersByPositionAndEmptyOutsideIt) {
    List t;
    ASSERT_TRUE(t.Init(Asset(R"([{"ID": 9}, {"ID": 9}, {"ID": 4}])")));
    EXPECT_EQ(t[0]->ID, 9);
    EXPECT_EQ(t[2]->ID, 4);
    EXPECT_EQ(t[3], nullptr);
    EXPECT_EQ(t[-1], nullptr);
}

// One broken text and its expected error. The message is compared as a whole, so a change of
// wording or position shows up here.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* message;  // the whole error text
};

// Needs no engine fixture: the error is taken from the exception, not from the log.
class BrokenTableTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTableTest, NamesTheResourceAndThePosition) {
    OneKey t;
    try {
        t.Init(Asset(GetParam().text));
        // Reached only if Init returned normally. FAIL records the failure and leaves the test; it
        // does not throw, so the handler below is not involved.
        FAIL() << "no error for " << GetParam().what;
    } catch (const TQTableError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_TRUE(t.ItemTable().empty()) << "a broken text loads nothing";
}

// Positions point at the value: in "wrong type" column 21 is the 5, not "Name". For an element
// inside an array the column is that of the array, and the index in 'Nums[1]' tells which element.
// 4294967296 is 2^32, too large for 32 bits. The number 1e999 exceeds a double, so it already
// fails while the JSON is parsed, and its message carries no line or column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTableTest,
    ::testing::Values(
        BrokenCase{"wrong type", "[\n  {\"ID\": 1},\n  {\"ID\": 2, \"Name\": 5}\n]",
                   "Configs/Test: line 3, column 21 (record 2, field 'Name'): expected a string, "
                   "got number"},
        BrokenCase{"fraction", "[{\"ID\": 1.5}]",
                   "Configs/Test: line 1, column 9 (record 1, field 'ID'): expected a whole "
                   "number, got 1.5"},
        BrokenCase{"too big", "[{\"ID\": 4294967296}]",
                   "Configs/Test: line 1, column 9 (record 1, field 'ID'): the number 4294967296 "
                   "does not fit "
                   "a 32-bit integer"},
        BrokenCase{"array element", "[{\"Nums\": [1, \"x\"]}]",
                   "Configs/Test: line 1, column 11 (record 1, field 'Nums[1]'): expected a whole "
                   "number, got "
                   "string"},
        BrokenCase{"language text", "[{\"LangTxt\": {\"en\": 3}}]",
                   "Configs/Test: line 1, column 14 (record 1, field 'LangTxt'): the text of "
                   "\"en\" must be a "
                   "string, got number"},
        BrokenCase{
            "record kind", "[{\"ID\": 1}, 7]",
            "Configs/Test: line 1, column 13 (record 2): a record is a JSON object, got number"},
        BrokenCase{"not an array", "{\"ID\": 1}",
                   "Configs/Test: a table is one JSON array of records, got object"},
        BrokenCase{"broken JSON", "[\n  {\"ID\": 1,}\n]",
                   "Configs/Test: broken JSON at line 2, column 12: syntax error while parsing "
                   "object key - "
                   "unexpected '}'; expected string literal"},
        BrokenCase{"number overflow", "[{\"ID\": 1e999}]",
                   "Configs/Test: broken JSON: number overflow parsing '1e999'"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "wrong type" becomes
        // "wrong_type". The descriptions must stay distinct after this change.
        std::string n = info.param.what;
        for (auto& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The three Chinese characters take three bytes each, so "true" starts at column 20 in characters
// but would be at 26 in bytes.
TEST(TablePosition, ColumnsCountCharactersNotBytes) {
    const std::string text = "[{\"名字\": \"值\", \"ID\": true}]";
    // Gives a byte offset into the text, pointing at the value. The record index counts from 0
    // here, while the error messages count from 1.
    const std::size_t at = LocateRecord(text, 0, "ID");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, 4), "true");
    EXPECT_EQ(PositionOf(text, at).column, 20u);
}

}  // namespace
