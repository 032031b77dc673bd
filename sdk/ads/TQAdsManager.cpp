/*
 * Runs ad units over the ads plug-in, in two directions. Calls from the game look up a unit by id,
 * and the unit decides whether the plug-in is asked to show. Plug-in callbacks are queued to the
 * main thread, look the unit up again there and change its state: a failed load starts a retry
 * timer, a closed ad loads the next one, and a reward goes out on the event bus. Init must run
 * before shows have any effect, since it creates the units' plug-in side and fills the map.
 */
#include "sdk/ads/TQAdsManager.h"

#include "engine/core/Engine.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "sdk/plugin/Loom.h"

namespace Tolq {

namespace {
// Reading this pointer does not create a manager; only SP() does. DropManager and the queued
// callbacks rely on that difference.
std::unique_ptr<TQAdsManager>& instance() {
    static std::unique_ptr<TQAdsManager> m;
    return m;
}
}  // namespace

// --- units ---

TQAdsUnit::TQAdsUnit(std::string adsID, bool isRewardedvideo)
    : m_AdsID(std::move(adsID)), m_IsRewardedVideoAds(isRewardedvideo) {}

TQAdsUnit::~TQAdsUnit() {
    // The scheduler's handlers are bound to the raw this pointer, so they must go before the unit
    // does. This also covers the tick that TQInterstitialUnit schedules with the same target.
    if (auto* s = TQSchedule::SP()) s->RemoveAllSchedule(this);
}

// Until this has run the plug-in pointer is null: loads and hides do nothing, and the readiness
// and permission queries answer false.
void TQAdsUnit::Create() {
    m_TQADSPlugin = TQPluginSDKMgr::TQADSPlugin();
    if (m_TQADSPlugin) m_TQADSPlugin->Create(m_AdsID);
}

void TQAdsUnit::Load() {
    if (m_TQADSPlugin) m_TQADSPlugin->LoadAds(m_AdsID);
}

void TQAdsUnit::HideAds() {
    if (m_TQADSPlugin) m_TQADSPlugin->HideAds(m_AdsID);
}
bool TQAdsUnit::AdsIsReady() {
    return m_TQADSPlugin && m_TQADSPlugin->AdsIsReady(m_AdsID);
}
void TQAdsUnit::ForceUpdatePosition(int x, int y) {
    if (m_TQADSPlugin) m_TQADSPlugin->ForceUpdatePosition(m_AdsID, x, y);
}
void TQAdsUnit::Destory() {
    // Stops a pending retry first, or it would load an ad that the plug-in has just been told to
    // destroy.
    if (auto* s = TQSchedule::SP()) s->RemoveAllSchedule(this);
    if (m_TQADSPlugin) m_TQADSPlugin->Destory(m_AdsID);
}
bool TQAdsUnit::IsPermission() {
    return m_TQADSPlugin && m_TQADSPlugin->IsPermission(m_AdsID);
}

void TQAdsUnit::reloadTick(float) {
    Load();
}

// A successful load ends the retry cycle: it clears the failed flag, which lets an automatic
// interstitial try again, and removes the timer set by onAdFailedToLoad.
void TQAdsUnit::onAdLoaded() {
    m_IsFailed = false;
    if (auto* s = TQSchedule::SP())
        s->RemoveSchedule(TQLoopHandler::Bind<&TQAdsUnit::reloadTick>(this), this);
}

void TQAdsUnit::onAdFailedToLoad() {
    m_IsFailed = true;
    // One timer per unit: adding it again restarts it, so repeated failures do not stack.
    if (auto* s = TQSchedule::SP())
        s->AddScheduleTimer(TQLoopHandler::Bind<&TQAdsUnit::reloadTick>(this), this, m_ReLoadTime,
                            m_ReLoadTime, 0, TQSchedule::DEFAULT_TIMER_PRIORITY);
}

TQAdsCode TQBannerUnit::ShowAds() {
    if (m_TQADSPlugin) m_TQADSPlugin->ShowAds(m_AdsID);
    // The code is None with or without a plug-in, so it says nothing about whether the banner
    // appeared.
    return TQAdsCode::None;
}

// With a time of 0 or less no clock is started, and a manual ShowAds is then limited only by
// readiness.
void TQInterstitialUnit::Init(bool autoShow, float time) {
    m_FullTime = time;
    m_TimeFullAuto = autoShow;
    if (time > 0) {
        m_Timing = true;
        if (auto* s = TQSchedule::SP())
            s->AddScheduleEntry(TQLoopHandler::Bind<&TQInterstitialUnit::tick>(this), this);
    }
}

// Adds up frame times until the interval is reached. In manual mode it then stops the clock and
// unlocks one ShowAds. In automatic mode it keeps the full time and tries on each tick until a
// show succeeds, which starts the next interval from 0.
void TQInterstitialUnit::tick(float d) {
    if (!m_Timing) return;
    m_CurTime += d;
    if (m_CurTime < m_FullTime) return;
    if (!m_TimeFullAuto) {
        m_Timing = false;
        m_TimeFull = true;
        m_CurTime = 0;
        return;
    }
    // After a failed load there is nothing to show, so the attempts wait until onAdLoaded clears
    // the flag.
    if (m_IsFailed) return;
    if (tryShow() == TQAdsCode::OK) m_CurTime = 0;
}

TQAdsCode TQInterstitialUnit::tryShow() {
    // AdsIsReady is also false without a plug-in, so the pointer is known to be set below this
    // line.
    if (!AdsIsReady()) return TQAdsCode::NoReady;
    m_TQADSPlugin->ShowAds(m_AdsID);
    return TQAdsCode::OK;
}

// Manual show, refused with None while the interval runs. With 180 seconds, a call at 100 gets
// None; a call at 200 tries to show, and OK starts another 180 seconds from that moment.
TQAdsCode TQInterstitialUnit::ShowAds() {
    if (m_TimeFullAuto) return TQAdsCode::None;
    if (m_FullTime <= 0) return tryShow();
    if (!m_TimeFull) return TQAdsCode::None;
    TQAdsCode r = tryShow();
    // On NoReady the unlocked state stays, so the caller may try again without waiting out a new
    // interval.
    if (r == TQAdsCode::OK) {
        m_Timing = true;
        m_TimeFull = false;
    }
    return r;
}

void TQInterstitialUnit::onAdLoaded() {
    TQAdsUnit::onAdLoaded();
}
void TQInterstitialUnit::onAdFailedToLoad() {
    TQAdsUnit::onAdFailedToLoad();
}
void TQInterstitialUnit::onAdOpened() {
    TQPluginSDKMgr::SetAppPauseOnBackground(true);
}
void TQInterstitialUnit::onAdClosed() {
    TQPluginSDKMgr::SetAppPauseOnBackground(false);
    // The ad just closed is used up, so the next one is requested at once.
    Load();
}

TQAdsCode TQRewardedvideoUnit::ShowAds() {
    // Permission is tested before readiness, so a unit lacking both reports NoPermission.
    if (!IsPermission()) return TQAdsCode::NoPermission;
    if (!AdsIsReady()) return TQAdsCode::NoReady;
    m_TQADSPlugin->ShowAds(m_AdsID);
    return TQAdsCode::OK;
}

void TQRewardedvideoUnit::onAdLoaded() {
    TQAdsUnit::onAdLoaded();
}
void TQRewardedvideoUnit::onAdFailedToLoad() {
    TQAdsUnit::onAdFailedToLoad();
}
void TQRewardedvideoUnit::onAdStarted() {
    TQPluginSDKMgr::SetAppPauseOnBackground(true);
}
void TQRewardedvideoUnit::onAdClosed() {
    TQPluginSDKMgr::SetAppPauseOnBackground(false);
    Load();
}
void TQRewardedvideoUnit::onAdRewarded(const std::string& type) {
    // Only the exact type "complete" counts as watched to the end; any other type still raises the
    // event, with false. AdsUtils waits for this event under the same name.
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(TQAdsManager::RewardedVideoOverADS, {Variant(type == "complete")});
}

// --- manager ---

TQAdsManager* TQAdsManager::SP() {
    auto& m = instance();
    if (!m) m = std::make_unique<TQAdsManager>();
    return m.get();
}

namespace {
void DropManager() {
    // The plug-in layer holds a plain pointer to its listener, so it is cleared before the manager
    // is freed. The comparison leaves a different listener in place.
    if (TQPluginSDKMgr::ADSListener() == instance().get()) TQPluginSDKMgr::SetADSListener(nullptr);
    instance().reset();
}
}  // namespace

TQAdsManager::TQAdsManager() {
    m_ADSUnits.reserve(4);
    if (auto* bus = TQEventManager::SP())
        bus->AddEvent(RemoveADS, TQEventHandler::Bind<&TQAdsManager::_onRemoveADS>(this), this);
}

TQAdsManager::~TQAdsManager() {
    if (auto* bus = TQEventManager::SP()) bus->RemoveAllEvent(this);
}

void TQAdsManager::Init(std::vector<std::shared_ptr<TQAdsUnit>> units, const std::string& adsConfig,
                        float scaleFactor) {
    TQPluginSDKMgr::InitADS(adsConfig, scaleFactor);
    TQPluginSDKMgr::SetADSListener(this);
    Loom::Initialize();
    for (auto& u : units) {
        // Empty entries are skipped, and once ads were removed only rewarded videos are still set
        // up.
        if (!u || (!u->IsRewardedVideoAds() && m_removeAds)) continue;
        u->Create();
        u->Load();
        // Filled in after Load, yet no callback is lost: those wait for the next frame, when the
        // id can be found. A repeated id replaces the earlier unit.
        m_ADSUnits[u->AdsID()] = u;
    }
}

// The map keeps ownership. The pointer must not be held for later use, since removing ads or an
// engine reset can free the unit.
TQAdsUnit* TQAdsManager::Unit(const std::string& adsID) const {
    auto it = m_ADSUnits.find(adsID);
    return it == m_ADSUnits.end() ? nullptr : it->second.get();
}

TQAdsCode TQAdsManager::ShowAds(const std::string& adsID) {
    auto* u = Unit(adsID);
    return u ? u->ShowAds() : TQAdsCode::Null;
}

TQAdsCode TQAdsManager::ShowAds(const std::string& adsID, Engine::Vector2 worldPos,
                                const Engine::Camera* camera) {
    auto* u = Unit(adsID);
    if (!u) return TQAdsCode::Null;
    auto [x, y] = TQPluginSDKUtils::GetCustomBannerPosition(worldPos, camera);
    TQAdsCode r = u->ShowAds();
    // Moved after the show whatever its code was; the caller gets the code of the show alone.
    u->ForceUpdatePosition(x, y);
    return r;
}

void TQAdsManager::HideAds(const std::string& adsID) {
    if (auto* u = Unit(adsID)) u->HideAds();
}
void TQAdsManager::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (auto* u = Unit(adsID)) u->ForceUpdatePosition(x, y);
}
bool TQAdsManager::AdsIsReady(const std::string& adsID) {
    auto* u = Unit(adsID);
    return u && u->AdsIsReady();
}
bool TQAdsManager::AdsIsPermission(const std::string& adsID) {
    auto* u = Unit(adsID);
    return u && u->IsPermission();
}

void TQAdsManager::_onRemoveADS(std::string_view, Args) {
    // Remembered as well as acted on, so a later Init on this manager does not bring the removed
    // units back.
    m_removeAds = true;
    for (auto it = m_ADSUnits.begin(); it != m_ADSUnits.end();) {
        if (it->second->IsRewardedVideoAds()) {
            ++it;
            continue;
        }
        it->second->Destory();
        // erase returns the next entry, which is why the loop header does not advance the
        // iterator.
        it = m_ADSUnits.erase(it);
    }
}

// Runs f(unit) on the main thread in the next frame; dropped when the id has no unit by then.
template <class F>
void TQAdsManager::onMain(const std::string& adsID, F f) {
    Loom::QueueOnMainThread(
        [f = std::move(f)](const Variant& id) {
            // Looked up when the queued call runs, not captured, because the manager may be gone
            // by then. SP() would build a new one just to serve a late callback.
            auto* m = instance().get();
            if (!m) return;
            if (auto* u = m->Unit(id.AsString())) f(*u);
        },
        Variant(adsID));
}

void TQAdsManager::onAdLoaded(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdLoaded(); });
}
void TQAdsManager::onAdFailedToLoad(const std::string& id, const std::string&) {
    onMain(id, [](TQAdsUnit& u) { u.onAdFailedToLoad(); });
}
void TQAdsManager::onAdStarted(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdStarted(); });
}
void TQAdsManager::onAdOpened(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdOpened(); });
}
void TQAdsManager::onAdClosed(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdClosed(); });
}
void TQAdsManager::onAdLeftApplication(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdLeftApplication(); });
}
void TQAdsManager::onAdRewarded(const std::string& id, const std::string& type, float) {
    // The type is captured by value, because the caller's string need not live until the next
    // frame.
    onMain(id, [type](TQAdsUnit& u) { u.onAdRewarded(type); });
}
void TQAdsManager::onAdCompleted(const std::string& id) {
    onMain(id, [](TQAdsUnit& u) { u.onAdCompleted(); });
}

}  // namespace Tolq

TOLQ_SUBSYSTEM("TQAdsManager", nullptr, &Tolq::DropManager, &Tolq::DropManager);
