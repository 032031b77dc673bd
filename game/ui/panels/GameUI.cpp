#include "game/ui/panels/GameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::GameUI, "GameUI") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("TipBtn", &Game::GameUI::TipBtn);
    t.Field("StoryBtn", &Game::GameUI::StoryBtn);
    t.Field("MenuBtn", &Game::GameUI::MenuBtn);
    t.Field("StageBtnBox", &Game::GameUI::StageBtnBox);
    t.Field("PreStageBtn", &Game::GameUI::PreStageBtn);
    t.Field("NextStageBtn", &Game::GameUI::NextStageBtn);
    t.Field("LevelTxt", &Game::GameUI::LevelTxt);
    t.Field("TipLight", &Game::GameUI::TipLight);
    t.Field("Default", &Game::GameUI::Default);
}
