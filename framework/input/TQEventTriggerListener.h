#pragma once
// Plain pointer callbacks for any object the pointer can hit: click, down, up, enter and exit,
// each handed the listener's object and the pointer record. Also a raycast filter: while
// RaycasetValid is false the 2D raycaster ignores the object and the pointer goes through.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/input/EventInterfaces.h"
#include "framework/input/ITQRaycastFilter.h"

namespace Tolq {

namespace Engine {
class GameObject;
class PointerEventData;
}  // namespace Engine

using VoidDelegate1 = Delegate<void(Engine::GameObject*, Engine::PointerEventData&)>;

// An ordered list of callbacks: adding appends (the same one twice is called twice), removing
// takes the last equal one, and a call reaches the callbacks present when it began.
class TQCallbackList {
public:
    void Add(const VoidDelegate1& d) { list_.push_back(d); }
    void Remove(const VoidDelegate1& d);
    TQCallbackList& operator+=(const VoidDelegate1& d) {
        Add(d);
        return *this;
    }
    TQCallbackList& operator-=(const VoidDelegate1& d) {
        Remove(d);
        return *this;
    }
    bool Empty() const { return list_.empty(); }
    std::size_t Count() const { return list_.size(); }
    void Clear() { list_.clear(); }
    void Invoke(Engine::GameObject* go, Engine::PointerEventData& e) const;

private:
    std::vector<VoidDelegate1> list_;
};

class TQEventTriggerListener : public Engine::Component,
                               public Engine::IPointerClickHandler,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler,
                               public Engine::IPointerUpHandler,
                               public ITQRaycastFilter {
public:
    // The object's listener, added when it has none.
    static TQEventTriggerListener* Get(Engine::GameObject* go);

    TQCallbackList OnClick, OnDown, OnEnter, OnExit, OnUp;
    bool RaycasetValid = true;

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    bool IsRaycastValid() override { return RaycasetValid; }
};

}  // namespace Tolq
