#pragma once
// The drag-and-drop parts: a source (DragComponent over an IDrag), the picture that follows the
// finger (DragEntryComponent, UIDragEntry), a drop target (DropComponent), and the list item
// that hands a press over from scrolling its list to dragging itself out of it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventInterfaces.h"
#include "engine/math/Math.h"
#include "framework/input/DragDataInfo.h"

namespace Tolq {

namespace Engine {
class Camera;
class ScrollRect;
}  // namespace Engine

class DragComponent : public Engine::Component {
public:
    void Start() override;
    // Asks the source for a new drag and makes it the active one.
    virtual void startDrag();

protected:
    IDrag* drag() const;
    Engine::ObjectRef<Engine::Component> m_IDrag;  // the IDrag component of this object
};

// Base of drag pictures; every hook is empty here.
class DragEntryComponent : public Engine::Component {
public:
    // For the source to call once it has made the entry.
    virtual void BeginDrag(const Variant& data) {}
    virtual void MovePosition(Engine::Camera* camera, Engine::Vector2 screenPosition) {}
    // The drop was resolved (isDrop: a target took it); the entry is expected to remove itself.
    virtual void OnDrop(bool isDrop, const std::shared_ptr<DragDataInfo>& info) {}
    virtual void ForceDestroy() {}

protected:
    DragEntryComponent() = default;
};

// A picture that stays under the finger inside its parent rectangle.
class UIDragEntry : public DragEntryComponent {
public:
    void MovePosition(Engine::Camera* camera, Engine::Vector2 screenPosition) override;
    const Engine::Vector2& position() const { return m_Pos; }

protected:
    Engine::Vector2 m_Pos{0, 0};
};

// Base of drop targets: accepts everything and does nothing with it.
class DropComponent : public Engine::Component {
public:
    virtual bool DropJudge(const std::shared_ptr<DragDataInfo>& info) { return true; }
    virtual void OnDrop(const std::shared_ptr<DragDataInfo>& info) {}

protected:
    DropComponent() = default;
};

// On each item of a scrollable list: the list scrolls until the finger has moved m_Threshold
// pixels vertically since the drag began; then the item is dragged out, once per press.
class ScrollRectDragComponent : public DragComponent,
                                public Engine::IDragHandler,
                                public Engine::IBeginDragHandler,
                                public Engine::IEndDragHandler {
public:
    void Start() override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    float threshold() const { return m_Threshold; }
    void SetThreshold(float t) { m_Threshold = t; }
    Engine::ScrollRect* scrollRect() const;

protected:
    Engine::ObjectRef<Engine::ScrollRect> m_ScrollRect;
    float m_Threshold = 55;
    float m_OffsetNum = 0;
};

}  // namespace Tolq
