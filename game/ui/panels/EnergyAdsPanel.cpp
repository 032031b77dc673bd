/*
 * Adds the configured award to the player's energy when a result of true arrives, then asks the
 * energy display to redraw.
 */
#include "game/ui/panels/EnergyAdsPanel.h"

#include "engine/core/Registry.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/ui/word/WordPlugins.h"

TOLQ_COMPONENT(Game::EnergyAdsPanel, "EnergyAdsPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("AdsBtn", &Game::EnergyAdsPanel::AdsBtn);
    t.Field("CloseBtn", &Game::EnergyAdsPanel::CloseBtn);
    t.Field("addBtn", &Game::EnergyAdsPanel::addBtn);
}

namespace Game {

void EnergyAdsPanelCtrl::created() {
    EnergyAdsPanel* v = View();
    if (v->CloseBtn)
        v->CloseBtn->onClick.Add(Tolq::Delegate<void()>::Bind<&EnergyAdsPanelCtrl::Hide>(this));
}

// The award needs a boolean true as the first argument; an empty list, another type or false adds
// nothing.
void EnergyAdsPanelCtrl::_AddEnergy(std::string_view tag, Tolq::Args args) {
    if (!args.empty() && args[0].GetKind() == Tolq::Variant::Kind::Bool && args[0].AsBool())
        AddEnergy();
}

void EnergyAdsPanelCtrl::AddEnergy() {
    EXUserDataManager::SP()->ChangeEnergy(WordConfig::SP()->EnergyAwardAds());
    // Sent after the change, because EnergyPanelCtrl reads the stored energy when this event
    // reaches it.
    if (auto* bus = Tolq::TQEventManager::SP()) bus->ExecuteEvent(WordPlugins::RefreshEnergyPanel);
}

}  // namespace Game
