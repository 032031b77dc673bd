// The whole game with each plug-in back-end: it boots, the plug-in gets its start calls, and the
// back key reaches the plug-in's exit request (the desktop plug-in asks in the game first).
#include <string>

#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

bool Has(const std::string& out, const std::string& part) {
    return out.find(part) != std::string::npos;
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
TEST(SdkGame, TheJavaDoubleGetsTheStartCallsAndTheBackKey) {
    TempDir data;
    ::setenv("TOLQ_DOUBLE_ECHO", "1", 1);
    auto run = RunGame({"--data-dir", data.path().string(), "--sdk", "jvm", "--java-classpath",
                        TOLQ_PLUGIN_DOUBLE_JAR, "--script",
                        std::string(TOLQ_SOURCE_TESTS) + "/sdk/e2e/scripts/leave_jvm.txt"});
    ::unsetenv("TOLQ_DOUBLE_ECHO");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"plugin-double: InitOtherSDK {\"sdks\": [\"OppoGameCenter\"]}",
                             "plugin-double: InitAnalysis", "plugin-double: GetChannelName",
                             "plugin-double: InitAds", "plugin-double: Create rewardedvideo",
                             "plugin-double: LoadAds rewardedvideo", "plugin-double: ExiteGame"})
        EXPECT_TRUE(Has(run.output, line)) << line << "\n" << run.output;
}
#endif

}  // namespace
