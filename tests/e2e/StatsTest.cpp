// --stats: the figures a performance check reads, from a real headless run.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

using TolqTest::RunGame;
using TolqTest::TempDir;

TEST(Stats, ARunWritesStartupPhasesAndOneRecordPerFrame) {
    TempDir data;
    const auto file = data.path() / "stats.json";
    // A second start goes to the welcome screen; the first one makes the save.
    ASSERT_EQ(RunGame({"--frames", "10", "--data-dir", data.path().string()}).exitCode, 0);
    auto run = RunGame({"--frames", "180", "--data-dir", data.path().string(), "--show-panel", "10",
                        "--stats", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    const auto& frames = j.at("frames");
    ASSERT_EQ(frames.size(), 180u);
    const auto& startup = j.at("startup");
    const int first = startup.at("firstContentFrame").get<int>();
    ASSERT_GE(first, 0) << "something was drawn";
    EXPECT_GT(startup.at("firstContentMs").get<double>(), startup.at("mainMs").get<double>());
    for (const char* phase : {"window", "shaders", "textures", "fonts", "tables"})
        EXPECT_TRUE(startup.at("phasesMs").contains(phase)) << phase;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        EXPECT_GE(f.at("wallMs").get<double>(), 0);
        EXPECT_GE(f.at("logicMs").get<double>() + f.at("renderMs").get<double>(), 0);
        if (static_cast<int>(i) >= first) EXPECT_GT(f.at("drawCalls").get<int>(), 0) << i;
    }
    EXPECT_LE(j.at("summary").at("maxDrawCalls").get<int>(), 30);
    // The welcome screen with a panel open, once loaded, allocates nothing per frame.
    EXPECT_EQ(j.at("summary").at("allocationsInLastHalf").get<int>(), 0);
}

TEST(Stats, AnUnwritableFileFailsTheRun) {
    TempDir data;
    auto run = RunGame({"--frames", "5", "--data-dir", data.path().string(), "--stats",
                        (data.path() / "no" / "such" / "dir.json").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
}

TEST(Stats, F3ShowsTheFiguresLiveAndHidesThemAgain) {
    TempDir data;
    const auto script = data.path() / "f3.tolq";
    std::ofstream(script) << "wait 20\nexpect-missing StatsOverlay\nkey f3\nwait 31\n"
                             "expect-text StatsOverlay \"draw calls\"\n"
                             "expect-text StatsOverlay \"allocations\"\nkey f3\nwait 2\n"
                             "expect-missing StatsOverlay\n";
    auto run = RunGame({"--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A QA script's step is its instrument: a screenshot's capture (drawing the frame again, reading
// it back, allocating the picture) is given as scriptMs and left out of the frame's figures.
TEST(Stats, AScriptStepIsKeptApartFromTheFrame) {
    TempDir data;
    ASSERT_EQ(RunGame({"--frames", "10", "--data-dir", data.path().string()}).exitCode, 0);
    const auto script = data.path() / "shot.tolq";
    std::ofstream(script) << "wait 100\nscreenshot shot.png\nwait 40\n";
    const auto file = data.path() / "stats.json";
    auto run = RunGame({"--data-dir", data.path().string(), "--show-panel", "10", "--script",
                        script.string(), "--stats", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    const auto& frames = j.at("frames");
    double longest = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double ms = frames[i].value("scriptMs", 0.0);
        if (ms > longest) longest = ms, at = i;
    }
    EXPECT_GT(longest, 0.0);
    EXPECT_GT(at, frames.size() / 2) << "the screenshot step is the longest, late in the run";
    // The capture allocates; the frames around it, the welcome screen with a panel, do not.
    EXPECT_EQ(j.at("summary").at("allocationsInLastHalf").get<int>(), 0);
}
