/*
 * Scrolls a content rectangle inside a view by drag, wheel, inertia and spring, and tells
 * listeners when the result changes. Pointer handlers move the content at once; LateUpdate then
 * applies velocity, spring and clamping, and raises the event. Edge and normalized-position
 * calculations read the cached content and view bounds, both in the view's local space, so
 * UpdateBounds has to run before them. OnBeginDrag records the start that OnDrag measures from.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/EventData.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tolq::Engine {

namespace {

// Critically damped spring towards target (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below valid when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // This leaves the velocity at zero. dt must be positive here, which LateUpdate checks
        // before calling.
        velocity = (out - target) / dt;
    }
    return out;
}

bool LeftButton(const PointerEventData& e) {
    return e.button() == PointerEventData::InputButton::Left;
}

}  // namespace

// ---- listeners ----

void ScrollRect::ScrollRectEvent::RemoveListener(const Handler& h) {
    // Removes only the last matching entry, so a handler listed twice needs two calls.
    for (std::size_t i = list_.size(); i-- > 0;)
        if (list_[i] == h) {
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Working on a copy lets a listener add or remove listeners during the call without disturbing the
// loop. One removed midway is still called this time.
void ScrollRect::ScrollRectEvent::Invoke(Vector2 v) const {
    if (list_.empty()) return;
    // The list as it stood when the call began; a few listeners are copied without the heap.
    std::array<Handler, 8> small;
    const std::size_t n = list_.size();
    if (n <= small.size()) {
        for (std::size_t i = 0; i < n; ++i) small[i] = list_[i];
        for (std::size_t i = 0; i < n; ++i) small[i](v);
        return;
    }
    const std::vector<Handler> copy = list_;
    for (const Handler& h : copy) h(v);
}

// ---- the scroll view ----

ScrollRect::ScrollRect() = default;

RectTransform* ScrollRect::content() const {
    return m_Content.Get();
}

void ScrollRect::SetContent(RectTransform* c) {
    m_Content = c;
    OnViewportOrContentSet();
}

RectTransform* ScrollRect::viewport() const {
    return m_Viewport.Get();
}

void ScrollRect::SetViewport(RectTransform* v) {
    m_Viewport = v;
    OnViewportOrContentSet();
}

void ScrollRect::OnViewportOrContentSet() {
    // Clearing the flag forces a fresh layout pass for the new pair, and the old velocity has no
    // meaning for it.
    m_HasRebuiltLayout = false;
    m_Velocity = {0, 0};
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::IsActive() const {
    return isActiveAndEnabled() && m_Content;
}

void ScrollRect::OnEnable() {
    m_HasRebuiltLayout = false;
}

void ScrollRect::OnDisable() {
    // With the flag cleared, further OnDrag calls are ignored until a new drag begins.
    m_Dragging = false;
    m_Scrolling = false;
    m_Velocity = {0, 0};
}

// Skips the work while the content's rectangle version and child count match the last pass. A
// child that only changes its own size does not trigger a new one.
void ScrollRect::EnsureLayoutHasRebuilt() {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    const std::uint32_t stamp = c->rectVersion();
    const std::size_t children = c->childCount();
    if (m_HasRebuiltLayout && stamp == m_LayoutStamp && children == m_LayoutChildren) return;
    // The canvas lays groups out before drawing; a scroll view needs its content placed now.
    for (const auto& comp : c->gameObject()->components())
        if (auto* lg = dynamic_cast<LayoutGroup*>(comp.get()); lg && lg->isActiveAndEnabled())
            lg->ForceLayout();
    // Read again because the layout itself may have changed the content's size; keeping the
    // earlier stamp would cause a needless second pass.
    m_LayoutStamp = c->rectVersion();
    m_LayoutChildren = children;
    Rebuild(CanvasUpdate::Prelayout);
    Rebuild(CanvasUpdate::Layout);
    Rebuild(CanvasUpdate::PostLayout);
}

// Only the last stage does anything. Taking the snapshot here as well means that a layout pass
// alone does not raise the change event.
void ScrollRect::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout) return;
    UpdateBounds();
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

ScrollRect::Bounds ScrollRect::GetBounds() const {
    RectTransform* c = m_Content.Get();
    RectTransform* view = viewRect();
    if (!c || !view) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4 toView = view->WorldToLocalMatrix();
    // The inverted start values let the first corner replace both. The result is the enclosing
    // box, so rotated content is measured by its outermost corners.
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector3& w : corners) {
        const Vector2 p(toView * Vector4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    const Rect r = view->rect();
    m_ViewBounds = {r.center(), r.size()};
    m_ContentBounds = GetBounds();
    RectTransform* c = m_Content.Get();
    if (!c) return;
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    Vector2 size = m_ContentBounds.size, center = m_ContentBounds.center;
    // Shifting the centre keeps the edge at the pivot in place. With a view 200 high, content 120
    // and pivot y 1, the excess is 80: the centre drops by 40, the size becomes 200 and the top
    // edge stays put.
    const Vector2 excess = m_ViewBounds.size - size;
    const Vector2 pivot = c->pivot();
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = m_ViewBounds.size.x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = m_ViewBounds.size.y;
    }
    m_ContentBounds = {center, size};
}

// Returns the correction that would close a gap between the view's edge and the content after it
// moves by delta. If the view's top is at 100 and the content's top would land at 50, the y offset
// is 50. UpdateBounds has made the content at least as large as the view, so gaps cannot open on
// both sides beyond rounding, which the 0.001 tolerance absorbs.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset{0, 0};
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector2 lo = m_ContentBounds.min() + delta, hi = m_ContentBounds.max() + delta;
    const Vector2 vlo = m_ViewBounds.min(), vhi = m_ViewBounds.max();
    if (m_Horizontal) {
        const float minOffset = vlo.x - lo.x, maxOffset = vhi.x - hi.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_Vertical) {
        const float minOffset = vlo.y - lo.y, maxOffset = vhi.y - hi.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize. An overshoot of 100 in a view of 200 gives
    // (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    // An axis that may not scroll keeps its current coordinate, whatever the caller computed.
    if (!m_Horizontal) position.x = c->anchoredPosition().x;
    if (!m_Vertical) position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (!LeftButton(e)) return;
    // Pressing stops a gliding view even if no drag follows.
    m_Velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!LeftButton(e) || !IsActive()) return;
    UpdateBounds();
    // Stays at zero if the conversion below fails.
    m_PointerStartLocalCursor = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), e.position(), e.pressEventCamera(), m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!LeftButton(e)) return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !LeftButton(e) || !IsActive()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position(),
                                                                  e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up frame by frame, so neither rounding
    // nor the edge resistance accumulates.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // Past an edge the content follows the finger less and less.
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    // This puts the content exactly at the edge; the elastic case then lets it back out by the
    // reduced distance.
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_ViewBounds.size.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_ViewBounds.size.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = e.scrollDelta();
    delta.y *= -1;  // wheel up shows what is above
    if (m_Vertical && !m_Horizontal) {
        // A view with one scroll axis follows the stronger wheel component. For a vertical view, a
        // delta of (3, -1) scrolls y by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Tells the next LateUpdate to use a softer spring; it is cleared at the end of that call.
    if (e.IsScrolling()) m_Scrolling = true;
    Vector2 position = m_Content->anchoredPosition() + delta * m_ScrollSensitivity;
    // Only the clamped mode corrects here. Elastic content may pass the edge and is pulled back in
    // LateUpdate.
    if (m_MovementType == MovementType::Clamped)
        position += CalculateOffset(position - m_Content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    // Both the spring and the drag velocity divide by dt, so a frame without elapsed time skips
    // all motion.
    if (dt > 0) {
        if (!m_Dragging && (offset != Vector2(0, 0) || m_Velocity != Vector2(0, 0))) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis picks its own case: the spring while it is past an edge, otherwise
                // inertia, otherwise a full stop.
                if (m_MovementType == MovementType::Elastic && offset[axis] != 0) {
                    // The spring starts from the current velocity, so gliding past an edge turns
                    // into the pull back without a jump.
                    float speed = m_Velocity[axis];
                    const float smoothTime = m_Scrolling ? m_Elasticity * 3.0f : m_Elasticity;
                    position[axis] = SmoothDamp(c->anchoredPosition()[axis],
                                                c->anchoredPosition()[axis] + offset[axis], speed,
                                                smoothTime, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    m_Velocity[axis] = speed;
                } else if (m_Inertia) {
                    // The rate is what remains after one second, so the slowdown does not depend
                    // on the frame rate. With a rate of 0.25, half a second halves the speed.
                    m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
                    // Exponential decay would never reach zero by itself; below one unit per
                    // second the motion ends.
                    if (std::fabs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                    position[axis] += m_Velocity[axis] * dt;
                } else {
                    m_Velocity[axis] = 0;
                }
            }
            if (m_MovementType == MovementType::Clamped) {
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (m_Dragging && m_Inertia) {
            // The release speed is a smoothed average of the last frames of the drag.
            const Vector2 newVelocity = (c->anchoredPosition() - m_PrevPosition) / dt;
            // At 60 frames per second the newest frame weighs about 0.17, and from 0.1 seconds
            // upwards it replaces the average. A pointer held still before release drains the
            // speed.
            m_Velocity = glm::mix(m_Velocity, newVelocity, std::min(dt * 10.0f, 1.0f));
        }
    }
    // Compares with the last snapshot, so several moves by the handlers within a frame raise one
    // event.
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        c->anchoredPosition() != m_PrevPosition) {
        m_OnValueChanged.Invoke(normalizedPosition());
        // Taken after the listeners ran, so a position they set through this class does not raise
        // another event next frame.
        UpdatePrevData();
    }
    m_Scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = m_Content.Get())
        m_PrevPosition = c->anchoredPosition();
    else
        m_PrevPosition = {0, 0};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = m_ContentBounds.size.x - m_ViewBounds.size.x;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
    // The hidden share to the left of the view. With the view starting at -100 and 200 wide, and
    // the content starting at -200 and 500 wide, it is 100 / 300, about 0.33.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / hidden;
}

// Works like the horizontal case, with 0 at the bottom of the content and 1 at the top.
float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = m_ContentBounds.size.y - m_ViewBounds.size.y;
    if (hidden <= 0.001f) return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 1);
}

// Sets the position directly, so it also moves an axis on which scrolling is turned off. The value
// is not limited to 0 to 1.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = m_ContentBounds.size[axis] - m_ViewBounds.size[axis];
    // Inverts the normalized position: a view minimum of -100, 300 hidden and a value of 0.5 put
    // the content's minimum at -250.
    const float wantMin = m_ViewBounds.min()[axis] - value * hidden;
    // Bounds are in the view's space; move the content by the same amount in its parent's space.
    const float moveBy = wantMin - m_ContentBounds.min()[axis];
    if (std::fabs(moveBy) <= 0.01f) return;
    RectTransform* view = viewRect();
    // Carrying two points across and subtracting them cancels the translation and keeps rotation
    // and scale.
    Vector3 a = view->TransformPoint({0, 0, 0}),
            b = view->TransformPoint(axis == 0 ? Vector3(moveBy, 0, 0) : Vector3(0, moveBy, 0));
    if (Transform* parent = c->parent()) {
        a = parent->InverseTransformPoint(a);
        b = parent->InverseTransformPoint(b);
    }
    Vector2 pos = c->anchoredPosition();
    pos += Vector2(b - a);
    c->SetAnchoredPosition(pos);
    // Leftover inertia would carry the content away from the requested place.
    m_Velocity[axis] = 0;
    UpdateBounds();
}

TOLQ_NAMED_ENUM(ScrollRect::MovementType, TOLQ_ENUM_NAME(ScrollRect::MovementType, Unrestricted),
                TOLQ_ENUM_NAME(ScrollRect::MovementType, Elastic),
                TOLQ_ENUM_NAME(ScrollRect::MovementType, Clamped));

// The member pointers lead straight to the fields, so writes through them bypass SetContent and
// SetViewport. OnEnable clears the layout flag regardless.
struct ScrollRectFields {
    static void Describe(TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::m_Content);
        t.Field("viewport", &ScrollRect::m_Viewport);
        t.Field("horizontal", &ScrollRect::m_Horizontal);
        t.Field("vertical", &ScrollRect::m_Vertical);
        t.Field("movementType", &ScrollRect::m_MovementType);
        t.Field("elasticity", &ScrollRect::m_Elasticity);
        t.Field("inertia", &ScrollRect::m_Inertia);
        t.Field("decelerationRate", &ScrollRect::m_DecelerationRate);
        t.Field("scrollSensitivity", &ScrollRect::m_ScrollSensitivity);
    }
};

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::ScrollRect, "ScrollRect") {
    Tolq::Engine::ScrollRectFields::Describe(t);
}
