#pragma once
// 2D physics queries and trigger pairs. Every query fills a caller buffer with the colliders it
// meets, front to back, and returns how many it wrote; a full buffer keeps the front-most ones.
// Nothing here allocates per call. See docs/physics2d.md.
#include <cstdint>
#include <limits>
#include <span>

#include "engine/math/Math.h"

namespace Tolq::Engine {

class Collider2D;
class Rigidbody2D;

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};  // zero for GetRayIntersection (a point on a plane has no outline normal)
    float distance = 0;
    float fraction = 0;  // distance over the query's length (0 for an unbounded query)
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries report trigger colliders (true unless changed).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Colliders containing a world point, nearest first (lowest z: cameras look along +z).
    static int OverlapPoint(Vector2 point, std::span<Collider2D*> results,
                            int layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);

    // Colliders met by a 2D ray in the x-y plane, by distance. A ray starting inside a collider
    // hits it at distance 0 with the normal facing back along the ray.
    static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                       float distance = Infinity, int layerMask = AllLayers);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = AllLayers);

    // Colliders met by a 3D ray where it crosses each collider's plane (its world z), by the
    // distance along the ray: what a pointer ray from a camera meets.
    static int GetRayIntersection(const Ray& ray, std::span<RaycastHit2D> results,
                                  float distance = Infinity, int layerMask = AllLayers);

    // One physics step: bodies move by their velocity, then trigger enter/exit are sent. The
    // frame runs it at FramePhase::Physics with the game-time delta.
    static void Simulate(float dt);

    static std::size_t ColliderCount();
    // Trigger pairs currently overlapping (tests and tools).
    static std::size_t TriggerPairCount();
};

}  // namespace Tolq::Engine
