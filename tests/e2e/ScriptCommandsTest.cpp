// What each QA script command promises when it fails, and where a script's screenshots land.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;
using TolqTest::RunGame;
using TolqTest::TempDir;

TEST(ScriptCommands, AFailingCommandExitsThreeNamingItsLineAndWhatItFound) {
    TempDir data;
    struct Case {
        const char* lines;  // after "wait-scene InputDemo"
        // Matched as a substring of the output, so a case may stop early: the expect-text one ends
        // at "(" and leaves open what the game lists after it.
        const char* says;
    } cases[] = {
        {"wait-scene Nowhere 5", "t.tolq:2: wait-scene: 'Nowhere' did not come within 5 frames"},
        {"wait-object Canvas/Nope 5",
         "t.tolq:2: wait-object: 'Canvas/Nope' did not come within 5 frames"},
        {"wait-object Canvas/Nope",  // no count: the default limit
         "t.tolq:2: wait-object: 'Canvas/Nope' did not come within 600 frames"},
        {"expect-active Canvas/Nope", "t.tolq:2: expect-active: 'Canvas/Nope' is not there"},
        {"expect-missing Canvas/TapBtn", "t.tolq:2: expect-missing: 'Canvas/TapBtn' is there"},
        {"tap Canvas/Nope", "t.tolq:2: tap: no active object 'Canvas/Nope'"},
        {"drag Canvas/TapBtn Nowhere", "t.tolq:2: drag: no active object 'Nowhere'"},
        {"expect-text Canvas/StatusCard \"say \\\"hi\\\"\"",
         "t.tolq:2: expect-text: no text containing 'say \"hi\"' on 'Canvas/StatusCard' ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const fs::path script = data.path() / "t.tolq";
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before the game opens it. Opening also truncates, so each case replaces the one before.
        std::ofstream(script) << "wait-scene InputDemo\n" << c.lines << "\nlog \"not reached\"\n";
        auto run = RunGame({"--scene", "InputDemo", "--data-dir", data.path().string(), "--script",
                            script.string()});
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("not reached"), std::string::npos) << run.output;
    }
}

TEST(ScriptCommands, QuitEndsTheRunAndShotsGoBesideTheRunsOwnScreenshotOrWhereAbsolute) {
    // One folder per possible destination, so a picture written to the wrong place is missed in
    // its own folder or noticed in the current one.
    TempDir data, shots, elsewhere, here;
    const fs::path script = data.path() / "t.tolq";
    const fs::path absolute = elsewhere.path() / "abs.png";
    // The wait after quit could not be met and would end the run with code 3, so an exit code of 0
    // shows that quit stopped the script before it.
    std::ofstream(script) << "wait-scene InputDemo\nscreenshot rel.png\nscreenshot "
                          << absolute.string() << "\nquit\nwait-scene Nowhere 3\n";
    TolqTest::RunOptions options;
    options.cwd = here.path();
    auto run = RunGame({"--scene", "InputDemo", "--data-dir", data.path().string(), "--script",
                        script.string(), "--screenshot", (shots.path() / "run.png").string()},
                       options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(shots.path() / "rel.png")) << run.output;
    EXPECT_TRUE(fs::exists(shots.path() / "run.png")) << run.output;
    EXPECT_TRUE(fs::exists(absolute)) << run.output;
    EXPECT_NE(run.output.find("script: screenshot " + (shots.path() / "rel.png").string()),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::is_empty(here.path())) << "nothing in the current folder";
}

TEST(ScriptCommands, AScriptThatFramesCutsShortIsNoPass) {
    TempDir data;
    const fs::path script = data.path() / "t.tolq";
    std::ofstream(script) << "wait 3\nwait 100\n";
    auto cut = RunGame(
        {"--frames", "20", "--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(cut.exitCode, 3) << cut.output;
    EXPECT_NE(cut.output.find("script cut short by --frames 20 at " + script.string() + ":2"),
              std::string::npos)
        << cut.output;
    // Enough frames: the script ends the run itself.
    auto whole = RunGame(
        {"--frames", "200", "--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(whole.exitCode, 0) << whole.output;
}

TEST(ScriptCommands, ScriptsSavedWithAByteOrderMarkOrWindowsLineEndsRead) {
    TempDir data;
    const fs::path script = data.path() / "t.tolq";
    // Binary mode keeps the bytes as given; a text stream on Windows would turn each "\r\n" into
    // "\r\r\n". The escape \xBF ends at the "w" only because that is no hex digit, so a first
    // command starting with a to f would need its own string literal.
    std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBFwait 2\r\nlog \"read whole\"\r\n";
    auto run = RunGame({"--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("read whole"), std::string::npos) << run.output;
}
