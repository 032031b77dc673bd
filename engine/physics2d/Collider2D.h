#pragma once
// 2D colliders: a box, a circle or a convex polygon in the x-y plane of the collider's transform.
// Offset, rotation and scale follow the transform chain; the collider lies at the transform's
// world z, which is what the 3D ray query of pointer raycasts meets. Queries and trigger pairs
// are in Physics2D.h.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Collider2D;
class Rigidbody2D;

// Trigger callbacks. Every enabled component of a collider's object that implements this
// interface hears about the collider's trigger pairs, and so do those of the collider's body
// when the body sits on an ancestor.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

enum class ColliderShape2D { Box, Circle, Polygon };

// The collider's shape in world space, counter-clockwise for boxes and polygons.
struct WorldShape2D {
    ColliderShape2D kind = ColliderShape2D::Box;
    bool valid = false;  // degenerate (zero scale, fewer than 3 points) shapes meet nothing
    const Vector2* vertices = nullptr;
    int count = 0;
    Vector2 center{0, 0};          // circle centre
    float radius = 0;              // circle radius
    Vector2 min{0, 0}, max{0, 0};  // bounds
    float z = 0;                   // world depth of the collider's plane
};

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t) { isTrigger_ = t; }
    const Vector2& offset() const { return offset_; }
    void SetOffset(const Vector2& o);
    ColliderShape2D shapeType() const { return kind_; }

    // The body this collider moves with: a Rigidbody2D on its object or an ancestor, or none.
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounds (lower-left corner and size).
    Rect bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether the two shapes overlap (touching counts).
    bool Overlaps(const Collider2D& other) const;

    // The current world shape; recomputed only when the transform chain or the shape changed.
    // While nothing in the scene changed (SceneRevision) it is returned without any check.
    const WorldShape2D& World() const;

    // Order in which colliders were enabled; later colliders win ties in query results.
    std::uint64_t registrationSerial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    explicit Collider2D(ColliderShape2D kind) : kind_(kind) {}
    // The shape changed (size, radius, points): the cached world shape is stale.
    void ShapeChanged();
    // Local-space outline for boxes and polygons (offset not applied), or for circles nothing.
    virtual void LocalOutline(std::vector<Vector2>& out) const = 0;
    virtual float LocalRadius() const { return 0; }

private:
    friend class Physics2DWorld;
    bool chainUnchanged() const;
    void rebuild() const;

    ColliderShape2D kind_;
    bool isTrigger_ = false;
    Vector2 offset_{0, 0};
    std::uint32_t shapeVersion_ = 1;

    // Cache of the world shape, keyed on the versions of every transform up the chain.
    static constexpr int kChainCache = 8;
    mutable std::array<const void*, kChainCache> chainNodes_{};
    mutable std::array<std::uint32_t, kChainCache> chainVersions_{};
    mutable int chainDepth_ = -1;  // -1: nothing cached; kChainCache + 1: too deep to cache
    mutable std::uint64_t checkedRevision_ = 0;  // the scene revision the cache was last valid at
    mutable std::uint32_t builtShapeVersion_ = 0;
    mutable std::uint64_t builtBodyGeneration_ = 0;
    mutable std::vector<Vector2> local_;
    mutable std::vector<Vector2> world_;
    mutable WorldShape2D shape_;
    mutable Rigidbody2D* body_ = nullptr;

    std::uint64_t serial_ = 0;
    std::int32_t slot_ = -1;  // index in the world's collider list while enabled
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ColliderShape2D::Box) {}
    const Vector2& size() const { return size_; }
    void SetSize(const Vector2& s);

protected:
    void LocalOutline(std::vector<Vector2>& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderShape2D::Circle) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void LocalOutline(std::vector<Vector2>&) const override {}
    float LocalRadius() const override { return radius_; }

private:
    float radius_ = 0.5f;
};

// A convex polygon (a unit square until points are set). Points that do not make a convex outline
// are replaced by their convex hull (with an error naming the object), so a mis-authored collider
// still covers what it enclosed.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() : Collider2D(ColliderShape2D::Polygon) {}
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(const std::vector<Vector2>& pts);

    void Awake() override;

protected:
    void LocalOutline(std::vector<Vector2>& out) const override;

private:
    void validate();
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<Vector2> hull_;  // the points as used: counter-clockwise and convex
    bool validated_ = false;
};

}  // namespace Tolq::Engine
