/*
 * Compares the player's energy with the configured loss cost and maximum, and asks for a panel
 * through the event bus when energy is short. Only energy below the cost refuses the dialogue.
 */
#include "game/level/EnergyGate.h"

#include "engine/core/Variant.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIBaseCtrl.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/ui/UIConfig.h"

namespace Game {

namespace {
void show(std::int32_t id) {
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->ExecuteEvent(Tolq::TQUIEvent::UIShow, {Tolq::Variant(id)});
}
}  // namespace

bool EnergyGate::OpenChoiceDialogue() {
    const std::int32_t energy = EXUserDataManager::SP()->GetEnergy();
    const WordConfig* cfg = WordConfig::SP();
    if (energy < cfg->EnergyExpendLose()) {
        show(WordGameUIConfig::EnergyAdsPanel);
        return false;
    }
    // With a cost of 5 and a maximum of 30, energy 5 to 29 opens the dialogue along with the
    // energy panel, and 30 opens it alone.
    if (energy < cfg->EnergyMax()) {
        const Tolq::TQUIBaseCtrl* panel =
            Tolq::TQUIMananger::SP()->GetUICtrl(WordGameUIConfig::EnergyPanel);
        if (!panel || !panel->IsShow()) show(WordGameUIConfig::EnergyPanel);
    }
    return true;
}

}  // namespace Game
