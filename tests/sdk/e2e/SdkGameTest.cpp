// The whole game with each plug-in back-end: it boots, the plug-in gets its start calls, and the
// back key reaches the plug-in's exit request (the desktop plug-in asks in the game first), and
// a watched rewarded video refills energy.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

using TolqTest::AppId;
using TolqTest::ReadAll;

bool Has(const std::string& out, const std::string& part) {
    return out.find(part) != std::string::npos;
}

namespace fs = std::filesystem;

void Cipher(const char* mode, const fs::path& in, const fs::path& out) {
    const std::string cmd = std::string(TOLQ_CIPHER_EXE) + " " + mode + " --key '" + AppId() +
                            "' '" + in.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The save's energy, read (and with `set`, first written) through the cipher tool.
int Energy(const fs::path& data, int set = -1) {
    TempDir tmp;
    const fs::path save = data / "UserData.tolq", json = tmp.path() / "save.json";
    Cipher("decrypt", save, json);
    auto j = nlohmann::json::parse(ReadAll(json));
    if (set >= 0) {
        j["Energy"] = set;
        std::ofstream(json) << j.dump();
        Cipher("encrypt", json, save);
    }
    return j.value("Energy", -1);
}

// A watched rewarded video in the energy ads panel refills energy, whichever back-end plays it.
void EnergyVideoRefills(std::vector<std::string> backend, const char* script) {
    TempDir data;
    auto first = RunGame({"--frames", "5", "--data-dir", data.path().string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    Energy(data.path(), 20);
    std::vector<std::string> args = {
        "--data-dir", data.path().string(), "--lang", "en-US",
        // Not the welcome screen: its daily sign-in would open over the panel and add energy.
        "--scene", "InputDemo", "--show-panel", "14", "--setting", "desktopAdsLoadDelay=0.05",
        "--setting", "desktopVideoSeconds=1", "--script",
        std::string(TOLQ_SOURCE_TESTS) + "/sdk/e2e/scripts/" + script};
    args.insert(args.end(), backend.begin(), backend.end());
    auto run = RunGame(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Energy(data.path()), 70) << run.output;
}

TEST(SdkGame, DesktopVideoRefillsEnergy) {
    EnergyVideoRefills({"--sdk", "desktop"}, "energy_video_desktop.txt");
}

TEST(SdkGame, DesktopPluginAsksBeforeLeavingAndLeaves) {
    TempDir data;
    auto run = RunGame({"--data-dir", data.path().string(), "--lang", "en-US", "--sdk", "desktop",
                        "--script",
                        std::string(TOLQ_SOURCE_TESTS) + "/sdk/e2e/scripts/leave_desktop.txt"});
    // The last line would fail the script: the run must have ended on "Leave" before it.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Has(run.output, "never reached")) << run.output;
    EXPECT_FALSE(Has(run.output, "does not decrypt")) << run.output;
}

#ifdef TOLQ_PLUGIN_DOUBLE_JAR
// The plug-in's jars come from --java-classpath, else from TOLQ_JAVA_CLASSPATH; the flag wins.
TEST(SdkGame, TheJavaDoubleGetsTheStartCallsAndTheBackKey) {
    const std::string jar = TOLQ_PLUGIN_DOUBLE_JAR;
    struct Case {
        const char* how;
        std::vector<std::string> flag;
        std::string env;
    };
    const Case cases[] = {
        {"the flag", {"--java-classpath", jar}, "TOLQ_JAVA_CLASSPATH"},
        {"the environment", {}, "TOLQ_JAVA_CLASSPATH=" + jar},
        {"the flag over the environment",
         {"--java-classpath", jar},
         "TOLQ_JAVA_CLASSPATH=/nonexistent/plugin.jar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir data;
        std::vector<std::string> args = {
            "--data-dir", data.path().string(),
            "--sdk",      "jvm",
            "--script",   std::string(TOLQ_SOURCE_TESTS) + "/sdk/e2e/scripts/leave_jvm.txt"};
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        auto run =
            RunGame(args, TolqTest::RunOptions{120, {}, true, {"TOLQ_DOUBLE_ECHO=1", c.env}});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (const char* line :
             {"plugin-double: InitOtherSDK {\"sdks\": [\"OppoGameCenter\"]}",
              "plugin-double: InitAnalysis", "plugin-double: GetChannelName",
              "plugin-double: InitAds", "plugin-double: Create rewardedvideo",
              "plugin-double: LoadAds rewardedvideo", "plugin-double: ExiteGame"})
            EXPECT_TRUE(Has(run.output, line)) << line << "\n" << run.output;
    }
}

TEST(SdkGame, JavaDoubleVideoRefillsEnergy) {
    EnergyVideoRefills({"--sdk", "jvm", "--java-classpath", TOLQ_PLUGIN_DOUBLE_JAR},
                       "energy_video_jvm.txt");
}
#endif

}  // namespace
