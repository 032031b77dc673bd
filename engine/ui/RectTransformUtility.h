#pragma once
// Screen points and UI rectangles. eventCamera is the canvas's camera, or nullptr for an overlay
// canvas (whose world space is screen pixels).
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {
// Where the ray through screenPoint meets the rectangle's plane, in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, const Vector2& screenPoint,
                                        const Camera* cam, Vector3& world);
// The same in the rectangle's local space (the pivot at the origin).
bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, const Vector2& screenPoint,
                                        const Camera* cam, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform* rt, const Vector2& screenPoint,
                                  const Camera* cam);
Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
}  // namespace RectTransformUtility

}  // namespace Tolq::Engine
