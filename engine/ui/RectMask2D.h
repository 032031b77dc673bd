#pragma once
// Clips the UI graphics below it to its rectangle (nested masks intersect), and refuses pointer
// hits outside it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/VertexHelper.h"

namespace Tolq::Engine {

class RectTransform;

class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    RectTransform* rectTransform() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint,
                                const Camera* eventCamera) const override;
    // Whether a world point lies inside this mask and every enabled mask above it.
    bool IsVisible(const Vector3& worldPoint) const;
};

}  // namespace Tolq::Engine
