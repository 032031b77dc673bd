// The game's command line as the README documents it: every flag of its table is in the usage
// text and the other way round, --help answers at once, and each malformed value is refused
// with one line naming the flag, then the usage, exit 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"

using TolqTest::ReadAll;
using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

// Collects the first capture group of each match, which is the flag without the text around it.
// The set drops order and repeats, so two texts compare equal when they name the same flags.
std::set<std::string> Flags(const std::string& text, const std::regex& pattern) {
    std::set<std::string> flags;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        flags.insert((*it)[1].str());
    return flags;
}

}  // namespace

TEST(CommandLine, HelpListsExactlyTheFlagsOfTheReadmesTable) {
    auto run = RunGame({"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Searching backwards from position 0 can only match at the very start, so the usage has to be
    // the first thing printed.
    EXPECT_EQ(run.output.rfind("usage: tolq-game", 0), 0u) << run.output;
    const std::string readme =
        ReadAll(std::filesystem::path(TOLQ_SOURCE_TESTS).parent_path() / "README.md");
    // Rows of the table: "| `--flag ...` | meaning |".
    const auto documented = Flags(readme, std::regex(R"(\n\| `(--[a-z-]+)[^`]*` \|)"));
    // Counts a flag only where it begins a usage line after two spaces, so one mentioned inside a
    // description is not taken for an entry.
    const auto offered = Flags(run.output, std::regex(R"(\n  (--[a-z-]+))"));
    // Guards the comparison below: if both patterns stopped matching, two empty sets would still
    // be equal.
    EXPECT_GE(documented.size(), 14u);
    EXPECT_EQ(documented, offered);
}

TEST(CommandLine, AMalformedValueIsRefusedWithItsFlagAndTheUsage) {
    // Some values have the right form and are refused for their range, such as 0x0 and the -120
    // among four numbers; others have the wrong form, such as three numbers where four are needed.
    // --scene stands last, with nothing after it to take as its value.
    const struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "-1"}, "tolq-game: --frames needs a whole number >= 0"},
        {{"--frames", "x"}, "tolq-game: --frames needs a whole number >= 0"},
        {{"--screen", "0x0"}, "tolq-game: --screen needs WxH, e.g. 720x1280"},
        {{"--safe-area", "1,2,3"}, "tolq-game: --safe-area needs L,T,R,B in pixels (0 or more)"},
        {{"--safe-area", "0,-120,0,60"},
         "tolq-game: --safe-area needs L,T,R,B in pixels (0 or more)"},
        {{"--show-panel", "abc"}, "tolq-game: --show-panel needs a panel id"},
        {{"--sdk", "bogus"}, "tolq-game: --sdk needs desktop, jvm or none"},
        {{"--setting", "novalue"}, "tolq-game: --setting needs KEY=VALUE"},
        {{"--scene"}, "tolq-game: --scene needs a value"},
        {{"--version"}, "tolq-game: unknown option '--version'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        // The message, one newline and the usage must open the output in that order, with nothing
        // printed before them.
        EXPECT_EQ(run.output.rfind(std::string(c.says) + "\nusage: tolq-game", 0), 0u)
            << run.output;
    }
}

TEST(CommandLine, AnAssetsFolderWithoutItsProjectFileExitsOneNamingIt) {
    TempDir empty;
    // RunGame has already passed the source assets, so this relies on the later --assets taking
    // effect.
    auto run = RunGame({"--frames", "5", "--assets", empty.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find((empty.path() / "project.json").string() + ": cannot be read"),
              std::string::npos)
        << run.output;
}

// --screenshot with --frames writes a PNG at the --screen size, 720x1280 unless told.
TEST(CommandLine, TheScreenshotIsOfTheScreenSize) {
    // The first case adds no arguments and so checks the default size.
    const struct Case {
        std::vector<std::string> args;
        std::uint32_t width, height;
    } cases[] = {{{}, 720, 1280}, {{"--screen", "360x640"}, 360, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TempDir data;
        const auto png = data.path() / "last.png";
        std::vector<std::string> args{
            "--frames",     "3",          "--data-dir", data.path().string(),
            "--screenshot", png.string(), "--sdk",      "none"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string bytes = ReadAll(png);
        // The bytes read below end at 24: 8 of signature, 4 of chunk length, 4 of chunk type, then
        // 4 each for width and height. A shorter file must stop the test here, before it is
        // indexed.
        ASSERT_GE(bytes.size(), 24u) << run.output;
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Joins four bytes with the highest first, as PNG stores numbers: 00 00 02 D0 gives 2 *
        // 256 + 208 = 720. The cast matters for bytes from 0x80 up, such as D0, which would turn
        // negative where char is signed.
        auto word = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        EXPECT_EQ(word(16), c.width);  // IHDR
        EXPECT_EQ(word(20), c.height);
    }
}

// --show-panel is repeatable: each id given is shown.
TEST(CommandLine, EveryShowPanelIsShown) {
    TempDir data;
    const auto script = data.path() / "panels.tolq";
    // The checks run inside the game, and the exit code alone brings their result back to this
    // test.
    std::ofstream(script) << "wait 10\nexpect-active TQUICanvas/SetUpPanel\n"
                             "expect-active TQUICanvas/EnergyPanel\n";
    // There is no --frames, so the run has to end with its script; one that hung would be killed
    // after the default 120 seconds and fail with 137.
    auto run = RunGame({"--data-dir", data.path().string(), "--scene", "InputDemo", "--show-panel",
                        "7", "--show-panel", "13", "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// What answers the plug-in: the desktop plug-in unless told (--sdk, else the build setting
// sdkBackend); its back key asks before leaving, while without a plug-in nothing is shown.
TEST(CommandLine, TheSdkIsTheDesktopPluginUnlessToldOtherwise) {
    // The last case sets both: the setting says none, the flag says desktop, and the flag wins.
    const struct Case {
        std::vector<std::string> args;
        bool desktop;
    } cases[] = {
        {{}, true},
        {{"--sdk", "none"}, false},
        {{"--setting", "sdkBackend=none"}, false},
        {{"--setting", "sdkBackend=none", "--sdk", "desktop"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        TempDir data;
        const auto script = data.path() / "back.tolq";
        std::ofstream(script) << "wait 30\nkey escape\nwait 3\n"
                              << (c.desktop
                                      ? "expect-text TQDesktopPlugin/Dialog_1 \"Leave the game?\"\n"
                                      : "expect-missing TQDesktopPlugin\n");
        // The language is fixed because the script compares the dialog with its English text.
        std::vector<std::string> args{
            "--data-dir", data.path().string(), "--lang",   "en-US",
            "--scene",    "InputDemo",          "--script", script.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}
