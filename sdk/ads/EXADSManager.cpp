/*
 * Passes ad calls to the installed adapter and hands its answers back unchanged. All state is
 * static, so the adapter, the language source and the ids are shared by the whole process, and the
 * hooks at the end are what clears them. Installing an empty pointer switches ads off, because
 * each forwarder tests the handle itself.
 */
#include "sdk/ads/EXADSManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "framework/utility/TQUtility.h"

namespace Game {

void EXADSManager::Init(std::shared_ptr<IADSAdapter> adapter) {
    m_ADSAdapter = std::move(adapter);
}

// Each call holds its own handle: an adapter may be replaced from inside one of its calls.
void EXADSManager::ShowBanner(const std::string& adsID) {
    if (auto a = m_ADSAdapter) a->ShowBanner(adsID);
}
void EXADSManager::ShowBanner(const std::string& adsID, Tolq::Engine::Vector2 pos,
                              Tolq::Engine::Camera* camera) {
    if (auto a = m_ADSAdapter) a->ShowBanner(adsID, pos, camera);
}
void EXADSManager::HideBanner(const std::string& adsID) {
    if (auto a = m_ADSAdapter) a->HideBanner(adsID);
}
void EXADSManager::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (auto a = m_ADSAdapter) a->ForceUpdatePosition(adsID, x, y);
}
void EXADSManager::PreLoadInterstitial() {
    if (auto a = m_ADSAdapter) a->PreLoadInterstitial();
}
void EXADSManager::PreLoadRewardedVideo() {
    if (auto a = m_ADSAdapter) a->PreLoadRewardedVideo();
}
int EXADSManager::ShowInterstitial() {
    auto a = m_ADSAdapter;
    // 0 equals TQAdsCode::None, so the number alone does not tell a missing adapter from a show
    // that was not due.
    return a ? a->ShowInterstitial() : 0;
}
int EXADSManager::ShowRewardedVideo() {
    auto a = m_ADSAdapter;
    return a ? a->ShowRewardedVideo() : 0;
}
bool EXADSManager::AdsIsPermission(const std::string& adsID) {
    auto a = m_ADSAdapter;
    return a && a->AdsIsPermission(adsID);
}
bool EXADSManager::AdsIsReady(const std::string& adsID) {
    auto a = m_ADSAdapter;
    return a && a->AdsIsReady(adsID);
}

void EXADSManager::SetLanguageSource(LanguageSource source) {
    m_Language = source;
}

std::string EXADSManager::SystemLanguage() {
    // An installed source wins outright; the device is asked only without one, and then the answer
    // is one of two codes.
    if (m_Language) return m_Language();
    return Tolq::TQUtility::IsChinese() ? "zh-cn" : "en";
}

// The ids are changed in place at launch. Without this step a second launch in the same process
// could turn "banner-zh" into "banner-zh-zh".
void EXADSManager::ResetIds() {
    BannerAdsID = "banner";
    RectAdsID = "rect";
    InterstitialAdsID = "interstitial";
    RewardedvideoAdsID = "rewardedvideo";
}

namespace {
// A fresh process's ads layer: no adapter, the device language, the plain ids.
void ResetAds() {
    EXADSManager::Init(nullptr);
    EXADSManager::SetLanguageSource(nullptr);
    EXADSManager::ResetIds();
}
void DropAdapter() {
    EXADSManager::Init(nullptr);
}
}  // namespace

}  // namespace Game

TOLQ_SUBSYSTEM("EXADSManager", nullptr, &Game::ResetAds, &Game::DropAdapter);
