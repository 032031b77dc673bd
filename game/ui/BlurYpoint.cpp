// The screen blur's area is centred on the game's Ypoint; the framework reads it through this.
#include "framework/ui/effects/BlurCtrl.h"
#include "game/data/WordConfig.h"

namespace Game {
namespace {

float ypoint() {
    return WordConfig::SP()->Ypoint();
}

// Installed when the game's UI library loads; read only when the blur is pointed somewhere.
const bool installed =
    (Tolq::BlurCtrl::SetYpointSource(Tolq::Delegate<float()>::From<&ypoint>()), true);

}  // namespace
}  // namespace Game
