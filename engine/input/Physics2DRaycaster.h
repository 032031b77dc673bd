#pragma once
// Pointer hits on 2D colliders, for the camera on the same object: a ray from the camera through
// the pointer meets colliders front to back; each hit takes the sorting layer and order of the
// SpriteRenderer on its object.
#include <vector>

#include "engine/input/BaseRaycaster.h"
#include "engine/physics2d/Physics2D.h"

namespace Tolq::Engine {

class Physics2DRaycaster : public BaseRaycaster {
public:
    Physics2DRaycaster();

    Camera* eventCamera() const override;
    // At most this many colliders per pointer; 0 means every collider the ray meets.
    int maxRayIntersections() const { return m_MaxRayIntersections; }
    void SetMaxRayIntersections(int n);
    // Layers whose colliders can be hit.
    int eventMask() const { return m_EventMask; }
    void SetEventMask(int mask) { m_EventMask = mask; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

protected:
    // The ray through the pointer and its length to the far plane; false off the camera's view.
    bool ComputeRayAndDistance(const PointerEventData& eventData, Ray& ray, float& distance) const;

    int m_MaxRayIntersections = 0;
    int m_EventMask = ~0;

private:
    std::vector<RaycastHit2D> hits_;
};

}  // namespace Tolq::Engine
