/*
 * Maps screen points onto UI rectangles by casting a ray at the rectangle's plane. The world-space
 * hit feeds the local-space conversion, which in turn feeds the containment test. When a
 * conversion returns false its output argument is left untouched, and callers may rely on a value
 * they put there beforehand.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Tolq::Engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, const Vector2& sp,
                                        const Camera* cam, Vector3& world) {
    if (!rt) return false;
    Vector3 origin, dir;
    if (cam) {
        origin = cam->ScreenToWorldPoint({sp.x, sp.y, cam->nearClipPlane()});
        if (cam->orthographic()) {
            dir = cam->transform()->rotation() * Vector3(0, 0, 1);
        } else {
            dir = glm::normalize(origin - cam->transform()->position());
        }
    } else {
        // Without a camera, screen pixels are world x and y. The ray runs straight along z, and t
        // may be negative, so the starting depth does not limit what it can hit.
        origin = {sp.x, sp.y, -1000.0f};
        dir = {0, 0, 1};
    }
    const Vector3 normal = rt->rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(normal, dir);
    // A ray parallel to the plane has no single meeting point, and the division below would blow
    // up.
    if (std::fabs(denom) < 1e-8f) return false;
    const float t = glm::dot(rt->position() - origin, normal) / denom;
    world = origin + dir * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, const Vector2& sp,
                                        const Camera* cam, Vector2& local) {
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rt, sp, cam, w)) return false;
    const Vector3 l = rt->InverseTransformPoint(w);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rt, const Vector2& sp, const Camera* cam) {
    Vector2 l;
    if (!ScreenPointToLocalPointInRectangle(rt, sp, cam, l)) return false;
    const Rect r = rt->rect();
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace Tolq::Engine::RectTransformUtility
