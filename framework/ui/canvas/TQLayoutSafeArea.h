#pragma once
// Keeps its rectangle inside the device's safe area (clear of notches and rounded corners): one
// frame after it starts, it insets the rectangle's corners by the unsafe margins, converted to
// canvas units. Meant for rectangles whose anchors span their parent. Done once.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Tolq {

class TQLayoutSafeArea : public Engine::Component {
public:
    void Start() override;

    // The inset itself, with the director's canvas units per screen pixel (tests call it).
    void Fit(float uiScale);

private:
    Engine::Routine fitNextFrame();
};

}  // namespace Tolq
