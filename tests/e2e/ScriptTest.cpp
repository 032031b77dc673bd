// QA scripts through the real executable: a broken expectation fails the run naming its line, an
// unreadable script is refused before the game starts, and the guide's example plays
// (ScriptsTest.cpp runs the committed ones).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

TEST(Script, WithoutARunScreenshotItsShotsGoToTheTemporaryFolder) {
    TempDir data, temp, here;
    TolqTest::RunOptions options;
    options.cwd = here.path();
    options.env = {"TMPDIR=" + temp.path().string()};
    auto run = RunGame({"--scene", "InputDemo", "--lang", "en-US", "--data-dir",
                        data.path().string(), "--script", (kScripts / "input_demo.tolq").string()},
                       options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const fs::path shot = temp.path() / "tolq-shots" / "input_demo.png";
    EXPECT_TRUE(IsPng(shot)) << run.output;
    EXPECT_NE(run.output.find("script: screenshot " + shot.string()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(here.path()));
}

// The example that opens docs/qa-scripts.md, run as its own # tolq-game line says (whatever the
// machine's locale), plays to its end and writes its shot where the guide says.
TEST(Script, TheGuidesExamplePlaysAsWritten) {
    std::ifstream doc(fs::path(TOLQ_SOURCE_TESTS).parent_path() / "docs" / "qa-scripts.md");
    std::string text, line;
    bool in = false;
    while (std::getline(doc, line)) {
        if (line.rfind("```", 0) == 0) {
            if (in) break;
            in = true;
            continue;
        }
        if (in) text += line + "\n";
    }
    const std::string marker = "# tolq-game ";
    const auto at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    std::vector<std::string> args;
    const auto from = at + marker.size();
    std::istringstream words(text.substr(from, text.find('\n', from) - from));
    for (std::string w; words >> w;) args.push_back(w);
    ASSERT_FALSE(args.empty());
    TempDir data, temp, here;
    std::ofstream(data.path() / "example.tolq") << text;
    TolqTest::RunOptions options;
    options.cwd = here.path();
    options.env = {"TMPDIR=" + temp.path().string(), "LC_ALL=zh_CN.UTF-8", "LANG=zh_CN.UTF-8"};
    args.insert(args.end(), {"--data-dir", data.path().string(), "--script",
                             (data.path() / "example.tolq").string()});
    auto run = RunGame(args, options);
    EXPECT_EQ(run.exitCode, 0) << text << run.output;
    EXPECT_TRUE(IsPng(temp.path() / "tolq-shots" / "after_drop.png")) << run.output;
    EXPECT_TRUE(fs::is_empty(here.path()));
}

// The README's commands that play a committed script name the language the script expects
// (its # tolq-game line's), or a Chinese machine fails them on their first text.
TEST(Script, TheReadmesScriptCommandsNameTheirScriptsLanguage) {
    std::ifstream in(fs::path(TOLQ_SOURCE_TESTS).parent_path() / "README.md");
    const std::string readme(std::istreambuf_iterator<char>(in), {});
    const std::regex command(
        R"(`\./tolq play ([^`]*)--script\s+tests/e2e/scripts/([a-z0-9_]+\.tolq)`)");
    const std::regex lang(R"(--lang\s+(\S+))");
    int commands = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), command), end; it != end; ++it) {
        const std::string flags = (*it)[1], name = (*it)[2];
        SCOPED_TRACE(name);
        ++commands;
        std::ifstream script(kScripts / name);
        std::string line, wanted;
        while (std::getline(script, line))
            if (std::smatch m;
                line.rfind("# tolq-game ", 0) == 0 && std::regex_search(line, m, lang))
                wanted = m[1];
        if (wanted.empty()) continue;  // the runner's default from the name
        std::smatch m;
        EXPECT_TRUE(std::regex_search(flags, m, lang) && m[1] == wanted)
            << "`./tolq play " << flags << "` needs --lang " << wanted;
    }
    EXPECT_GE(commands, 2);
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

TEST(Script, APanelIdNobodyRegisteredFailsItsLine) {
    TempDir data;
    const fs::path script = data.path() / "panel.tolq";
    std::ofstream(script) << "wait-scene InputDemo\nshow-panel 99\nwait 2\n";
    auto run = RunGame(
        {"--scene", "InputDemo", "--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("panel.tolq:2: show-panel: no panel with id 99"), std::string::npos)
        << run.output;
}

TEST(Script, SoundExpectationsHearTheMusicAndNameWhatIsWrong) {
    TempDir data;
    struct Case {
        const char* text;
        const char* says;  // nullptr: the run passes
    } cases[] = {
        {"wait-scene InputDemo\nexpect-sound BGM\nexpect-silent amb_rain\n", nullptr},
        {"wait-scene InputDemo\nexpect-sound amb_rain\n",
         "sound.tolq:2: expect-sound: the sound 'amb_rain' is not playing"},
        {"wait-scene InputDemo\nexpect-silent BGM\n",
         "sound.tolq:2: expect-silent: the sound 'BGM' is playing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path script = data.path() / "sound.tolq";
        std::ofstream(script) << c.text;
        auto run = RunGame({"--scene", "InputDemo", "--data-dir", data.path().string(), "--script",
                            script.string()});
        EXPECT_EQ(run.exitCode, c.says ? 3 : 0) << run.output;
        if (c.says) EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(Script, ExpectPressableFailsNamingWhatCoversTheTarget) {
    TempDir data;
    const fs::path script = data.path() / "covered.tolq";
    std::ofstream(script) << "wait-scene InputDemo\nexpect-pressable Canvas/TapBtn\nshow-panel 7\n"
                             "wait 30\nexpect-pressable Canvas/TapBtn\n";
    auto run = RunGame(
        {"--scene", "InputDemo", "--data-dir", data.path().string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    // The settings panel's box is over the button; the message names what the touch reaches.
    EXPECT_NE(run.output.find("covered.tolq:5: expect-pressable: 'TQUICanvas/SetUpPanel/Box/"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("' covers 'Canvas/TapBtn'"), std::string::npos) << run.output;
}

// A level's thing is in view only when all that its picture shows is on the screen and no UI is
// drawn over any of it; a failure names every edge and control in the way with how much each
// hides, each control once (not its icon and caption again), so it reads as what to move.
TEST(Script, ExpectInViewNamesEveryEdgeAndControlOverThePicture) {
    TempDir data;
    struct Case {
        const char* lines;              // once the guide is closed in the item level z1
        std::vector<std::string> says;  // in this order; none: the run passes
        const char* notSaid = nullptr;
    } cases[] = {
        // The necklace shows only once the cat has moved; it is checked where it will show.
        {"expect-in-view Cat\nexpect-in-view Necklace", {}},
        // The room, 964x1620 px at this size, reaches 122 px past each side of the 720x1280
        // screen and 170 px past its top and bottom.
        {"expect-in-view Room1",
         {"v.tolq:6: expect-in-view: part of 'Room1' is behind the screen's left edge (122x1620 "
          "px), the screen's right edge (122x1620 px), the screen's top edge (964x170 px), the "
          "screen's bottom edge (964x170 px), 'TQUICanvas/GameUI/SafeArea/TopBar/MenuBtn' (",
          "'TQUICanvas/GameUI/SafeArea/TopBar/StoryBtn' (", "'TQUICanvas/GameUI/SafeArea/Bag' (",
          " on a 720x1280 screen"},
         "MenuBtn/Icon"},
        // A panel (here the settings, adopted by the HUD) hides them as much as the HUD does.
        // Its mask covers all that the cat shows: 202x156 of the picture's 220x170 pixels (the
        // rest is clear), 228x176 px at this size, not the picture's 248x192.
        {"show-panel 7\nwait 30\nexpect-in-view Cat",
         {"v.tolq:8: expect-in-view: part of 'Cat' is behind "
          "'TQUICanvas/GameUI/SetUpPanel/Mask' (228x176 px)"}},
        {"expect-in-view Nope", {"v.tolq:6: expect-in-view: no object 'Nope'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const fs::path script = data.path() / "v.tolq";
        std::ofstream(script) << "wait-scene Level_z1\nwait-object TQUICanvas/GuidePanel 30\n"
                                 "tap TQUICanvas/GuidePanel/Box/OkBtn\nwait 5\nexpect-active Cat\n"
                              << c.lines << "\n";
        TempDir runData;
        auto run = RunGame({"--scene", "Level_z1", "--data-dir", runData.path().string(), "--sdk",
                            "none", "--screen", "720x1280", "--script", script.string()});
        EXPECT_EQ(run.exitCode, c.says.empty() ? 0 : 3) << run.output;
        std::size_t at = 0;
        for (const std::string& part : c.says) {
            at = run.output.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << "\n" << run.output;
        }
        if (c.notSaid) EXPECT_EQ(run.output.find(c.notSaid), std::string::npos) << run.output;
    }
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

// With --mouse the script plays with the mouse and no touch screen is declared: the first run
// reaches the welcome screen and beyond, and every press on a button is one click.
TEST(Script, TheFirstRunPlaysWithTheMouse) {
    TempDir data, shots;
    auto run = RunGame({"--data-dir", data.path().string(), "--lang", "zh-CN", "--script",
                        (kScripts / "first_run.tolq").string(), "--mouse", "--screenshot",
                        (shots.path() / "final.png").string()},
                       300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(IsPng(shots.path() / "first_run.png")) << "the welcome screen's picture";
    for (const char* line :
         {"tap TQUICanvas/GuidePanel/Box/OkBtn: 1 button click\n", "tap Key: 0 button clicks\n",
          "drag TQUICanvas/GameUI/SafeArea/Bag/Content/Item101: 0 button clicks\n",
          "tap TQUICanvas/SignPanel/Box/SignBtn: 1 button click\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;

    auto refused = RunGame({"--data-dir", data.path().string(), "--mouse", "--frames", "1"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("--mouse plays a script: give --script FILE too"),
              std::string::npos)
        << refused.output;
}
