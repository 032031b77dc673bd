/*
 * Starts the built game as a child process and judges it from outside, by its exit code and the
 * text it printed. The cases go from a plain 120-frame run through refused arguments and a broken
 * scene to a machine without a display or a sound device. Among the refusals, exit code 2 goes
 * with an argument the game cannot use and 1 with content that does not load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "e2e/GameProcess.h"

using TolqTest::RunGame;
using TolqTest::TempDir;

TEST(Boot, HeadlessRunExitsCleanly) {
    TempDir data;
    auto run = RunGame({"--frames", "120", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(Boot, BadCommandLineIsRefusedWithUsage) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--frames", "x"}, {"--screen", "100"}, {"--nope"}}) {
        auto run = RunGame(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("usage: tolq-game"), std::string::npos) << run.output;
    }
}

TEST(Boot, WhatCannotStartIsRefusedWithAClearLine) {
    TempDir data;
    // A copy of the content whose first scene is broken.
    const std::filesystem::path broken = data.path() / "assets";
    std::filesystem::copy(TOLQ_SOURCE_ASSETS, broken, std::filesystem::copy_options::recursive);
    // The text is valid JSON with an unknown component type, so the scene fails while it is built
    // and not while it is parsed.
    std::ofstream(broken / "Resources/Scenes/Boot.scene.json")
        << R"({"objects": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]})";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--scene", "Nowhere"},
         2,
         "--scene: no scene named 'Nowhere'; the scenes are: Boot, "},  // then the rest, sorted
        {{"--show-panel", "2"},
         2,
         "--show-panel: no panel with id 2; the panels are: 1, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15, "
         "16, 17\n"},
        {{"--script", data.path().string()}, 2, "is a folder, not a script file"},
        {{"--script", (data.path() / "none.tolq").string()}, 2, "none.tolq: cannot be read"},
        {{"--assets", broken.string()}, 1, "the first scene 'Boot' did not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The case's arguments go last, so its --assets must win over the one RunGame puts first.
        // The frame limit ends a run that was wrongly accepted.
        std::vector<std::string> args{"--frames", "30", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunGame(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(Boot, WithoutADisplayAWindowedRunStopsAtOnceWithOneLine) {
    TolqTest::RunOptions windowed;
    windowed.headless = false;
    windowed.timeoutSeconds = 20;
    // Bare names remove the variables, so the child finds no display even when the tests run on a
    // desktop.
    windowed.env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    auto run = RunGame({"--frames", "600"}, windowed);
    // A run killed at the time limit also ends non-zero, with 137, so the message and the single
    // newline checked below are what prove a proper stop.
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tolq-game: no display"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST(Boot, AMissingSoundDeviceIsOneLine) {
    TempDir data;
    TolqTest::RunOptions probing;
    probing.env = {"SDL_AUDIODRIVER=alsa"};  // what a desktop without sound hardware probes
    auto run = RunGame({"--frames", "5", "--data-dir", data.path().string()}, probing);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    // With a sound card there is nothing to say; without one, one line.
    const auto first = run.output.find("no sound device");
    if (first != std::string::npos)
        EXPECT_EQ(run.output.find("no sound device", first + 1), std::string::npos) << run.output;
}
