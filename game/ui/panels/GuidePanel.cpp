/*
 * Registers the guide panel with its base view and no fields of its own.
 */
#include "game/ui/panels/GuidePanel.h"

#include "engine/core/Registry.h"

TOLQ_COMPONENT(Game::GuidePanel, "GuidePanel") {
    t.Base<Tolq::TQUIBaseView>();
}
