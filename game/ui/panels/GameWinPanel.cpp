#include "game/ui/panels/GameWinPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::GameWinPanel, "GameWinPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("NextBtn", &Game::GameWinPanel::NextBtn);
    t.Field("AdsBox", &Game::GameWinPanel::AdsBox);
    t.Field("endText", &Game::GameWinPanel::endText);
}
