// The QA scripts of the story levels (tools/gen_story writes them from the storyboards): every
// storyboard has its four, and each one plays its level to the end it names, in its language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;
using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

// Both folders hang off TOLQ_SOURCE_TESTS, a path set when the test is built, so the result does
// not depend on the folder the test is started from.
const fs::path kScripts = fs::path(TOLQ_SOURCE_TESTS) / "e2e" / "scripts";
const fs::path kBoards = fs::path(TOLQ_SOURCE_TESTS) / ".." / "tools" / "gen_story" / "levels";
// Group 1 is the level's id, 2 the end and 3 the language: story_s12_win_zh.tolq gives s12, win
// and zh. PlaysToItsEnd reads them by these numbers, so a new group must not shift them.
const std::regex kStoryScript(R"(story_(s\d+)_(win|lose)_(zh|en)\.tolq)");

// A directory is listed in no fixed order; sorting gives the parameterised tests the same order on
// every machine.
std::vector<std::string> StoryScripts() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kScripts)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, kStoryScript)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StoryBoards, EveryStoryboardHasItsFourScripts) {
    int boards = 0;
    for (const auto& e : fs::directory_iterator(kBoards)) {
        if (e.path().extension() != ".json") continue;
        ++boards;
        const std::string id = e.path().stem().string();
        for (const char* end : {"win", "lose"})
            for (const char* lang : {"zh", "en"})
                EXPECT_TRUE(
                    fs::exists(kScripts / ("story_" + id + "_" + end + "_" + lang + ".tolq")))
                    << id << " " << end << " " << lang
                    << ": run python3 tools/gen_story/gen_story.py " << id;
    }
    // Without a single storyboard the loop would check nothing and the test would still pass.
    EXPECT_GT(boards, 0);
}

class StoryScript : public testing::TestWithParam<std::string> {};

TEST_P(StoryScript, PlaysToItsEnd) {
    std::smatch m;
    const std::string name = GetParam();
    ASSERT_TRUE(std::regex_match(name, m, kStoryScript));
    const std::string stem = fs::path(name).stem().string();
    TempDir data, out, here;
    // The id becomes the scene, s12 giving Level_s12. The script's own picture is looked for below
    // in the folder of last.png.
    auto run = RunGame({"--data-dir", data.path().string(), "--script", (kScripts / name).string(),
                        "--screenshot", (out.path() / "last.png").string(), "--scene",
                        "Level_" + m[1].str(), "--lang", m[3] == "zh" ? "zh-CN" : "en-US"},
                       300, here.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(stem + (m[2] == "win" ? ": won" : ": lost")), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(out.path() / (stem + ".png"))) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, StoryScript, testing::ValuesIn(StoryScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // gtest allows only letters, digits and underscores in a test's name,
                             // so the extension with its dot has to go.
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
