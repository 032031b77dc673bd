#pragma once
// Story and dialogue lines are shown in their own colours on the panel picture behind them; a
// light line (white) would vanish on the light picture, so the picture darkens for it.
namespace Tolq::Engine {
class Text;
}

namespace Game {

// Tints the image on the text's parent: dark behind a light text colour, untinted otherwise.
void FitLineBackdrop(Tolq::Engine::Text* text);

}  // namespace Game
