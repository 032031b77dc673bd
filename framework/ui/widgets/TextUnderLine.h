#pragma once
// Underlines the UI text of its object with a row of underscores in the same font, size, colour
// and alignment, about as wide as the text. Made once when it starts; later changes of the text
// do not resize it.
#include "engine/core/Component.h"

namespace Tolq::Engine {
class Text;
}

namespace Tolq {

class TextUnderLine : public Engine::Component {
public:
    Engine::Text* txt = nullptr;

    // The underline made at start (nullptr before, or without a text).
    Engine::GameObject* underline() const { return m_line.Get(); }

    void Start() override;

private:
    Engine::ObjectRef<Engine::GameObject> m_line;
};

}  // namespace Tolq
