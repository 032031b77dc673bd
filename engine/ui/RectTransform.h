#pragma once
// Rectangles of UI objects: anchors in the parent's rectangle, a pivot, an anchored position and
// a size delta. The anchored position and the size delta are the stored state; the local
// position's x and y follow from them (and setting the local position moves the anchored
// position). In scene data "position" sets only z; use "anchoredPosition".
#include <cstdint>

#include "engine/core/Transform.h"

namespace Tolq::Engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    // Corners of the rectangle relative to their anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_); }
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space: the pivot is at (0, 0).
    Rect rect() const;
    // The parent's rectangle (empty at the origin without a RectTransform parent).
    Rect parentRect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Brings the local position in line with the parent's rectangle now (normally automatic).
    void ForceUpdateRectTransforms();
    // Bumped whenever the rectangle's size or pivot changes (graphics rebuild their meshes).
    std::uint32_t rectVersion() const { return rectVersion_; }

    // Scene data: "position" sets z only.
    void SetPositionFromData(const Vector3& p);

    void Awake() override;
    void OnTransformParentChanged() override;

protected:
    void Changed() override;

private:
    Vector2 AnchorReference() const;
    void Sync();

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
    Vector2 lastLocal_{0, 0};  // the local x, y this rectangle last set or saw
    Vector2 lastSize_{-1, -1}, lastPivot_{-1, -1};
    std::uint32_t rectVersion_ = 1;
    bool syncing_ = false;
};

}  // namespace Tolq::Engine
