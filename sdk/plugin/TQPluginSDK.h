#pragma once
// The system's side of the native plug-in: the platform (TQSystem) behind the static facade
// TQPluginSDKMgr, the three plug-ins it creates, and the ad listener the plug-in calls back on
// any thread.
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Variant.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {
class Camera;
}

namespace Tolq {

class TQADSPlugin {
public:
    virtual ~TQADSPlugin() = default;
    virtual void Create(const std::string& name) = 0;
    virtual void LoadAds(const std::string& name) = 0;
    virtual void ShowAds(const std::string& name) = 0;
    virtual void HideAds(const std::string& name) = 0;
    virtual bool AdsIsReady(const std::string& name) = 0;
    virtual void ForceUpdatePosition(const std::string& name, int x, int y) = 0;
    virtual void Destory(const std::string& name) = 0;
    virtual bool IsPermission(const std::string& name) = 0;
};

using TQAnalysisParameters = std::map<std::string, Variant>;

class TQAnalysisPlugin {
public:
    virtual ~TQAnalysisPlugin() = default;
    virtual void CustomEvent(const std::string& eventID,
                             const TQAnalysisParameters& parameters) = 0;
};

class TQOtherSDKPlugin {
public:
    virtual ~TQOtherSDKPlugin() = default;
    virtual void CustomMethod(const std::string& sdkName, const std::string& methodName) {}
};

// May be called on any thread.
class ITQADSListener {
public:
    virtual ~ITQADSListener() = default;
    virtual void onAdLoaded(const std::string& adsID) = 0;
    virtual void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) = 0;
    virtual void onAdStarted(const std::string& adsID) = 0;
    virtual void onAdOpened(const std::string& adsID) = 0;
    virtual void onAdClosed(const std::string& adsID) = 0;
    virtual void onAdLeftApplication(const std::string& adsID) = 0;
    virtual void onAdRewarded(const std::string& adsID, const std::string& type, float amount) = 0;
    virtual void onAdCompleted(const std::string& adsID) = 0;
};

class TQSystem {
public:
    virtual ~TQSystem() = default;
    virtual void InitADS(const std::string& adsCfg, float scaleFactor) = 0;
    virtual void InitAnalysis(const std::string& analysisCfg) = 0;
    virtual void InitOtherSDK(const std::string& otherSDKCfg) = 0;
    virtual void SetAppPauseOnBackground(bool pause) {}
    virtual void ExiteGame() {}
    virtual std::string ChannelName() = 0;
    virtual TQADSPlugin* GetTQADSPlugin() = 0;
    virtual TQAnalysisPlugin* GetTQAnalysisPlugin() = 0;
    virtual TQOtherSDKPlugin* GetTQOtherSDKPlugin() = 0;
};

class TQPluginSDKMgr {
public:
    // Throws "System is Null" for an empty system.
    static void Init(std::shared_ptr<TQSystem> system);
    static TQSystem* System() { return m_System.get(); }

    // Forwarded to the system; without one they do nothing and the getters give empty.
    static void InitADS(const std::string& adsCfg, float scaleFactor);
    static void InitAnalysis(const std::string& analysisCfg);
    static void InitOtherSDK(const std::string& otherSDKCfg);
    static void ExiteGame();
    static void SetAppPauseOnBackground(bool pause);
    static std::string ChannelName();
    static Tolq::TQADSPlugin* TQADSPlugin();
    static Tolq::TQAnalysisPlugin* TQAnalysisPlugin();
    static Tolq::TQOtherSDKPlugin* TQOtherSDKPlugin();

    static ITQADSListener* ADSListener();
    static void SetADSListener(ITQADSListener* listener);

    // Its engine reset and shutdown hook (TQPluginSDK.cpp): no system, no listener.
    struct Lifecycle;

private:
    static inline std::shared_ptr<TQSystem> m_System;
    // Read by the plug-in's threads.
    static inline std::atomic<ITQADSListener*> m_ADSListener{nullptr};
};

class TQPluginSDKUtils {
public:
    // Screen pixels with the origin at the top left for a 2D world point (seen by camera), or for
    // a point already in screen pixels (origin bottom left) when there is no camera.
    static std::pair<int, int> GetCustomBannerPosition(Engine::Vector2 worldPos,
                                                       const Engine::Camera* camera);
};

}  // namespace Tolq
