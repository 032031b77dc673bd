/*
 * Forwards an object's pointer events to lists of callbacks. Get supplies the listener to register
 * on, and each handler passes its list the listener's own object and the event record. The lists
 * are copied before they are called, so callbacks may change them.
 */
#include "framework/input/TQEventTriggerListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/EventData.h"

namespace Tolq {

void TQCallbackList::Remove(const VoidDelegate1& d) {
    // The test comes before the decrement, so index 0 is visited and an empty list ends at once.
    // Removing A from A, B, A leaves A, B.
    for (std::size_t i = list_.size(); i-- > 0;)
        if (list_[i] == d) {
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void TQCallbackList::Invoke(Engine::GameObject* go, Engine::PointerEventData& e) const {
    if (list_.empty()) return;
    // A callback may add or remove callbacks; this call reaches the ones present now. A few are
    // copied without the heap.
    std::array<VoidDelegate1, 8> small;
    const std::size_t n = list_.size();
    // Up to 8 callbacks are copied to the stack, 9 or more to a vector. The copy is finished
    // before the first call, so a callback removed by an earlier one still runs this time.
    if (n <= small.size()) {
        for (std::size_t i = 0; i < n; ++i) small[i] = list_[i];
        for (std::size_t i = 0; i < n; ++i) small[i](go, e);
        return;
    }
    const std::vector<VoidDelegate1> copy = list_;
    for (const auto& d : copy) d(go, e);
}

TQEventTriggerListener* TQEventTriggerListener::Get(Engine::GameObject* go) {
    if (!go) return nullptr;
    // Callers asking for the same object share one listener and its lists.
    if (auto* l = go->GetComponent<TQEventTriggerListener>()) return l;
    return go->AddComponent<TQEventTriggerListener>();
}

void TQEventTriggerListener::OnPointerClick(Engine::PointerEventData& e) {
    OnClick.Invoke(gameObject(), e);
}
void TQEventTriggerListener::OnPointerDown(Engine::PointerEventData& e) {
    OnDown.Invoke(gameObject(), e);
}
void TQEventTriggerListener::OnPointerEnter(Engine::PointerEventData& e) {
    OnEnter.Invoke(gameObject(), e);
}
void TQEventTriggerListener::OnPointerExit(Engine::PointerEventData& e) {
    OnExit.Invoke(gameObject(), e);
}
void TQEventTriggerListener::OnPointerUp(Engine::PointerEventData& e) {
    OnUp.Invoke(gameObject(), e);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQEventTriggerListener, "TQEventTriggerListener") {
    t.Field("RaycasetValid", &Tolq::TQEventTriggerListener::RaycasetValid);
}
