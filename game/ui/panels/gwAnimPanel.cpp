/*
 * Registers the win panel with its base view's fields, adding none.
 */
#include "game/ui/panels/gwAnimPanel.h"

#include "engine/core/Registry.h"

TOLQ_COMPONENT(Game::gwAnimPanel, "gwAnimPanel") {
    t.Base<Tolq::TQUIBaseView>();
}
