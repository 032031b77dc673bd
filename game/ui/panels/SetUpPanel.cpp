/*
 * Runs the settings panel: its volume controls, its scene buttons and the panels it opens. On each
 * showing the stored volume is loaded into the controls; from then on the slider and the switch
 * both lead to onSoundValueChanged, which updates the audio manager and the user data at once and
 * marks the change. The save itself waits until the panel is hidden or destroyed. The stored
 * volume is an integer percentage, while the slider works in fractions of 1.
 */
#include "game/ui/panels/SetUpPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXEvent.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

void SetUpPanel::Show() {
    Transform* self = gameObject()->transform();
    // Only a panel without a parent is offered to the HUD, so showing it again leaves it where it
    // is.
    if (!self->parent())
        if (auto* bus = TQEventManager::SP())
            bus->ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(static_cast<Object*>(this))});
    // Adopted by the HUD, or already placed: just visible. Where no HUD took it (outside a
    // level) the UI canvas does.
    TQUIBaseView::Show();
}

// Each control is optional in the prefab. Every handler added here needs its counterpart in
// unbind, or a control could call a controller that is gone.
void SetUpPanelCtrl::created() {
    SetUpPanel* v = m_view.Get();
    if (Slider* s = v->SoundSlider.Get())
        s->onValueChanged().Add(
            Delegate<void(float)>::Bind<&SetUpPanelCtrl::onSoundValueChanged>(this));
    if (TQButtonToggle* t = v->SoundToggle.Get())
        t->onClick.Add(Delegate<void(bool)>::Bind<&SetUpPanelCtrl::onSoundToggle>(this));
    if (TQButtonScale* b = v->ReplayBtn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickReplay>(this));
    if (TQButtonScale* b = v->HomeBtn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickHome>(this));
    if (TQButtonScale* b = v->HelpBtn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickHelp>(this));
    if (TQButtonScale* b = v->AnswerBtn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickAnswer>(this));
}

void SetUpPanelCtrl::showed() {
    SetUpPanel* v = m_view.Get();
    auto* user = EXUserDataManager::SP();
    // Loading the controls is not a change by the player, so closing without touching anything
    // saves nothing.
    m_soundDirty = false;
    m_volume = user->SoundVolume();
    // Only volumes above zero are remembered. With a stored volume of 0 the previous value stays,
    // at first kUnmuteVolume, so the switch has something audible to return to.
    if (m_volume > 0) m_lastVolume = m_volume;
    if (TQButtonToggle* t = v->SoundToggle.Get()) t->SetIsDisable(user->IsSound());
    // A stored 60 puts the slider at 0.6. Notifying would run onSoundValueChanged and mark the
    // panel as changed just by opening it.
    if (Slider* s = v->SoundSlider.Get())
        s->SetValueWithoutNotify(static_cast<float>(user->SoundVolume()) / 100.0f);
    if (RectTransform* box = v->Box.Get()) {
        // Ends a pop-up animation still running from an earlier showing, which would otherwise
        // pull at the scale together with the new one.
        Tweens::Kill(box);
        box->SetLocalScale({0, 0, 1});
        // Grows from nothing to full size in 0.3 seconds, overshooting slightly before it settles.
        Tweens::Scale(box, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
}

void SetUpPanelCtrl::hided() {
    // Clearing the flag after the save keeps destoryed from saving the same change again when it
    // follows a hide.
    if (m_soundDirty) updateUserData();
    m_soundDirty = false;
}

void SetUpPanelCtrl::destoryed() {
    // Covers a panel destroyed while still open, for instance by a scene change, without being
    // hidden first.
    if (m_soundDirty) updateUserData();
    m_soundDirty = false;
    unbind();
}

// The user data already holds the latest volume from onSoundValueChanged; this only runs the save
// handler.
void SetUpPanelCtrl::updateUserData() {
    TQExecuteMgr::SP()->ExecuteImmediateHandler(EXExecuteTag::SaveUserData);
}

// Shared end of both volume controls, called by the slider's event and directly by onSoundToggle.
void SetUpPanelCtrl::onSoundValueChanged(float num) {
    m_soundDirty = true;
    // The fraction is dropped, so a slider at 0.005 gives 0.5 and counts as volume 0.
    m_volume = static_cast<std::int32_t>(num * 100.0f);
    if (m_volume > 0) m_lastVolume = m_volume;
    // Music and sounds share the player's one volume, as the next start applies it.
    if (auto* audio = TQAudioManager::SP()) {
        audio->SetMusicVolume(m_volume);
        audio->SetSoundVolume(m_volume);
    }
    if (SetUpPanel* v = m_view.Get())
        if (TQButtonToggle* t = v->SoundToggle.Get()) t->SetIsDisable(m_volume <= 0);
    EXUserDataManager::SP()->SetSoundVolume(m_volume);
}

// Switching off at volume 60 sends 0 and leaves m_lastVolume at 60, so switching on again sends
// 0.6 and restores 60.
void SetUpPanelCtrl::onSoundToggle(bool off) {
    const float to = off ? 0.0f : static_cast<float>(m_lastVolume) / 100.0f;
    SetUpPanel* v = m_view.Get();
    if (Slider* s = v ? v->SoundSlider.Get() : nullptr) {
        // The slider moves silently because the handler is called by hand below; that way it runs
        // once, and also when there is no slider.
        s->SetValueWithoutNotify(to);
    }
    onSoundValueChanged(to);
}

void SetUpPanelCtrl::onClickReplay() {
    LevelManager::SP()->ResetLevel();
}

void SetUpPanelCtrl::onClickHome() {
    LevelManager::LoadScene("Welcome");
}

// Panels are opened by sending their name in a show event, so this controller holds no reference
// to them; without an event manager the press does nothing.
void SetUpPanelCtrl::onClickHelp() {
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GuidePanel)});
}

void SetUpPanelCtrl::onClickAnswer() {
    // The answer panel is opened by nothing; the tip panel is the player's way to an answer.
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(TQUIEvent::UIShow, {Variant(WordGameUIConfig::TipGuidPanel)});
}

// Removal works with freshly built delegates, as they are matched by method and object. If the
// view is already gone there are no controls left to detach from.
void SetUpPanelCtrl::unbind() {
    SetUpPanel* v = m_view.Get();
    if (!v) return;
    if (Slider* s = v->SoundSlider.Get())
        s->onValueChanged().Remove(
            Delegate<void(float)>::Bind<&SetUpPanelCtrl::onSoundValueChanged>(this));
    if (TQButtonToggle* t = v->SoundToggle.Get())
        t->onClick.Remove(Delegate<void(bool)>::Bind<&SetUpPanelCtrl::onSoundToggle>(this));
    if (TQButtonScale* b = v->ReplayBtn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickReplay>(this));
    if (TQButtonScale* b = v->HomeBtn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickHome>(this));
    if (TQButtonScale* b = v->HelpBtn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickHelp>(this));
    if (TQButtonScale* b = v->AnswerBtn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&SetUpPanelCtrl::onClickAnswer>(this));
}

}  // namespace Game

TOLQ_COMPONENT(Game::SetUpPanel, "SetUpPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("Box", &Game::SetUpPanel::Box);
    t.Field("SoundToggle", &Game::SetUpPanel::SoundToggle);
    t.Field("SoundSlider", &Game::SetUpPanel::SoundSlider);
    t.Field("ReplayBtn", &Game::SetUpPanel::ReplayBtn);
    t.Field("HomeBtn", &Game::SetUpPanel::HomeBtn);
    t.Field("HelpBtn", &Game::SetUpPanel::HelpBtn);
    t.Field("AnswerBtn", &Game::SetUpPanel::AnswerBtn);
}
