/*
 * Turns drags on a scroll view into page changes and glides the content to the chosen page.
 * OnBeginDrag records the time and the content's position, and endDrag compares them with the
 * release to pick a neighbour. GotoPage then stores the target in m_end and sets _enableUpdate,
 * which LateUpdate works off frame by frame until the content arrives. Init has to run first, by
 * hand or from Rebuild, because next and previous are bounded by the m_totalPage it sets.
 */
#include "framework/input/TQPageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/TQPageIndicator.h"

namespace Tolq {

using namespace Engine;

namespace {
constexpr float kFlickPixels = 50.0f;
constexpr float kFlickSeconds = 0.2f;
// Within this distance the glide snaps to its target; covering a fraction of the rest each frame
// would otherwise take many more frames.
constexpr float kArrivedUnits = 1.0f;

bool LeftButton(const PointerEventData& e) {
    return e.button() == PointerEventData::InputButton::Left;
}
// Real time, stepped with the frames (deterministic in headless runs).
float Now() {
    return static_cast<float>(Time::unscaledTime());
}
}  // namespace

TQPageView::TQPageView() : m_dragEventData(std::make_unique<PointerEventData>(nullptr)) {}

// Negated because the content moves against the page: a page at x = 800 is shown with the content
// at x = -800. Callers check the content and the range first.
Vector2 TQPageView::pagePosition(int page) const {
    RectTransform* c = content();
    auto* child = static_cast<RectTransform*>(c->GetChild(static_cast<std::size_t>(page)));
    return -child->anchoredPosition();
}

void TQPageView::setContentPivot() {
    RectTransform* c = content();
    if (horizontal())
        c->SetPivot({0, 0.5f});
    else if (vertical())
        c->SetPivot({0.5f, 1});
}

TQPageView* TQPageView::Init(int page) {
    RectTransform* c = content();
    if (!c || c->childCount() == 0) {
        Log::Error(
            Cat("TQPageView on '", gameObject()->PathFrom(), "': Init needs a content with pages"));
        return this;
    }
    // Laid out on purpose: the first layout must not move it back to page 0.
    autoInit = false;
    setContentPivot();
    // Last index, not the count: five children give 4, and a requested page 9 is clamped to 4.
    m_totalPage = static_cast<int>(c->childCount()) - 1;
    page = std::clamp(page, 0, m_totalPage);
    m_currentPage = page;
    m_end = pagePosition(page);
    c->SetAnchoredPosition(m_end);
    if (TQPageIndicator* ind = pageIndicator.Get()) {
        ind->SetiPage(this);
        ind->Build(m_totalPage + 1);
        ind->ShowPage(page);
    }
    return this;
}

void TQPageView::GotoPage(int pageIndex, bool anim) {
    // Cancels a running drag even when the page is already current; the later release then finds
    // m_drag false and does nothing.
    m_drag = false;
    if (pageIndex == m_currentPage) return;
    RectTransform* c = content();
    if (!c || pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= c->childCount()) {
        Log::Error(Cat("TQPageView on '", gameObject()->PathFrom(), "': no page ", pageIndex,
                       " (pages: ", c ? c->childCount() : 0, ")"));
        return;
    }
    m_currentPage = pageIndex;
    m_end = pagePosition(pageIndex);
    // Set before the listeners run, so isGliding() is true inside onPageChange even for a jump. A
    // jump clears it afterwards, so LateUpdate raises no onScrollOver for it.
    _enableUpdate = true;
    onPageChange.Invoke();
    if (TQPageIndicator* ind = pageIndicator.Get()) ind->ShowPage(m_currentPage);
    if (!anim) {
        _enableUpdate = false;
        c->SetAnchoredPosition(m_end);
    }
}

void TQPageView::NextPage() {
    if (m_currentPage < m_totalPage) GotoPage(m_currentPage + 1, true);
}

void TQPageView::PrevPage() {
    if (m_currentPage > 0) GotoPage(m_currentPage - 1, true);
}

void TQPageView::toPrevPage() {
    if (m_currentPage > 0) GotoPage(m_currentPage - 1, true);
}

void TQPageView::toNextPage() {
    if (m_currentPage < m_totalPage) GotoPage(m_currentPage + 1, true);
}

bool TQPageView::graphicAccepts() const {
    auto* g = gameObject()->GetComponent<Graphic>();
    return g && g->raycastTarget();
}

void TQPageView::OnBeginDrag(PointerEventData& e) {
    if (Input::touchCount() > 1) return;
    if (!graphicAccepts() || !LeftButton(e)) return;
    // Armed at the start of the drag: if the release picks no other page, LateUpdate still glides
    // the content back to m_end.
    _enableUpdate = true;
    m_drag = true;
    m_isIn = true;
    m_contentPos = content() ? content()->anchoredPosition() : Vector2(0, 0);
    m_dragTime = Now();
    ScrollRect::OnBeginDrag(e);
}

void TQPageView::OnDrag(PointerEventData& e) {
    // m_isIn returns to true only in OnBeginDrag, so with dragEnableOutSide off a drag that left
    // the view does not resume when the pointer comes back.
    if (Input::touchCount() > 1 || (!dragEnableOutSide && !m_isIn)) return;
    // Only what the end of a drag reads is kept: copying the whole record would allocate.
    m_dragEventData->SetPosition(e.position());
    m_dragEventData->SetPressPosition(e.pressPosition());
    m_dragEventData->SetButton(e.button());
    m_dragEventData->SetPointerId(e.pointerId());
    // Not cleared after a drag; the m_drag test in endDrag keeps a later focus loss from ending
    // the same drag again.
    m_hasDragEventData = true;
    if (graphicAccepts()) ScrollRect::OnDrag(e);
}

void TQPageView::OnEndDrag(PointerEventData& e) {
    endDrag(e);
}

void TQPageView::OnPointerUp(PointerEventData& e) {
    endDrag(e);
}

void TQPageView::OnPointerExit(PointerEventData&) {
    m_isIn = false;
}

void TQPageView::OnApplicationFocus(bool focused) {
    if (focused) return;
    m_isIn = false;
    // A drag cut short by the system still ends on a page.
    if (m_hasDragEventData) endDrag(*m_dragEventData);
}

// Reached from end of drag, pointer up and focus loss; the first accepted call clears m_drag, so
// the others do nothing.
void TQPageView::endDrag(PointerEventData& e) {
    if (!graphicAccepts() || !LeftButton(e) || !m_drag) return;
    m_drag = false;
    ScrollRect::OnEndDrag(e);
    RectTransform* c = content();
    if (!c || !pagesOnRelease()) return;
    const int axis = horizontal() ? 0 : 1;
    const float d = e.position()[axis] - e.pressPosition()[axis];
    const float t = Now() - m_dragTime;
    // Distance counts from the press, time from OnBeginDrag. Moving right from x = 300 to 380 in
    // 0.1 seconds is a flick back; the same 80 pixels in 0.5 seconds go on to the half-viewport
    // test below.
    if (std::fabs(d) > kFlickPixels && t < kFlickSeconds) {
        // Horizontal: a flick to the right shows the previous page. Vertical: a flick up, the next.
        const bool forward = axis == 0 ? d <= -0.5f : d >= 0.5f;
        const bool back = axis == 0 ? d >= 0.5f : d <= -0.5f;
        if (back)
            toPrevPage();
        else if (forward)
            toNextPage();
        return;
    }
    // A slow drag moves a page once the content travelled more than half the viewport; the
    // viewport's real size counts, so a stretched viewport (size delta 0) behaves too.
    const float m = c->anchoredPosition()[axis] - m_contentPos[axis];
    RectTransform* view = viewRect();
    const float h = view ? view->rect().size()[axis] * 0.5f : 0.0f;
    // The signs are mirrored between the axes. With a viewport 600 wide, h is 300: content dragged
    // from -600 to -950 gives m = -350 and shows the next page, while vertically it takes m = +350
    // to do so.
    if (axis == 0) {
        if (m > h)
            toPrevPage();
        else if (m < -h)
            toNextPage();
    } else {
        if (m > h)
            toNextPage();
        else if (m < -h)
            toPrevPage();
    }
}

void TQPageView::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout) return;
    ScrollRect::Rebuild(executing);
    // The first completed layout with pages lays the view out on page 0.
    RectTransform* c = content();
    // With no pages yet autoInit stays set, so a later PostLayout pass tries again.
    if (autoInit && c && c->childCount() > 0) {
        autoInit = false;
        Init(0);
    }
}

void TQPageView::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    if (m_drag) {
        ScrollRect::LateUpdate();
        return;
    }
    if (!_enableUpdate || (!horizontal() && !vertical())) return;
    const int axis = horizontal() ? 0 : 1;
    const Vector2 cur = c->anchoredPosition();
    if (std::fabs(cur[axis] - m_end[axis]) > kArrivedUnits) {
        // With pageDamp 0.2 a distance of 100 shrinks to 80, 64, 51.2 and so on. The step is per
        // frame, not per second, so the glide takes longer at a lower frame rate.
        c->SetAnchoredPosition(cur + (m_end - cur) * pageDamp);
    } else {
        c->SetAnchoredPosition(m_end);
        // Cleared before the event, so a listener that calls GotoPage can start a new glide.
        _enableUpdate = false;
        onScrollOver.Invoke();
    }
}

void zedPageView::LateUpdate() {
    // The base moves the content first, so the pages receive this frame's position.
    TQPageView::LateUpdate();
    RectTransform* c = content();
    if (!c) return;
    const float x = c->anchoredPosition().x;
    for (std::size_t i = 0; i < c->childCount(); ++i) {
        GameObject* page = c->gameObject()->child(i);
        for (const auto& comp : page->components())
            if (auto* item = dynamic_cast<IPagePositionItem*>(comp.get());
                item && !comp->IsDestroying()) {
                item->UpdatePosition(x);
                // One receiver per page: the first live component that implements the interface.
                break;
            }
    }
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQPageView, "TQPageView") {
    t.Base<Tolq::Engine::ScrollRect>();
    t.Field("pageIndicator", &Tolq::TQPageView::pageIndicator);
    t.Field("pageDamp", &Tolq::TQPageView::pageDamp);
    t.Field("dragEnableOutSide", &Tolq::TQPageView::dragEnableOutSide);
    t.Field("autoInit", &Tolq::TQPageView::autoInit);
}

TOLQ_COMPONENT(Tolq::zedPageView, "zedPageView") {
    t.Base<Tolq::TQPageView>();
}
