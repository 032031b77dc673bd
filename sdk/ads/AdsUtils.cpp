/*
 * Plays a rewarded video for a caller and reports its end once. A request passes the permission
 * check, then the readiness check; if either fails, a dialog is shown and the handler is not
 * stored. Otherwise the handler is kept and the end event subscribed before the show starts, so an
 * early end is still heard. The event handler undoes both and then calls back.
 */
#include "sdk/ads/AdsUtils.h"

#include "engine/core/Engine.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/plugin/TQDialogManager.h"

namespace Game {

using namespace Tolq;

void AdsUtils::init() {
    // The texts are picked once, so a language change shows only after Lifecycle::Reset clears
    // this flag.
    if (m_IsInit) return;
    m_IsInit = true;
    if (EXADSManager::SystemLanguage() == "zh-cn") {
        m_NoPermission = "没有权限，无法获得广告!";
        m_NoReady = "视频广告未填充!";
        m_CloseBtn = "关闭";
    } else {
        m_NoPermission = "No Permission!";
        m_NoReady = "No RewardedVideo!";
        m_CloseBtn = "close";
    }
}

void AdsUtils::ShowRewardedVideo(const TQEventHandler& handler) {
    init();
    const std::string& id = EXADSManager::RewardedvideoAdsID;
    if (!EXADSManager::AdsIsPermission(id)) {
        TQDialogManager::SP()->ShowDialogClose("", m_NoPermission, m_CloseBtn);
        return;
    }
    if (!EXADSManager::AdsIsReady(id)) {
        TQDialogManager::SP()->ShowDialogClose("", m_NoReady, m_CloseBtn);
        return;
    }
    m_Handler = handler;
    TQEventManager::SP()->AddEvent(EXADSManager::RewardedVideoOver_ADS,
                                   TQEventHandler::Bind<&AdsUtils::onRewardedVideoOverADS>(this),
                                   this);
    EXADSManager::ShowRewardedVideo();
}

void AdsUtils::onRewardedVideoOverADS(std::string_view tag, Args args) {
    TQEventManager::SP()->RemoveEvent(EXADSManager::RewardedVideoOver_ADS, this);
    if (!m_Handler) return;
    // Copied and cleared before the call, so a handler that asks for another video from inside
    // does not have its new entry wiped.
    auto handler = m_Handler;
    m_Handler.Reset();
    // An event without arguments counts as not watched to the end.
    Variant watched = args.empty() ? Variant(false) : args[0];
    handler(tag, Args(&watched, 1));
}

struct AdsUtils::Lifecycle {
    static void Reset() {
        AdsUtils* ads = Existing();
        if (!ads) return;
        ads->m_IsInit = false;
        ads->m_Handler.Reset();
        if (auto* bus = TQEventManager::SP()) bus->RemoveAllEvent(ads);
    }
};

}  // namespace Game

// The instance itself is a service: it goes at shutdown with the others.
TOLQ_SUBSYSTEM("AdsUtils", nullptr, &Game::AdsUtils::Lifecycle::Reset, nullptr);
