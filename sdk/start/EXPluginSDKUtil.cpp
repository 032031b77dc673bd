/*
 * Brings up the plug-in services in a fixed order: the key is stored and the platform made first,
 * then the other SDK and analytics start inside Init, and ads follow from a routine. Each service
 * asks LoadConfig for its text, and an empty result is the one signal to leave it off. startAds
 * takes no arguments and reads the key from the static m_Key, so Init must have filled it before
 * the routine resumes.
 */
#include "sdk/start/EXPluginSDKUtil.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "framework/data/TQEncrypt.h"
#include "framework/director/TQDirector.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/ads/TQAdsToEXAdsAdpater.h"
#include "sdk/analytics/EXAnalysis.h"
#include "sdk/analytics/EXAnalysisAdpater.h"
#include "sdk/plugin/Loom.h"
#include "sdk/plugin/TQPluginSDKAndroid.h"

namespace Game {

using namespace Tolq;

namespace {

Engine::Routine deferredAds(void (*start)()) {
    co_await Engine::WaitForSeconds{0.1f};
    start();
}

// Ad ids get their Chinese variants everywhere but on Android.
constexpr bool kIsAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif

}  // namespace

std::string EXPluginSDKUtil::LoadConfig(std::string_view resource) {
    auto data = Engine::Resources::LoadText(resource);
    // A missing resource returns without a log line, unlike the failed decryption below.
    if (!data) return {};
    auto text = TQEncrypt::DecryptToString(TQEncrypt::BytesOf(*data), m_Key);
    if (!text) {
        Log::Error(Cat("SDK configuration \"", resource,
                       "\" does not decrypt with the launch key; that service stays off"));
        return {};
    }
    return *text;
}

void EXPluginSDKUtil::Init(const std::string& key) {
    // Must come before the first LoadConfig, which decrypts with m_Key.
    m_Key.assign(key.begin(), key.end());
    TQPluginSDKMgr::Init(TQPluginSDKAndroid::Create());

    std::string other = LoadConfig(OtherSDKCfg);
    if (!other.empty()) {
        TQPluginSDKMgr::InitOtherSDK(other);
        // The back key hands leaving the game to the plug-in.
        TQDirector::EscapeButtonMethod().Add(Delegate<void()>::From<&TQPluginSDKMgr::ExiteGame>());
    }
    std::string analytics = LoadConfig(AnalyticsCfg);
    if (!analytics.empty()) {
        TQPluginSDKMgr::InitAnalysis(analytics);
        EXAnalysis::Init(std::make_shared<EXAnalysisAdpater>());
    }
    // On the director; where there is none (tools, tests) on the main-thread queue's host.
    if (auto* director = TQDirector::SP())
        director->StartRoutine(deferredAds(&EXPluginSDKUtil::startAds));
    else
        Loom::Current()->StartRoutine(deferredAds(&EXPluginSDKUtil::startAds));
}

void EXPluginSDKUtil::startAds() {
    std::string ads = LoadConfig(ADSCfg);
    if (ads.empty()) return;
    auto adapter = std::make_shared<TQAdsToEXAdsAdpater>();
    const float uiScale = TQDirector::SP() ? TQDirector::SP()->UIScale() : 1.0f;
    // The scale goes in inverted: a UIScale of 2 passes 0.5, and without a director 1 is passed.
    adapter->Init(ads, 1.0f / uiScale, !kIsAndroid);
    EXADSManager::Init(adapter);
}

}  // namespace Game
