// The tables against each other and the files they name: a small, whole content folder passes,
// and each kind of mistake made in it is reported with the table, the record and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "tools/check/RootFixture.h"
#include "tools/check/TableCheck.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;
using J = nlohmann::json;

namespace {

// Writes a made-up content folder to disk, runs the table check over it and compares the findings.
// WholeContent builds the tables and scenes in memory as a map from relative path to JSON, and
// small builders supply the shapes that repeat. Check empties the scratch folder, writes the map
// out, makes it the resource root and returns the messages. The unchanged content must give no
// findings, because each case starts from a new copy, applies its change and expects just the
// findings that follow from it. An edit to the shared content therefore reaches every case.
J Level(const char* id) {
    return {{"ID", id},     {"Path", "L"},   {"Order", 1},  {"AnswerID", 1},
            {"NextID", ""}, {"LockType", 0}, {"Img", "pic"}};
}
// The JSON library turns a braced list of pairs into an object when each pair begins with a
// string, so this gives a map from language to text.
J Lang(const char* zh, const char* en) {
    return {{"zh-cn", zh}, {"en", en}};
}
// The outer braces around the component make a list of one, the inner ones the object with its
// type and method.
J Button(const char* method) {
    return {{"name", method},
            {"components", {{{"type", "SceneButtonCall"}, {"m_Method", method}}}}};
}
// Takes the list of root objects; an empty array gives a scene that exists but holds nothing.
J Scene(J objects) {
    return {{"objects", std::move(objects)}};
}

// Three more story levels on cards 5 to 7 (Order 5 to 7), each with its route and name.
void AddCards(std::map<std::string, J>& f) {
    // WholeContent ends at card c4, and the increment comes before use, so the new cards are c5,
    // c6 and c7 with Order 5, 6 and 7.
    int order = 4;
    for (const char* id : {"s13", "s16", "s19"}) {
        // The level, its card, its route and the card's name are added together. Leaving one out
        // would bring findings of its own into the cases that use these cards.
        f["Configs/LevelCfg.json"].push_back(Level(id));
        const std::string card = "c" + std::to_string(++order);
        f["Configs/ChapterStageVoCfg.json"].push_back({{"ID", card},
                                                       {"Order", order},
                                                       {"Name", "章"},
                                                       {"Levels", J::array({id})},
                                                       {"Img", "pic"}});
        f["Configs/ChapterVoCfg.json"].push_back({{"ChapterID", id},
                                                  {"Describe", J::array({10})},
                                                  {"NextId", J::array({11})},
                                                  {"WinText", J::array({1})},
                                                  {"LoseText", J::array({1})},
                                                  {"Order", order}});
        f["Configs/UIText/names.json"].push_back(
            {{"Key", "ChapterName." + card}, {"LangTxt", Lang("章", "Chapter")}});
    }
}

// Every table, scene and text a level list needs, with nothing wrong: four story levels on four
// one-button chapter cards, three levels in each ZN mode, one answer, tip and dialogue.
std::map<std::string, J> WholeContent() {
    // The keys are paths relative to the resource root, so a case can change a file, or add one,
    // by its path.
    std::map<std::string, J> files;
    J levels = J::array(), zhanv = J::array(), zhanan = J::array(), names = J::array(),
      cards = J::array(), routes = J::array(), texts = J::array();
    int order = 0;
    // The ids must include s4, since the check reports its absence as a level the first run opens.
    for (const char* id : {"s1", "s4", "s7", "s10"}) {
        levels.push_back(Level(id));
        const std::string card = "c" + std::to_string(++order);
        // One level per card matches the single level button on the card template in StageScene
        // below. A different number on either side is a finding.
        cards.push_back({{"ID", card},
                         {"Order", order},
                         {"Name", "章"},
                         {"Levels", J::array({id})},
                         {"Img", "pic"}});
        // The four lists run in parallel, one entry per checkpoint, so they need equal lengths.
        // Describe and NextId hold block ids of SayVoCfg (10 and 11), WinText and LoseText line
        // ids of SayTextVoCfg (1).
        routes.push_back({{"ChapterID", id},
                          {"Describe", J::array({10})},
                          {"NextId", J::array({11})},
                          {"WinText", J::array({1})},
                          {"LoseText", J::array({1})},
                          {"Order", order}});
        texts.push_back({{"Key", "ChapterName." + card}, {"LangTxt", Lang("章", "Chapter")}});
    }
    // The first letter picks the table: z1 to z3 go to ZhanvLevelCfg, x1 to x3 to ZhananLevelCfg.
    for (const char* id : {"z1", "z2", "z3", "x1", "x2", "x3"}) {
        // The level also has to be in LevelCfg; a ZN level found only in its own mode's table is
        // reported as a button that starts nothing.
        levels.push_back(Level(id));
        (id[0] == 'z' ? zhanv : zhanan).push_back(Level(id));
        // The names of both modes go into one table, which is stored as ZhanvLevelNameCfg.
        names.push_back({{"ID", id}, {"Name", "名"}});
        texts.push_back({{"Key", std::string("LevelName.") + id}, {"LangTxt", Lang("名", "Name")}});
    }
    files["Configs/LevelCfg.json"] = levels;
    files["Configs/ZhanvLevelCfg.json"] = zhanv;
    files["Configs/ZhananLevelCfg.json"] = zhanan;
    files["Configs/ZhanvLevelNameCfg.json"] = names;
    files["Configs/ChapterStageVoCfg.json"] = cards;
    files["Configs/ChapterVoCfg.json"] = routes;
    files["Configs/UIText/names.json"] = texts;
    // Block 10 is a plain line and block 11 counts as a choice, which matters for the loop cases.
    // A nextID or misleadSayId of 0 names no block and is accepted, as is the empty ImgPath of
    // block 10.
    files["Configs/SayVoCfg.json"] = J::array({{{"SayID", 10},
                                                {"SayType", 0},
                                                {"ImgPath", ""},
                                                {"sayText", J::array({1})},
                                                {"IsContinue", false},
                                                {"nextID", 0},
                                                {"misleadSayId", 0}},
                                               {{"SayID", 11},
                                                {"SayType", 1},
                                                {"ImgPath", "Img/pic"},
                                                {"sayText", J::array({1})},
                                                {"IsContinue", true},
                                                {"nextID", 0},
                                                {"misleadSayId", 0}}});
    files["Configs/SayTextVoCfg.json"] =
        J::array({{{"SayID", 1}, {"Color", "black"}, {"LangTxt", Lang("好", "Fine")}}});
    // LevelID here is matched against a level's AnswerID, not its ID. Level gives each level
    // AnswerID 1, so this one answer and the one tip below serve them all.
    files["Configs/AnswerCfg.json"] =
        J::array({{{"LevelID", 1}, {"TipImg", "Img/pic"}, {"LangTxt", Lang("答", "Answer")}}});
    files["Configs/TipCfg.json"] = J::array({{{"LevelID", 1}, {"LangTxt", Lang("提", "Tip")}}});
    files["Configs/SignVoCfg.json"] =
        J::array({{{"ID", 1}, {"tlNum", 10}, {"LangTxt", Lang("第1天", "Day 1")}}});
    // The scene that Level names in Path. It only has to exist, so it has no objects.
    files["Scenes/L.scene.json"] = Scene(J::array());
    // A mode's levels count as reachable only if the welcome screen has the button for that mode.
    // The order of the three matters to the case that erases index 2, ClickZNan.
    files["Scenes/Welcome.scene.json"] =
        Scene({{{"name", "Canvas"},
                {"children", {Button("ClickStory"), Button("ClickZN"), Button("ClickZNan")}}}});
    // The length of m_Levels is the number of level buttons on a card, here one. Cases reach into
    // this scene by position, so the canvas must stay the first object and the card its first
    // child.
    files["Scenes/StageScene.scene.json"] =
        Scene({{{"name", "Canvas"},
                {"components", {{{"type", "StageScene"}, {"m_gametype", 0}}}},
                {"children",
                 {{{"name", "Card"},
                   {"components",
                    {{{"type", "ChapterStageItem"},
                      {"m_Levels", {{{"ref", "Card/L0"}, {"component", "NumStageItem"}}}}}}}}}}}});
    // The mode is written as a number here and as a name in the next scene, so both spellings are
    // covered.
    files["Scenes/ZNStageScene.scene.json"] =
        Scene({{{"name", "Canvas"}, {"components", {{{"type", "ZNStageScene"}, {"m_type", 2}}}}}});
    files["Scenes/ZNanStageScene.scene.json"] = Scene(
        {{{"name", "Canvas"}, {"components", {{{"type", "ZNStageScene"}, {"m_type", "zhanan"}}}}}});
    return files;
}

// Gives each test a scratch content folder and a null renderer, and turns a map of files into the
// list of messages the table check reports for it.
class TableCheck : public TolqTest::ResourceRootTest {
protected:
    // The base setup runs first because it records the shipped root, from which Check later copies
    // a picture.
    void SetUp() override {
        ResourceRootTest::SetUp();
        Renderer::InitNull(64, 64);
        root_ = Scratch();
    }
    // The cache is emptied while the renderer is still up, so cached resources are not released
    // after its shutdown. The base class then restores the shipped root and deletes the scratch
    // folder.
    void TearDown() override {
        Resources::ClearCache();
        Renderer::Shutdown();
        ResourceRootTest::TearDown();
    }
    std::vector<std::string> Check(const std::map<std::string, J>& files) {
        // One test calls this many times; without the wipe, a scene added by an earlier case, such
        // as Cabin, would still be there for the next.
        fs::remove_all(root_);
        for (const auto& [name, j] : files) {
            fs::create_directories((root_ / name).parent_path());
            // The stream is a temporary, closed at the semicolon, so the file is complete before
            // the check reads it.
            std::ofstream(root_ / name) << j.dump(1);
        }
        fs::create_directories(root_ / "Img");
        // A real picture from the shipped content stands behind both spellings in the tables: pic
        // in the Img field of levels and cards, and Img/pic in ImgPath and TipImg.
        fs::copy_file(original_ / "Img" / "level_1.png", root_ / "Img" / "pic.png");
        // Called for each set of files because it also rescans and clears the cache; otherwise the
        // tables of the previous case could still be used.
        UseRoot(root_);
        std::vector<TolqTools::ContentProblem> problems;
        TolqTools::CheckTables(problems);
        std::vector<std::string> out;
        for (const auto& p : problems) {
            // rfind with position 0 only tests the beginning, so this holds each message to start
            // with its own file name.
            EXPECT_EQ(p.message.rfind(p.file + ": ", 0), 0u) << p.message;
            out.push_back(p.message);
        }
        return out;
    }
    fs::path root_;
};

TEST_F(TableCheck, WholeContentPasses) {
    // Guards the cases below: a finding here would be added to the count of each of them.
    const auto problems = Check(WholeContent());
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(TableCheck, EachMistakeNamesTableRecordAndField) {
    struct Case {
        const char* what;
        // Edits the map in place before it is written, so a case can change a field, drop a record
        // or add a whole file.
        std::function<void(std::map<std::string, J>&)> change;
        std::vector<std::string> says;  // one finding each
    };
    // These are std::string and not literals, so that the cases can join text to them with +.
    const std::string levels = "Configs/LevelCfg.json: record ";
    const std::string says = "Configs/SayVoCfg.json: record ";
    const Case cases[] = {
        {"a level without its scene",
         [](auto& f) { f["Configs/LevelCfg.json"][0]["Path"] = "Nowhere"; },
         {levels + "'s1', field 'Path': the level's scene 'Nowhere' does not exist (no "
                   "Scenes/Nowhere.scene.json)"}},
        {"a level without answer and tip",
         [](auto& f) { f["Configs/LevelCfg.json"][1]["AnswerID"] = 7; },
         {levels + "'s4', field 'AnswerID': no answer: Configs/AnswerCfg.json has no record "
                   "with LevelID 7",
          levels + "'s4', field 'AnswerID': no tip: Configs/TipCfg.json has no record with "
                   "LevelID 7"}},
        {"a button picture missing",
         [](auto& f) { f["Configs/LevelCfg.json"][2]["Img"] = "gone"; },
         {levels + "'s7', field 'Img': no picture 'Img/gone' for the level's button"}},
        {"a level on no selection screen",
         [](auto& f) { f["Configs/LevelCfg.json"].push_back(Level("b1")); },
         {levels + "'b1', field 'ID': the level is on no selection screen"}},
        {"a level the first run opens is gone",
         [](auto& f) {
             // Removing s4 alone would also leave a card that names no level and a route of no
             // level. The next two lines point card c2 at s1 and drop the route, so only the
             // first-run finding is left.
             f["Configs/LevelCfg.json"].erase(1);
             f["Configs/ChapterStageVoCfg.json"][1]["Levels"] = J::array({"s1"});
             f["Configs/ChapterVoCfg.json"].erase(1);
         },
         {"Configs/LevelCfg.json: no record 's4', which the first run opens"}},
        {"a card naming no level",
         [](auto& f) { f["Configs/ChapterStageVoCfg.json"][0]["Levels"] = J::array({"s9"}); },
         {"Configs/ChapterStageVoCfg.json: record 'c1', field 'Levels': no level 's9' in "
          "Configs/LevelCfg.json",
          "Configs/ChapterStageVoCfg.json: record 'c1', field 'Levels': story level 's9' has no "
          "story route",
          levels + "'s1', field 'ID': the level is on no selection screen"}},
        {"a card with more levels than buttons",
         [](auto& f) {
             // s4 is a real level and still on its own card c2, so the one finding is about the
             // second level on a card with one button.
             f["Configs/ChapterStageVoCfg.json"][0]["Levels"] = J::array({"s1", "s4"});
         },
         {"Configs/ChapterStageVoCfg.json: record 'c1', field 'Levels': 's4' has no button: the "
          "card of Scenes/StageScene.scene.json has 1"}},
        {"a ZN level missing from the level table",
         [](auto& f) { f["Configs/ZhanvLevelCfg.json"].push_back(Level("z4")); },
         {"Configs/ZhanvLevelCfg.json: record 'z4', field 'ID': no record 'z4' in "
          "Configs/LevelCfg.json: its button starts nothing",
          "Configs/ZhanvLevelCfg.json: record 'z4', field 'ID': no name for the level in "
          "Configs/ZhanvLevelNameCfg.json",
          "Configs/ZhanvLevelCfg.json: record 'z4', field 'ID': no text key 'LevelName.z4'"}},
        {"a route's lists of different lengths",
         [](auto& f) {
             f["Configs/ChapterVoCfg.json"][0]["WinText"] = J::array({1, 1});
         },
         {"Configs/ChapterVoCfg.json: record 's1', field 'WinText': 2 entries, but Describe has "
          "1 (one per checkpoint)"}},
        {"a route naming no block",
         [](auto& f) { f["Configs/ChapterVoCfg.json"][0]["Describe"] = J::array({99}); },
         {"Configs/ChapterVoCfg.json: record 's1', field 'Describe': no record 99 in "
          "Configs/SayVoCfg.json"}},
        {"a dialogue that never ends",
         [](auto& f) { f["Configs/SayVoCfg.json"][0]["nextID"] = 10; },
         {says + "10, field 'nextID': the dialogue never ends: 10 -> 10 (no block of the loop is "
                 "a choice)"}},
        {"a loop through a choice is on purpose",
         [](auto& f) { f["Configs/SayVoCfg.json"][1]["nextID"] = 11; },
         {}},
        {"blocks naming no block or line",
         [](auto& f) {
             f["Configs/SayVoCfg.json"][0]["misleadSayId"] = 55;
             f["Configs/SayVoCfg.json"][1]["sayText"] = J::array({1, 3});
         },
         {says + "10, field 'misleadSayId': no block 55 in Configs/SayVoCfg.json",
          says + "11, field 'sayText': no line 3 in Configs/SayTextVoCfg.json"}},
        {"a line without English and of no colour",
         [](auto& f) {
             // Removes the key altogether; the sign-in case further down sets the text to an empty
             // string instead, and both are reported as having no text.
             f["Configs/SayTextVoCfg.json"][0]["LangTxt"].erase("en");
             f["Configs/SayTextVoCfg.json"][0]["Color"] = "pink";
         },
         {"Configs/SayTextVoCfg.json: record 1, field 'LangTxt.en': no \"en\" text",
          "Configs/SayTextVoCfg.json: record 1, field 'Color': 'pink' is not a text colour"}},
        {"an empty Chinese tip",
         [](auto& f) { f["Configs/TipCfg.json"][0]["LangTxt"]["zh-cn"] = ""; },
         {"Configs/TipCfg.json: record 1, field 'LangTxt.zh-cn': no \"zh-cn\" text"}},
        {"the welcome screen without a mode's button",
         [](auto& f) { f["Scenes/Welcome.scene.json"]["objects"][0]["children"].erase(2); },
         {levels + "'x1', field 'ID': the level is on no selection screen",
          levels + "'x2', field 'ID': the level is on no selection screen",
          levels + "'x3', field 'ID': the level is on no selection screen"}},
        {"a story scene of the other mode",
         [](auto& f) {
             // This is the only scene with story cards, so with another mode set the ClickStory
             // button leads to none of them and the four story levels become unreachable.
             f["Scenes/StageScene.scene.json"]["objects"][0]["components"][0]["m_gametype"] = 1;
         },
         {levels + "'s1', field 'ID': the level is on no selection screen",
          levels + "'s4', field 'ID': the level is on no selection screen",
          levels + "'s7', field 'ID': the level is on no selection screen",
          levels + "'s10', field 'ID': the level is on no selection screen"}},
        {"a chapter name only in Chinese",
         [](auto& f) { f["Configs/UIText/names.json"].erase(0); },
         {"Configs/ChapterStageVoCfg.json: record 'c1', field 'Name': no text key "
          "'ChapterName.c1' under Configs/UIText: the card shows the Chinese name in every "
          "language"}},
        {"a card without its picture",
         [](auto& f) { f["Configs/ChapterStageVoCfg.json"][0]["Img"] = "gone"; },
         {"Configs/ChapterStageVoCfg.json: record 'c1', field 'Img': no picture 'Img/gone' for "
          "the chapter card"}},
        {"a card with fewer levels than its template has buttons",
         [](auto& f) {
             // The template now has two buttons while each of the four cards has one level, so a
             // single change gives four findings. The last three are matched only by their
             // beginning.
             f["Scenes/StageScene.scene.json"]["objects"][0]["children"][0]["components"][0]
              ["m_Levels"]
                  .push_back({{"ref", "Card/L1"}, {"component", "NumStageItem"}});
         },
         {"Configs/ChapterStageVoCfg.json: record 'c1', field 'Levels': 1 levels, but the card "
          "of Scenes/StageScene.scene.json has 2 level buttons",
          "Configs/ChapterStageVoCfg.json: record 'c2', field 'Levels': 1 levels",
          "Configs/ChapterStageVoCfg.json: record 'c3', field 'Levels': 1 levels",
          "Configs/ChapterStageVoCfg.json: record 'c4', field 'Levels': 1 levels"}},
        {"a route of no level",
         [](auto& f) {
             // Taken as a copy, so route s1 stays as it was. The copied lists name existing blocks
             // and lines, which leaves the unknown ChapterID as the only mistake.
             J route = f["Configs/ChapterVoCfg.json"][0];
             route["ChapterID"] = "s99";
             f["Configs/ChapterVoCfg.json"].push_back(route);
         },
         {"Configs/ChapterVoCfg.json: record 's99', field 'ChapterID': no level 's99' in "
          "Configs/LevelCfg.json"}},
        {"a route whose right choice and lose line are missing",
         [](auto& f) {
             // Index 2 is the route of s7. Each list keeps one entry, so its length still agrees
             // with Describe and only the unknown ids are reported.
             f["Configs/ChapterVoCfg.json"][2]["NextId"] = J::array({98});
             f["Configs/ChapterVoCfg.json"][2]["LoseText"] = J::array({97});
         },
         {"Configs/ChapterVoCfg.json: record 's7', field 'NextId': no record 98 in "
          "Configs/SayVoCfg.json",
          "Configs/ChapterVoCfg.json: record 's7', field 'LoseText': no record 97 in "
          "Configs/SayTextVoCfg.json"}},
        {"a chain to no block and a speaker without a picture",
         [](auto& f) {
             // Unlike 0, which ends the dialogue, 56 must name an existing block.
             f["Configs/SayVoCfg.json"][0]["nextID"] = 56;
             f["Configs/SayVoCfg.json"][1]["ImgPath"] = "Img/none";
         },
         {says + "10, field 'nextID': no block 56 in Configs/SayVoCfg.json",
          says + "11, field 'ImgPath': no picture 'Img/none' for the speaker"}},
        {"sign-in and plug-in texts without a language",
         [](auto& f) {
             f["Configs/SignVoCfg.json"][0]["LangTxt"]["en"] = "";
             // WholeContent has no such file and still passes, so the table may be absent. Leave
             // lacks its Chinese text; Stay has a plain string where the map belongs and gets one
             // finding for that, not one per language.
             f["Configs/DesktopPluginTexts.json"] =
                 J::array({{{"Key", "Leave"}, {"LangTxt", {{"en", "Leave"}}}},
                           {{"Key", "Stay"}, {"LangTxt", "Stay"}}});
         },
         {"Configs/SignVoCfg.json: record 1, field 'LangTxt.en': no \"en\" text",
          "Configs/DesktopPluginTexts.json: record 'Leave', field 'LangTxt.zh-cn': no \"zh-cn\" "
          "text",
          "Configs/DesktopPluginTexts.json: record 'Stay', field 'LangTxt': no language map"}},
        {"an answer page of no level",
         [](auto& f) {
             // The picture and both texts are valid, so the page is reported only because no level
             // has AnswerID 6.
             f["Configs/AnswerCfg.json"].push_back(
                 {{"LevelID", 6}, {"TipImg", "Img/pic"}, {"LangTxt", Lang("答", "Answer")}});
         },
         {"Configs/AnswerCfg.json: record 6, field 'LevelID': no level has AnswerID 6"}},
        {"a level offered only by a level button of another scene",
         [](auto& f) {
             // The same level as in the case of a level on no selection screen. Here the button in
             // the Cabin scene names it through m_levelID, and that is enough to make it
             // reachable.
             f["Configs/LevelCfg.json"].push_back(Level("b1"));
             f["Scenes/Cabin.scene.json"] =
                 Scene({{{"name", "Go"},
                         {"components", {{{"type", "NumStageItem"}, {"m_levelID", "b1"}}}}}});
         },
         {}},
        {"the seventh card in Order belongs to the second story mode",
         [](auto& f) { AddCards(f); },
         {levels + "'s19', field 'ID': the level is on no selection screen"}},
        {"cards count in Order, not in the table's order",
         [](auto& f) {
             // After AddCards, index 6 is c7 with level s19. Its Order of 0 puts it first and
             // moves the others back by one, so c6 becomes the seventh card and its level s16 is
             // the one reported.
             AddCards(f);
             f["Configs/ChapterStageVoCfg.json"][6]["Order"] = 0;
         },
         {levels + "'s16', field 'ID': the level is on no selection screen"}},
        {"the second story mode shows the cards after the sixth",
         [](auto& f) {
             // AddCards alone leaves s19 unreachable, as the case two above shows. The welcome
             // button and the scene added here together bring its card c7 onto a screen.
             AddCards(f);
             f["Scenes/Welcome.scene.json"]["objects"][0]["children"].push_back(
                 Button("ClickStoryzhanan"));
             // A copy of the first story scene with only the mode changed, so its cards have the
             // same single button and their level counts still agree.
             J second = f["Scenes/StageScene.scene.json"];
             second["objects"][0]["components"][0]["m_gametype"] = "gszhanan";
             f["Scenes/GSZNanStageScene.scene.json"] = second;
         },
         {}},
        {"answer and tip pages of no level",
         [](auto& f) {
             // The page still belongs to AnswerID 1, so only its picture is at fault; the added
             // tip has both texts but no level with AnswerID 5.
             f["Configs/AnswerCfg.json"][0]["TipImg"] = "Img/none";
             f["Configs/TipCfg.json"].push_back({{"LevelID", 5}, {"LangTxt", Lang("提", "Tip")}});
         },
         {"Configs/AnswerCfg.json: record 1 (page 1), field 'TipImg': no picture 'Img/none'",
          "Configs/TipCfg.json: record 5, field 'LevelID': no level has AnswerID 5"}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure inside the loop, which would otherwise not
        // show which case it came from.
        SCOPED_TRACE(c.what);
        // Built anew each time, so a change made by one case does not carry over to the next.
        auto files = WholeContent();
        c.change(files);
        const auto got = Check(files);
        // Together with the search below this allows neither missing nor extra findings. A case
        // with an empty list, such as the loop through a choice, rests on this count alone.
        EXPECT_EQ(got.size(), c.says.size()) << ::testing::PrintToString(got);
        for (const std::string& s : c.says) {
            bool found = false;
            // Accepts a message that begins with the expected text, so a case may leave out the
            // end: "field 'Levels': 1 levels" matches the longer sentence about the buttons. The
            // order of the findings does not matter.
            for (const auto& g : got) found |= g.rfind(s, 0) == 0;
            EXPECT_TRUE(found) << "no finding starting: " << s << "\n"
                               << ::testing::PrintToString(got);
        }
    }
}

}  // namespace
