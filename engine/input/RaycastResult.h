#pragma once
// One hit of a pointer raycast: the object, who found it, and what decides its place among hits.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class BaseRaycaster;

struct RaycastResult {
    ObjectRef<GameObject> gameObject;
    ObjectRef<BaseRaycaster> module;
    float distance = 0;    // from the event camera to the hit point
    float index = 0;       // order among the hits of its raycaster
    int depth = 0;         // draw order inside a canvas (higher is on top)
    int sortingLayer = 0;  // sorting layer id
    int sortingOrder = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};

    bool isValid() const { return module && gameObject; }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace Tolq::Engine
