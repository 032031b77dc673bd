/*
 * Casts a ray from the camera on the same object through the pointer and adds one RaycastResult
 * for each 2D collider hit. ComputeRayAndDistance turns the pointer's pixel position into a ray
 * and a length; when it fails, Raycast adds nothing. Hits land in a buffer that is kept between
 * calls and only grows, then get their distance, list position and sorting values.
 */
#include "engine/input/Physics2DRaycaster.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/input/TypeTest.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Tolq::Engine {

Physics2DRaycaster::Physics2DRaycaster() {
    hits_.resize(64);
}

Camera* Physics2DRaycaster::eventCamera() const {
    return gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
}

void Physics2DRaycaster::SetMaxRayIntersections(int n) {
    // A negative limit becomes 0, which means no limit. The buffer must grow here, because Raycast
    // does not check its size when a limit is set.
    m_MaxRayIntersections = std::max(0, n);
    if (m_MaxRayIntersections > 0 && hits_.size() < static_cast<std::size_t>(m_MaxRayIntersections))
        hits_.resize(static_cast<std::size_t>(m_MaxRayIntersections));
}

bool Physics2DRaycaster::ComputeRayAndDistance(const PointerEventData& eventData, Ray& ray,
                                               float& distance) const {
    Camera* cam = eventCamera();
    if (!cam) return false;
    const Vector2 p = eventData.position();
    const Rect px = cam->pixelRect();
    if (p.x < px.xMin() || p.x > px.xMax() || p.y < px.yMin() || p.y > px.yMax()) return false;
    const Vector3 nearPt = cam->ScreenToWorldPoint({p.x, p.y, cam->nearClipPlane()});
    const Vector3 farPt = cam->ScreenToWorldPoint({p.x, p.y, cam->farClipPlane()});
    const Vector3 d = farPt - nearPt;
    distance = glm::length(d);
    // Written this way round so that a NaN length is refused as well as zero, before the division
    // below.
    if (!(distance > 0)) return false;
    ray.origin = nearPt;
    ray.direction = d / distance;
    return true;
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData,
                                 std::vector<RaycastResult>& results) {
    Ray ray;
    float distance = 0;
    if (!ComputeRayAndDistance(eventData, ray, distance)) return;
    std::size_t cap = static_cast<std::size_t>(m_MaxRayIntersections);
    if (cap == 0) {
        // Every collider: the buffer grows with the world, not per call.
        cap = std::max<std::size_t>(Physics2D::ColliderCount(), 1);
        if (hits_.size() < cap) hits_.resize(cap);
    }
    // The span is cut to cap, not to the buffer's size: with a limit of 3 and 64 slots, at most 3
    // hits come back.
    const int n = Physics2D::GetRayIntersection(ray, std::span<RaycastHit2D>(hits_.data(), cap),
                                                distance, m_EventMask);
    const Vector3 camPos = eventCamera()->transform()->position();
    const Vector3 forward = eventCamera()->transform()->rotation() * Vector3(0, 0, 1);
    for (int i = 0; i < n; ++i) {
        const RaycastHit2D& hit = hits_[static_cast<std::size_t>(i)];
        GameObject* go = hit.collider->gameObject();
        RaycastResult r;
        r.gameObject = go;
        r.module = this;
        r.worldPosition = ray.GetPoint(hit.distance);
        r.worldNormal = -forward;
        // Measured from the camera's position, while the ray itself starts on the near plane.
        r.distance = glm::length(r.worldPosition - camPos);
        r.screenPosition = eventData.position();
        // Counts on from hits already in the list: after 2 earlier results, the first one here
        // gets 2.
        r.index = static_cast<float>(results.size());
        // The first sprite renderer that is not being destroyed sets the order; an object without
        // one keeps layer 0 and order 0.
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !IsA<SpriteRenderer>(c.get())) continue;
            const auto* sr = static_cast<const SpriteRenderer*>(c.get());
            r.sortingLayer = sr->sortingLayerID();
            r.sortingOrder = sr->sortingOrder();
            break;
        }
        results.push_back(std::move(r));
    }
}

}  // namespace Tolq::Engine

using Tolq::Engine::Physics2DRaycaster;

TOLQ_COMPONENT(Physics2DRaycaster, "Physics2DRaycaster") {
    t.Base<Tolq::Engine::BaseRaycaster>();
    t.Property<int>("m_MaxRayIntersections", &Physics2DRaycaster::maxRayIntersections,
                    &Physics2DRaycaster::SetMaxRayIntersections);
    t.Property<int>("m_EventMask", &Physics2DRaycaster::eventMask,
                    &Physics2DRaycaster::SetEventMask);
}
