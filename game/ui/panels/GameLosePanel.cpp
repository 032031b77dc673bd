#include "game/ui/panels/GameLosePanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::GameLosePanel, "GameLosePanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("HomeBtn", &Game::GameLosePanel::HomeBtn);
    t.Field("ResetBtn", &Game::GameLosePanel::ResetBtn);
    t.Field("AdsBox", &Game::GameLosePanel::AdsBox);
    t.Field("EndText", &Game::GameLosePanel::EndText);
}
