#include "game/ui/panels/StoryPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::StoryPanel, "StoryPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("PreBtn", &Game::StoryPanel::PreBtn);
    t.Field("NextBtn", &Game::StoryPanel::NextBtn);
    t.Field("storyText", &Game::StoryPanel::storyText);
}
