#pragma once
// The game's ads facade. The game never talks to the ads manager: it calls these statics with the
// four placement ids, and they forward to an adapter installed once the ads configuration was read
// at launch. Until then (or without configuration) shows do nothing and queries answer false / 0.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Tolq::Engine {
class Camera;
}

namespace Game {

class IADSAdapter {
public:
    virtual ~IADSAdapter() = default;
    virtual void ShowBanner(const std::string& adsID) = 0;
    virtual void ShowBanner(const std::string& adsID, Tolq::Engine::Vector2 pos,
                            Tolq::Engine::Camera* camera) = 0;
    virtual void HideBanner(const std::string& adsID) = 0;
    virtual void ForceUpdatePosition(const std::string& adsID, int x, int y) = 0;
    virtual void PreLoadInterstitial() = 0;
    virtual void PreLoadRewardedVideo() = 0;
    // TQAdsCode values.
    virtual int ShowInterstitial() = 0;
    virtual int ShowRewardedVideo() = 0;
    virtual bool AdsIsPermission(const std::string& adsID) = 0;
    virtual bool AdsIsReady(const std::string& adsID) = 0;
};

class EXADSManager {
public:
    // Placement ids. The adapter may append "-zh" at launch; every use reads the current value.
    static inline std::string BannerAdsID = "banner";
    static inline std::string RectAdsID = "rect";
    static inline std::string InterstitialAdsID = "interstitial";
    static inline std::string RewardedvideoAdsID = "rewardedvideo";
    // Raised on the event bus with one bool (watched to the end) when a rewarded video ends.
    static constexpr const char* RewardedVideoOver_ADS = "RewardedVideoOverADS";

    static void Init(std::shared_ptr<IADSAdapter> adapter);
    static IADSAdapter* Adapter() { return m_ADSAdapter.get(); }

    static void ShowBanner(const std::string& adsID);
    static void ShowBanner(const std::string& adsID, Tolq::Engine::Vector2 pos,
                           Tolq::Engine::Camera* camera);
    static void HideBanner(const std::string& adsID);
    static void ForceUpdatePosition(const std::string& adsID, int x, int y);
    static void PreLoadInterstitial();
    static void PreLoadRewardedVideo();
    static int ShowInterstitial();
    static int ShowRewardedVideo();
    static bool AdsIsPermission(const std::string& adsID);
    static bool AdsIsReady(const std::string& adsID);

    // The game's language code ("zh-cn", "en", ...) the ads layer reads for its texts and ids.
    // The launch points it at the game's own; until then it follows the device language.
    using LanguageSource = std::string (*)();
    static void SetLanguageSource(LanguageSource source);
    static std::string SystemLanguage();

    // The four ids at their plain values. An engine reset does this, drops the adapter and
    // follows the device language again; shutdown drops the adapter (EXADSManager.cpp).
    static void ResetIds();

private:
    static inline std::shared_ptr<IADSAdapter> m_ADSAdapter;
    static inline LanguageSource m_Language = nullptr;
};

}  // namespace Game
