// The ads manager and its units on a fake clock: interstitial interval, reload timers after failed
// loads, the rewarded video's end event, "RemoveADS", callbacks from other threads, the "-zh" ids.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsManager.h"
#include "sdk/ads/TQAdsToEXAdsAdpater.h"
#include "sdk/plugin/Loom.h"
#include "sdk/support/SdkFixture.h"

namespace {

using namespace Tolq;
using Game::EXADSManager;
using Game::TQAdsToEXAdsAdpater;

// Records each command as one string, in arrival order, so a test can compare the whole sequence
// or just its last entry. The two questions, AdsIsReady and IsPermission, are answered from loaded
// and permitted and leave no record.
struct FakeAds : TQADSPlugin {
    std::vector<std::string> calls;
    std::map<std::string, bool> loaded;
    bool permitted = true;
    void Create(const std::string& n) override { calls.push_back("Create " + n); }
    void LoadAds(const std::string& n) override { calls.push_back("LoadAds " + n); }
    void ShowAds(const std::string& n) override { calls.push_back("ShowAds " + n); }
    void HideAds(const std::string& n) override { calls.push_back("HideAds " + n); }
    // The map's operator[] inserts false for an id it has not seen, so an ad counts as not loaded
    // until a test says otherwise.
    bool AdsIsReady(const std::string& n) override { return loaded[n]; }
    void ForceUpdatePosition(const std::string& n, int x, int y) override {
        calls.push_back("Force " + n + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Destory(const std::string& n) override { calls.push_back("Destory " + n); }
    bool IsPermission(const std::string&) override { return permitted; }
    // Compares the whole string, so the method name and the ad id must both match.
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

// The plug-in handed out by GetTQADSPlugin is a member, so its pointer lives exactly as long as
// this object; the fixture's shared pointer keeps both alive through the test.
struct FakeSystem : TQSystem {
    FakeAds ads;
    std::vector<std::string> calls;
    void InitADS(const std::string& cfg, float scale) override {
        // std::to_string prints a float with six decimals, which is why a scale of 0.5 is expected
        // as "0.500000".
        calls.push_back("InitADS " + cfg + " " + std::to_string(scale));
    }
    void InitAnalysis(const std::string&) override {}
    void InitOtherSDK(const std::string&) override {}
    void SetAppPauseOnBackground(bool p) override { calls.push_back(p ? "pause" : "resume"); }
    std::string ChannelName() override { return "test"; }
    TQADSPlugin* GetTQADSPlugin() override { return &ads; }
    TQAnalysisPlugin* GetTQAnalysisPlugin() override { return nullptr; }
    TQOtherSDKPlugin* GetTQOtherSDKPlugin() override { return nullptr; }
};

class AdsManagerTest : public TolqTest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The fake has to be registered before Start, because starting the ads already sends
        // InitADS, Create and LoadAds to it.
        system = std::make_shared<FakeSystem>();
        TQPluginSDKMgr::Init(system);
    }
    // The game's four units through the adapter, as the launch starts them.
    std::shared_ptr<TQAdsToEXAdsAdpater> Start() {
        auto a = std::make_shared<TQAdsToEXAdsAdpater>();
        a->Init("cfg", 0.5f, false);
        // From here on the static calls of EXADSManager reach this adapter, which is how most
        // tests drive the ads.
        EXADSManager::Init(a);
        return a;
    }
    // The fake clock: scheduler passes of 1 s.
    void Seconds(int n) {
        // Steps of one second let two checks one second apart pin down the moment a timer fires.
        // Only the scheduler advances; no engine frame runs, so this does not deliver callbacks
        // that wait for a frame.
        for (int i = 0; i < n; ++i) schedule.Update(1.0f);
        now += n;
    }
    FakeAds& ads() { return system->ads; }

    std::shared_ptr<FakeSystem> system;
    // Seconds passed so far through Seconds(); the interval test sets it back to 0 for each
    // scenario.
    int now = 0;
};

TEST_F(AdsManagerTest, StartCreatesAndLoadsTheFourUnitsInOrder) {
    Start();
    EXPECT_EQ(system->calls, (std::vector<std::string>{"InitADS cfg 0.500000"}));
    // Each unit is created before its first load, and one unit is finished before the next begins.
    EXPECT_EQ(ads().calls, (std::vector<std::string>{
                               "Create banner", "LoadAds banner", "Create rect", "LoadAds rect",
                               "Create interstitial", "LoadAds interstitial",
                               "Create rewardedvideo", "LoadAds rewardedvideo"}));
    // The manager registers itself as the plug-in's listener, and the Loom exists as soon as the
    // ads have started, before a callback from another thread could need it.
    EXPECT_EQ(TQPluginSDKMgr::ADSListener(), TQAdsManager::SP());
    EXPECT_NE(Loom::Current(), nullptr);
}

// The expected numbers fit an interval of 180 s: 0 while it is still running, 3 when it is over
// but no ad is loaded, 4 when the ad is shown.
TEST_F(AdsManagerTest, InterstitialRespectsItsIntervalOnTheFrameClock) {
    struct Step {
        int at;       // seconds since the ads started
        bool loaded;  // the plug-in has an ad
        int expect;   // TQAdsCode
    };
    // In the first scenario the show at 190 moves the next one to 370, so 200 is refused. In the
    // second the miss at 190 costs nothing, and 195 shows at once. In the third 180 is just
    // enough, 359 is one second short of 360, and the miss at 361 leaves 362 free to show.
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    } scenarios[] = {
        {"shown after the interval, then waits again",
         {{100, true, 0}, {190, true, 4}, {200, true, 0}, {370, true, 4}}},
        {"not loaded stays ready for the next request",
         {{190, false, 3}, {195, true, 4}, {196, true, 0}}},
        {"the interval restarts only at a successful show",
         {{179, true, 0}, {180, true, 4}, {359, true, 0}, {361, false, 3}, {362, true, 4}}},
    };
    for (auto& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        Tolq::Engine::EngineLoop::Get().Reset();  // a fresh manager per scenario
        // The same fake is registered again after the reset, so its recorded calls and loaded
        // flags carry over. That does no harm here, as each step sets the flag it needs and checks
        // only the returned code.
        TQPluginSDKMgr::Init(system);
        TQAdsManager::SP();
        Start();
        now = 0;
        for (auto& st : sc.steps) {
            // The times are absolute, so only the difference is played: 100, 90, 10 and 170 s in
            // the first scenario. Steps must therefore be listed in rising order.
            Seconds(st.at - now);
            ads().loaded["interstitial"] = st.loaded;
            EXPECT_EQ(EXADSManager::ShowInterstitial(), st.expect) << "at " << st.at;
        }
    }
}

// The reload delay is 45 s, and the count starts at 1 because Start has already loaded the unit
// once.
TEST_F(AdsManagerTest, FailedLoadsKeepOneReloadTimerUntilALoadSucceeds) {
    Start();
    auto* unit = TQAdsManager::SP()->Unit("rewardedvideo");
    unit->onAdFailedToLoad();
    Seconds(20);
    // This failure comes at 20 s and moves the reload from 45 s to 65 s. A first timer left
    // running would fire within the next 44 s and break the count of 1 at 64 s.
    unit->onAdFailedToLoad();  // restarts the one timer
    Seconds(44);
    EXPECT_EQ(ads().Count("LoadAds rewardedvideo"), 1);
    Seconds(1);
    EXPECT_EQ(ads().Count("LoadAds rewardedvideo"), 2);
    // No new failure is reported in between, so this third load shows that the timer repeats by
    // itself.
    Seconds(45);
    EXPECT_EQ(ads().Count("LoadAds rewardedvideo"), 3);
    EXPECT_TRUE(unit->IsFailed());
    unit->onAdLoaded();
    // Long enough for four more periods of 45 s, so a timer that outlived the successful load
    // would show in the count.
    Seconds(200);
    EXPECT_EQ(ads().Count("LoadAds rewardedvideo"), 3);
    EXPECT_FALSE(unit->IsFailed());
}

TEST_F(AdsManagerTest, CallbacksFromAnotherThreadReachTheUnitsInTheNextFrame) {
    Start();
    TolqTest::VideoEnds ends;
    events.AddEvent(TQAdsManager::RewardedVideoOverADS,
                    TQEventHandler::Bind<&TolqTest::VideoEnds::On>(&ends), &ends);
    ads().loaded["rewardedvideo"] = true;
    EXPECT_EQ(EXADSManager::ShowRewardedVideo(), static_cast<int>(TQAdsCode::OK));
    // The thread plays the part of the Java side, calling the listener directly. The last call
    // names an id that no unit has and must be dropped without an event.
    std::thread java([] {
        auto* l = TQPluginSDKMgr::ADSListener();
        l->onAdStarted("rewardedvideo");
        l->onAdRewarded("rewardedvideo", "complete", 1);
        l->onAdClosed("rewardedvideo");
        l->onAdRewarded("rewardedvideo", "close", 0);
        l->onAdRewarded("unknown", "complete", 1);
    });
    java.join();
    // The join guarantees that all five callbacks were made, so an empty list means they are held
    // back for the main thread rather than handled where they arrive.
    EXPECT_TRUE(ends.got.empty());
    Frames(1);
    // "complete" with amount 1 ends as true, "close" with amount 0 as false, in the order they
    // were sent.
    EXPECT_EQ(ends.got, (std::vector<bool>{true, false}));
    EXPECT_EQ(system->calls.back(), "resume");
    // One load came from Start, the other from the close.
    EXPECT_EQ(ads().Count("LoadAds rewardedvideo"), 2);  // fetched again when closed
}

TEST_F(AdsManagerTest, RewardedVideoNeedsPermissionAndALoadedAd) {
    Start();
    ads().permitted = false;
    // No ad is loaded at this point either, so this answer also shows that permission is checked
    // before readiness.
    EXPECT_EQ(EXADSManager::ShowRewardedVideo(), static_cast<int>(TQAdsCode::NoPermission));
    ads().permitted = true;
    EXPECT_EQ(EXADSManager::ShowRewardedVideo(), static_cast<int>(TQAdsCode::NoReady));
    // Neither refusal may get as far as the plug-in.
    EXPECT_EQ(ads().Count("ShowAds rewardedvideo"), 0);
}

TEST_F(AdsManagerTest, RemoveAdsDropsEveryUnitButTheRewardedVideo) {
    Start();
    events.ExecuteEvent(TQAdsManager::RemoveADS);
    // A removed unit answers like one that never existed, with Null rather than an error or a
    // wait.
    EXPECT_EQ(TQAdsManager::SP()->ShowAds("banner"), TQAdsCode::Null);
    EXPECT_EQ(EXADSManager::ShowInterstitial(), static_cast<int>(TQAdsCode::Null));
    EXPECT_FALSE(EXADSManager::AdsIsReady("rect"));
    EXPECT_EQ(ads().Count("Destory banner") + ads().Count("Destory rect") +
                  ads().Count("Destory interstitial"),
              3);
    ads().loaded["rewardedvideo"] = true;
    EXPECT_EQ(EXADSManager::ShowRewardedVideo(), static_cast<int>(TQAdsCode::OK));
    // The interstitial's clock went with it.
    Seconds(400);
    // 400 s is more than two intervals of 180 s, enough for a surviving clock to run out.
    EXPECT_EQ(ads().Count("ShowAds interstitial"), 0);
}

TEST_F(AdsManagerTest, BannerAtAWorldPointUsesTopLeftScreenPixels) {
    Start();
    Engine::Platform::SetScreen(720, 1280);
    // Without a camera the point is taken as screen pixels counted from the bottom. Fractions are
    // cut before the flip: 100.7 gives 100, and 200.2 gives 200, then 1280 - 200 = 1080.
    EXADSManager::ShowBanner("rect", {100.7f, 200.2f}, nullptr);
    // As the last recorded call, the position is sent after the ShowAds counted below.
    EXPECT_EQ(ads().calls.back(), "Force rect 100,1080");
    EXPECT_EQ(ads().Count("ShowAds rect"), 1);
    EXPECT_EQ(TQAdsManager::SP()->ShowAds("nothing", {0, 0}, nullptr), TQAdsCode::Null);
}

TEST_F(AdsManagerTest, BannerPositionsAreTopLeftPixelsOfTheCamerasView) {
    Engine::Platform::SetScreen(720, 1280);
    auto* go = Engine::GameObject::Create("Main Camera");
    // With an orthographic camera the distance of 10 does not affect the scale; x = 0 and y = 0
    // put the world origin in the middle of the screen, at 360,640.
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);  // 128 pixels per world unit on 1280 rows
    // World (1, 2) lies 128 pixels right of the centre and 256 above it: x = 360 + 128 = 488, y =
    // 1280 - 896 = 384. For (-1.3, -4.99), x = 193.6 is cut to 193, and the height of 1.28 above
    // the bottom is cut to 1, giving 1279. A y of 0.7 without a camera is cut to 0, so the result
    // is 1280, one past the last row.
    struct Case {
        Engine::Vector2 world;
        const Engine::Camera* camera;
        std::pair<int, int> pixels;
    } cases[] = {
        {{0, 0}, camera, {360, 640}},
        {{1, 2}, camera, {488, 384}},
        {{-1.3f, -4.99f}, camera, {193, 1279}},
        {{100.9f, 0.7f}, nullptr, {100, 1280}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        EXPECT_EQ(TQPluginSDKUtils::GetCustomBannerPosition(c.world, c.camera), c.pixels);
    }
}

TEST_F(AdsManagerTest, ChineseIdsGetTheSuffixOnlyOffAndroidAndInSimplifiedChinese) {
    struct Case {
        bool isZhAds;
        const char* device;
        const char* banner;
    } cases[] = {{true, "zh-CN", "banner-zh"},
                 {false, "zh-CN", "banner"},
                 {true, "en-US", "banner"},
                 {true, "zh-TW", "banner"}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.isZhAds ? " zh ads" : ""));
        // The ids are static and creating the units can change them, so without this the "-zh" of
        // the first case would leak into the next ones.
        EXADSManager::ResetIds();
        Engine::Platform::SetSystemLanguage(c.device);
        auto units = TQAdsToEXAdsAdpater::createTQAdsUnit(c.isZhAds);
        // The suffix is written into the shared id as well as the unit, so callers that pass
        // BannerAdsID still find the banner.
        EXPECT_EQ(EXADSManager::BannerAdsID, c.banner);
        // Stops the test here if the count is wrong, because the lines below index up to 3.
        ASSERT_EQ(units.size(), 4u);
        EXPECT_EQ(units[0]->AdsID(), c.banner);
        EXPECT_EQ(units[3]->AdsID(), EXADSManager::RewardedvideoAdsID);
        EXPECT_TRUE(units[3]->IsRewardedVideoAds());
    }
}

TEST_F(AdsManagerTest, BeforeInitTheAdapterAnswersError) {
    // This adapter is never initialised, so it has no units to ask. It must answer with an error
    // or false and send nothing to the plug-in, not even for ShowBanner, which returns nothing
    // that could be checked.
    TQAdsToEXAdsAdpater a;
    EXPECT_EQ(a.ShowInterstitial(), static_cast<int>(TQAdsCode::Error));
    EXPECT_EQ(a.ShowRewardedVideo(), static_cast<int>(TQAdsCode::Error));
    EXPECT_FALSE(a.AdsIsReady("banner"));
    a.ShowBanner("banner");
    EXPECT_TRUE(ads().calls.empty());
}

}  // namespace
