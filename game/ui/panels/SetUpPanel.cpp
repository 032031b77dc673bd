#include "game/ui/panels/SetUpPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"

TOLQ_COMPONENT(Game::SetUpPanel, "SetUpPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("Box", &Game::SetUpPanel::Box);
    t.Field("SoundToggle", &Game::SetUpPanel::SoundToggle);
    t.Field("SoundSlider", &Game::SetUpPanel::SoundSlider);
    t.Field("ReplayBtn", &Game::SetUpPanel::ReplayBtn);
    t.Field("HomeBtn", &Game::SetUpPanel::HomeBtn);
    t.Field("HelpBtn", &Game::SetUpPanel::HelpBtn);
    t.Field("AnswerBtn", &Game::SetUpPanel::AnswerBtn);
}
