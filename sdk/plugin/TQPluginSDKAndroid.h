#pragma once
// The plug-in over the Java bridge: TQPluginSDKAndroid calls the static methods of the Java class
// TQPluginSDK and wraps the objects they return in the three plug-ins. Both Java back-ends (the
// embedded JVM and the C++ desktop plug-in) run this same code.
#include <memory>
#include <string>

#include "engine/java/JavaBridge.h"
#include "sdk/plugin/TQPluginSDK.h"

namespace Tolq {

class TQADSPluginAndroid : public TQADSPlugin {
public:
    explicit TQADSPluginAndroid(Engine::Java::Object ads) { m_TQADSWarpper = std::move(ads); }
    void Create(const std::string& name) override;
    void LoadAds(const std::string& name) override;
    void ShowAds(const std::string& name) override;
    void HideAds(const std::string& name) override;
    bool AdsIsReady(const std::string& name) override;
    void ForceUpdatePosition(const std::string& name, int x, int y) override;
    void Destory(const std::string& name) override;
    bool IsPermission(const std::string& name) override;

    static inline Engine::Java::Object m_TQADSWarpper;
};

class TQAnalysisPluginAndroid : public TQAnalysisPlugin {
public:
    explicit TQAnalysisPluginAndroid(Engine::Java::Object a) { m_TQAnalysisWrapper = std::move(a); }
    void CustomEvent(const std::string& eventID, const TQAnalysisParameters& parameters) override;

    static inline Engine::Java::Object m_TQAnalysisWrapper;
};

class TQOtherSDKPluginAndroid : public TQOtherSDKPlugin {
public:
    explicit TQOtherSDKPluginAndroid(Engine::Java::Object o) { m_TQOtherSDKWrapper = std::move(o); }
    void CustomMethod(const std::string& sdkName, const std::string& methodName) override;

    static inline Engine::Java::Object m_TQOtherSDKWrapper;
};

// The Java object implementing the interface TQADSListener: forwards each callback, on the thread
// it came on, to TQPluginSDKMgr's listener.
class TQADSListener : public Engine::Java::ProxyHandler {
public:
    static constexpr const char* InterfaceName = "TQADSListener";
    Engine::Java::Value Invoke(std::string_view method, Engine::Java::Values args) override;
};

class TQPluginSDKAndroid : public TQSystem {
public:
    explicit TQPluginSDKAndroid(Engine::Java::Class pluginSDK);

    void InitADS(const std::string& adsCfg, float scaleFactor) override;
    void InitAnalysis(const std::string& analysisCfg) override;
    void InitOtherSDK(const std::string& otherSDKCfg) override;
    void ExiteGame() override;
    std::string ChannelName() override;
    TQADSPlugin* GetTQADSPlugin() override { return m_TQADSPlugin.get(); }
    TQAnalysisPlugin* GetTQAnalysisPlugin() override { return m_TQAnalysisPlugin.get(); }
    TQOtherSDKPlugin* GetTQOtherSDKPlugin() override { return m_TQOtherSDKPlugin.get(); }

    // The plug-in classes under the build setting's Java package.
    static std::shared_ptr<TQPluginSDKAndroid> Create();
    // The plug-ins and Java handles are dropped at every engine reset and at shutdown, while
    // the JVM still runs (TQPluginSDKAndroid.cpp).

    static inline std::unique_ptr<TQADSPlugin> m_TQADSPlugin;
    static inline std::unique_ptr<TQAnalysisPlugin> m_TQAnalysisPlugin;
    static inline std::unique_ptr<TQOtherSDKPlugin> m_TQOtherSDKPlugin;
    static inline Engine::Java::Class m_TQPluginSDKJavaClass;
    static inline Engine::Java::Object m_TQADSListener;
};

}  // namespace Tolq
