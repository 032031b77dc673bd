// Draws the UI pictures of the game (panels, buttons, icons) from signed distance fields and packs
// them into one atlas: <out>/ui.png and <out>/ui.atlas.json with 9-slice borders.
//   tolq_gen_ui assets/Resources/Img/UI

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr float kPi = 3.14159265f;

struct V2 {
    float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float len(V2 a) {
    return std::sqrt(dot(a, a));
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// An S-curve from 0 at e0 to 1 at e1, flat at both ends. The two edges must differ, as their
// distance is the divisor.
float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};
// Takes 0xRRGGBB; alpha comes separately, so 0x3DB24A gives 61, 178 and 74 out of 255.
Col hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

using Sdf = std::function<float(V2)>;
using Paint = std::function<Col(V2)>;

// Straight-alpha picture, y down.
struct Image {
    int w, h;
    std::vector<Col> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), Col{0, 0, 0, 0}) {}
    void over(int x, int y, Col c) {
        Col& d = px[static_cast<size_t>(y * w + x)];
        // Source-over for colours not multiplied by alpha: the sums are weighted by coverage and
        // divided by the resulting alpha. Half-transparent white over opaque black gives grey 0.5
        // at alpha 1, while over an empty pixel the new colour is taken as it is. x and y must lie
        // inside the picture.
        float a = c.a + d.a * (1 - c.a);
        // Two fully transparent layers would divide by zero below.
        if (a <= 0) return;
        d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
        d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
        d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
        d.a = a;
    }
    // Fills where sdf < 0, anti-aliased over one pixel; soft widens the edge (shadows, glows).
    void fill(const Sdf& sdf, const Paint& paint, float soft = 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Shapes are sampled at pixel centres, so a whole-number edge runs between two
                // pixels and comes out sharp.
                V2 p{x + 0.5f, y + 0.5f};
                float d = sdf(p);
                // A hard edge goes from full to no cover between d = -0.5 and 0.5, with half cover
                // on the outline itself. A soft one spreads from -soft to soft, so a shadow
                // reaches `soft` pixels beyond its shape and the picture needs a margin for it.
                float cov = soft > 0 ? 1 - smooth(-soft, soft, d) : clamp01(0.5f - d);
                if (cov <= 0) continue;
                Col c = paint(p);
                // Coverage scales the paint's own alpha, so translucent paints keep smooth edges
                // too. Calls of fill stack up: later ones lie on top.
                c.a *= cov;
                over(x, y, c);
            }
    }
    void fill(const Sdf& sdf, Col c, float soft = 0) {
        fill(
            sdf, [c](V2) { return c; }, soft);
    }
};

// ---- distance functions (pixels; negative inside) ----
Sdf roundBox(V2 c, V2 half, float r) {
    return [=](V2 p) {
        // Measures against a box shrunk by r and then takes r off, which rounds the corners and
        // keeps the outer size. r may be at most the shorter half side; when equal, as in the
        // sliders, the ends are half circles.
        V2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
        V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}
Sdf circle(V2 c, float r) {
    return [=](V2 p) { return len(p - c) - r; };
}
float segDist(V2 p, V2 a, V2 b) {
    V2 pa = p - a, ba = b - a;
    // The projection onto the line is clamped to the segment, so points beyond an end measure to
    // that end; this makes the caps round. a and b must differ, or the division is by zero.
    float h = clamp01(dot(pa, ba) / dot(ba, ba));
    return len(pa - ba * h);
}
// A stroke along a polyline, with round caps.
Sdf polyline(std::vector<V2> pts, float width) {
    return [=](V2 p) {
        // The nearest segment counts, so joints are rounded like the caps. Fewer than two points
        // leave the huge start value and nothing is drawn.
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, segDist(p, pts[i], pts[i + 1]));
        return d - width * 0.5f;
    };
}
// A stroke along a circular arc from angle a0 to a1 (radians, y down).
Sdf arc(V2 c, float r, float a0, float a1, float width) {
    std::vector<V2> pts;
    // 48 chords are enough at this scale: the ring in replay, 16 px in radius and about 4.66
    // radians long, strays from the true circle by about 0.02 px.
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * i / n;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polyline(pts, width);
}
// Any simple polygon.
Sdf polygon(std::vector<V2> v) {
    return [=](V2 p) {
        // d holds the smallest squared distance to an edge, with the root taken once at the end.
        // The sign starts outside and flips with each edge crossed, so the points may run either
        // way round.
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            // Neighbouring points must not coincide: the edge's squared length is the divisor in
            // the next line.
            V2 e = v[j] - v[i], w = p - v[i];
            V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
            d = std::min(d, dot(b, b));
            // The three tests agree, all true or all false, exactly when a horizontal ray from p
            // crosses this edge. An odd number of crossings means inside.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
    // Keeps what is in a and not in b. Cutting a smaller shape out of a larger one leaves a ring,
    // which is how the buttons and boxes get their rims.
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf grow(Sdf a, float by) {
    // Moves the outline outwards by `by` pixels, or inwards when negative. Sharp polygon corners
    // come out rounded when grown, which the icons use.
    return [=](V2 p) { return a(p) - by; };
}
Sdf shift(Sdf a, V2 by) {
    // Sampling at p - by moves the shape by +by; as y points down, {0, 4} lowers it by 4 px.
    return [=](V2 p) { return a(p - by); };
}
Paint vgrad(float y0, float y1, Col top, Col bottom) {
    // Above y0 and below y1 the end colours simply continue. The two heights must differ.
    return [=](V2 p) { return mix(top, bottom, clamp01((p.y - y0) / (y1 - y0))); };
}

// ---- the pictures ----
struct Entry {
    std::string name;
    Image img;
    int border[4] = {0, 0, 0, 0};  // left, bottom, right, top
};

// `top` and `bottom` are the ends of the face's gradient, `edge` the darker lip beneath it, and
// `rim` the light line around the face, which the buttons tone down with 40 % of `top`.
struct Palette {
    Col top, bottom, edge, rim;
};
const Palette kGreen{hex(0x8BE36A), hex(0x3DB24A), hex(0x2B8238), hex(0xD8FFC8)};
const Palette kOrange{hex(0xFFC25A), hex(0xF28A1E), hex(0xC25E12), hex(0xFFF0C0)};
const Palette kBlue{hex(0x6FD3FF), hex(0x2F8FE6), hex(0x1F63B0), hex(0xD6F4FF)};
const Palette kRed{hex(0xFF8A78), hex(0xE4473A), hex(0xA92F26), hex(0xFFE0DA)};
const Palette kPurple{hex(0xC59BFF), hex(0x8A55E6), hex(0x6236B0), hex(0xEEE0FF)};

// A glossy pill button: darker bottom lip, gradient face, soft top shine.
Entry button(const std::string& name, const Palette& pal, int w, int h, float r) {
    Entry e{name, Image(w, h)};
    const float lip = 7;
    // For 160 x 84 the face covers x 3 to 157 and y 3 to 76. The rows below hold the lip, which
    // ends at 82, so nothing is cut off by the picture's edge.
    V2 c{w * 0.5f, (h - lip) * 0.5f + 1};
    V2 half{w * 0.5f - 3, (h - lip) * 0.5f - 2};
    // Painted from back to front: shadow, lip, face, rim line, shine. The lip is the same shape
    // moved down, so only its lower part shows under the opaque face.
    e.img.fill(shift(roundBox(c, half, r), {0, 4}), hex(0x000000, 0.25f), 2.5f);
    e.img.fill(shift(roundBox(c, half, r), {0, lip - 1}), pal.edge);
    e.img.fill(roundBox(c, half, r), vgrad(c.y - half.y, c.y + half.y, pal.top, pal.bottom));
    e.img.fill(subtract(roundBox(c, half, r), roundBox(c, half - V2{2.5f, 2.5f}, r - 2.5f)),
               mix(pal.rim, pal.top, 0.4f));
    V2 sc{c.x, c.y - half.y * 0.45f};
    e.img.fill(roundBox(sc, {half.x - r * 0.55f, half.y * 0.28f}, half.y * 0.28f),
               vgrad(sc.y - half.y * 0.3f, sc.y + half.y * 0.3f, Col{1, 1, 1, 0.55f},
                     Col{1, 1, 1, 0.08f}));
    // The slices must hold the whole corner, or it would be stretched: with r = 34 it ends 37 px
    // from the side and the border is 40. At the bottom the lip is added, which makes 45.
    int b = static_cast<int>(r + 6);
    e.border[0] = b;
    e.border[2] = b;
    e.border[1] = static_cast<int>(r + lip + 4);
    e.border[3] = b;
    return e;
}

Entry roundButton(const std::string& name, const Palette& pal, int size) {
    // Six rows more than columns leave room for the lip and the shadow below the circle. The
    // borders stay zero, since a circle has no straight part to stretch.
    Entry e{name, Image(size, size + 6)};
    float r = size * 0.5f - 4;
    V2 c{size * 0.5f, size * 0.5f};
    e.img.fill(circle(c + V2{0, 6}, r), hex(0x000000, 0.25f), 2.5f);
    e.img.fill(circle(c + V2{0, 5}, r), pal.edge);
    e.img.fill(circle(c, r), vgrad(c.y - r, c.y + r, pal.top, pal.bottom));
    e.img.fill(subtract(circle(c, r), circle(c, r - 3)), mix(pal.rim, pal.top, 0.4f));
    e.img.fill(roundBox(c - V2{0, r * 0.5f}, {r * 0.55f, r * 0.22f}, r * 0.22f),
               Col{1, 1, 1, 0.35f});
    return e;
}

// Panel body: cream face, warm border, soft shadow.
Entry panel(const std::string& name, Col face, Col border, Col shadow, int size, float r,
            float bw) {
    Entry e{name, Image(size, size)};
    // The body sits 2 px above the middle because the shadow falls below: at size 160 it covers y
    // 8 to 148, and the shadow fades out at 158.
    V2 c{size * 0.5f, size * 0.5f - 2};
    V2 half{size * 0.5f - 8, size * 0.5f - 10};
    e.img.fill(shift(roundBox(c, half, r), {0, 6}), shadow, 4);
    e.img.fill(roundBox(c, half, r), border);
    // Inset and radius shrink by the same bw, so the inner corner runs parallel to the outer one
    // and the border has one width throughout.
    e.img.fill(roundBox(c, half - V2{bw, bw}, r - bw), face);
    // The face minus itself moved 3 px down leaves a thin light line along the top edge.
    e.img.fill(subtract(roundBox(c, half - V2{bw, bw}, r - bw),
                        roundBox(c + V2{0, 3}, half - V2{bw, bw}, r - bw)),
               Col{1, 1, 1, 0.6f});
    // At the bottom the body starts 12 px above the picture's edge and the corner takes another r,
    // so r + 12 just holds both, shadow included.
    int b = static_cast<int>(r + 12);
    for (int& v : e.border) v = b;
    return e;
}

Entry box(const std::string& name, Col face, Col rim, int size, float r, float rimW) {
    Entry e{name, Image(size, size)};
    V2 c{size * 0.5f, size * 0.5f};
    V2 half{size * 0.5f - 2, size * 0.5f - 2};
    // The rim is cut out as a ring instead of lying under the face. Faces such as those of capsule
    // and card_glow are translucent or fully transparent, and a filled shape would show through
    // them.
    if (rimW > 0)
        e.img.fill(subtract(roundBox(c, half, r), roundBox(c, half - V2{rimW, rimW}, r - rimW)),
                   rim);
    e.img.fill(roundBox(c, half - V2{rimW, rimW}, r - rimW), face);
    // The box starts 2 px inside the picture, so the corner ends at r + 2 and lies wholly within
    // the border slice.
    int b = static_cast<int>(r + 4);
    for (int& v : e.border) v = b;
    return e;
}

Entry ribbon(const std::string& name) {
    const int w = 220, h = 84;
    Entry e{name, Image(w, h)};
    V2 c{w * 0.5f, 38};
    // The body spans y 10 to 66 and its shadow fades out at 75, inside the 84 rows.
    V2 half{w * 0.5f - 6, 28};
    e.img.fill(shift(roundBox(c, half, 26), {0, 6}), hex(0x8A3E0A, 0.45f), 3);
    e.img.fill(shift(roundBox(c, half, 26), {0, 5}), kOrange.edge);
    e.img.fill(roundBox(c, half, 26),
               vgrad(c.y - half.y, c.y + half.y, kOrange.top, kOrange.bottom));
    e.img.fill(subtract(roundBox(c, half, 26), roundBox(c, half - V2{3, 3}, 23)), hex(0xFFE2A0));
    e.img.fill(roundBox(c - V2{0, 13}, {half.x - 24, 6}, 6), Col{1, 1, 1, 0.35f});
    // The rounded ends finish 32 px from each side, so 40 keeps them unstretched. The top and
    // bottom slices leave 8 rows in between to stretch.
    e.border[0] = e.border[2] = 40;
    e.border[1] = 40;
    e.border[3] = 36;
    return e;
}

// A white glyph with a dark soft outline so it reads on any button.
Entry icon(const std::string& name, int size, const Sdf& shape, Col fill = Col{1, 1, 1, 1},
           Col outline = hex(0x5A2E0A, 0.55f)) {
    Entry e{name, Image(size, size)};
    // The grown copy goes first and the glyph on top, so 2.5 px of outline remain around it,
    // slightly lower for depth. Holes and narrow gaps in the glyph fill with outline colour too.
    // `size` must match the size the shape was built for.
    e.img.fill(shift(grow(shape, 2.5f), {0, 2}), outline, 1.2f);
    e.img.fill(shape, fill);
    return e;
}

Sdf gear(int n) {
    // Coordinates in the glyph functions are written for a 64 x 64 grid, and k scales them to the
    // wanted size.
    const float k = n / 64.0f;
    V2 c{32 * k, 32 * k};
    Sdf body = circle(c, 17 * k);
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4;
        V2 d{std::cos(a), std::sin(a)};
        V2 o = c + d * (20 * k);
        // Turns the point into the tooth's own axes, x outwards and y sideways, so one upright box
        // serves for the eight directions. The teeth reach from radius 14 to 26 and so overlap the
        // body, which ends at 17. The captures are copies, as the function outlives the loop.
        Sdf tooth = [=](V2 p) {
            V2 q = p - o;
            V2 r{q.x * d.x + q.y * d.y, -q.x * d.y + q.y * d.x};
            return roundBox({0, 0}, {6 * k, 5.5f * k}, 2 * k)(r);
        };
        body = unite(body, tooth);
    }
    return subtract(body, circle(c, 7.5f * k));
}

Sdf house(int n) {
    const float k = n / 64.0f;
    Sdf roof = grow(polygon({{32 * k, 9 * k}, {56 * k, 31 * k}, {8 * k, 31 * k}}), 2.5f * k);
    Sdf body = roundBox({32 * k, 40 * k}, {15 * k, 14 * k}, 3 * k);
    // The door reaches y 55 while the body ends at 54, so the cut runs through the bottom edge and
    // leaves no sliver beneath.
    return subtract(unite(roof, body), roundBox({32 * k, 46 * k}, {5 * k, 9 * k}, 2 * k));
}

Sdf replay(int n) {
    const float k = n / 64.0f;
    V2 c{32 * k, 33 * k};
    // Most of a ring, open at the top right, its top end carrying an arrow head that points
    // along the ring into the gap.
    const float r = 16 * k, aEnd = -kPi * 0.5f;
    // Runs clockwise on screen from the right over the bottom and left to just before the top. It
    // stops 0.2 radians, or 3.2 px, short of the arrow's base; the round cap of 4 px bridges that
    // and stays hidden under the head.
    Sdf ring = arc(c, r, -0.15f, kPi * 1.5f - 0.2f, 8 * k);
    V2 end{c.x + std::cos(aEnd) * r, c.y + std::sin(aEnd) * r};
    V2 radial{std::cos(aEnd), std::sin(aEnd)};
    // The tangent at the ring's end, in the direction of growing angles. At the top it is {1, 0},
    // so the head points right.
    V2 along{-std::sin(aEnd), std::cos(aEnd)};
    Sdf head = grow(
        polygon({end + radial * (10 * k), end + along * (12 * k), end - radial * (10 * k)}), 1 * k);
    return unite(ring, head);
}

Sdf question(int n) {
    const float k = n / 64.0f;
    Sdf hook = arc({32 * k, 23 * k}, 11 * k, -kPi * 1.05f, kPi * 0.45f, 8 * k);
    // Repeats the end of the arc, about (33.7, 33.9) on the grid, so the stem joins the hook
    // without a step.
    V2 end{32 * k + std::cos(kPi * 0.45f) * 11 * k, 23 * k + std::sin(kPi * 0.45f) * 11 * k};
    Sdf stem = polyline({end, {32 * k, 40 * k}}, 8 * k);
    return unite(unite(hook, stem), circle({32 * k, 51 * k}, 5 * k));
}

Sdf chevron(int n, bool right) {
    const float k = n / 64.0f;
    // The left values mirror the right ones around x = 32: 24 becomes 40 and 42 becomes 22.
    float x0 = right ? 24 : 40, x1 = right ? 42 : 22;
    return polyline({{x0 * k, 14 * k}, {x1 * k, 32 * k}, {x0 * k, 50 * k}}, 10 * k);
}

Sdf cross(int n) {
    const float k = n / 64.0f;
    return unite(polyline({{18 * k, 18 * k}, {46 * k, 46 * k}}, 10 * k),
                 polyline({{46 * k, 18 * k}, {18 * k, 46 * k}}, 10 * k));
}

Sdf plus(int n) {
    const float k = n / 64.0f;
    return unite(polyline({{32 * k, 14 * k}, {32 * k, 50 * k}}, 11 * k),
                 polyline({{14 * k, 32 * k}, {50 * k, 32 * k}}, 11 * k));
}

// A single polyline, so both strokes share a round joint at the lowest point.
Sdf check(int n) {
    const float k = n / 64.0f;
    return polyline({{15 * k, 33 * k}, {27 * k, 45 * k}, {50 * k, 19 * k}}, 10 * k);
}

Sdf bulb(int n) {
    const float k = n / 64.0f;
    Sdf glass =
        unite(circle({32 * k, 26 * k}, 15 * k),
              polygon({{22 * k, 34 * k}, {42 * k, 34 * k}, {38 * k, 44 * k}, {26 * k, 44 * k}}));
    Sdf base = unite(roundBox({32 * k, 48 * k}, {7 * k, 2.5f * k}, 2 * k),
                     roundBox({32 * k, 54 * k}, {5 * k, 2.5f * k}, 2 * k));
    // With y down these angles lie between the left and the top of the glass. The arc is cut out
    // of it, so the icon's outline colour shows there as a highlight.
    Sdf shine = arc({32 * k, 26 * k}, 8.5f * k, kPi * 1.05f, kPi * 1.45f, 3.5f * k);
    return unite(subtract(glass, shine), base);
}

Sdf book(int n) {
    const float k = n / 64.0f;
    // The pages cover x 9 to 31 and 33 to 55; the 2 px left between them read as the spine.
    Sdf left = roundBox({20 * k, 33 * k}, {11 * k, 17 * k}, 3 * k);
    Sdf right = roundBox({44 * k, 33 * k}, {11 * k, 17 * k}, 3 * k);
    Sdf pages = unite(left, right);
    Sdf lines = unite(unite(polyline({{13 * k, 26 * k}, {26 * k, 26 * k}}, 2.5f * k),
                            polyline({{13 * k, 34 * k}, {26 * k, 34 * k}}, 2.5f * k)),
                      unite(polyline({{38 * k, 26 * k}, {51 * k, 26 * k}}, 2.5f * k),
                            polyline({{38 * k, 34 * k}, {51 * k, 34 * k}}, 2.5f * k)));
    return subtract(pages, lines);
}

Sdf bolt(int n) {
    const float k = n / 64.0f;
    return grow(polygon({{37 * k, 6 * k},
                         {15 * k, 36 * k},
                         {30 * k, 36 * k},
                         {25 * k, 58 * k},
                         {49 * k, 26 * k},
                         {34 * k, 26 * k}}),
                1.5f * k);
}

// Ends near x = 35, so that soundOn and soundOff can place their waves or cross to the right of
// the same cone.
Sdf speaker(int n) {
    const float k = n / 64.0f;
    return grow(polygon({{10 * k, 25 * k},
                         {20 * k, 25 * k},
                         {33 * k, 13 * k},
                         {33 * k, 51 * k},
                         {20 * k, 39 * k},
                         {10 * k, 39 * k}}),
                1.5f * k);
}
Sdf soundOn(int n) {
    const float k = n / 64.0f;
    // Both waves are centred on the cone's open end and reach 54 degrees up and down from the
    // horizontal.
    return unite(speaker(n),
                 unite(arc({33 * k, 32 * k}, 10 * k, -kPi * 0.3f, kPi * 0.3f, 4.5f * k),
                       arc({33 * k, 32 * k}, 19 * k, -kPi * 0.3f, kPi * 0.3f, 4.5f * k)));
}
Sdf soundOff(int n) {
    const float k = n / 64.0f;
    return unite(speaker(n), unite(polyline({{40 * k, 24 * k}, {54 * k, 40 * k}}, 5 * k),
                                   polyline({{54 * k, 24 * k}, {40 * k, 40 * k}}, 5 * k)));
}

Sdf video(int n) {
    const float k = n / 64.0f;
    Sdf body = roundBox({27 * k, 32 * k}, {17 * k, 13 * k}, 4 * k);
    Sdf lens =
        grow(polygon({{44 * k, 30 * k}, {56 * k, 22 * k}, {56 * k, 42 * k}, {44 * k, 34 * k}}),
             1.5f * k);
    // The triangle is a hole in the camera's body, not a shape on top, so it shows the outline
    // colour in an icon.
    Sdf play = polygon({{22 * k, 25 * k}, {33 * k, 32 * k}, {22 * k, 39 * k}});
    return subtract(unite(body, lens), play);
}

Sdf star(V2 c, float outer, float inner) {
    std::vector<V2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and goes on in steps of 36 degrees, with tips at even and notches at
        // odd indices.
        float a = -kPi / 2 + i * kPi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polygon(v);
}

Entry starPicture(const std::string& name, int size, bool lit) {
    Entry e{name, Image(size, size)};
    // Centred a little low because a five-pointed star reaches further up than down: at size 96
    // its tips lie between about y 9 and 85 before the growth.
    V2 c{size * 0.5f, size * 0.53f};
    // The same geometry serves the lit and the empty star, so one can replace the other without a
    // shift.
    Sdf s = grow(star(c, size * 0.44f, size * 0.2f), size * 0.03f);
    e.img.fill(shift(grow(s, 3), {0, 3}), hex(0x7A3A00, lit ? 0.5f : 0.3f), 1.5f);
    if (lit) {
        e.img.fill(s, hex(0xE08A00));
        e.img.fill(grow(s, -size * 0.05f),
                   vgrad(c.y - size * 0.4f, c.y + size * 0.4f, hex(0xFFF27A), hex(0xFFB400)));
    } else {
        e.img.fill(s, hex(0x9A8F80));
        e.img.fill(grow(s, -size * 0.05f), hex(0xC9BFAE));
    }
    return e;
}

// Rays behind a win celebration.
Entry sunburst(const std::string& name, int size) {
    Entry e{name, Image(size, size)};
    V2 c{size * 0.5f, size * 0.5f};
    const int rays = 16;
    e.img.fill(
        [=](V2 p) {
            V2 q = p - c;
            float a = std::atan2(q.y, q.x);
            // Counts in rays: atan2 gives -8 to 8 here, and adding 100 keeps the value positive,
            // since fmod would return negative fractions for negative input.
            float f = std::fmod(a / (2 * kPi) * rays + 100.0f, 1.0f);
            // A mask of -1 and 1 rather than a distance. Each ray fills 44 % of its 22.5 degrees,
            // about 9.9, and max() below clips the rays to a circle.
            float inRay = std::fabs(f - 0.5f) < 0.22f ? -1.0f : 1.0f;
            return std::max(len(q) - size * 0.49f, inRay);
        },
        [=](V2 p) {
            float t = clamp01(len(p - c) / (size * 0.5f));
            return Col{1.0f, 0.93f, 0.55f, (1 - t) * 0.85f};
        });
    e.img.fill(
        circle(c, size * 0.2f),
        [=](V2 p) {
            // The glow's alpha is already zero at 0.2 of the size and stays there, so the soft
            // edge brings no visible rim.
            float t = clamp01(len(p - c) / (size * 0.2f));
            return Col{1, 1, 0.85f, (1 - t * t) * 0.9f};
        },
        size * 0.08f);
    return e;
}

Entry slider(const std::string& name, Col face, Col rim, int w, int h) {
    Entry e{name, Image(w, h)};
    V2 c{w * 0.5f, h * 0.5f};
    // The radius equals the half height, which gives full half circles at both ends: 12 px for a
    // height of 28.
    float r = h * 0.5f - 2;
    e.img.fill(roundBox(c, {w * 0.5f - 2, r}, r), rim);
    e.img.fill(roundBox(c, {w * 0.5f - 5, r - 3}, r - 3), face);
    int b = static_cast<int>(r + 3);
    for (int& v : e.border) v = b;
    return e;
}

Entry knob(const std::string& name, int size) {
    // The four extra rows at the bottom take the shadow.
    Entry e{name, Image(size, size + 4)};
    V2 c{size * 0.5f, size * 0.5f};
    float r = size * 0.5f - 3;
    e.img.fill(circle(c + V2{0, 3}, r), hex(0x000000, 0.3f), 2);
    e.img.fill(circle(c, r), hex(0xE08A1E));
    e.img.fill(circle(c, r - 4), vgrad(c.y - r, c.y + r, hex(0xFFFFFF), hex(0xFFE6B0)));
    return e;
}

// ---- packing ----
void writeAtlas(std::vector<Entry>& entries, const std::string& outDir) {
    const int pad = 4, width = 1024;
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tallest first, so that pictures of similar height share a shelf and little space is lost.
    // Only indices are sorted: `at` and the JSON keep the order of `entries`.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return entries[a].img.h > entries[b].img.h; });
    struct Place {
        int x, y;
    };
    std::vector<Place> at(entries.size());
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        const Image& im = entries[i].img;
        // Starts a new shelf below the tallest picture of the current one. A picture may be at
        // most 1016 px wide, which is the sheet less the padding on both sides.
        if (x + im.w + pad > width) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += im.w + pad;
        shelf = std::max(shelf, im.h);
    }
    // Rounds up to a multiple of 4 by integer division: 366 becomes 368.
    const int height = (y + shelf + pad + 3) / 4 * 4;

    Tolq::Engine::Texture2D sheet(width, height, "ui");
    auto put = [&](int px, int py, const Col& c) {
        // Pixels outside the sheet are dropped, which keeps the write below within the buffer.
        if (px < 0 || py < 0 || px >= width || py >= height) return;
        std::uint8_t* row = sheet.Data() + (static_cast<size_t>(py) * width + px) * 4;
        // Clamped before rounding, since a value beyond 0 to 1 would not fit a byte; 0.5 becomes
        // 128.
        auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); };
        row[0] = q(c.r);
        row[1] = q(c.g);
        row[2] = q(c.b);
        row[3] = q(c.a);
    };
    std::string json = "{\n  \"pixelsPerUnit\": 100,\n  \"sprites\": {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Image& im = e.img;
        // Edge pixels repeat into the padding, so filtering at the rect's border stays clean.
        for (int yy = -2; yy < im.h + 2; ++yy)
            for (int xx = -2; xx < im.w + 2; ++xx) {
                // Clamping the source position repeats the nearest edge pixel. Two pixels on each
                // side use half of the padding of 4, so neighbours' copies touch but do not
                // overlap.
                int sx = std::clamp(xx, 0, im.w - 1), sy = std::clamp(yy, 0, im.h - 1);
                put(at[i].x + xx, at[i].y + yy, im.px[static_cast<size_t>(sy * im.w + sx)]);
            }
        char line[256];
        // The rect is x, y, width and height without the repeated edge. The entry's brace stays
        // open until the optional border has been added. Names go in unescaped and must fit the
        // line buffer together with the numbers.
        std::snprintf(line, sizeof line, "    \"%s\": {\"rect\": [%d, %d, %d, %d]", e.name.c_str(),
                      at[i].x, at[i].y, im.w, im.h);
        json += line;
        if (e.border[0] || e.border[1] || e.border[2] || e.border[3]) {
            std::snprintf(line, sizeof line, ", \"border\": [%d, %d, %d, %d]", e.border[0],
                          e.border[1], e.border[2], e.border[3]);
            json += line;
        }
        // The last entry gets no comma, which JSON would not accept.
        json += i + 1 < entries.size() ? "},\n" : "}\n";
    }
    json += "  }\n}\n";
    const std::string png = outDir + "/ui.png";
    std::string error;
    if (!Tolq::Engine::ImageIO::SavePNG(sheet, png, &error)) {
        // Ends the program before the JSON is written, so a failed picture does not leave a new
        // description beside it.
        std::fprintf(stderr, "gen_ui: cannot write %s: %s\n", png.c_str(), error.c_str());
        std::exit(1);
    }
    std::ofstream(outDir + "/ui.atlas.json") << json;
    std::printf("gen_ui: %zu pictures in %s (%dx%d)\n", entries.size(), png.c_str(), width, height);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::vector<Entry> e;
    const Col cream = hex(0xFFF7E4), warm = hex(0xE7A04A), shadowBrown = hex(0x5A2E0A, 0.35f);
    e.push_back(panel("panel", cream, warm, shadowBrown, 160, 36, 6));
    e.push_back(
        panel("panel_dark", hex(0x2C2A3A, 0.92f), hex(0x8C86B8), hex(0x000000, 0.4f), 160, 30, 4));
    e.push_back(box("well", hex(0xF4E4C6), hex(0xE2C898), 96, 20, 3));
    e.push_back(box("bubble", hex(0xFFFFFF), hex(0x5A3A22), 96, 26, 4));
    e.push_back(box("tag", hex(0xFFD36B), hex(0xC27A20), 64, 18, 3));
    e.push_back(box("capsule", hex(0x000000, 0.45f), hex(0xFFFFFF, 0.55f), 64, 28, 2));
    e.push_back(box("card", hex(0xFFFDF6), hex(0xE9C58E), 96, 18, 4));
    // The face has alpha 0, so only the ring is visible and what lies behind shows through the
    // middle.
    e.push_back(box("card_glow", hex(0x000000, 0.0f), hex(0xFFC83A), 96, 22, 5));
    e.push_back(ribbon("ribbon"));
    e.push_back(button("btn_green", kGreen, 160, 84, 34));
    e.push_back(button("btn_orange", kOrange, 160, 84, 34));
    e.push_back(button("btn_blue", kBlue, 160, 84, 34));
    e.push_back(button("btn_red", kRed, 160, 84, 34));
    e.push_back(button("btn_purple", kPurple, 160, 84, 34));
    e.push_back(roundButton("round_orange", kOrange, 96));
    e.push_back(roundButton("round_blue", kBlue, 96));
    e.push_back(roundButton("round_green", kGreen, 96));
    e.push_back(roundButton("round_red", kRed, 72));
    e.push_back(slider("slider_track", hex(0x6B4A2E), hex(0x4A3020), 96, 28));
    e.push_back(slider("slider_fill", hex(0x7FDB5A), hex(0x3C9E3E), 96, 28));
    e.push_back(knob("slider_knob", 48));
    // Passed both to the shape and to its picture; the two have to agree, or the glyph would sit
    // off centre or be cut.
    const int n = 64;
    e.push_back(icon("icon_close", n, cross(n)));
    e.push_back(icon("icon_gear", n, gear(n)));
    e.push_back(icon("icon_home", n, house(n)));
    e.push_back(icon("icon_replay", n, replay(n)));
    e.push_back(icon("icon_help", n, question(n)));
    e.push_back(icon("icon_left", n, chevron(n, false)));
    e.push_back(icon("icon_right", n, chevron(n, true)));
    e.push_back(icon("icon_bulb", n, bulb(n)));
    e.push_back(icon("icon_book", n, book(n)));
    e.push_back(icon("icon_plus", n, plus(n)));
    e.push_back(icon("icon_check", n, check(n)));
    e.push_back(icon("icon_sound_on", n, soundOn(n)));
    e.push_back(icon("icon_sound_off", n, soundOff(n)));
    e.push_back(icon("icon_video", n, video(n)));
    e.push_back(icon("icon_bolt", n, bolt(n), hex(0xFFE14A), hex(0x7A4A00, 0.7f)));
    e.push_back(icon("stamp_check", n, check(n), hex(0x3DB24A), hex(0xFFFFFF, 0.9f)));
    e.push_back(starPicture("star", 96, true));
    e.push_back(starPicture("star_empty", 96, false));
    e.push_back(sunburst("sunburst", 256));
    {
        Entry white{"white", Image(8, 8)};
        // Set directly instead of through fill, so the outermost pixels are fully opaque too. A
        // border of 3 leaves 2 px in the middle to stretch.
        for (auto& p : white.img.px) p = Col{1, 1, 1, 1};
        for (int& v : white.border) v = 3;
        e.push_back(std::move(white));
    }
    writeAtlas(e, argv[1]);
    return 0;
}
