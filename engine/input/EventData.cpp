/*
 * Backs the event records with lookups that allow for objects going away. Selection and current
 * module are not stored in a record but asked of its event system, giving null once that is gone.
 * Cameras come from the raycaster behind the current or the press hit.
 */
#include "engine/input/EventData.h"

#include "engine/input/BaseInputModule.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/EventSystem.h"

namespace Tolq::Engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const {
    return eventSystem_.Get();
}

BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* es = eventSystem_.Get();
    return es ? es->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem_.Get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* go) {
    if (EventSystem* es = eventSystem_.Get()) es->SetSelectedGameObject(go, this);
}

PointerEventData::PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {
    hovered_.reserve(16);
}

void PointerEventData::SetPointerPress(GameObject* go) {
    // The same target again leaves lastPress_ alone; going from A to null makes A the last press.
    if (pointerPress_.Get() == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = go;
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = currentRaycast_.module.Get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pressRaycast_.module.Get();
    return m ? m->eventCamera() : nullptr;
}

// The values repeat the header's member defaults, so a new field needs a line here too. The event
// system reference stays, and clear keeps the capacity of hovered_.
void PointerEventData::ResetAll() {
    Reset();
    pointerEnter_.Reset();
    pointerPress_.Reset();
    lastPress_.Reset();
    rawPointerPress_.Reset();
    pointerDrag_.Reset();
    currentRaycast_.Clear();
    pressRaycast_.Clear();
    hovered_.clear();
    eligibleForClick_ = false;
    pointerId_ = -1;
    position_ = delta_ = pressPosition_ = scrollDelta_ = {0, 0};
    clickTime_ = 0;
    clickCount_ = 0;
    useDragThreshold_ = true;
    dragging_ = false;
    button_ = InputButton::Left;
}

}  // namespace Tolq::Engine
