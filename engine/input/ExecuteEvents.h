#pragma once
// Sending events to objects: to every handler on one object (Execute), or to the first object up
// the parent chain that has one (ExecuteHierarchy). Only active and enabled components receive
// events. A handler that throws is logged with its object and the rest still run.
//   ExecuteEvents::Execute(go, data, ExecuteEvents::pointerClickHandler);
#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/EventData.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/TypeTest.h"

namespace Tolq::Engine::ExecuteEvents {

template <class T>
using EventFunction = void (*)(T* handler, BaseEventData& eventData);

namespace detail {
using Probe = bool (*)(Component*);
template <class T>
bool Is(Component* c) {
    return IsA<T>(c);
}

// The handlers of one object, taken before any runs: a handler may add or remove components.
class HandlerList {
public:
    void Add(Component* c);
    std::size_t size() const { return n_; }
    // The handler, or null when an earlier handler destroyed it.
    Component* at(std::size_t i) const;

private:
    std::array<ObjectRef<Component>, 8> inline_;
    std::vector<ObjectRef<Component>> more_;
    std::size_t n_ = 0;
};

void Collect(GameObject* go, Probe probe, HandlerList& out);
bool HasHandler(const GameObject* go, Probe probe);
void ReportFailure(Component* handler, const std::exception& e);
}  // namespace detail

template <class T>
T& ValidateEventData(BaseEventData& data) {
    if (auto* t = dynamic_cast<T*>(&data)) return *t;
    throw std::invalid_argument(
        "ExecuteEvents: the event record is not of the type the handler takes");
}

template <class T>
bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<T> functor) {
    if (!target) return false;
    detail::HandlerList list;
    detail::Collect(target, &detail::Is<T>, list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list.at(i);
        if (!c) continue;
        try {
            functor(dynamic_cast<T*>(c), eventData);
        } catch (const std::exception& e) {
            detail::ReportFailure(c, e);
        }
    }
    return list.size() > 0;
}

// Executes on root, else its parent, and so on; returns the object that handled it, or null.
template <class T>
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<T> functor) {
    for (GameObject* g = root; g; g = g->parent())
        if (Execute<T>(g, eventData, functor)) return g;
    return nullptr;
}

template <class T>
bool CanHandleEvent(const GameObject* go) {
    return go && detail::HasHandler(go, &detail::Is<T>);
}

// The nearest object up the chain from root (root included) that handles T, or null.
template <class T>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* g = root; g; g = g->parent())
        if (CanHandleEvent<T>(g)) return g;
    return nullptr;
}

#define TOLQ_EVENT_FUNCTION(Name, Handler, Data, Method) \
    inline constexpr EventFunction<Handler> Name =       \
        +[](Handler* h, BaseEventData& d) { h->Method(ValidateEventData<Data>(d)); }
TOLQ_EVENT_FUNCTION(pointerEnterHandler, IPointerEnterHandler, PointerEventData, OnPointerEnter);
TOLQ_EVENT_FUNCTION(pointerExitHandler, IPointerExitHandler, PointerEventData, OnPointerExit);
TOLQ_EVENT_FUNCTION(pointerDownHandler, IPointerDownHandler, PointerEventData, OnPointerDown);
TOLQ_EVENT_FUNCTION(pointerUpHandler, IPointerUpHandler, PointerEventData, OnPointerUp);
TOLQ_EVENT_FUNCTION(pointerClickHandler, IPointerClickHandler, PointerEventData, OnPointerClick);
TOLQ_EVENT_FUNCTION(initializePotentialDrag, IInitializePotentialDragHandler, PointerEventData,
                    OnInitializePotentialDrag);
TOLQ_EVENT_FUNCTION(beginDragHandler, IBeginDragHandler, PointerEventData, OnBeginDrag);
TOLQ_EVENT_FUNCTION(dragHandler, IDragHandler, PointerEventData, OnDrag);
TOLQ_EVENT_FUNCTION(endDragHandler, IEndDragHandler, PointerEventData, OnEndDrag);
TOLQ_EVENT_FUNCTION(dropHandler, IDropHandler, PointerEventData, OnDrop);
TOLQ_EVENT_FUNCTION(scrollHandler, IScrollHandler, PointerEventData, OnScroll);
TOLQ_EVENT_FUNCTION(updateSelectedHandler, IUpdateSelectedHandler, BaseEventData, OnUpdateSelected);
TOLQ_EVENT_FUNCTION(selectHandler, ISelectHandler, BaseEventData, OnSelect);
TOLQ_EVENT_FUNCTION(deselectHandler, IDeselectHandler, BaseEventData, OnDeselect);
TOLQ_EVENT_FUNCTION(moveHandler, IMoveHandler, AxisEventData, OnMove);
TOLQ_EVENT_FUNCTION(submitHandler, ISubmitHandler, BaseEventData, OnSubmit);
TOLQ_EVENT_FUNCTION(cancelHandler, ICancelHandler, BaseEventData, OnCancel);
#undef TOLQ_EVENT_FUNCTION

}  // namespace Tolq::Engine::ExecuteEvents
