// Broken content never ends the game: each broken file is one error line naming the file and
// what is wrong, the game plays on, and the player's save is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;
using TolqTest::ReadAll;
using TolqTest::RunGame;
using TolqTest::TempDir;

TEST(BrokenContent, IsLoggedWithItsFileAndTheGamePlaysOnWithTheSaveKept) {
    // A player's save from an ordinary first run; every case starts later on from a copy of it.
    TempDir first;
    ASSERT_EQ(RunGame({"--frames", "5", "--data-dir", first.path().string()}).exitCode, 0);
    const std::string save = ReadAll(first.path() / "UserData.tolq");
    ASSERT_FALSE(save.empty());

    struct Case {
        const char* file;  // under Resources/
        const char* text;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"Configs/LevelCfg.json", "[{,}]", {}, "Configs/LevelCfg: broken JSON at line 1, column 3"},
        {"Configs/LevelCfg.json",
         R"([{"ID": "s1", "Path": 5}])",
         {},
         "Configs/LevelCfg: line 1, column 23 (record 1, field 'Path'): expected a string"},
        {"Configs/SignVoCfg.json", "[{", {}, "Configs/SignVoCfg: broken JSON"},
        {"Configs/ChannelPlatformCfg.json", "{}", {}, "Configs/ChannelPlatformCfg: a table is one"},
        {"Configs/BagItemCfg.json", "[{", {"--scene", "Level0"}, "Configs/BagItemCfg: broken JSON"},
        {"EXConfig.asset.json",
         "{",
         {"--scene", "Level_s1"},
         "EXConfig.asset.json: broken JSON at byte 2: [json.exception.parse_error.101] parse error "
         "at line 1, column 2: syntax error while parsing object key - unexpected end of input; "
         "expected string literal; using the default values"},
        {"TQADSCfg.bytes", "xx", {"--sdk", "desktop"}, "\"TQADSCfg\" does not decrypt"},
        {"Scenes/Welcome.scene.json", "{", {}, "Scenes/Welcome.scene.json: broken JSON"},
        // Fails while it is built: back to the boot scene, which asks for it once more.
        {"Scenes/Welcome.scene.json",
         R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
         {},
         "unknown component type 'Nope'; back to 'Boot'"},
        {"Prefab/SetUpPanel.prefab.json",
         "{",
         {"--show-panel", "7"},
         "panel 7 not shown: Prefab/SetUpPanel.prefab.json: broken JSON"},
        {"Fsm/globals.json", "{", {"--scene", "Level0"}, "Fsm/globals.json: broken JSON"},
        {"BGM.ogg", "garbage", {}, "BGM.ogg: not a playable .ogg or .wav file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        TempDir dir;
        const fs::path assets = dir.path() / "assets";
        fs::copy(TOLQ_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        std::ofstream(assets / "Resources" / c.file, std::ios::binary) << c.text;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        std::ofstream(data / "UserData.tolq", std::ios::binary) << save;

        std::vector<std::string> args{"--frames",    "60",       "--data-dir",
                                      data.string(), "--assets", assets.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // One line, not one a frame.
        const auto at = run.output.find(c.says);
        EXPECT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(c.says, at + 1), std::string::npos) << run.output;
        // The HUD (panel 1) still shows when the bag has no items to offer.
        EXPECT_EQ(run.output.find("panel 1 not shown"), std::string::npos) << run.output;
        EXPECT_EQ(ReadAll(data / "UserData.tolq"), save) << "the save is left as it was";
    }
}
