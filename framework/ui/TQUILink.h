#pragma once
// Binds an object tree already placed in a scene to its panel controller as that panel's view,
// so the panel needs no loading.
#include <cstdint>

#include "engine/core/Component.h"

namespace Tolq {

class TQUILink : public Engine::Component {
public:
    std::int32_t UIID = 0;
    void Awake() override;
};

}  // namespace Tolq
