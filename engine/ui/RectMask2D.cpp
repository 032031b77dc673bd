/*
 * Tests points against mask rectangles. The screen test looks at one mask alone, while the
 * world-point test walks up the parent chain and stops at the first mask that excludes the point.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tolq::Engine {

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& sp, const Camera* cam) const {
    if (!isActiveAndEnabled()) return true;
    RectTransform* rt = rectTransform();
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, sp, cam);
}

// Each mask compares in its own local space, so a rotated or scaled mask still works. Points
// exactly on an edge count as inside.
bool RectMask2D::IsVisible(const Vector3& world) const {
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        auto* m = g->GetComponent<RectMask2D>();
        if (!m || !m->isActiveAndEnabled()) continue;
        auto* rt = m->rectTransform();
        if (!rt) continue;
        const Vector3 l = rt->InverseTransformPoint(world);
        const Rect r = rt->rect();
        if (l.x < r.xMin() || l.x > r.xMax() || l.y < r.yMin() || l.y > r.yMax()) return false;
    }
    return true;
}

TOLQ_COMPONENT(RectMask2D, "RectMask2D") {}

}  // namespace Tolq::Engine
