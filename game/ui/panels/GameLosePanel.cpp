/*
 * Runs the panel shown after a lost level. Each show charges the energy, refreshes the energy
 * display, fills the text, swaps the banner for the rectangle ad and plays the sound. Both buttons
 * first ask LevelManager for the next scene or a reset, then leave the panel's destruction to a
 * routine on the director's host.
 */
#include "game/ui/panels/GameLosePanel.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/EXEvent.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/EndPanels.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

using Tolq::TQEventHandler;

namespace {
// Must stay equal to the tag EnergyPanelCtrl listens for, or the energy shown will not follow the
// loss.
constexpr const char* kRefreshEnergyPanel = "RefreshEnergyPanel";
}

// Handlers are registered with this controller as owner, which lets destoryed() drop them in one
// call.
void GameLosePanelCtrl::created() {
    if (auto* bus = Tolq::TQEventManager::SP()) {
        bus->AddEvent(EXEvent::EXUI_GameUI_AddChild,
                      TQEventHandler::Bind<&GameLosePanelCtrl::onAddChild>(this), this);
        bus->AddEvent(EXEvent::ShowRectADS,
                      TQEventHandler::Bind<&GameLosePanelCtrl::onShowRectADS>(this), this);
    }
    if (auto* home = m_view->HomeBtn.Get())
        home->onClick += Tolq::Delegate<void()>::Bind<&GameLosePanelCtrl::onClickHome>(this);
    if (auto* reset = m_view->ResetBtn.Get())
        reset->onClick += Tolq::Delegate<void()>::Bind<&GameLosePanelCtrl::onClickReset>(this);
}

void GameLosePanelCtrl::showed() {
    TQUICtrlTemplate::showed();
    // The cost of a loss, on every show; the energy never goes below 0.
    EXUserDataManager::SP()->ChangeEnergy(-WordConfig::SP()->EnergyExpendLose());
    // The charge has to come before this event, since the energy panel reads the stored value when
    // it is told to refresh.
    if (auto* bus = Tolq::TQEventManager::SP()) bus->ExecuteEvent(kRefreshEnergyPanel);
    ShowEndText(m_view->EndText.Get(), UserData());
    EXADSManager::HideBanner(EXADSManager::BannerAdsID);
    ShowRectAdAt(m_view->AdsBox.Get());
    // No audio manager (tests, a start-up without sound) means no sound, not a crash.
    if (auto* audio = Tolq::TQAudioManager::SP(); audio && m_view->audioClip)
        audio->PlaySound(m_view->audioClip, false);
    // Cleared after the text has been filled, so a later show without a value does not repeat this
    // one's text.
    SetUserData({});
}

// Takes the rectangle ad down with the panel and drops the bus handlers, so no event reaches the
// controller after this.
void GameLosePanelCtrl::destoryed() {
    EXADSManager::HideBanner(EXADSManager::RectAdsID);
    if (auto* bus = Tolq::TQEventManager::SP()) bus->RemoveAllEvent(this);
    TQUICtrlTemplate::destoryed();
}

// Places the ad again on request, at the box's position at that moment.
void GameLosePanelCtrl::onShowRectADS(std::string_view, Tolq::Args) {
    if (m_view.Get()) ShowRectAdAt(m_view->AdsBox.Get());
}

// [view]: the view becomes a child of this panel's view, keeping its local placement.
void GameLosePanelCtrl::onAddChild(std::string_view, Tolq::Args args) {
    if (args.empty() || args[0].GetKind() != Tolq::Variant::Kind::Object || !m_view.Get()) return;
    // GameUICtrl answers the same event and also activates the child; here the parent changes and
    // the active state is left alone.
    if (auto* child = args[0].AsObjectOf<Tolq::TQUIBaseView>())
        child->transform()->SetParent(m_view->transform(), false);
}

void GameLosePanelCtrl::onClickHome() {
    LevelManager::LoadScene("Welcome");
    StartOnDirectorHost(delayClose());
}

void GameLosePanelCtrl::onClickReset() {
    LevelManager::SP()->ResetLevel();
    // Destruction waits for the end of the frame, so the view is not destroyed from inside its own
    // button's click.
    StartOnDirectorHost(delayClose());
}

// The routine is given the panel id alone, so it does not need this controller to be alive when it
// resumes.
Tolq::Engine::Routine GameLosePanelCtrl::delayClose() {
    return DestroyPanelAtFrameEnd(EXUIConfig::GameLosePanel);
}

}  // namespace Game

TOLQ_COMPONENT(Game::GameLosePanel, "GameLosePanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("HomeBtn", &Game::GameLosePanel::HomeBtn);
    t.Field("ResetBtn", &Game::GameLosePanel::ResetBtn);
    t.Field("AdsBox", &Game::GameLosePanel::AdsBox);
    t.Field("EndText", &Game::GameLosePanel::EndText);
    t.Field("audioClip", &Game::GameLosePanel::audioClip);
}
