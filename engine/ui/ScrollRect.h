#pragma once
// A scroll view: a content rectangle that the pointer drags inside a viewport rectangle, with
// elastic or clamped edges, inertia after release, and the mouse wheel. Drags arrive through the
// event system's handler interfaces; movement and inertia run in LateUpdate (real time).
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventInterfaces.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class RectTransform;

// Layout passes a scroll view takes part in (page views act on the post-layout one).
enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Listeners of content movement, called with the normalized position; adding and removing
    // while it is being called is safe and takes effect from the next call.
    class ScrollRectEvent {
    public:
        using Handler = Delegate<void(Vector2)>;
        void AddListener(const Handler& h) { list_.push_back(h); }
        void RemoveListener(const Handler& h);
        void RemoveAllListeners() { list_.clear(); }
        std::size_t Count() const { return list_.size(); }
        void Invoke(Vector2 v) const;

    private:
        std::vector<Handler> list_;
    };

    ScrollRect();

    RectTransform* content() const;
    void SetContent(RectTransform* c);
    // The visible window; the scroll view's own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v);
    RectTransform* viewRect() const;
    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool h) { m_Horizontal = h; }
    bool vertical() const { return m_Vertical; }
    void SetVertical(bool v) { m_Vertical = v; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType t) { m_MovementType = t; }
    // Seconds the content takes to spring back inside the viewport (elastic movement).
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float e) { m_Elasticity = e; }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool i) { m_Inertia = i; }
    // Fraction of the velocity kept after one second of coasting.
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float r) { m_DecelerationRate = r; }
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float s) { m_ScrollSensitivity = s; }
    // Content units per second.
    const Vector2& velocity() const { return m_Velocity; }
    void SetVelocity(const Vector2& v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = {0, 0}; }
    bool dragging() const { return m_Dragging; }

    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);

    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // A layout pass over the content; the scroll view settles its bounds after layout.
    virtual void Rebuild(CanvasUpdate executing);
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool IsActive() const;
    // Lays the content out and runs the post-layout pass when the layout changed since the last.
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    // How far the content must move to be back inside the viewport after moving by delta.
    Vector2 CalculateOffset(const Vector2& delta) const;
    virtual void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    struct Bounds {
        Vector2 center{0, 0}, size{0, 0};
        Vector2 min() const { return center - size * 0.5f; }
        Vector2 max() const { return center + size * 0.5f; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    ObjectRef<RectTransform> m_Content;
    ObjectRef<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    ScrollRectEvent m_OnValueChanged;

    Vector2 m_PointerStartLocalCursor{0, 0};
    Vector2 m_ContentStartPosition{0, 0};
    Bounds m_ContentBounds, m_ViewBounds, m_PrevContentBounds, m_PrevViewBounds;
    Vector2 m_Velocity{0, 0};
    bool m_Dragging = false;
    bool m_Scrolling = false;
    Vector2 m_PrevPosition{0, 0};
    bool m_HasRebuiltLayout = false;
    std::uint32_t m_LayoutStamp = 0;
    std::size_t m_LayoutChildren = 0;

private:
    friend struct ScrollRectFields;
    Bounds GetBounds() const;
    void OnViewportOrContentSet();
};

}  // namespace Tolq::Engine
