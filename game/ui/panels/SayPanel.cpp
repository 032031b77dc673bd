#include "game/ui/panels/SayPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::SayPanel, "SayPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("otherBtn", &Game::SayPanel::otherBtn);
    t.Field("NextBtn", &Game::SayPanel::NextBtn);
    t.Field("SayText", &Game::SayPanel::SayText);
    t.Field("CharactarsImg", &Game::SayPanel::CharactarsImg);
    t.Field("ContinueText", &Game::SayPanel::ContinueText);
}
