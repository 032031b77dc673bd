#pragma once
// Hides its object as soon as the game starts it (objects visible only while editing).
#include "engine/core/Component.h"

namespace Tolq {

class HideObjectScript : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Tolq
