// What the script runner promises: a script added to the folder is picked up by its name, runs
// with the arguments its "# tolq-game" line gives, in the language it asks for, and a level's
// script without that line starts in its level.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/GameProcess.h"
#include "e2e/ScriptRuns.h"

namespace fs = std::filesystem;
using TolqTest::PlanRun;

namespace {

std::string SceneOf(const std::string& id) {
    return id == "s2" ? "Level_s2" : id == "x1" ? "Level_x1" : "";
}

TEST(ScriptRuns, EveryScriptOfTheFolderIsARun) {
    TolqTest::TempDir dir;
    for (const char* f : {"b.tolq", "a.tolq", "notes.md", "c.tolq.bak"})
        std::ofstream(dir.path() / f);
    fs::create_directories(dir.path() / "sub.tolq");
    const auto found = TolqTest::FindScripts(dir.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].filename(), "a.tolq");
    EXPECT_EQ(found[1].filename(), "b.tolq");
    // A new file is one more run, with nothing else to register.
    std::ofstream(dir.path() / "story_s2_win_en.tolq");
    EXPECT_EQ(TolqTest::FindScripts(dir.path()).size(), 3u);
}

TEST(ScriptRuns, ArgumentsAndLanguageComeFromTheScript) {
    TolqTest::TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> args;
        const char* lang;
    } cases[] = {
        // The command line a person would type, less the script itself.
        {"story_win.tolq",
         "# Won.\n# tolq-game --scene Level_s1 --script tests/e2e/scripts/story_win.tolq\nwait 1\n",
         {"--scene", "Level_s1", "--sdk", "none", "--lang", "zh-CN"},
         "zh-CN"},
        // A plug-in only where the script asks for one.
        {"tip.tolq",
         "# tolq-game --scene Level_s1 --lang en-US --sdk desktop --setting \"a=b c\" --script "
         "x.tolq\n",
         {"--scene", "Level_s1", "--lang", "en-US", "--sdk", "desktop", "--setting", "a=b c"},
         "en-US"},
        // The line's language wins over the name's.
        {"story_s2_win_en.tolq",
         "# tolq-game --scene Level_s2 --lang zh-CN\n",
         {"--scene", "Level_s2", "--lang", "zh-CN", "--sdk", "none"},
         "zh-CN"},
        // Without the line: the level's scene and the name's language.
        {"story_s2_lose_en.tolq",
         "wait-scene Level_s2\n",
         {"--scene", "Level_s2", "--sdk", "none", "--lang", "en-US"},
         "en-US"},
        {"zn_x1_win_zh.tolq",
         "wait 2\n",
         {"--scene", "Level_x1", "--sdk", "none", "--lang", "zh-CN"},
         "zh-CN"},
        {"story_q9_win_en.tolq", "wait 2\n", {"--sdk", "none", "--lang", "en-US"}, "en-US"},
        {"first_run.tolq", "wait 2\n", {"--sdk", "none", "--lang", "zh-CN"}, "zh-CN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.path() / c.name) << c.text;
        const auto run = PlanRun(dir.path() / c.name, SceneOf);
        EXPECT_EQ(run.args, c.args);
        EXPECT_EQ(run.lang, c.lang);
    }
}

TEST(ScriptRuns, TheShotsOfAScriptAreKnown) {
    TolqTest::TempDir dir;
    std::ofstream(dir.path() / "s.tolq")
        << "# screenshot not_a_shot.png\nwait 2\nscreenshot a.png\n"
           "screenshot \"b c.png\"\n";
    EXPECT_EQ(PlanRun(dir.path() / "s.tolq", SceneOf).shots,
              (std::vector<std::string>{"a.png", "b c.png"}));
}

}  // namespace
