// The C++ desktop plug-in through the game's own SDK code: ads load after a delay or fail, the
// rewarded video overlay rewards when watched and not when closed early, interstitials and
// dialogs are drawn in the game, the back key asks before leaving, and every callback comes from
// the plug-in's worker thread in order.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/EventData.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/director/TQDirector.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsManager.h"
#include "sdk/desktop/DesktopOverlay.h"
#include "sdk/desktop/DesktopPlugin.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQDialogManager.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"
#include "sdk/start/EXPluginSDKUtil.h"
#include "sdk/support/SdkFixture.h"

namespace {

using namespace Tolq;
using namespace Game;
using Tolq::DesktopPlugin::DesktopButton;
using Tolq::DesktopPlugin::DesktopOverlay;
namespace Java = Tolq::Engine::Java;
namespace Platform = Tolq::Engine::Platform;

class DesktopPluginTest : public TolqTest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The settings are in place before the plug-in is created and the ads start. A load takes
        // 0.01 s, a video 0.5 s, and a fail rate of 0 makes each load succeed.
        Platform::SetBuildSetting("javaPackage", "com.tolqstudio.plugin");
        Platform::SetBuildSetting("desktopAdsLoadDelay", "0.01");
        Platform::SetBuildSetting("desktopVideoSeconds", "0.5");
        Platform::SetBuildSetting("desktopAdsFailRate", "0");
        Java::SetRuntime(DesktopPlugin::Create());
        Java::InstallMessagePump();
    }
    void TearDown() override {
        // Lets the worker finish its open tasks before the settings and the engine objects are
        // taken away.
        DesktopPlugin::WaitIdle();
        for (const char* k : {"desktopAdsLoadDelay", "desktopVideoSeconds", "desktopAdsFailRate"})
            Platform::SetBuildSetting(k, "");
        // The banner height belongs to the platform and outlives the test, so a banner left open
        // would shift the layouts of the next one.
        Platform::SetBannerHeight(0);
        SdkTest::TearDown();
    }
    // Frames with the plug-in's worker caught up in between, for about `seconds` of game time.
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            // Waiting before each frame makes the timing repeatable: what the worker has to report
            // is queued by the time the frame picks it up. A call of Play(0.3f) runs about 18 such
            // rounds.
            DesktopPlugin::WaitIdle();
            Frames(1);
        }
        DesktopPlugin::WaitIdle();
        // The last wait may queue new callbacks, and these two frames deliver them and whatever
        // they set off.
        Frames(2);
    }
    void StartAds() {
        // Uses the key from the build settings when there is one, and a fixed key otherwise, so
        // the test runs with either.
        EXPluginSDKUtil::Init(Platform::BuildSetting("launchKey").empty()
                                  ? "QWRTPLMK47"
                                  : Platform::BuildSetting("launchKey"));
        // Far longer than the load delay of 0.01 s, so each unit has loaded or failed when this
        // returns.
        Play(0.3f);
    }
    // Presses the first button whose object is named after the label and returns whether there was
    // one. The case matters: "Close" belongs to the ad overlays, "close" to the message dialog.
    bool Click(const std::string& label) {
        std::vector<DesktopButton*> buttons;
        DesktopOverlay::SP()->gameObject()->GetComponentsInChildren(buttons);
        for (auto* b : buttons)
            if (b->gameObject()->name() == "Button_" + label && !b->IsDestroying()) {
                Engine::PointerEventData e(nullptr);
                b->OnPointerClick(e);
                return true;
            }
        return false;
    }

    TolqTest::VideoEnds results;
};

TEST_F(DesktopPluginTest, ARewardedVideoWatchedThroughRewardsOnceAndOneClosedEarlyDoesNot) {
    StartAds();
    ASSERT_TRUE(EXADSManager::AdsIsReady(EXADSManager::RewardedvideoAdsID));
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&TolqTest::VideoEnds::On>(&results));
    EXPECT_TRUE(DesktopOverlay::SP()->Showing("rewardedvideo"));
    Play(0.3f);
    // Only 0.3 s of the 0.5 s video have passed, so no end may be reported yet. The next 0.4 s
    // take it past its end.
    EXPECT_TRUE(results.got.empty());
    Play(0.4f);
    EXPECT_EQ(results.got, (std::vector<bool>{true}));
    EXPECT_FALSE(DesktopOverlay::SP()->Showing("rewardedvideo"));

    // Closed, the unit fetched the next video at once.
    ASSERT_TRUE(EXADSManager::AdsIsReady(EXADSManager::RewardedvideoAdsID));
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&TolqTest::VideoEnds::On>(&results));
    Play(0.1f);
    // At about 0.1 s the video is still running, so closing it counts as not watched and adds
    // false.
    ASSERT_TRUE(Click("Close"));
    Play(0.1f);
    EXPECT_EQ(results.got, (std::vector<bool>{true, false}));
}

TEST_F(DesktopPluginTest, FailedLoadsShowTheNoVideoMessageInTheGame) {
    // Has to come before StartAds, where the first loads are made. A rate of 1 fails each of them.
    Platform::SetBuildSetting("desktopAdsFailRate", "1");
    StartAds();
    EXPECT_TRUE(TQAdsManager::SP()->Unit("rewardedvideo")->IsFailed());
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&TolqTest::VideoEnds::On>(&results));
    // This is the first dialog of the test, so it has id 1.
    EXPECT_TRUE(DesktopOverlay::SP()->DialogOpen(1));
    ASSERT_TRUE(Click("close"));
    Play(0.05f);
    EXPECT_FALSE(DesktopOverlay::SP()->DialogOpen(1));
    // The dialog manager forgets the dialog too, once the click has come back through the worker
    // during Play.
    EXPECT_EQ(TQDialogManager::SP()->OpenCount(), 0u);
    EXPECT_TRUE(results.got.empty());
}

TEST_F(DesktopPluginTest, InterstitialAndBannersArePlaceholders) {
    StartAds();
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID);
    EXADSManager::ShowBanner(EXADSManager::RectAdsID, {360, 640}, nullptr);
    EXPECT_TRUE(DesktopOverlay::SP()->Showing("banner"));
    EXPECT_TRUE(DesktopOverlay::SP()->Showing("rect"));
    EXADSManager::HideBanner(EXADSManager::RectAdsID);
    EXPECT_FALSE(DesktopOverlay::SP()->Showing("rect"));
    // Unit() returns the base type, while the interval can only be set through the interstitial's
    // own Init.
    auto* unit = static_cast<TQInterstitialUnit*>(TQAdsManager::SP()->Unit("interstitial"));
    ASSERT_NE(unit, nullptr);
    unit->Init(false, 0);  // no interval, so the request shows at once
    EXPECT_EQ(EXADSManager::ShowInterstitial(), static_cast<int>(TQAdsCode::OK));
    EXPECT_TRUE(DesktopOverlay::SP()->Showing("interstitial"));
    // Closing is what makes the unit fetch the next ad, so the check for a ready ad below has to
    // wait until the close has been delivered.
    ASSERT_TRUE(Click("Close"));
    Play(0.1f);
    EXPECT_FALSE(DesktopOverlay::SP()->Showing("interstitial"));
    EXPECT_TRUE(EXADSManager::AdsIsReady("interstitial"));  // reloaded when closed
}

TEST_F(DesktopPluginTest, TheBottomBannerReportsItsHeightUntilItGoes) {
    StartAds();
    // The number itself does not matter; a change tells the layouts to measure again.
    const unsigned before = Platform::InsetsVersion();
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID);
    EXPECT_EQ(Platform::BannerHeight(), DesktopOverlay::BannerHeight);
    EXPECT_NE(Platform::InsetsVersion(), before) << "layouts learn of it";
    EXADSManager::ShowBanner(EXADSManager::RectAdsID, {360, 640}, nullptr);
    EXADSManager::HideBanner(EXADSManager::RectAdsID);
    EXPECT_EQ(Platform::BannerHeight(), DesktopOverlay::BannerHeight)
        << "the rectangle ad is not along the bottom";
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    EXPECT_EQ(Platform::BannerHeight(), 0);
    // The same banner id reports no height once it is given a position, so the height depends on
    // where the banner is placed, not on which ad it is.
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID, {360, 640}, nullptr);
    EXPECT_TRUE(DesktopOverlay::SP()->Showing("banner"));
    EXPECT_EQ(Platform::BannerHeight(), 0) << "placed elsewhere, it leaves the bottom edge";
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    // Shown without a position it returns to the bottom edge and reports its height again, which
    // also gives the removal below something to clear.
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID);
    EXPECT_EQ(Platform::BannerHeight(), DesktopOverlay::BannerHeight);
    TQEventManager::SP()->ExecuteEvent(TQAdsManager::RemoveADS, {});
    EXPECT_FALSE(DesktopOverlay::SP()->Showing("banner"));
    EXPECT_EQ(Platform::BannerHeight(), 0) << "removed ads leave the bottom edge free";
}

TEST_F(DesktopPluginTest, DialogsReportOnceThroughTheNamedObject) {
    std::vector<std::string> got;
    auto d = TQDialogManager::SP()->ShowDialogOK(
        "", "rate?", "OK", "Cancel",
        TQDialogHandle::FromCallable([&](bool b) { got.push_back(b ? "yes" : "no"); }));
    EXPECT_TRUE(DesktopOverlay::SP()->DialogOpen(d->ID));
    ASSERT_TRUE(Click("OK"));
    // No frame has run since the first click, yet the button is already out of reach, so an
    // impatient double click cannot answer twice.
    EXPECT_FALSE(Click("OK"));
    Play(0.05f);
    // The answer arrives only after Play, since it travels from the worker back to the main
    // thread.
    EXPECT_EQ(got, (std::vector<std::string>{"yes"}));
}

TEST_F(DesktopPluginTest, TheBackKeyAsksBeforeLeaving) {
    EXPluginSDKUtil::Init("QWRTPLMK47");
    TQDirector::EscapeButtonMethod().Invoke();
    // The first press only opens the question and does not quit.
    ASSERT_TRUE(DesktopOverlay::SP()->DialogOpen(1));
    TQDirector::EscapeButtonMethod().Invoke();  // Escape again: stay
    EXPECT_FALSE(DesktopOverlay::SP()->DialogOpen(1));
    TQDirector::EscapeButtonMethod().Invoke();
    ASSERT_TRUE(Click("Cancel"));
    // Both ways of staying, a second press and "Cancel", have been used by now, and neither may
    // have asked the engine to quit.
    EXPECT_FALSE(Engine::EngineLoop::Get().QuitRequested());
    TQDirector::EscapeButtonMethod().Invoke();
    ASSERT_TRUE(Click("Leave"));
    // The request is made during the click itself; no frame has to run first.
    EXPECT_TRUE(Engine::EngineLoop::Get().QuitRequested());
}

// Records the thread of each callback; the plug-in must never call on the main thread.
struct ThreadListener : ITQADSListener {
    // Taken when the object is built, so the listener must be created on the main thread for the
    // comparison to mean anything.
    std::thread::id main = std::this_thread::get_id();
    std::mutex m;
    std::vector<std::string> order;
    int onMain = 0;
    void note(const std::string& s) {
        // The callbacks write from the worker while the list belongs to the test's thread, so each
        // entry and the count are changed under the lock.
        std::lock_guard l(m);
        // Counts instead of failing on the spot, so the test can check the order and the thread
        // separately, on its own thread.
        if (std::this_thread::get_id() == main) ++onMain;
        order.push_back(s);
    }
    void onAdLoaded(const std::string& id) override { note("loaded " + id); }
    void onAdFailedToLoad(const std::string& id, const std::string&) override {
        note("failed " + id);
    }
    void onAdStarted(const std::string& id) override { note("started " + id); }
    void onAdOpened(const std::string& id) override { note("opened " + id); }
    void onAdClosed(const std::string& id) override { note("closed " + id); }
    void onAdLeftApplication(const std::string& id) override { note("left " + id); }
    void onAdRewarded(const std::string& id, const std::string& type, float) override {
        note("rewarded " + id + " " + type);
    }
    void onAdCompleted(const std::string& id) override { note("completed " + id); }
};

TEST_F(DesktopPluginTest, CallbacksComeFromTheWorkerInOrder) {
    ThreadListener listener;
    // Uses the Android side of the SDK on top of the Java runtime set in SetUp, so the calls take
    // the same path as on a device but end in the desktop plug-in.
    TQPluginSDKMgr::Init(TQPluginSDKAndroid::Create());
    TQPluginSDKMgr::InitADS("{}", 1);
    // Listening directly, in place of the ads manager, shows the thread that really made the call,
    // before anything is passed on to the main thread.
    TQPluginSDKMgr::SetADSListener(&listener);
    auto* ads = TQPluginSDKMgr::TQADSPlugin();
    ads->LoadAds("rewardedvideo");
    Play(0.05f);
    ads->ShowAds("rewardedvideo");
    // Longer than the 0.5 s video, so it runs to its end. The reward comes before the close, which
    // lets a listener settle the result before it fetches the next ad.
    Play(0.7f);
    EXPECT_EQ(listener.order, (std::vector<std::string>{
                                  "loaded rewardedvideo", "started rewardedvideo",
                                  "rewarded rewardedvideo complete", "closed rewardedvideo"}));
    EXPECT_EQ(listener.onMain, 0);
    EXPECT_EQ(TQPluginSDKMgr::ChannelName(), "default");
    // The name is read at each call, so a changed setting takes effect without a new plug-in.
    Platform::SetBuildSetting("desktopChannel", "oppo");
    EXPECT_EQ(TQPluginSDKMgr::ChannelName(), "oppo");
    // TearDown does not clear this setting, so the test does it here to keep "oppo" out of later
    // tests.
    Platform::SetBuildSetting("desktopChannel", "");
}

}  // namespace
