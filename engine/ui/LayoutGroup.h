#pragma once
// Layout groups place their active children: in a row, in a column, or in a grid. The canvas
// applies them before drawing each frame, parents before children; ForceLayout applies one now.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }
    RectTransform* rectTransform() const;

    // Places the children now.
    virtual void ForceLayout() = 0;
    // The size the children need along each axis, padding included.
    virtual Vector2 preferredSize() const = 0;
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const { return preferredSize().y; }

protected:
    // Active children with rectangles, in sibling order.
    void Children(std::vector<RectTransform*>& out) const;
    // Puts a child's rectangle at (x, y) from the parent's top-left corner (y grows downwards).
    static void Place(RectTransform* child, const RectTransform* parent, float x, float y, float w,
                      float h);

    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool b) { controlWidth_ = b; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool b) { controlHeight_ = b; }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool b) { expandWidth_ = b; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool b) { expandHeight_ = b; }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool b) { reverse_ = b; }

    void ForceLayout() override;
    Vector2 preferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    // A child's size along both axes as this group sees it.
    Vector2 ChildSize(RectTransform* c) const;

    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false, controlHeight_ = false;
    bool expandWidth_ = true, expandHeight_ = true;
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const Vector2& cellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& s) { cellSize_ = s; }
    const Vector2& spacing() const { return spacing_; }
    void SetSpacing(const Vector2& s) { spacing_ = s; }
    Corner startCorner() const { return corner_; }
    void SetStartCorner(Corner c) { corner_ = c; }
    Axis startAxis() const { return axis_; }
    void SetStartAxis(Axis a) { axis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    void ForceLayout() override;
    Vector2 preferredSize() const override;

private:
    // Columns and rows for n children.
    void Grid(int n, int& cols, int& rows) const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Tolq::Engine
