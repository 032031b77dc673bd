/*
 * Chooses a tint for the picture behind a text from how bright the text's own colour is.
 */
#include "game/ui/panels/LineBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game {

void FitLineBackdrop(Tolq::Engine::Text* text) {
    if (!text) return;
    Tolq::Engine::Transform* parent = text->transform()->parent();
    auto* back = parent ? parent->gameObject()->GetComponent<Tolq::Engine::Image>() : nullptr;
    if (!back) return;
    const Tolq::Engine::Color& c = text->color();
    // Green weighs most: yellow text of 0.85, 0.62, 0.05 gives about 0.63 and leaves the picture
    // untinted, white gives 1 and darkens it.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    back->SetColor(luminance > 0.7f ? Tolq::Engine::Color{0.30f, 0.24f, 0.20f, 1}
                                    : Tolq::Engine::Color::White());
}

}  // namespace Game
