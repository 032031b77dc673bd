#pragma once
// Shape tests on world shapes: points, rays and overlaps of circles and convex polygons.
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace Tolq::Engine::Shapes2D {

inline float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

bool ContainsPoint(const WorldShape2D& s, Vector2 p);

// Entry distance of the ray o + t·d (d of unit length) for t in [0, maxT]; a ray starting inside
// enters at 0 with the normal −d. False when it misses.
bool RayCast(const WorldShape2D& s, Vector2 o, Vector2 d, float maxT, float& t, Vector2& normal);

bool Overlap(const WorldShape2D& a, const WorldShape2D& b);

// Counter-clockwise convex hull (monotone chain); collinear points are dropped.
void ConvexHull(std::vector<Vector2> pts, std::vector<Vector2>& out);
// Whether the outline is convex (either winding, no three consecutive collinear points required).
bool IsConvex(const std::vector<Vector2>& pts);

}  // namespace Tolq::Engine::Shapes2D
