// The plug-in manager's start: an empty system is refused with the system's own text, and
// without a system every forward does nothing and every getter answers empty.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sdk/plugin/TQPluginSDK.h"
#include "support/EngineFixture.h"

using Tolq::TQPluginSDKMgr;

using PluginSDKMgr = TolqTest::EngineTest;  // the engine's reset leaves no system behind

TEST_F(PluginSDKMgr, AnEmptySystemIsRefusedWithSystemIsNullAndNothingAnswers) {
    try {
        TQPluginSDKMgr::Init(nullptr);
        ADD_FAILURE() << "an empty system was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "System is Null");
    }
    EXPECT_EQ(TQPluginSDKMgr::System(), nullptr);
    TQPluginSDKMgr::InitADS("{}", 1.0f);
    TQPluginSDKMgr::InitAnalysis("{}");
    TQPluginSDKMgr::InitOtherSDK("{}");
    TQPluginSDKMgr::SetAppPauseOnBackground(true);
    TQPluginSDKMgr::ExiteGame();
    EXPECT_EQ(TQPluginSDKMgr::ChannelName(), "");
    EXPECT_EQ(TQPluginSDKMgr::TQADSPlugin(), nullptr);
    EXPECT_EQ(TQPluginSDKMgr::TQAnalysisPlugin(), nullptr);
    EXPECT_EQ(TQPluginSDKMgr::TQOtherSDKPlugin(), nullptr);
}
