#include "game/ui/panels/SignPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/buttons/TQButtonScale.h"

TOLQ_COMPONENT(Game::SignPanel, "SignPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("content", &Game::SignPanel::content);
    t.Field("item", &Game::SignPanel::item);
    t.Field("SignBtn", &Game::SignPanel::SignBtn);
}
