/*
 * Pairs each panel id with its controller class, builds the controller around the id's record and
 * hands it to the UI manager.
 */
#include "game/ui/UIPanels.h"

#include <memory>

#include "framework/ui/TQUIMananger.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/EnergyAdsPanel.h"
#include "game/ui/panels/EnergyPanel.h"
#include "game/ui/panels/GameLosePanel.h"
#include "game/ui/panels/GameUI.h"
#include "game/ui/panels/GameWinPanel.h"
#include "game/ui/panels/GuidePanel.h"
#include "game/ui/panels/PingfenPanel.h"
#include "game/ui/panels/SayPanel.h"
#include "game/ui/panels/SetUpPanel.h"
#include "game/ui/panels/SignPanel.h"
#include "game/ui/panels/StoryPanel.h"
#include "game/ui/panels/TipGuidPanel.h"
#include "game/ui/panels/gwAnimPanel.h"

namespace Game {

namespace {
// The lookup throws for an id without a record, so the registry must be filled before this runs.
// The UI manager is used without a null test and must already exist.
template <class Ctrl>
void reg(std::int32_t id) {
    Tolq::TQUIMananger::SP()->RegisterUICtrl(id, std::make_shared<Ctrl>(UIConfig::GetTQUIVo(id)));
}
}  // namespace

// The pairing is kept by hand. A new panel needs its record in UIConfig::Init() and a line here
// under the same id; if one lookup throws, the lines after it do not run and those panels stay
// without a controller.
void RegisterPanelControllers() {
    reg<GameUICtrl>(EXUIConfig::GameUI);
    reg<GameWinPanelCtrl>(EXUIConfig::GameWinPanel);
    reg<GameLosePanelCtrl>(EXUIConfig::GameLosePanel);
    reg<SetUpPanelCtrl>(EXUIConfig::SetUpPanel);
    reg<GuidePanelCtrl>(EXUIConfig::GuidePanel);
    reg<SayPanelCtrl>(WordGameUIConfig::SayPanle);
    reg<StoryPanelCtrl>(WordGameUIConfig::StoryPanle);
    reg<TipGuidPanelCtrl>(WordGameUIConfig::TipGuidPanel);
    reg<EnergyPanelCtrl>(WordGameUIConfig::EnergyPanel);
    reg<EnergyAdsPanelCtrl>(WordGameUIConfig::EnergyAdsPanel);
    reg<PingfenPanelCtrl>(WordGameUIConfig::PingfenPanel);
    reg<gwAnimPanelCtrl>(WordGameUIConfig::gwAnimPanel);
    reg<SignPanelCtrl>(WordGameUIConfig::SignPanel);
}

}  // namespace Game
