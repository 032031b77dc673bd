#include "game/ui/panels/PingfenPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

TOLQ_COMPONENT(Game::PingfenPanel, "PingfenPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("time", &Game::PingfenPanel::time);
    t.Field("grade", &Game::PingfenPanel::grade);
}
