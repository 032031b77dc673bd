/*
 * Starts drags, places the picture that follows the finger, and hands a press over from a
 * scrolling list to one of its items. startDrag asks the IDrag found by Start for a new drag and
 * gives it to DragManager, which then moves the entry through MovePosition.
 * ScrollRectDragComponent forwards drag events to its list until the threshold is reached, then
 * starts its own drag and ends the list's.
 */
#include "framework/input/DragComponents.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/EventData.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "framework/input/DragManager.h"

namespace Tolq {

using namespace Engine;

void DragComponent::Start() {
    // A repeated Start forgets the earlier source, so none is kept when the object no longer has
    // one.
    m_IDrag.Reset();
    for (const auto& c : gameObject()->components())
        if (dynamic_cast<IDrag*>(c.get()) && !c->IsDestroying()) {
            m_IDrag = c.get();
            break;
        }
}

IDrag* DragComponent::drag() const {
    // IDrag is not a Component, so the reference holds the component and is cast back here; an
    // empty reference gives null.
    return dynamic_cast<IDrag*>(m_IDrag.Get());
}

void DragComponent::startDrag() {
    IDrag* source = drag();
    if (!source) return;
    // A null result from the source is stored too, which leaves no drag active.
    DragManager::SP()->StartDrag(source->StartDrag());
}

void UIDragEntry::MovePosition(Camera* camera, Vector2 screenPosition) {
    GameObject* parent = gameObject()->parent();
    auto* rect = parent ? dynamic_cast<RectTransform*>(parent->transform()) : nullptr;
    // Without a rectangle parent, or when the point cannot be projected, the picture stays where
    // it is.
    if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPosition,
                                                                           camera, m_Pos))
        return;
    transform()->SetLocalPosition({m_Pos.x, m_Pos.y, 0});
}

void ScrollRectDragComponent::Start() {
    DragComponent::Start();
    m_ScrollRect = gameObject()->GetComponentInParent<ScrollRect>();
}

ScrollRect* ScrollRectDragComponent::scrollRect() const {
    return m_ScrollRect.Get();
}

void ScrollRectDragComponent::OnBeginDrag(PointerEventData& e) {
    // Later events are measured from this height, not added up: 40 pixels up and 40 back count as
    // 0.
    m_OffsetNum = e.position().y;
    if (ScrollRect* s = m_ScrollRect.Get()) s->OnBeginDrag(e);
}

void ScrollRectDragComponent::OnDrag(PointerEventData& e) {
    // With a threshold of 55 and a start at y 300, 340 still scrolls (40), while 355 or 245 starts
    // the item drag. Sideways movement does not count.
    if (std::fabs(m_OffsetNum - e.position().y) >= m_Threshold) {
        startDrag();
        // No further drag, end-drag or drop of this press reaches the item or the list.
        e.SetPointerDrag(nullptr);
        // The list stops where it is (and springs back inside its edges) instead of staying
        // in a drag that never ends.
        if (ScrollRect* s = m_ScrollRect.Get()) {
            s->OnEndDrag(e);
            s->StopMovement();
        }
        return;
    }
    if (ScrollRect* s = m_ScrollRect.Get()) s->OnDrag(e);
}

void ScrollRectDragComponent::OnEndDrag(PointerEventData& e) {
    if (ScrollRect* s = m_ScrollRect.Get()) s->OnEndDrag(e);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::DragComponent, "DragComponent") {}
TOLQ_COMPONENT(Tolq::DragEntryComponent, "DragEntryComponent") {}
TOLQ_COMPONENT(Tolq::UIDragEntry, "UIDragEntry") {
    t.Base<Tolq::DragEntryComponent>();
}
TOLQ_COMPONENT(Tolq::DropComponent, "DropComponent") {}
TOLQ_COMPONENT(Tolq::ScrollRectDragComponent, "ScrollRectDragComponent") {
    t.Base<Tolq::DragComponent>();
    t.Property<float>("m_Threshold", &Tolq::ScrollRectDragComponent::threshold,
                      &Tolq::ScrollRectDragComponent::SetThreshold);
}
