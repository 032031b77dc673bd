// The plug-in's ad callbacks that are not about one unit: the bottom banner's height, reported
// from a Java thread, reaches the layouts on the main thread in the next frame.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"
#include "support/EngineFixture.h"

namespace {

using namespace Tolq;
namespace Java = Tolq::Engine::Java;
namespace Platform = Tolq::Engine::Platform;

class AdsListenerTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Loom::Initialize();
    }
    void TearDown() override {
        Platform::SetBannerHeight(0);
        EngineTest::TearDown();
    }
    void Report(Java::Value pixels) {
        const std::vector<Java::Value> args{Java::Value("banner"), pixels};
        std::thread t([&] { TQADSListener{}.Invoke("onBannerHeight", args); });
        t.join();
    }
};

TEST_F(AdsListenerTest, TheBannerHeightLandsOnTheMainThreadInTheNextFrame) {
    const unsigned before = Platform::InsetsVersion();
    Report(150);
    EXPECT_EQ(Platform::BannerHeight(), 0) << "not on the plug-in's thread";
    Frames(1);
    EXPECT_EQ(Platform::BannerHeight(), 150);
    EXPECT_NE(Platform::InsetsVersion(), before);
    Report(96.0);  // a boxed double counts too, and a float
    Frames(1);
    EXPECT_EQ(Platform::BannerHeight(), 96);
    Report(72.0f);
    Frames(1);
    EXPECT_EQ(Platform::BannerHeight(), 72);
    Report(0);
    Frames(1);
    EXPECT_EQ(Platform::BannerHeight(), 0) << "gone";
}

}  // namespace
