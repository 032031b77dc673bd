#include "game/ui/panels/EnergyAdsPanel.h"

#include "engine/core/Registry.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::EnergyAdsPanel, "EnergyAdsPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("AdsBtn", &Game::EnergyAdsPanel::AdsBtn);
    t.Field("CloseBtn", &Game::EnergyAdsPanel::CloseBtn);
    t.Field("addBtn", &Game::EnergyAdsPanel::addBtn);
}
