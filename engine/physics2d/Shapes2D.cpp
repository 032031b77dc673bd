/*
 * Tests points, rays and pairs of shapes against circles and convex polygons, and builds or checks
 * convex outlines. The shape queries first turn away shapes marked invalid, then branch on the
 * kind: circles use distances to the centre, polygons walk their edges. Overlap compares bounding
 * boxes before the exact test. Polygon vertices must run counter-clockwise, because the edge
 * normals and the sign of Cross decide which side is inside.
 */
#include "engine/physics2d/Shapes2D.h"

#include <algorithm>
#include <cmath>

namespace Tolq::Engine::Shapes2D {

namespace {
constexpr float kEps = 1e-6f;

// Boxes that only share an edge or corner count as overlapping, so touching shapes still reach the
// exact test.
bool BoundsOverlap(const WorldShape2D& a, const WorldShape2D& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Projection interval of a polygon on an axis.
void Project(const WorldShape2D& s, Vector2 axis, float& lo, float& hi) {
    // Starting from vertex 0 needs at least one vertex. The axis need not be of unit length: both
    // polygons are projected on the same one, so their intervals are scaled alike.
    lo = hi = glm::dot(s.vertices[0], axis);
    for (int i = 1; i < s.count; ++i) {
        const float p = glm::dot(s.vertices[i], axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
}

// True when some edge normal of a separates the two polygons.
bool SeparatedByEdgesOf(const WorldShape2D& a, const WorldShape2D& b) {
    for (int i = 0; i < a.count; ++i) {
        const Vector2 e = a.vertices[(i + 1) % a.count] - a.vertices[i];
        const Vector2 axis{e.y, -e.x};  // outward for counter-clockwise outlines
        float alo, ahi, blo, bhi;
        Project(a, axis, alo, ahi);
        Project(b, axis, blo, bhi);
        // The comparison is strict, so polygons that just touch are not separated.
        if (ahi < blo || bhi < alo) return true;
    }
    return false;
}

// Projects p on the line through a and b, then clamps to the segment. For p (3,4), a (0,0) and b
// (2,0), t is 6/4, clamped to 1, and the result is 1 + 16 = 17. A segment of zero length keeps t
// at 0 and measures to a.
float DistanceSqToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector2 q = a + ab * t - p;
    return glm::dot(q, q);
}

bool PolygonContains(const WorldShape2D& s, Vector2 p) {
    for (int i = 0; i < s.count; ++i) {
        const Vector2 a = s.vertices[i], b = s.vertices[(i + 1) % s.count];
        // Relative tolerance so points on an edge count as inside at any scale.
        const Vector2 e = b - a;
        // In a counter-clockwise outline the inside lies to the left of each edge, where the cross
        // product is positive.
        if (Cross(e, p - a) < -kEps * (std::fabs(e.x) + std::fabs(e.y) + 1.0f)) return false;
    }
    return true;
}

bool CirclePolygon(const WorldShape2D& c, const WorldShape2D& poly) {
    // The edge loop alone would miss a small circle deep inside a large polygon, as no edge comes
    // within its radius.
    if (PolygonContains(poly, c.center)) return true;
    const float r2 = c.radius * c.radius;
    for (int i = 0; i < poly.count; ++i)
        if (DistanceSqToSegment(c.center, poly.vertices[i], poly.vertices[(i + 1) % poly.count]) <=
            r2)
            return true;
    return false;
}
}  // namespace

bool ContainsPoint(const WorldShape2D& s, Vector2 p) {
    if (!s.valid) return false;
    if (p.x < s.min.x || p.x > s.max.x || p.y < s.min.y || p.y > s.max.y) return false;
    if (s.kind == ColliderShape2D::Circle) {
        const Vector2 d = p - s.center;
        return glm::dot(d, d) <= s.radius * s.radius;
    }
    return PolygonContains(s, p);
}

bool RayCast(const WorldShape2D& s, Vector2 o, Vector2 d, float maxT, float& t, Vector2& normal) {
    if (!s.valid) return false;
    if (s.kind == ColliderShape2D::Circle) {
        const Vector2 m = o - s.center;
        const float c = glm::dot(m, m) - s.radius * s.radius;
        // The origin is inside the circle or on its rim.
        if (c <= 0) {
            t = 0;
            normal = -d;
            return true;
        }
        const float b = glm::dot(m, d);
        if (b > 0) return false;  // outside and pointing away
        // With d of unit length the hit solves t² + 2bt + c = 0. From (-5,0) along (1,0) at a
        // circle of radius 1 around the origin, b is -5, c is 24 and disc is 1, so the nearer root
        // is 5 - 1 = 4.
        const float disc = b * b - c;
        if (disc < 0) return false;
        const float hit = -b - std::sqrt(disc);
        if (hit > maxT) return false;
        t = std::max(hit, 0.0f);
        normal = glm::normalize(o + d * t - s.center);
        return true;
    }
    // Convex polygon clipping: the ray is inside between its last entry and first exit.
    float enter = 0, exit = maxT;
    // Stays in place when no edge raises enter above 0, as for a ray that starts inside.
    Vector2 enterNormal = -d;
    for (int i = 0; i < s.count; ++i) {
        const Vector2 a = s.vertices[i], b = s.vertices[(i + 1) % s.count];
        const Vector2 e = b - a;
        Vector2 n{e.y, -e.x};
        const float len = glm::length(n);
        // Repeated vertices give an edge without a direction, and dividing by its length would
        // give NaN.
        if (len <= 0) continue;
        n /= len;
        const float num = glm::dot(n, a - o);  // > 0: origin is on the inner side of this edge
        const float den = glm::dot(n, d);
        if (std::fabs(den) < kEps) {
            if (num < -kEps) return false;  // parallel and outside
            continue;
        }
        const float hit = num / den;
        // A ray running against the outward normal enters through this edge, otherwise it leaves.
        // For the square (0,0) to (2,2) and a ray from (-1,1) along (1,0), the left edge sets
        // enter to -1/-1 = 1 and the right edge limits exit to 3/1 = 3, so t ends as 1.
        if (den < 0) {
            if (hit > enter) {
                enter = hit;
                enterNormal = n;
            }
        } else {
            exit = std::min(exit, hit);
        }
        if (enter > exit) return false;
    }
    t = enter;
    normal = enterNormal;
    return true;
}

bool Overlap(const WorldShape2D& a, const WorldShape2D& b) {
    if (!a.valid || !b.valid || !BoundsOverlap(a, b)) return false;
    const bool ac = a.kind == ColliderShape2D::Circle, bc = b.kind == ColliderShape2D::Circle;
    if (ac && bc) {
        const Vector2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (ac) return CirclePolygon(a, b);
    if (bc) return CirclePolygon(b, a);
    // Two convex polygons are apart exactly when an edge normal of one of them separates them, so
    // the edges of both must be tried.
    return !SeparatedByEdgesOf(a, b) && !SeparatedByEdgesOf(b, a);
}

// Builds the lower chain from left to right and the upper chain back again, both in h. Fewer than
// three distinct points come back sorted, without a hull.
void ConvexHull(std::vector<Vector2> pts, std::vector<Vector2>& out) {
    out.clear();
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Equal points are neighbours after the sort, which std::unique relies on.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        out = pts;
        return;
    }
    std::vector<Vector2> h(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The bound lower keeps the upper chain from popping the finished lower one, whose last point
    // is where this chain starts.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the first point again, so that copy is dropped.
    h.resize(k - 1);
    out = std::move(h);
}

bool IsConvex(const std::vector<Vector2>& pts) {
    const std::size_t n = pts.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float c = Cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
        // Nearly straight corners have no reliable sign and do not count.
        if (std::fabs(c) < kEps) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    if (sign == 0) return false;  // all collinear
    // A star-shaped outline turns one way at every corner but winds more than once.
    float turn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 e1 = pts[(i + 1) % n] - pts[i], e2 = pts[(i + 2) % n] - pts[(i + 1) % n];
        // Adds up the signed turn at each corner. One trip round gives 2π either way, while a
        // five-pointed star turns 144 degrees five times, 4π in all, and is refused.
        turn += std::atan2(Cross(e1, e2), glm::dot(e1, e2));
    }
    return std::fabs(std::fabs(turn) - 2 * kPi) < 1e-3f;
}

}  // namespace Tolq::Engine::Shapes2D
