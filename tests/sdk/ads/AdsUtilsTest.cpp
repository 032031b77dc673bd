// The game ads layer: the facade before and after an adapter, the rewarded-video flow of AdsUtils
// with its texts, and the handler replacement while a video runs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/plugin/TQDialogManager.h"
#include "sdk/support/RecordingRuntime.h"
#include "support/EngineFixture.h"

namespace {

using namespace Game;
using Tolq::Args;
using Tolq::TQEventHandler;
using Tolq::Variant;
namespace Java = Tolq::Engine::Java;

// Allows and has every ad unless a test says otherwise. The two questions are not recorded, so an
// empty list of calls means that no command got through.
struct FakeAdapter : IADSAdapter {
    bool permission = true, ready = true;
    std::vector<std::string> calls;
    void ShowBanner(const std::string& id) override { calls.push_back("ShowBanner " + id); }
    void ShowBanner(const std::string& id, Tolq::Engine::Vector2, Tolq::Engine::Camera*) override {
        calls.push_back("ShowBannerAt " + id);
    }
    void HideBanner(const std::string& id) override { calls.push_back("HideBanner " + id); }
    void ForceUpdatePosition(const std::string& id, int x, int y) override {
        calls.push_back("Force " + id + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void PreLoadInterstitial() override { calls.push_back("PreLoadInterstitial"); }
    void PreLoadRewardedVideo() override { calls.push_back("PreLoadRewardedVideo"); }
    // The comma operator records the call and then returns 4, a value that cannot be confused with
    // the 0 the facade gives when it has no adapter.
    int ShowInterstitial() override { return calls.push_back("ShowInterstitial"), 4; }
    int ShowRewardedVideo() override { return calls.push_back("ShowRewardedVideo"), 4; }
    bool AdsIsPermission(const std::string&) override { return permission; }
    bool AdsIsReady(const std::string&) override { return ready; }
};

// Offers two handlers on one object; the leading letter of each entry tells which of them received
// the end, followed by the event's name and its flag.
struct Results {
    std::vector<std::string> got;
    void A(std::string_view tag, Args a) {
        got.push_back("A " + std::string(tag) + (a[0].AsBool() ? " true" : " false"));
    }
    void B(std::string_view tag, Args a) {
        got.push_back("B " + std::string(tag) + (a[0].AsBool() ? " true" : " false"));
    }
};

class AdsUtilsTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The code under test finds the event manager through this global pointer, so End() only
        // reaches AdsUtils if both use the fixture's instance.
        Tolq::TQEventManager::SetSP(&events);
        runtime = std::make_shared<TolqTest::RecordingRuntime>();
        // Each dialog gets a new id, starting at 1, as the caller needs a number to tell its
        // dialogs apart.
        runtime->answers["TQDialogManager.TQShowDialogClose"] = [this](auto) {
            return Java::Value(++ids);
        };
        Java::SetRuntime(runtime);
        Tolq::Engine::Platform::SetSystemLanguage("en-US");
    }
    void TearDown() override {
        EngineTest::TearDown();  // the ads layer's reset hooks, while the runtime is there
        Java::SetRuntime(nullptr);
        // The manager is a member of the fixture, so the global pointer is cleared before the
        // object goes away, but only after the reset hooks have run.
        Tolq::TQEventManager::SetSP(nullptr);
    }
    // Joins the first three arguments of each dialog with bars, in the order shown. The expected
    // strings begin with a bar because the first argument is empty.
    std::vector<std::string> dialogTexts() {
        std::vector<std::string> out;
        for (auto& c : runtime->CallsOf("TQShowDialogClose"))
            out.push_back(c.args[0].AsString() + "|" + c.args[1].AsString() + "|" +
                          c.args[2].AsString());
        return out;
    }
    // Raises the event that ends a video, so the flow of AdsUtils can be tested without an ad
    // plug-in behind it.
    void End(bool watched) {
        events.ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Variant(watched)});
    }

    Tolq::TQEventManager events;
    std::shared_ptr<TolqTest::RecordingRuntime> runtime;
    int ids = 0;
    Results results;
};

TEST_F(AdsUtilsTest, WithoutAdapterShowsDoNothingAndTheVideoShowsTheNoPermissionText) {
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID);
    // Without an adapter the facade returns 0 and false instead of failing, so game code may call
    // it before the ads have started.
    EXPECT_EQ(EXADSManager::ShowInterstitial(), 0);
    EXPECT_EQ(EXADSManager::ShowRewardedVideo(), 0);
    EXPECT_FALSE(EXADSManager::AdsIsReady(EXADSManager::RewardedvideoAdsID));
    // Missing permission is reported first: the ad is not ready either, yet only the permission
    // text appears.
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::A>(&results));
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{"|No Permission!|close"}));
    // A refused request must not leave its handler waiting, or this end, meant for nobody, would
    // reward the player.
    End(true);
    EXPECT_TRUE(results.got.empty());
}

// Only simplified Chinese has its own texts; traditional Chinese gets the English ones, like any
// other language tried here.
TEST_F(AdsUtilsTest, TextsFollowTheLanguage) {
    struct Case {
        const char* device;
        const char* permission;
        const char* ready;
        const char* close;
    } cases[] = {
        {"zh-CN", "没有权限，无法获得广告!", "视频广告未填充!", "关闭"},
        {"zh-TW", "No Permission!", "No RewardedVideo!", "close"},
        {"en-US", "No Permission!", "No RewardedVideo!", "close"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The language has to be set before the reset, because the texts are kept once they have
        // been read.
        Tolq::Engine::Platform::SetSystemLanguage(c.device);
        Tolq::Engine::EngineLoop::Get().Reset();  // the texts are read on first use after it
        EXPECT_EQ(AdsUtils::SP()->NoPermissionText(), c.permission);
        EXPECT_EQ(AdsUtils::SP()->NoReadyText(), c.ready);
        EXPECT_EQ(AdsUtils::SP()->CloseText(), c.close);
    }
}

TEST_F(AdsUtilsTest, AdapterCallsPassThrough) {
    auto adapter = std::make_shared<FakeAdapter>();
    EXADSManager::Init(adapter);
    EXADSManager::ShowBanner("banner");
    // The fake keeps only the id of this overload. The different name, "ShowBannerAt", proves that
    // the call with a position was not turned into the plain one.
    EXADSManager::ShowBanner("rect", {1, 2}, nullptr);
    EXADSManager::ForceUpdatePosition("rect", 3, 4);
    EXADSManager::HideBanner("rect");
    EXADSManager::PreLoadInterstitial();
    EXADSManager::PreLoadRewardedVideo();
    EXPECT_EQ(EXADSManager::ShowInterstitial(), 4);
    EXPECT_EQ(adapter->calls,
              (std::vector<std::string>{"ShowBanner banner", "ShowBannerAt rect", "Force rect 3,4",
                                        "HideBanner rect", "PreLoadInterstitial",
                                        "PreLoadRewardedVideo", "ShowInterstitial"}));
}

TEST_F(AdsUtilsTest, RefusedOrUnloadedVideoShowsItsMessageAndNeverCallsTheHandler) {
    auto adapter = std::make_shared<FakeAdapter>();
    EXADSManager::Init(adapter);
    // Only the permission is missing here, and only the loaded ad in the second request, so each
    // message can be traced to a single cause.
    adapter->permission = false;
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::A>(&results));
    adapter->permission = true;
    adapter->ready = false;
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::A>(&results));
    // Comes after both refusals and would reach either handler if one had been registered.
    End(true);
    EXPECT_EQ(dialogTexts(),
              (std::vector<std::string>{"|No Permission!|close", "|No RewardedVideo!|close"}));
    EXPECT_TRUE(results.got.empty());
    // AdsUtils asks first and shows afterwards: ShowRewardedVideo of the adapter is not called for
    // a video that cannot run.
    EXPECT_TRUE(adapter->calls.empty());
}

TEST_F(AdsUtilsTest, EachEndReachesTheNewestHandlerOnce) {
    auto adapter = std::make_shared<FakeAdapter>();
    EXADSManager::Init(adapter);
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::A>(&results));
    End(true);
    // The first end used up the handler, so a repeated event must not reward a second time.
    End(true);  // nobody waits any more
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::A>(&results));
    // The second request replaces the handler of the first while it still waits. The single end
    // that follows goes to B alone, and A hears nothing of it.
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&Results::B>(&results));
    End(false);
    EXPECT_EQ(results.got, (std::vector<std::string>{"A RewardedVideoOverADS true",
                                                     "B RewardedVideoOverADS false"}));
    EXPECT_FALSE(AdsUtils::SP()->Waiting());
    // AdsUtils takes its own handler off the event after the end. One left behind would answer to
    // ends that belong to other callers.
    EXPECT_FALSE(events.HasEvent(EXADSManager::RewardedVideoOver_ADS, AdsUtils::SP()));
    EXPECT_TRUE(dialogTexts().empty());
}

}  // namespace
