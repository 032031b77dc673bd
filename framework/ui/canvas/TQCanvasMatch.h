#pragma once
// On an object with a canvas scaler: when it starts, scales with the screen size against the
// engine configuration's reference resolution, matching the axis the director fitted.
#include "engine/core/Component.h"

namespace Tolq {

class TQCanvasMatch : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Tolq
