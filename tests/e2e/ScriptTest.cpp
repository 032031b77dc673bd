// QA scripts through the real executable: the committed flows pass, a broken expectation fails
// the run naming its line, and an unreadable script is refused before the game starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;
using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

const fs::path kScripts = fs::path(TOLQ_SOURCE_TESTS) / "e2e" / "scripts";

bool IsPng(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig + 1, 3) == "PNG" && fs::file_size(p) > 1000;
}

}  // namespace

TEST(Script, CommittedFlowsPass) {
    struct Case {
        const char* script;
        std::vector<std::string> args;
        const char* log;
    } cases[] = {
        {"input_demo.tolq", {"--scene", "InputDemo", "--lang", "en-US"}, "InputDemo: dropped star"},
        {"first_run.tolq", {"--lang", "zh-CN"}, "script: line 42: wait-scene"},
        {"level0_win.tolq", {"--lang", "zh-CN"}, "Level0: won, back at Welcome"},
        {"level0_lose.tolq", {"--lang", "zh-CN"}, "Level0: lost, replayed, lost, back at Welcome"},
        {"story_win.tolq", {"--scene", "Level_s1", "--lang", "zh-CN"}, "story_win: won"},
        {"story_lose.tolq", {"--scene", "Level_s1", "--lang", "zh-CN"}, "story_lose: lost"},
        {"first_session.tolq",
         {"--lang", "en-US", "--sdk", "desktop", "--setting", "desktopAdsLoadDelay=0.05",
          "--setting", "desktopVideoSeconds=1"},
         "first_session: level 1 won, level 2 lost, refilled by a video, won, progress shown"},
        {"story_tip_video.tolq",
         {"--scene", "Level_s1", "--lang", "zh-CN", "--sdk", "desktop", "--setting",
          "desktopAdsLoadDelay=0.05", "--setting", "desktopVideoSeconds=1"},
         "story_tip: the answer plays after the video"},
        {"bag_level_win.tolq",
         {"--scene", "Level_b1", "--lang", "zh-CN"},
         "script: line 31: screenshot"},
        {"bag_level_lose.tolq",
         {"--scene", "Level_b1", "--lang", "en-US"},
         "script: line 12: screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir data, out, here;
        std::vector<std::string> args{"--data-dir",   data.path().string(),
                                      "--script",     (kScripts / c.script).string(),
                                      "--screenshot", (out.path() / "last.png").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The first session plays three levels: under a loaded machine it needs longer.
        auto run = RunGame(args, 300, here.path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.log), std::string::npos) << run.output;
        // The script's own screenshots land beside the run's, not in the current folder.
        EXPECT_TRUE(IsPng(out.path() / (fs::path(c.script).stem().string() + ".png")));
        EXPECT_TRUE(fs::is_empty(here.path()));
    }
}

TEST(Script, WithoutARunScreenshotItsShotsGoToTheTemporaryFolder) {
    TempDir data, temp, here;
    TolqTest::RunOptions options;
    options.cwd = here.path();
    options.env = {"TMPDIR=" + temp.path().string()};
    auto run = RunGame({"--scene", "InputDemo", "--data-dir", data.path().string(), "--script",
                        (kScripts / "input_demo.tolq").string()},
                       options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const fs::path shot = temp.path() / "tolq-shots" / "input_demo.png";
    EXPECT_TRUE(IsPng(shot)) << run.output;
    EXPECT_NE(run.output.find("script: screenshot " + shot.string()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(here.path()));
}

TEST(Script, AFailedExpectationEndsTheRunAndNamesItsLine) {
    TempDir data;
    const fs::path script = data.path() / "wrong.tolq";
    std::ofstream(script)
        << "wait-scene InputDemo\ntap Canvas/TapBtn\nexpect-text Canvas/StatusCard \"Taps: 5\"\n"
           "tap Canvas/TapBtn\n";
    auto run = RunGame(
        {"--scene", "InputDemo", "--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("wrong.tolq:3: expect-text: no text containing 'Taps: 5'"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("script: line 4"), std::string::npos)
        << "the run stops at the failure";
}

TEST(Script, UnreadableScriptsAreRefusedWithTheirLine) {
    TempDir data;
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"wait 2\nfly away\n", "bad.tolq:2: unknown command 'fly'"},
        {"wait\n", "bad.tolq:1: 'wait' takes 1 argument(s)"},
        {"# fine\nwait -3\n", "bad.tolq:2: '-3' is not a count"},
        {"expect-text Canvas \"open\n", "bad.tolq:1: a quoted word is not closed"},
        {"key f13\n", "bad.tolq:1: unknown key 'f13'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path script = data.path() / "bad.tolq";
        std::ofstream(script) << c.text;
        auto run = RunGame({"--data-dir", data.path().string(), "--script", script.string()});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(data.path() / "UserData.tolq"))
            << "refused before the game started";
    }
}
