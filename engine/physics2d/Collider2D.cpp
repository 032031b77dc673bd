/*
 * Keeps a world-space shape for each collider and rebuilds it lazily, when a query finds it out of
 * date. Setters and parent changes only mark the shape stale and notify the physics world; bounds,
 * point and overlap queries all go through World(), which decides whether the cached shape still
 * holds. Box, circle and polygon supply local geometry, and the shared rebuild applies the offset
 * and the transform. The last lines register the components' properties with their accessors.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/Shapes2D.h"

namespace Tolq::Engine {

void Collider2D::ShapeChanged() {
    ++shapeVersion_;
    Physics2DWorld::Get().ShapesChanged();
}

void Collider2D::SetOffset(const Vector2& o) {
    offset_ = o;
    ShapeChanged();
}

// World() is called for its side effect: a rebuild looks up body_ again, so reading the field
// without it could return an outdated body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    World();
    return body_;
}

Rect Collider2D::bounds() const {
    const WorldShape2D& s = World();
    if (!s.valid) return {};
    return {s.min.x, s.min.y, s.max.x - s.min.x, s.max.y - s.min.y};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return Shapes2D::ContainsPoint(World(), worldPoint);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    return Shapes2D::Overlap(World(), other.World());
}

// Compares the object and its ancestors, with their transform versions, against those recorded by
// rebuild(). The depth test inside the loop catches a chain that grew, the final one a chain that
// shrank. A chain deeper than kChainCache was not fully recorded, so it counts as changed.
bool Collider2D::chainUnchanged() const {
    if (chainDepth_ < 0 || chainDepth_ > kChainCache) return false;
    if (builtShapeVersion_ != shapeVersion_) return false;
    if (builtBodyGeneration_ != Physics2DWorld::Get().BodyGeneration()) return false;
    // Walks objects rather than transforms: every step here is inline.
    int i = 0;
    for (const GameObject* g = gameObject(); g; g = g->parent(), ++i) {
        if (i >= chainDepth_) return false;
        if (chainNodes_[i] != g || chainVersions_[i] != g->transform()->version()) return false;
    }
    return i == chainDepth_;
}

// Checks run from cheap to costly. If scene revision, shape version and body generation all match,
// the shape is returned at once. Otherwise the parent chain is walked, and only a real difference
// causes a rebuild. Storing the revision afterwards lets further queries in the same revision skip
// the walk.
const WorldShape2D& Collider2D::World() const {
    const std::uint64_t revision = SceneRevision::Current();
    if (revision == checkedRevision_ && builtShapeVersion_ == shapeVersion_ &&
        builtBodyGeneration_ == Physics2DWorld::Get().BodyGeneration())
        return shape_;
    if (!chainUnchanged()) rebuild();
    checkedRevision_ = revision;
    return shape_;
}

void Collider2D::rebuild() const {
    const Transform* tr = transform();
    int depth = 0;
    for (const GameObject* g = gameObject(); g; g = g->parent(), ++depth) {
        if (depth < kChainCache) {
            chainNodes_[depth] = g;
            chainVersions_[depth] = g->transform()->version();
        }
    }
    // One past the limit marks a chain too deep to cache, which chainUnchanged() rejects.
    chainDepth_ = depth <= kChainCache ? depth : kChainCache + 1;
    builtShapeVersion_ = shapeVersion_;
    builtBodyGeneration_ = Physics2DWorld::Get().BodyGeneration();
    body_ = gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;

    const Matrix4 m = tr ? tr->LocalToWorldMatrix() : Matrix4(1.0f);
    // The 2D part of the world matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
    const Vector2 ax{m[0][0], m[0][1]}, ay{m[1][0], m[1][1]}, t{m[3][0], m[3][1]};
    auto apply = [&](Vector2 p) { return ax * p.x + ay * p.y + t; };
    const float det = Shapes2D::Cross(ax, ay);
    WorldShape2D& s = shape_;
    s.kind = kind_;
    s.z = m[3][2];
    // The determinant is the factor by which the transform scales area. A scale of (0, 2) gives 0:
    // the shape collapses to a line and is marked invalid.
    s.valid = std::fabs(det) > 1e-12f;

    if (kind_ == ColliderShape2D::Circle) {
        s.center = apply(offset_);
        // A circle stays a circle under uneven scale by taking the longer axis: radius 1 with
        // scale (2, 3) becomes 3.
        s.radius = LocalRadius() * std::max(glm::length(ax), glm::length(ay));
        s.valid = s.valid && s.radius > 0;
        s.min = s.center - Vector2(s.radius);
        s.max = s.center + Vector2(s.radius);
        s.vertices = nullptr;
        s.count = 0;
        return;
    }
    LocalOutline(local_);
    world_.resize(local_.size());
    for (std::size_t i = 0; i < local_.size(); ++i) world_[i] = apply(local_[i] + offset_);
    if (det < 0) std::reverse(world_.begin(), world_.end());  // a mirrored transform flips winding
    // The shape borrows the storage of world_, so this pointer holds only until the next rebuild
    // resizes or refills that vector.
    s.vertices = world_.data();
    s.count = static_cast<int>(world_.size());
    s.valid = s.valid && s.count >= 3;
    if (s.count > 0) {
        s.min = s.max = world_[0];
        for (const Vector2& v : world_) {
            s.min = glm::min(s.min, v);
            s.max = glm::max(s.max, v);
        }
    }
}

void Collider2D::OnEnable() {
    Physics2DWorld::Get().Add(this);
}

void Collider2D::OnDisable() {
    Physics2DWorld::Get().Remove(this);
}

// A depth of -1 fails the first test in chainUnchanged(), so the recorded ancestors cannot be
// reused once World() reaches that check.
void Collider2D::OnTransformParentChanged() {
    chainDepth_ = -1;
    checkedRevision_ = 0;
    Physics2DWorld::Get().ShapesChanged();
}

// ---- shapes ----

void BoxCollider2D::SetSize(const Vector2& s) {
    size_ = s;
    ShapeChanged();
}

// Corners run counterclockwise from the lower left: size (2, 4) gives (-1,-2), (1,-2), (1,2),
// (-1,2). Taking the absolute size keeps that order when a component is negative.
void BoxCollider2D::LocalOutline(std::vector<Vector2>& out) const {
    const Vector2 h = glm::abs(size_) * 0.5f;
    out.assign({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& pts) {
    points_ = pts;
    // Cleared before ShapeChanged(), so an outline requested from then on is validated against the
    // new points. Before waking, the check waits for Awake() or the first LocalOutline().
    validated_ = false;
    ShapeChanged();
    if (IsAwake()) validate();
}

void PolygonCollider2D::Awake() {
    validate();
}

// Derives hull_ from points_, which stays as given. Fewer than three points leave hull_ empty, so
// rebuild() marks the shape invalid.
void PolygonCollider2D::validate() {
    validated_ = true;
    const std::string where = gameObject() ? gameObject()->PathFrom() : std::string("?");
    if (points_.size() < 3) {
        hull_.clear();
        Log::Error(Cat("PolygonCollider2D on '", where, "': needs at least 3 points, has ",
                       points_.size(), "; it meets nothing"));
        return;
    }
    if (Shapes2D::IsConvex(points_)) {
        hull_ = points_;
        // The sum of cross products is twice the signed area, negative for clockwise points. The
        // square (0,0), (0,1), (1,1), (1,0) sums to -2 and is reversed, so the hull winds
        // counterclockwise like the box outline.
        float area = 0;
        for (std::size_t i = 0; i < hull_.size(); ++i)
            area += Shapes2D::Cross(hull_[i], hull_[(i + 1) % hull_.size()]);
        if (area < 0) std::reverse(hull_.begin(), hull_.end());
        return;
    }
    Shapes2D::ConvexHull(points_, hull_);
    Log::Error(Cat("PolygonCollider2D on '", where, "': the ", points_.size(),
                   " points do not make a convex outline; using their convex hull (", hull_.size(),
                   " points)"));
}

void PolygonCollider2D::LocalOutline(std::vector<Vector2>& out) const {
    // A query can arrive before Awake() has run, and hull_ must be derived before it is copied
    // out.
    if (!validated_) const_cast<PolygonCollider2D*>(this)->validate();
    out = hull_;
}

}  // namespace Tolq::Engine

using namespace Tolq::Engine;

// Writes to offset go through its setter, not the field, so they also mark the cached shape stale.
TOLQ_COMPONENT(Collider2D, "Collider2D") {
    t.Property<bool>("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
    t.Property<const Vector2&>("offset", &Collider2D::offset, &Collider2D::SetOffset);
}

TOLQ_COMPONENT(BoxCollider2D, "BoxCollider2D") {
    t.Base<Collider2D>();
    t.Property<const Vector2&>("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

TOLQ_COMPONENT(CircleCollider2D, "CircleCollider2D") {
    t.Base<Collider2D>();
    t.Property<float>("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

TOLQ_COMPONENT(PolygonCollider2D, "PolygonCollider2D") {
    t.Base<Collider2D>();
    t.Property<const std::vector<Vector2>&>("points", &PolygonCollider2D::points,
                                            &PolygonCollider2D::SetPoints);
}
