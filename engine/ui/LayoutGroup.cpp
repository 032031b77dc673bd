/*
 * Positions the child rectangles of a container in a row, a column or a grid. ForceLayout collects
 * the eligible children, measures them, shares out the spare space by the alignment and writes
 * each result through Place; preferredSize does the measuring part alone and moves nothing. Inside
 * the calculations y grows downwards from the top left corner, and only Place converts to the
 * upward axis of the rectangles. Rows and columns share one implementation that indexes sizes by
 * main and cross axis.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Tolq::Engine {

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Replaces the contents of out with children in hierarchy order, skipping inactive ones, those
// being destroyed and those without a rectangle. The pointers are borrowed from the child objects.
void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
    out.clear();
    const GameObject* go = gameObject();
    for (std::size_t i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->child(i);
        if (!c->activeSelf() || c->IsDestroying()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(c->transform())) out.push_back(rt);
    }
}

// Takes x and y as the distance of the child's top left corner from the parent's. With x 10, y 20,
// size 100x40 and a centred pivot, the anchored position is (60, -40). Each setter is called only
// on a difference, so repeating an unchanged layout writes nothing.
void LayoutGroup::Place(RectTransform* c, const RectTransform*, float x, float y, float w,
                        float h) {
    const Vector2 corner(0, 1);
    if (c->anchorMin() != corner) c->SetAnchorMin(corner);
    if (c->anchorMax() != corner) c->SetAnchorMax(corner);
    if (c->sizeDelta() != Vector2(w, h)) c->SetSizeDelta({w, h});
    const Vector2 p(x + w * c->pivot().x, -y - h * (1 - c->pivot().y));
    if (c->anchoredPosition() != p) c->SetAnchoredPosition(p);
}

namespace {
// Preferred size of a child: what its layout element or group asks for, else its current size.
Vector2 Preferred(RectTransform* c) {
    Vector2 size = c->rect().size();
    // The first enabled component that is a group or an element decides, and later ones are not
    // asked. Its answer counts even when zero, as for an Image without a sprite.
    for (auto& comp : c->gameObject()->components()) {
        if (!comp->enabled() || comp->IsDestroying()) continue;
        if (auto* lg = dynamic_cast<LayoutGroup*>(comp.get())) return lg->preferredSize();
        if (auto* le = dynamic_cast<ILayoutElement*>(comp.get()))
            return {le->preferredWidth(), le->preferredHeight()};
    }
    return size;
}
float AlignFraction(TextAnchor a, int axis) {
    // Relies on the anchor values running row by row, three to a row: value 5 is column 2 and row
    // 1, so it gives 1 across and 0.5 down.
    const int i = static_cast<int>(a);
    const int k = axis == 0 ? i % 3 : i / 3;
    return k * 0.5f;  // 0 start (left / top), 0.5 middle, 1 end
}
}  // namespace

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* c) const {
    const Vector2 pref = Preferred(c);
    const Vector2 cur = c->rect().size();
    // An axis the group does not control keeps the child's current size, whatever the child would
    // prefer.
    return {controlWidth_ ? pref.x : cur.x, controlHeight_ ? pref.y : cur.y};
}

Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    static thread_local std::vector<RectTransform*> kids;
    Children(kids);
    const int main = vertical_ ? 1 : 0;
    // Sizes add up along the main axis, and the largest counts across it. In a row, children of
    // 50x20 and 30x40 with spacing 10 need 90x40 before padding.
    float along = 0, across = 0;
    for (auto* c : kids) {
        const Vector2 s = ChildSize(c);
        along += s[main];
        across = std::max(across, s[1 - main]);
    }
    // The count is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (!kids.empty()) along += spacing_ * static_cast<float>(kids.size() - 1);
    const float padH = padding_.left + padding_.right, padV = padding_.top + padding_.bottom;
    return vertical_ ? Vector2(across + padH, along + padV) : Vector2(along + padH, across + padV);
}

void HorizontalOrVerticalLayoutGroup::ForceLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    static thread_local std::vector<RectTransform*> kids;
    Children(kids);
    // Leaving here also protects the count minus one and the division by the count below.
    if (kids.empty()) return;
    if (reverse_) std::reverse(kids.begin(), kids.end());
    const Rect r = rt->rect();
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const float padStart[2] = {padding_.left, padding_.top};
    const Vector2 inner(r.width - padding_.left - padding_.right,
                        r.height - padding_.top - padding_.bottom);
    const bool control[2] = {controlWidth_, controlHeight_};
    const bool expand[2] = {expandWidth_, expandHeight_};
    float total = spacing_ * static_cast<float>(kids.size() - 1);
    for (auto* c : kids) total += ChildSize(c)[main];
    // Children that need more than the inner space get no extra; they are not shrunk and run past
    // the end.
    const float extra = std::max(0.0f, inner[main] - total);
    const float slotExtra = expand[main] ? extra / static_cast<float>(kids.size()) : 0.0f;
    // With expansion the spare space goes into the slots, so the first one starts at the padding.
    // Otherwise the whole run is aligned; the difference may be negative, so a centred run that is
    // too long sticks out equally on both sides.
    float pos =
        padStart[main] +
        (expand[main] ? 0.0f : (inner[main] - total) * AlignFraction(childAlignment(), main));
    for (auto* c : kids) {
        Vector2 s = ChildSize(c);
        float offset = 0;
        // A controlled child grows by its share, while any other keeps its size and is aligned
        // inside a wider slot. With 300 inside, two children of 100 and spacing 20, each share is
        // 40: controlled children become 140 at 0 and 160, centred uncontrolled ones stay 100 at
        // 20 and 180.
        if (control[main])
            s[main] += slotExtra;
        else
            offset = slotExtra * AlignFraction(childAlignment(), main);
        // Stretching across needs both control and expansion; either one alone leaves the size and
        // only aligns it.
        if (control[cross] && expand[cross]) s[cross] = inner[cross];
        const float crossPos =
            padStart[cross] + (inner[cross] - s[cross]) * AlignFraction(childAlignment(), cross);
        const float along = pos + offset;
        if (vertical_)
            Place(c, rt, crossPos, along, s.x, s.y);
        else
            Place(c, rt, along, crossPos, s.x, s.y);
        // A controlled size already includes the share, so it is added only for the others.
        pos += s[main] + (control[main] ? 0.0f : slotExtra) + spacing_;
    }
}

void GridLayoutGroup::Grid(int n, int& cols, int& rows) const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    if (constraint_ == Constraint::FixedColumnCount) {
        cols = constraintCount_;
        // Rounds up so that a part-filled last row counts: 7 children in 3 columns take 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        cols = (n + rows - 1) / rows;
    } else if (axis_ == Axis::Horizontal) {
        const float w = r.width - padding_.left - padding_.right;
        // k cells have k - 1 gaps, so adding one gap to the width makes a plain division work: 320
        // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The 0.001 keeps an
        // exact fit from rounding down to 2, and a narrower space still gets one column.
        cols = std::max(1, static_cast<int>(
                               std::floor((w + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
        rows = (n + cols - 1) / cols;
    } else {
        const float h = r.height - padding_.top - padding_.bottom;
        rows = std::max(1, static_cast<int>(
                               std::floor((h + spacing_.y + 0.001f) / (cellSize_.y + spacing_.y))));
        cols = (n + rows - 1) / rows;
    }
    cols = std::max(cols, 1);
    // With no children the rounding up yields 0, which is raised to 1 here.
    rows = std::max(rows, 1);
}

Vector2 GridLayoutGroup::preferredSize() const {
    static thread_local std::vector<RectTransform*> kids;
    Children(kids);
    int cols = 1, rows = 1;
    // Without a fixed count the grid is derived from the current rectangle, so the preferred size
    // can change when the container is resized.
    Grid(static_cast<int>(kids.size()), cols, rows);
    // An empty grid asks for its padding alone, as span gives 0 for no cells.
    if (kids.empty()) cols = rows = 0;
    auto span = [](int k, float cell, float gap) {
        return k > 0 ? k * cell + (k - 1) * gap : 0.0f;
    };
    return {span(cols, cellSize_.x, spacing_.x) + padding_.left + padding_.right,
            span(rows, cellSize_.y, spacing_.y) + padding_.top + padding_.bottom};
}

void GridLayoutGroup::ForceLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    static thread_local std::vector<RectTransform*> kids;
    Children(kids);
    const int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int cols = 1, rows = 1;
    Grid(n, cols, rows);
    // Only occupied columns count for alignment: 2 children where 5 would fit are centred as a
    // block of 2.
    const int usedCols = axis_ == Axis::Horizontal ? std::min(cols, n) : cols;
    const int usedRows = axis_ == Axis::Vertical ? std::min(rows, n) : rows;
    const Rect r = rt->rect();
    const float blockW = usedCols * cellSize_.x + (usedCols - 1) * spacing_.x;
    const float blockH = usedRows * cellSize_.y + (usedRows - 1) * spacing_.y;
    const float innerW = r.width - padding_.left - padding_.right,
                innerH = r.height - padding_.top - padding_.bottom;
    const float x0 = padding_.left + (innerW - blockW) * AlignFraction(childAlignment(), 0);
    const float y0 = padding_.top + (innerH - blockH) * AlignFraction(childAlignment(), 1);
    const bool right = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
    const bool bottom = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // The start axis says which index runs fastest. Child 5 with 3 columns goes to column 2,
        // row 1; filling downwards with 3 rows it goes to column 1, row 2.
        int col = axis_ == Axis::Horizontal ? i % cols : i / rows;
        int row = axis_ == Axis::Horizontal ? i / cols : i % rows;
        // Mirrors within the occupied block, so child 0 starts at the chosen corner while the
        // block stays where the alignment put it.
        if (right) col = usedCols - 1 - col;
        if (bottom) row = usedRows - 1 - row;
        Place(kids[static_cast<std::size_t>(i)], rt, x0 + col * (cellSize_.x + spacing_.x),
              y0 + row * (cellSize_.y + spacing_.y), cellSize_.x, cellSize_.y);
    }
}

template <>
struct FieldCodec<RectOffset> {
    // [left, right, top, bottom]
    static void Read(const Json& j, RectOffset& o, LoadContext& ctx) {
        Vector4 v{};
        VecCodec<4>::Read(j, v, ctx);
        // The components are taken as left, right, top, bottom, the order Write emits. Sprite
        // borders use a different order, so the two cannot be swapped.
        o = {v.x, v.y, v.z, v.w};
    }
    static Json Write(const RectOffset& o, SaveContext&) {
        return Json::array({o.left, o.right, o.top, o.bottom});
    }
};

using Corner = GridLayoutGroup::Corner;
using GridAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;
TOLQ_NAMED_ENUM(Corner, TOLQ_ENUM_NAME(Corner, UpperLeft), TOLQ_ENUM_NAME(Corner, UpperRight),
                TOLQ_ENUM_NAME(Corner, LowerLeft), TOLQ_ENUM_NAME(Corner, LowerRight));
TOLQ_NAMED_ENUM(GridAxis, TOLQ_ENUM_NAME(GridAxis, Horizontal), TOLQ_ENUM_NAME(GridAxis, Vertical));
TOLQ_NAMED_ENUM(Constraint, TOLQ_ENUM_NAME(Constraint, Flexible),
                TOLQ_ENUM_NAME(Constraint, FixedColumnCount),
                TOLQ_ENUM_NAME(Constraint, FixedRowCount));

TOLQ_COMPONENT(LayoutGroup, "LayoutGroup") {
    t.Property<const RectOffset&>("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding);
    t.Property<TextAnchor>("childAlignment", &LayoutGroup::childAlignment,
                           &LayoutGroup::SetChildAlignment);
}

TOLQ_COMPONENT(HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    using G = HorizontalOrVerticalLayoutGroup;
    t.Base<LayoutGroup>();
    t.Property<float>("spacing", &G::spacing, &G::SetSpacing);
    t.Property<bool>("childControlWidth", &G::childControlWidth, &G::SetChildControlWidth);
    t.Property<bool>("childControlHeight", &G::childControlHeight, &G::SetChildControlHeight);
    t.Property<bool>("childForceExpandWidth", &G::childForceExpandWidth,
                     &G::SetChildForceExpandWidth);
    t.Property<bool>("childForceExpandHeight", &G::childForceExpandHeight,
                     &G::SetChildForceExpandHeight);
    t.Property<bool>("reverseArrangement", &G::reverseArrangement, &G::SetReverseArrangement);
}

// Adds no property of its own; the direction is not among the registered ones.
TOLQ_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}
TOLQ_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup") {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}

TOLQ_COMPONENT(GridLayoutGroup, "GridLayoutGroup") {
    using G = GridLayoutGroup;
    t.Base<LayoutGroup>();
    t.Property<const Vector2&>("cellSize", &G::cellSize, &G::SetCellSize);
    t.Property<const Vector2&>("spacing", &G::spacing, &G::SetSpacing);
    t.Property<Corner>("startCorner", &G::startCorner, &G::SetStartCorner);
    t.Property<GridAxis>("startAxis", &G::startAxis, &G::SetStartAxis);
    t.Property<Constraint>("constraint", &G::constraint, &G::SetConstraint);
    t.Property<int>("constraintCount", &G::constraintCount, &G::SetConstraintCount);
}

}  // namespace Tolq::Engine
