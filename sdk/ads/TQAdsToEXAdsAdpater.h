#pragma once
// The adapter between the game's ads facade and the ads manager: builds the four units at launch
// and translates the facade's calls.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/EXADSManager.h"

namespace Tolq {
class TQAdsUnit;
}

namespace Game {

class TQAdsToEXAdsAdpater : public IADSAdapter {
public:
    // Once only: builds the units and starts the ads manager with them.
    void Init(const std::string& adsConfig, float scaleFactor, bool isZhAds);
    bool IsInit() const { return m_Init; }

    void ShowBanner(const std::string& adsID) override;
    void ShowBanner(const std::string& adsID, Tolq::Engine::Vector2 pos,
                    Tolq::Engine::Camera* camera) override;
    void HideBanner(const std::string& adsID) override;
    void ForceUpdatePosition(const std::string& adsID, int x, int y) override;
    void PreLoadInterstitial() override {}
    void PreLoadRewardedVideo() override {}
    int ShowInterstitial() override;
    int ShowRewardedVideo() override;
    bool AdsIsPermission(const std::string& adsID) override;
    bool AdsIsReady(const std::string& adsID) override;

    // The units in creation order; with isZhAds and the language "zh-cn" the ids get "-zh".
    static std::vector<std::shared_ptr<Tolq::TQAdsUnit>> createTQAdsUnit(bool isZhAds);

private:
    bool m_Init = false;
};

}  // namespace Game
