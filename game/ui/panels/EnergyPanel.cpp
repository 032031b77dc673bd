#include "game/ui/panels/EnergyPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::EnergyPanel, "EnergyPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("energyNum", &Game::EnergyPanel::energyNum);
    t.Field("AddEnergyBtn", &Game::EnergyPanel::AddEnergyBtn);
    t.Field("LastTime", &Game::EnergyPanel::LastTime);
}
