// The desktop plug-in's bottom banner on the phone screens: the QA script banner_controls.tolq
// (which runs as its own entry on the 768x1024 tablet) plays again at 720x1280 and on a notched
// 1080x2400, and every bottom control it checks must take its touch above the banner.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using TolqTest::RunGame;
using TolqTest::TempDir;

struct Screen {
    const char* name;
    const char* size;
    const char* safeArea;  // left, top, right, bottom insets in pixels; nullptr for none
};

class BannerLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(BannerLayout, BottomControlsTakeTheirTouchAboveTheBanner) {
    const Screen& screen = GetParam();
    TempDir data, shots;
    std::vector<std::string> args{
        "--data-dir",   data.path().string(),
        "--lang",       "en-US",
        "--sdk",        "desktop",
        "--screen",     screen.size,
        "--screenshot", (shots.path() / "last.png").string(),
        "--script",     std::string(TOLQ_SOURCE_TESTS) + "/e2e/scripts/banner_controls.tolq"};
    if (screen.safeArea) args.insert(args.end(), {"--safe-area", screen.safeArea});
    auto run = RunGame(args, 600);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("every bottom control took its touch"), std::string::npos)
        << run.output;
    for (const char* shot : {"banner_story_step2.png", "banner_bag.png"})
        EXPECT_TRUE(fs::exists(shots.path() / shot)) << shot;
}

INSTANTIATE_TEST_SUITE_P(Phones, BannerLayout,
                         ::testing::Values(Screen{"phone", "720x1280", nullptr},
                                           Screen{"notch", "1080x2400", "0,120,0,60"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
