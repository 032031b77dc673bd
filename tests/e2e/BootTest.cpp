#include <gtest/gtest.h>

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
