/*
 * Splits the work between a manager, which finds units by placement id, and units, which hold the
 * state of one placement. The base unit covers plug-in access and the retry after a failed load;
 * the derived ones differ mainly in when ShowAds lets a show through and in which callbacks they
 * react to. A unit has to go through Create before its other calls reach the plug-in, and the
 * manager's Init does this.
 */
#pragma once
// The ads manager: one unit per placement id, each talking to the ads plug-in, reloading itself
// after failed loads and deciding whether a show may go through. The manager is the plug-in's ad
// listener; callbacks arrive on any thread and are handed to the main thread through Loom.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "sdk/plugin/TQPluginSDK.h"

namespace Tolq::Engine {
class Camera;
}

namespace Tolq {

// Result of a show request. The adapter passes these on as plain ints, so the numbers are part of
// the interface. Null means that no unit has the id, None that no show was reported, as for
// banners or an interstitial whose interval still runs. Error comes from the adapter before its
// Init, not from the units.
enum class TQAdsCode : std::int32_t {
    None = 0,
    Null = 1,
    NoPermission = 2,
    NoReady = 3,
    OK = 4,
    Error = 5
};

class TQAdsUnit {
public:
    TQAdsUnit(std::string adsID, bool isRewardedvideo);
    virtual ~TQAdsUnit();

    const std::string& AdsID() const { return m_AdsID; }
    bool IsRewardedVideoAds() const { return m_IsRewardedVideoAds; }
    bool IsFailed() const { return m_IsFailed; }
    float ReLoadTime() const { return m_ReLoadTime; }
    void SetReLoadTime(float t) { m_ReLoadTime = t; }

    void Create();
    void Load();

    virtual TQAdsCode ShowAds() { return TQAdsCode::None; }
    virtual void HideAds();
    virtual bool AdsIsReady();
    virtual void ForceUpdatePosition(int x, int y);
    virtual void Destory();
    virtual bool IsPermission();
    // Overrides of this and of onAdFailedToLoad must call the base version, which keeps the failed
    // flag and the retry timer in step.
    virtual void onAdLoaded();
    virtual void onAdFailedToLoad();
    virtual void onAdOpened() {}
    virtual void onAdClosed() {}
    virtual void onAdLeftApplication() {}
    virtual void onAdStarted() {}
    virtual void onAdRewarded(const std::string& type) {}
    virtual void onAdCompleted() {}

protected:
    void reloadTick(float);

    // Also the key in the manager's map, taken when the unit is added, so it must not change
    // afterwards.
    std::string m_AdsID;
    // Decides whether the unit survives the removal of ads.
    bool m_IsRewardedVideoAds;
    // Borrowed, not owned; null until Create fetches it.
    TQADSPlugin* m_TQADSPlugin = nullptr;
    // Read when a load fails, so a new value takes effect with the next failure and does not alter
    // a timer already running.
    float m_ReLoadTime = 45;
    bool m_IsFailed = false;
};

class TQBannerUnit : public TQAdsUnit {
public:
    explicit TQBannerUnit(std::string adsID) : TQAdsUnit(std::move(adsID), false) {}
    TQAdsCode ShowAds() override;
};

// Interstitial with an optional minimum interval between shows. After one Init in manual mode with
// a positive time, exactly one of m_Timing and m_TimeFull is true: the clock is running, or a show
// is allowed. The clock starts in Init, so the first show has to wait as well.
class TQInterstitialUnit : public TQAdsUnit {
public:
    explicit TQInterstitialUnit(std::string adsID) : TQAdsUnit(std::move(adsID), false) {}
    // autoShow: the clock shows the ad by itself; time: the interval in seconds (<= 0: none).
    void Init(bool autoShow, float time);
    TQAdsCode ShowAds() override;
    void onAdLoaded() override;
    void onAdFailedToLoad() override;
    void onAdOpened() override;
    void onAdClosed() override;

    bool TimeFull() const { return m_TimeFull; }
    float CurTime() const { return m_CurTime; }

private:
    void tick(float d);
    TQAdsCode tryShow();

    bool m_TimeFullAuto = false;
    float m_FullTime = 0;
    bool m_Timing = false;
    // Back to 0 when a manual interval is full or an automatic show succeeds. In automatic mode it
    // can grow past m_FullTime while no ad is ready.
    float m_CurTime = 0;
    bool m_TimeFull = false;
};

class TQRewardedvideoUnit : public TQAdsUnit {
public:
    explicit TQRewardedvideoUnit(std::string adsID) : TQAdsUnit(std::move(adsID), true) {}
    TQAdsCode ShowAds() override;
    void onAdLoaded() override;
    void onAdFailedToLoad() override;
    void onAdClosed() override;
    void onAdStarted() override;
    void onAdRewarded(const std::string& type) override;
};

class TQAdsManager : public ITQADSListener {
public:
    static constexpr const char* RemoveADS = "RemoveADS";
    // Must stay equal to EXADSManager::RewardedVideoOver_ADS, the name AdsUtils subscribes to.
    static constexpr const char* RewardedVideoOverADS = "RewardedVideoOverADS";

    // Made on first use; subscribes to "RemoveADS" on the event bus of that moment.
    // Freed at every engine reset and at shutdown (TQAdsManager.cpp).
    static TQAdsManager* SP();

    TQAdsManager();
    ~TQAdsManager() override;

    void Init(std::vector<std::shared_ptr<TQAdsUnit>> units, const std::string& adsConfig,
              float scaleFactor);
    TQAdsCode ShowAds(const std::string& adsID);
    TQAdsCode ShowAds(const std::string& adsID, Engine::Vector2 worldPos,
                      const Engine::Camera* camera);
    void HideAds(const std::string& adsID);
    void ForceUpdatePosition(const std::string& adsID, int x, int y);
    bool AdsIsReady(const std::string& adsID);
    bool AdsIsPermission(const std::string& adsID);
    void Empty() {}

    TQAdsUnit* Unit(const std::string& adsID) const;
    bool AdsRemoved() const { return m_removeAds; }

    void onAdLoaded(const std::string& adsID) override;
    void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) override;
    void onAdStarted(const std::string& adsID) override;
    void onAdOpened(const std::string& adsID) override;
    void onAdClosed(const std::string& adsID) override;
    void onAdLeftApplication(const std::string& adsID) override;
    void onAdRewarded(const std::string& adsID, const std::string& type, float amount) override;
    void onAdCompleted(const std::string& adsID) override;

private:
    void _onRemoveADS(std::string_view tag, Args args);
    template <class F>
    void onMain(const std::string& adsID, F f);

    // Shared ownership: erasing an entry frees the unit only if no one else still holds it.
    std::unordered_map<std::string, std::shared_ptr<TQAdsUnit>> m_ADSUnits;
    // Lives and dies with the instance. A manager made after a reset starts with false and needs
    // the "RemoveADS" event again.
    bool m_removeAds = false;
};

}  // namespace Tolq
