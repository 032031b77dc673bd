/*
 * Builds the mesh of a sprite in one of several ways: one stretched quad, a grid of up to nine
 * quads that keeps the borders, or a part of the picture cut by a fill amount. Setters only store
 * a value and mark the vertices dirty; OnPopulateMesh later picks the builder by type. Positions
 * are in local rectangle units, texture coordinates are fractions passed through the active
 * sprite, and pixelsPerUnit links the two scales.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tolq::Engine {

void Image::SetSprite(const std::shared_ptr<Sprite>& s) {
    // Sprites are compared by pointer, so editing the same sprite in place does not mark the mesh
    // dirty.
    if (s == sprite_) return;
    sprite_ = s;
    SetVerticesDirty();
}

void Image::SetOverrideSprite(const std::shared_ptr<Sprite>& s) {
    if (s == override_) return;
    override_ = s;
    SetVerticesDirty();
}

void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool p) {
    preserveAspect_ = p;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool f) {
    fillCenter_ = f;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float a) {
    // Clamped before the comparison, so raising an already full image from 1 to 1.5 triggers no
    // rebuild.
    a = std::clamp(a, 0.0f, 1.0f);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int o) {
    fillOrigin_ = o;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool c) {
    fillClockwise_ = c;
    SetVerticesDirty();
}

const Texture2D* Image::mainTexture() const {
    const auto& s = activeSprite();
    // White leaves the vertex colour as the visible colour when there is no sprite or it has no
    // texture.
    return s && s->texture() ? s->texture().get() : Texture2D::White().get();
}

// Gives sprite pixels per canvas unit. A sprite at 200 on a canvas with reference 100 gives 2, so
// 64 pixels take up 32 units. The object is checked first because canvas() dereferences it;
// without a canvas the reference is 100.
float Image::pixelsPerUnit() const {
    const auto& s = activeSprite();
    const Canvas* c = gameObject() ? canvas() : nullptr;
    const float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return s ? s->pixelsPerUnit() / ref : 1.0f;
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !activeSprite()) return;
    // The anchors are brought together first, so that the size delta can stand for the whole size
    // instead of an addition to a stretched anchor box.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const auto& s = activeSprite();
    if (!s) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    // Fits the largest rectangle of the sprite's aspect inside r and shares out the spare space by
    // the pivot. A 200x100 sprite in a 100x100 rectangle has want 2 and have 1, so the height
    // becomes 50 and a pivot of 0.5 moves y up by 25. The height checks keep both divisions valid.
    if (preserveAspect_ && (type_ == Type::Simple || type_ == Type::Filled) &&
        s->rect().height > 0 && r.height > 0) {
        const float want = s->rect().width / s->rect().height;
        const float have = r.width / r.height;
        const Vector2 piv = rt->pivot();
        if (want > have) {
            const float h = r.width / want;
            r.y += (r.height - h) * piv.y;
            r.height = h;
        } else {
            const float w = r.height * want;
            r.x += (r.width - w) * piv.x;
            r.width = w;
        }
    }
    switch (type_) {
        case Type::Simple:
            Simple(vh, r);
            break;
        case Type::Sliced:
        case Type::Tiled:
            // Without a border there is nothing to keep unstretched, so a single quad is enough.
            s->HasBorder() ? Sliced(vh, r) : Simple(vh, r);
            break;
        case Type::Filled:
            Filled(vh, r);
            break;
    }
}

void Image::Simple(VertexHelper& vh, const Rect& r) {
    const Sprite& s = *activeSprite();
    const Color32 c = Color32::From(color());
    const UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, c, s.UV(0, 0)},
                           {{r.xMin(), r.yMax(), 0}, c, s.UV(0, 1)},
                           {{r.xMax(), r.yMax(), 0}, c, s.UV(1, 1)},
                           {{r.xMax(), r.yMin(), 0}, c, s.UV(1, 0)}};
    vh.AddQuad(q);
}

void Image::Sliced(VertexHelper& vh, const Rect& r) {
    const Sprite& s = *activeSprite();
    const Color32 c = Color32::From(color());
    const Vector4 b = s.border();  // left, bottom, right, top in pixels
    const float ppu = pixelsPerUnit();
    float l = b.x / ppu, bo = b.y / ppu, ri = b.z / ppu, t = b.w / ppu;
    // Borders wider than the rectangle shrink together so the corners still meet.
    if (l + ri > r.width && l + ri > 0) {
        // With a width of 30 and borders of 20 and 20, k is 0.75 and both become 15, leaving the
        // middle column empty.
        const float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        const float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    const float w = s.rect().width, h = s.rect().height;
    // Texture cuts use the unshrunk pixel borders, so tight corners are squeezed, not cropped. A
    // border of 16 in a 64 pixel sprite cuts at 0.25.
    const float us[4] = {0, b.x / w, 1 - b.z / w, 1};
    const float vs[4] = {0, b.y / h, 1 - b.w / h, 1};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Leaving out the middle cell turns the picture into a hollow frame.
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Skips cells with no area, such as those of a zero border or a centre used up by
            // shrunken borders.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            const UIVertex q[4] = {{{xs[x], ys[y], 0}, c, s.UV(us[x], vs[y])},
                                   {{xs[x], ys[y + 1], 0}, c, s.UV(us[x], vs[y + 1])},
                                   {{xs[x + 1], ys[y + 1], 0}, c, s.UV(us[x + 1], vs[y + 1])},
                                   {{xs[x + 1], ys[y], 0}, c, s.UV(us[x + 1], vs[y])}};
            vh.AddQuad(q);
        }
    }
}

void Image::Filled(VertexHelper& vh, const Rect& r) {
    if (fillAmount_ <= 0) return;
    const Sprite& s = *activeSprite();
    const Color32 c = Color32::From(color());
    // The same fractions drive position and texture, so a partial fill reveals part of the picture
    // instead of squeezing all of it.
    auto vert = [&](float fx, float fy) {
        return UIVertex{{r.x + r.width * fx, r.y + r.height * fy, 0}, c, s.UV(fx, fy)};
    };
    if (fillMethod_ != FillMethod::Radial360) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        const bool fromEnd = fillOrigin_ == 1;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Only one edge moves. An amount of 0.25 from the right gives x from 0.75 to 1.
            fromEnd ? x0 = 1 - fillAmount_ : x1 = fillAmount_;
        } else {
            fromEnd ? y0 = 1 - fillAmount_ : y1 = fillAmount_;
        }
        const UIVertex q[4] = {vert(x0, y0), vert(x0, y1), vert(x1, y1), vert(x1, y0)};
        vh.AddQuad(q);
        return;
    }
    // Radial: a fan from the centre, cut where the swept angle ends. Angles in turns from the
    // origin edge's middle; the rectangle's boundary is followed corner to corner.
    const float startTurn[4] = {0.75f, 0.0f, 0.25f,
                                0.5f};  // bottom, right, top, left (counter-clockwise)
    // Unlike the straight fills, where anything but 1 means the start side, an origin outside 0 to
    // 3 is pulled to the nearest valid index.
    const float start = startTurn[std::clamp(fillOrigin_, 0, 3)];
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    auto boundary = [&](float turn) {
        const float a = turn * 2 * kPi;
        const float dx = std::cos(a), dy = std::sin(a);
        // Stretches the direction until its larger component is 0.5, which lands on the edge of
        // the unit square. At 1/8 turn both components are about 0.707, giving the corner (1, 1).
        // The larger one is never near zero, so the division holds.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return vert(0.5f + dx * k, 0.5f + dy * k);
    };
    const UIVertex centre = vert(0.5f, 0.5f);
    const float end = fillAmount_;
    float prev = 0;
    // Break points: every corner (odd eighths) the sweep crosses.
    while (prev < end) {
        const float at = start + dir * prev;
        float next = end;
        for (int k = 1; k < 8; k += 2) {
            // Distance along the sweep to the corner at k/8 turns.
            float d = (static_cast<float>(k) / 8.0f - at) * dir;
            // Wraps the distance into one turn, so a corner behind the current angle counts as
            // still ahead.
            d -= std::floor(d);
            // The small threshold ignores the corner the sweep is standing on; otherwise next
            // could equal prev and the loop would not advance.
            if (d > 1e-6f && prev + d < next) next = prev + d;
        }
        const int b = vh.currentVertCount();
        vh.AddVert(centre);
        vh.AddVert(boundary(at));
        vh.AddVert(boundary(start + dir * next));
        // Swapping the last two vertices for a clockwise sweep keeps the winding the same in both
        // directions.
        fillClockwise_ ? vh.AddTriangle(b, b + 2, b + 1) : vh.AddTriangle(b, b + 1, b + 2);
        prev = next;
    }
}

using ImageType = Image::Type;
using FillMethod = Image::FillMethod;
TOLQ_NAMED_ENUM(ImageType, TOLQ_ENUM_NAME(ImageType, Simple), TOLQ_ENUM_NAME(ImageType, Sliced),
                TOLQ_ENUM_NAME(ImageType, Tiled), TOLQ_ENUM_NAME(ImageType, Filled));
TOLQ_NAMED_ENUM(FillMethod, TOLQ_ENUM_NAME(FillMethod, Horizontal),
                TOLQ_ENUM_NAME(FillMethod, Vertical), TOLQ_ENUM_NAME(FillMethod, Radial360));

TOLQ_COMPONENT(Image, "Image") {
    t.Base<Graphic>();
    t.Property<const std::shared_ptr<Sprite>&>("sprite", &Image::sprite, &Image::SetSprite);
    // Not "type": that key names the component in scene data.
    t.Property<ImageType>("imageType", &Image::type, &Image::SetType);
    t.Property<bool>("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
    t.Property<bool>("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
    t.Property<FillMethod>("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
    t.Property<float>("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    t.Property<int>("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
    t.Property<bool>("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
}

}  // namespace Tolq::Engine
