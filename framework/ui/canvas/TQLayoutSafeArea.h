#pragma once
// Keeps its rectangle inside the device's safe area (clear of notches and rounded corners) and
// above the ad banner while one shows: one frame after it starts, it moves the rectangle's edges
// by the unsafe margins, converted to canvas units, and fits again whenever the insets or the
// banner change. A stretched rectangle is inset on every side; one anchored to a point moves by
// the margins of the edges it is anchored to (a bottom-anchored box rises above the banner, a
// centred one stays centred in the safe area). The shifts add to the authored offsets.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace Tolq {

class TQLayoutSafeArea : public Engine::Component {
public:
    void Start() override;
    void Update() override;

    // The inset itself, with the director's canvas units per screen pixel (tests call it).
    void Fit(float uiScale);

private:
    Engine::Routine fitNextFrame();

    bool m_fitted = false;
    float m_scale = 1.0f;
    unsigned m_version = 0;  // Platform::InsetsVersion() of the last fit
    Engine::Vector2 m_authoredMin{0, 0}, m_authoredMax{0, 0};
};

}  // namespace Tolq
