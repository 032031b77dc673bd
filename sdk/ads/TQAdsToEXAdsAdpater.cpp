/*
 * Connects the game's ad calls to the ads manager. Init builds the units, hands them to the
 * manager and opens the gate; the forwarding calls then reach the manager by id. Before that,
 * shows return Error or do nothing and queries are false, and no manager is created just to answer
 * them.
 */
#include "sdk/ads/TQAdsToEXAdsAdpater.h"

#include "sdk/ads/TQAdsManager.h"

namespace Game {

using namespace Tolq;

std::vector<std::shared_ptr<TQAdsUnit>> TQAdsToEXAdsAdpater::createTQAdsUnit(bool isZhAds) {
    if (isZhAds && EXADSManager::SystemLanguage() == "zh-cn") {
        // Works through pointers, so the shared ids themselves change and later calls by the game
        // match the units' keys: "banner" becomes "banner-zh". This has to come before the units
        // copy their ids below.
        for (auto* id : {&EXADSManager::BannerAdsID, &EXADSManager::RectAdsID,
                         &EXADSManager::InterstitialAdsID, &EXADSManager::RewardedvideoAdsID})
            *id += "-zh";
    }
    auto interstitial = std::make_shared<TQInterstitialUnit>(EXADSManager::InterstitialAdsID);
    // Manual mode with 180 seconds: the game asks for each show, and gets None until three minutes
    // have been counted.
    interstitial->Init(false, 180);
    return {std::make_shared<TQBannerUnit>(EXADSManager::BannerAdsID),
            std::make_shared<TQBannerUnit>(EXADSManager::RectAdsID), interstitial,
            std::make_shared<TQRewardedvideoUnit>(EXADSManager::RewardedvideoAdsID)};
}

void TQAdsToEXAdsAdpater::Init(const std::string& adsConfig, float scaleFactor, bool isZhAds) {
    // A second run would also append "-zh" again and build units under ids like "banner-zh-zh".
    if (m_Init) return;
    TQAdsManager::SP()->Init(createTQAdsUnit(isZhAds), adsConfig, scaleFactor);
    m_Init = true;
}

void TQAdsToEXAdsAdpater::ShowBanner(const std::string& adsID) {
    if (m_Init) TQAdsManager::SP()->ShowAds(adsID);
}
void TQAdsToEXAdsAdpater::ShowBanner(const std::string& adsID, Engine::Vector2 pos,
                                     Engine::Camera* camera) {
    if (m_Init) TQAdsManager::SP()->ShowAds(adsID, pos, camera);
}
void TQAdsToEXAdsAdpater::HideBanner(const std::string& adsID) {
    if (m_Init) TQAdsManager::SP()->HideAds(adsID);
}
void TQAdsToEXAdsAdpater::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (m_Init) TQAdsManager::SP()->ForceUpdatePosition(adsID, x, y);
}
int TQAdsToEXAdsAdpater::ShowInterstitial() {
    // Error is 5, while the facade answers 0 when no adapter is installed at all.
    if (!m_Init) return static_cast<int>(TQAdsCode::Error);
    return static_cast<int>(TQAdsManager::SP()->ShowAds(EXADSManager::InterstitialAdsID));
}
int TQAdsToEXAdsAdpater::ShowRewardedVideo() {
    if (!m_Init) return static_cast<int>(TQAdsCode::Error);
    return static_cast<int>(TQAdsManager::SP()->ShowAds(EXADSManager::RewardedvideoAdsID));
}
bool TQAdsToEXAdsAdpater::AdsIsPermission(const std::string& adsID) {
    return m_Init && TQAdsManager::SP()->AdsIsPermission(adsID);
}
bool TQAdsToEXAdsAdpater::AdsIsReady(const std::string& adsID) {
    return m_Init && TQAdsManager::SP()->AdsIsReady(adsID);
}

}  // namespace Game
