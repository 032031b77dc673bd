#pragma once
// How the reference resolution fits the screen. The director computes it at start-up and pushes
// it here, so the UI layer scales canvases and safe areas without reaching up to the director.
#include "engine/math/Math.h"

namespace Tolq {

struct TQScreenFit {
    Engine::Vector2 referenceResolution{640, 1136};
    float matchWidthOrHeight = 0;
    // Canvas units per screen pixel.
    float uiScale = 1;

    // The fit pushed last, or nullptr before the director has started (or after Clear()).
    static const TQScreenFit* Current();
    static void Publish(const TQScreenFit& fit);
    static void Clear();
};

}  // namespace Tolq
