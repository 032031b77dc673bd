#include "game/ui/panels/TipGuidPanel.h"

#include "engine/core/Registry.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::TipGuidPanel, "TipGuidPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("AdsBtn", &Game::TipGuidPanel::AdsBtn);
    t.Field("GetAnswerBtn", &Game::TipGuidPanel::GetAnswerBtn);
}
