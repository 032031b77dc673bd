// The QA scripts of the story levels (tools/gen_story writes them from the storyboards): every
// storyboard has its four. ScriptsTest.cpp plays them, each as a CTest entry of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(TOLQ_SOURCE_TESTS) / "e2e" / "scripts";
const fs::path kBoards = fs::path(TOLQ_SOURCE_TESTS) / ".." / "tools" / "gen_story" / "levels";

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
    EXPECT_GT(boards, 0);
}

}  // namespace
