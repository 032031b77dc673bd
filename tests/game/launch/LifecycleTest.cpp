// The game's and the SDK's holders are on the engine's one lifecycle: an engine reset gives the
// next test fresh ones, and shutdown frees what they keep, so nothing is left for the process's
// exit (static destructors run after the engine and the JVM are gone).
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Platform.h"
#include "game/data/EXConfig.h"
#include "game/data/WordConfig.h"
#include "game/ui/ReadyAds.h"
#include "game/ui/word/WordGameTool.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsManager.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQPluginSDK.h"
#include "support/EngineFixture.h"

namespace {

using namespace Game;
using Tolq::Loom;
using Tolq::TQAdsManager;
using Tolq::TQPluginSDKMgr;
using Tolq::Engine::EngineLoop;

// Checks that the holders let go of what they were given when the engine resets or shuts down.
// Fill hands each one a shared object, or a queued callback that captures one, and keeps only weak
// handles itself. Once Fill returns, a handle that hasn't expired after the engine call means a
// holder still owns its object. ExpectEmpty makes the checks common to both endings, and each test
// adds what is particular to its own. This system is a stub that offers no plugins, so only its
// lifetime matters.
struct NoSystem : Tolq::TQSystem {
    void InitADS(const std::string&, float) override {}
    void InitAnalysis(const std::string&) override {}
    void InitOtherSDK(const std::string&) override {}
    std::string ChannelName() override { return "test"; }
    Tolq::TQADSPlugin* GetTQADSPlugin() override { return nullptr; }
    Tolq::TQAnalysisPlugin* GetTQAnalysisPlugin() override { return nullptr; }
    Tolq::TQOtherSDKPlugin* GetTQOtherSDKPlugin() override { return nullptr; }
};

// Differs from the device's en-US on purpose, so a text shows which of the two languages it was
// read in.
std::string Zh() {
    return "zh-cn";
}

class HolderLifecycle : public TolqTest::EngineTest {
protected:
    // Every holder given something to keep; the weak handles watch it.
    void Fill() {
        Tolq::Engine::Platform::SetSystemLanguage("en-US");
        auto word = std::make_shared<WordConfig>();
        auto ex = std::make_shared<EXConfig>();
        auto ads = std::make_shared<TolqTest::ReadyAds>();
        auto system = std::make_shared<NoSystem>();
        auto queued = std::make_shared<int>(0);
        WordConfig::SetInstance(word);
        EXConfig::SetInstance(ex);
        EXADSManager::Init(ads);
        EXADSManager::SetLanguageSource(&Zh);
        EXADSManager::BannerAdsID = "banner-zh";
        TQPluginSDKMgr::Init(system);
        TQPluginSDKMgr::SetADSListener(TQAdsManager::SP());
        // No frame runs before the reset or shutdown, so the callback is still waiting and its
        // captured pointer shows whether the queue was emptied.
        Loom::QueueOnMainThread([queued](const Tolq::Variant&) { ++*queued; });
        WordGameTool::Go();
        // Reads the text in Chinese now, so the reset test can tell a fresh read from a kept one.
        ASSERT_EQ(AdsUtils::SP()->CloseText(), "关闭");
        kept = {word, ex, ads, system, queued};
    }
    void ExpectEmpty(const char* after) {
        // The index in a failure follows the order in Fill: 0 is the word config, 4 the queued
        // callback's number.
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(kept[i].expired()) << after << ": kept thing " << i << " is still held";
        EXPECT_EQ(TQPluginSDKMgr::System(), nullptr) << after;
        EXPECT_EQ(TQPluginSDKMgr::ADSListener(), nullptr) << after << ": the ads manager went";
        EXPECT_EQ(EXADSManager::Adapter(), nullptr) << after;
        // Cleared first, so the message can only come from the SP() call below.
        logs_.clear();
        WordGameTool::SP();
        EXPECT_TRUE(Logged(WordGameTool::kNotStarted)) << after << ": the timer holder went";
    }
    std::vector<std::weak_ptr<void>> kept;
};

TEST_F(HolderLifecycle, AnEngineResetGivesTheNextTestFreshHolders) {
    Fill();
    EngineLoop::Get().Reset();
    ExpectEmpty("reset");
    EXPECT_EQ(EXADSManager::BannerAdsID, "banner");
    EXPECT_EQ(AdsUtils::SP()->CloseText(), "close") << "texts read again, in the device's language";
    EXPECT_NE(WordConfig::SP(), nullptr) << "the asset is read again on first use";
}

TEST_F(HolderLifecycle, ShutdownFreesWhatEveryHolderKeeps) {
    Fill();
    EngineLoop::Get().Shutdown();
    // Asked through Existing(), since SP() hands out a working instance again in the reset test.
    EXPECT_EQ(AdsUtils::Existing(), nullptr) << "a service, freed with the others";
    ExpectEmpty("shutdown");
}

}  // namespace
