/*
 * Gives the game one static entry point to whichever TQSystem was installed with Init. Calls pass
 * straight through to that system, and before Init they do nothing or return an empty value, so
 * callers need no check of their own except for null plug-in pointers. The ad listener is held
 * separately in an atomic, so it can be set with or without a system. A helper converts banner
 * positions to the top-left origin.
 */
#include "sdk/plugin/TQPluginSDK.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace Tolq {

void TQPluginSDKMgr::Init(std::shared_ptr<TQSystem> system) {
    // An empty pointer is refused before the assignment, so a failed Init leaves the earlier
    // system in place.
    if (!system) throw std::runtime_error("System is Null");
    m_System = std::move(system);
}

void TQPluginSDKMgr::InitADS(const std::string& adsCfg, float scaleFactor) {
    if (m_System) m_System->InitADS(adsCfg, scaleFactor);
}
void TQPluginSDKMgr::InitAnalysis(const std::string& analysisCfg) {
    if (m_System) m_System->InitAnalysis(analysisCfg);
}
void TQPluginSDKMgr::InitOtherSDK(const std::string& otherSDKCfg) {
    if (m_System) m_System->InitOtherSDK(otherSDKCfg);
}
void TQPluginSDKMgr::ExiteGame() {
    if (m_System) m_System->ExiteGame();
}
void TQPluginSDKMgr::SetAppPauseOnBackground(bool pause) {
    if (m_System) m_System->SetAppPauseOnBackground(pause);
}
std::string TQPluginSDKMgr::ChannelName() {
    return m_System ? m_System->ChannelName() : "";
}
TQADSPlugin* TQPluginSDKMgr::TQADSPlugin() {
    return m_System ? m_System->GetTQADSPlugin() : nullptr;
}
TQAnalysisPlugin* TQPluginSDKMgr::TQAnalysisPlugin() {
    return m_System ? m_System->GetTQAnalysisPlugin() : nullptr;
}
TQOtherSDKPlugin* TQPluginSDKMgr::TQOtherSDKPlugin() {
    return m_System ? m_System->GetTQOtherSDKPlugin() : nullptr;
}

ITQADSListener* TQPluginSDKMgr::ADSListener() {
    return m_ADSListener.load();
}
void TQPluginSDKMgr::SetADSListener(ITQADSListener* listener) {
    // The pointer is not owned: the listener must stay alive until it is replaced or set to
    // nullptr here.
    m_ADSListener.store(listener);
}

struct TQPluginSDKMgr::Lifecycle {
    static void Clear() {
        m_System.reset();
        m_ADSListener.store(nullptr);
    }
};

std::pair<int, int> TQPluginSDKUtils::GetCustomBannerPosition(Engine::Vector2 worldPos,
                                                              const Engine::Camera* camera) {
    Engine::Vector2 screen = worldPos;
    if (camera) {
        auto p = camera->WorldToScreenPoint(Engine::Vector3(worldPos.x, worldPos.y, 0));
        screen = {p.x, p.y};
    }
    const int x = static_cast<int>(screen.x);
    const int y = static_cast<int>(screen.y);
    // Flips the y axis: on a screen 1920 high, a point at y 300.9 is cut to 300 and becomes 1620.
    return {x, Engine::Platform::Screen().height - y};
}

}  // namespace Tolq

TOLQ_SUBSYSTEM("TQPluginSDKMgr", nullptr, &Tolq::TQPluginSDKMgr::Lifecycle::Clear,
               &Tolq::TQPluginSDKMgr::Lifecycle::Clear);
