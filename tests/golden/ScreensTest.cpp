// Whole screens as a player meets them: the real game, headless, at a phone, a tall phone with a
// notch and a home bar, and a tablet, in both languages. Each picture is kept at half size in
// tests/golden/screens/<shot>_<screen>.png. A new shot is one row of kShots; after an intended
// change of a screen, re-bless with `./tolq bless` (or `./tolq bless -R test_golden_screens`)
// and look at the pictures before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "engine/core/Resources.h"
#include "golden/GoldenImage.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* name;
    const char* size;
    const char* safeArea;  // left, top, right, bottom insets in pixels; nullptr for none
};
const Screen kScreens[] = {
    {"phone", "720x1280", nullptr},
    {"notch", "1080x2400", "0,120,0,60"},
    {"tablet", "768x1024", nullptr},
};

struct Shot {
    const char* name;
    std::vector<std::string> args;
};
const Shot kShots[] = {
    {"welcome_en", {"--scene", "Welcome", "--lang", "en-US"}},
    {"welcome_zh", {"--scene", "Welcome", "--lang", "zh-CN"}},
    // Over a selection screen: on the welcome screen the daily sign-in opens over it.
    {"settings_en", {"--scene", "StageScene", "--show-panel", "7", "--lang", "en-US"}},
    {"hud_zh", {"--scene", "DemoLevel", "--show-panel", "1", "--lang", "zh-CN"}},
    // UI over world sprites: the labels must stay under the lamp and the basket.
    {"input_demo_en", {"--scene", "InputDemo", "--lang", "en-US"}},
    {"chapters_zh", {"--scene", "StageScene", "--lang", "zh-CN"}},
    {"chapters_en", {"--scene", "GSZNanStageScene", "--lang", "en-US"}},
    {"puzzles_zh", {"--scene", "ZNStageScene", "--lang", "zh-CN"}},
    {"puzzles_en", {"--scene", "ZNanStageScene", "--lang", "en-US"}},
    {"grade_en", {"--scene", "ZNStageScene", "--show-panel", "15", "--lang", "en-US"}},
};

class Screens : public ::testing::TestWithParam<Shot> {};

TEST_P(Screens, LookAsBlessedOnEveryScreen) {
    const Shot& shot = GetParam();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        TolqTest::TempDir data;
        const fs::path png = data.path() / "shot.png";
        std::vector<std::string> args{"--data-dir", data.path().string(), "--frames",
                                      "40",         "--screenshot",       png.string(),
                                      "--screen",   screen.size};
        if (screen.safeArea) args.insert(args.end(), {"--safe-area", screen.safeArea});
        // No plug-in: its ads load after real-time delays on a worker thread, so whether a
        // placeholder is drawn by the last frame would depend on the machine's load.
        args.insert(args.end(), {"--sdk", "none"});
        args.insert(args.end(), shot.args.begin(), shot.args.end());
        const auto run = TolqTest::RunGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(("\n" + run.output).find("\nE "), std::string::npos) << run.output;
        auto picture = Texture2D::Decode(Resources::ReadFile(png), png.string());
        TolqTest::ExpectLikeGolden(*TolqTest::HalfSize(*picture),
                                   fs::path(TOLQ_GOLDEN_DIR) / "screens" /
                                       (std::string(shot.name) + "_" + screen.name + ".png"));
    }
}

// Every selection screen (a scene with a chapter or ZN level list) and the welcome screen has a
// shot of its own.
TEST(ScreenShots, EverySelectionScreenIsShot) {
    for (const auto& e :
         fs::directory_iterator(fs::path(TOLQ_SOURCE_ASSETS) / "Resources" / "Scenes")) {
        const std::string text = Resources::ReadFile(e.path());
        const std::string name = e.path().filename().string();
        const std::string scene = name.substr(0, name.find('.'));
        if (scene != "Welcome" && text.find("\"type\": \"StageScene\"") == std::string::npos &&
            text.find("\"type\": \"ZNStageScene\"") == std::string::npos)
            continue;
        bool shot = false;
        for (const Shot& s : kShots)
            for (std::size_t i = 0; i + 1 < s.args.size(); ++i)
                shot |= s.args[i] == "--scene" && s.args[i + 1] == scene &&
                        std::find(s.args.begin(), s.args.end(), "--show-panel") == s.args.end();
        EXPECT_TRUE(shot) << scene << " has no golden screenshot in kShots";
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, Screens, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
