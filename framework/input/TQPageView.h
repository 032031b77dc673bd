#pragma once
// A page view: a scroll view whose content children are pages. A flick (more than 50 pixels in
// under 0.2 seconds) or a slow drag past half the viewport moves one page; then the content
// glides to the page, covering pageDamp of the remaining distance each frame. There is no
// inertia after release, and the wheel does nothing.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/input/ITQPage.h"

namespace Tolq {

class TQPageIndicator;

class TQPageView : public Engine::ScrollRect,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerExitHandler,
                   public ITQPage {
public:
    TQPageView();

    // Lays the view out on a page (clamped into range) and returns it.
    TQPageView* Init(int page);
    void GotoPage(int pageIndex, bool anim);
    void ShowPage(int index) override { GotoPage(index, true); }
    void NextPage();
    void PrevPage();
    bool HasNextPage() const { return m_currentPage < m_totalPage; }
    bool HasPrevPage() const { return m_currentPage > 0; }
    // Index of the last page (the number of pages minus one).
    int totalPage() const { return m_totalPage; }
    int currentPage() const { return m_currentPage; }
    bool isDragging() const { return m_drag; }
    bool isGliding() const { return _enableUpdate && !m_drag; }

    Engine::ObjectRef<TQPageIndicator> pageIndicator;
    float pageDamp = 0.2f;
    bool dragEnableOutSide = true;
    bool autoInit = true;
    Multicast<void()> onScrollOver;
    Multicast<void()> onPageChange;

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnScroll(Engine::PointerEventData& e) override {}
    void Rebuild(Engine::CanvasUpdate executing) override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;

protected:
    // Where the content stands when page i sits at its origin.
    Engine::Vector2 pagePosition(int page) const;
    bool graphicAccepts() const;
    void endDrag(Engine::PointerEventData& e);
    void toPrevPage();
    void toNextPage();
    // The two points where the stage selection's twin differs.
    virtual void setContentPivot();
    virtual bool pagesOnRelease() const { return true; }

    float m_dragTime = 0;
    bool m_drag = false;
    Engine::Vector2 m_end{0, 0};
    int m_totalPage = 0;
    int m_currentPage = 0;
    bool _enableUpdate = false;
    Engine::Vector2 m_contentPos{0, 0};
    // A copy of the last drag step's record (a focus loss ends the drag with it).
    std::unique_ptr<Engine::PointerEventData> m_dragEventData;
    bool m_hasDragEventData = false;
    bool m_isIn = false;
};

// Receives the content's horizontal position every frame from a zedPageView (the stage
// selection's chapter cards animate with it).
class IPagePositionItem {
public:
    virtual ~IPagePositionItem() = default;
    virtual void UpdatePosition(float contentX) = 0;
};

// The stage selection's page view: keeps the content's authored pivot, changes page on release
// only when scrolling horizontally, and tells every page where the content is after each frame.
class zedPageView : public TQPageView {
public:
    void LateUpdate() override;

protected:
    void setContentPivot() override {}
    bool pagesOnRelease() const override { return horizontal(); }
};

}  // namespace Tolq
