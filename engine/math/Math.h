/*
 * Gives engine code small value types and inline helpers for colour, area and rotation arithmetic.
 * Colours exist as floats, which may leave the 0 to 1 range, and as bytes, with conversions both
 * ways. The rotation helpers take and return degrees and switch to radians only at the glm calls.
 * Nothing here keeps state, so calls need no order.
 */
#pragma once
// Vectors, colours, rectangles and rotations of the engine layer, on glm.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tolq::Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Clamping comes first because a value outside 0 to 1 would not fit a byte: 1.5 gives 255.
// Rounding is to the nearest step, so 0.5 becomes 127.5, then 128, and ToColor() returns about
// 0.502.
inline Color32 Color32::From(const Color& c) {
    auto ch = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(std::lround(v * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Left and lower edges are inside, right and upper ones outside, so two rectangles side by
    // side do not both claim a point on their common edge. A zero width or height contains
    // nothing.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance grows with the larger magnitude but stays at least 8e-6, so values near zero can
// still match: at 100 it is 1e-4.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace Mathf

inline Quaternion EulerDegrees(const Vector3& deg) {
    return Quaternion(deg * kDeg2Rad);
}
inline Vector3 ToEulerDegrees(const Quaternion& q) {
    return glm::eulerAngles(q) * kRad2Deg;
}
// The axis may have any length except zero, which cannot be normalized.
inline Quaternion AngleAxisDegrees(float deg, const Vector3& axis) {
    return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}

}  // namespace Tolq::Engine
