/*
 * Draws the player's current energy as a coloured number. The value is not cached: created(),
 * showed() and the refresh event all lead to RefreshData(), which reads it again from the user
 * data.
 */
#include "game/ui/panels/EnergyPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/ui/UIConfig.h"
#include "game/ui/word/WordPlugins.h"

TOLQ_COMPONENT(Game::EnergyPanel, "EnergyPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("energyNum", &Game::EnergyPanel::energyNum);
    t.Field("AddEnergyBtn", &Game::EnergyPanel::AddEnergyBtn);
    t.Field("LastTime", &Game::EnergyPanel::LastTime);
}

namespace Game {

// The bus holds a handler bound to this controller, so it has to be removed before the object
// goes.
EnergyPanelCtrl::~EnergyPanelCtrl() {
    if (auto* bus = Tolq::TQEventManager::SP()) bus->RemoveAllEvent(this);
}

// If a loss costs 5 and the maximum is 30, then 4 is red, 5 to 29 black and 30 green. The low test
// comes first, so red wins if both apply.
Tolq::Engine::Color EnergyPanelCtrl::EnergyColor(std::int32_t energy) {
    const WordConfig* cfg = WordConfig::SP();
    if (energy < cfg->EnergyExpendLose()) return {0.85f, 0.10f, 0.10f, 1};
    if (energy == cfg->EnergyMax()) return {0.10f, 0.65f, 0.20f, 1};
    return Tolq::Engine::Color::Black();
}

void EnergyPanelCtrl::created() {
    EnergyPanel* v = View();
    if (v->AddEnergyBtn)
        v->AddEnergyBtn->onClick.Add(
            Tolq::Delegate<void()>::Bind<&EnergyPanelCtrl::BtnOnclick>(this));
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->AddEvent(WordPlugins::RefreshEnergyPanel,
                      Tolq::TQEventHandler::Bind<&EnergyPanelCtrl::_onRefresh>(this), this);
    RefreshData();
}

void EnergyPanelCtrl::BtnOnclick() {
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->ExecuteEvent(Tolq::TQUIEvent::UIShow,
                          {Tolq::Variant(WordGameUIConfig::EnergyAdsPanel)});
}

void EnergyPanelCtrl::RefreshData() {
    EnergyPanel* v = View();
    // The refresh handler stays registered until the destructor, so an event can come when there
    // is no view to draw on.
    if (!v || !v->energyNum) return;
    const std::int32_t e = EXUserDataManager::SP()->GetEnergy();
    v->energyNum->SetColor(EnergyColor(e));
    v->energyNum->SetText(std::to_string(e));
}

}  // namespace Game
