#pragma once
// The rewarded-video flow of the energy and tip panels: checks permission and readiness, shows a
// short native message when no video can play, and hands the video's end to the caller's handler.
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "framework/core/TQEventManager.h"

namespace Game {

class AdsUtils : public Tolq::TQSingleton<AdsUtils> {
public:
    // The handler gets the tag "RewardedVideoOverADS" and one bool: watched to the end. A new
    // request while a video runs replaces the handler; only the newest one hears the end.
    void ShowRewardedVideo(const Tolq::TQEventHandler& handler);

    const std::string& NoPermissionText() { return init(), m_NoPermission; }
    const std::string& NoReadyText() { return init(), m_NoReady; }
    const std::string& CloseText() { return init(), m_CloseBtn; }
    bool Waiting() const { return static_cast<bool>(m_Handler); }

    // Its engine reset hook (AdsUtils.cpp): back to the state of first use, texts read again,
    // no handler.
    struct Lifecycle;

private:
    friend class Tolq::TQSingleton<AdsUtils>;
    AdsUtils() = default;
    void init();
    void onRewardedVideoOverADS(std::string_view tag, Tolq::Args args);

    bool m_IsInit = false;
    std::string m_NoPermission, m_NoReady, m_CloseBtn;
    Tolq::TQEventHandler m_Handler;
};

}  // namespace Game
