#include "framework/ui/widgets/TextUnderLine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Tolq {

using namespace Engine;

void TextUnderLine::Start() {
    txt = gameObject()->GetComponent<Text>();
    if (!txt) {
        Log::Warning(Cat("TextUnderLine on '", gameObject()->name(), "' has no text to underline"));
        return;
    }
    // A copy of the whole object keeps font, size, colour and alignment; it must not underline
    // itself in turn.
    GameObject* copy = nullptr;
    try {
        copy = GameObject::Instantiate(gameObject(), gameObject());
    } catch (const std::exception& e) {
        Log::Error(
            Cat("TextUnderLine on '", gameObject()->name(), "': cannot copy the text: ", e.what()));
        return;
    }
    if (auto* self = copy->GetComponent<TextUnderLine>()) GameObject::DestroyImmediate(self);
    copy->transform()->SetLocalPosition({0, 0, 0});
    m_line = copy;
    auto* line = copy->GetComponent<Text>();
    line->SetText("_");
    line->SetRaycastTarget(false);
    const float one = line->preferredWidth();
    // No measurable underscore (no glyph in the font): one is all that can be shown.
    const double n = one > 0 ? std::round(static_cast<double>(txt->preferredWidth()) / one) : 1.0;
    if (n > 1) line->SetText(std::string(static_cast<std::size_t>(std::min(n, 4096.0)), '_'));
}

TOLQ_COMPONENT(TextUnderLine, "TextUnderLine") {}

}  // namespace Tolq
