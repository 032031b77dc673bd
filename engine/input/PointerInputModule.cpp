/*
 * Keeps one event record per active pointer and brings it up to date from touch or mouse input.
 * GetTouchPointerEventData and GetMousePointerEventData find or create the record, set its
 * position and delta, and raycast into it; ProcessMove and ProcessDrag then work from what the
 * record holds, so they must run after. Removed records go back to a free list, while their last
 * press is remembered by pointer id for counting repeated clicks.
 */
#include "engine/input/PointerInputModule.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"

namespace Tolq::Engine {

using FramePressState = PointerEventData::FramePressState;

PointerInputModule::PointerInputModule() {
    pointerData_.reserve(16);
    storage_.reserve(16);
    free_.reserve(16);
    // The capacity reserved here is also the limit on how many pointer ids Remember stores.
    clickMemory_.reserve(16);
}

PointerInputModule::~PointerInputModule() = default;

// A press and release within one frame answers true here and in ReleasedThisFrame, so a quick
// click goes through both steps.
bool PointerInputModule::MouseButtonEventData::PressedThisFrame() const {
    return buttonState == FramePressState::Pressed ||
           buttonState == FramePressState::PressedAndReleased;
}

bool PointerInputModule::MouseButtonEventData::ReleasedThisFrame() const {
    return buttonState == FramePressState::Released ||
           buttonState == FramePressState::PressedAndReleased;
}

bool PointerInputModule::MouseState::AnyPressesThisFrame() const {
    for (const auto& b : buttons)
        if (b.PressedThisFrame()) return true;
    return false;
}

bool PointerInputModule::MouseState::AnyReleasesThisFrame() const {
    for (const auto& b : buttons)
        if (b.ReleasedThisFrame()) return true;
    return false;
}

PointerEventData* PointerInputModule::Acquire() {
    if (!free_.empty()) {
        PointerEventData* d = free_.back();
        free_.pop_back();
        return d;
    }
    // storage_ owns the records for the module's lifetime. Each is allocated separately, so the
    // raw pointers in pointerData_ and free_ stay valid when the vector grows.
    storage_.push_back(std::make_unique<PointerEventData>(eventSystem()));
    return storage_.back().get();
}

void PointerInputModule::Remember(const PointerEventData& data) {
    // A press still held wins over the last finished one; a pointer that never pressed anything
    // leaves the memory as it was.
    GameObject* last = data.pointerPress() ? data.pointerPress() : data.lastPress();
    if (!last) return;
    for (ClickMemory& m : clickMemory_)
        if (m.id == data.pointerId()) {
            m.lastPress = last;
            m.clickTime = data.clickTime();
            m.clickCount = data.clickCount();
            return;
        }
    // When the memory is full, a new id is not stored and its next press starts a fresh count;
    // known ids are still updated above.
    if (clickMemory_.size() < clickMemory_.capacity())
        clickMemory_.push_back({data.pointerId(), last, data.clickTime(), data.clickCount()});
}

// False means either that the record already existed or that there is none and create was off;
// data is null only in the second case.
bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    for (const Entry& e : pointerData_)
        if (e.id == id) {
            data = e.data;
            return false;
        }
    if (!create) {
        data = nullptr;
        return false;
    }
    data = Acquire();
    data->ResetAll();
    data->SetPointerId(id);
    // Restored after ResetAll so that the reset cannot touch these values. PressTargets compares
    // them with the new press to count a double click.
    for (const ClickMemory& m : clickMemory_)
        if (m.id == id) {
            data->lastPress_ = m.lastPress;
            data->SetClickTime(m.clickTime);
            data->SetClickCount(m.clickCount);
        }
    pointerData_.push_back({id, data});
    return true;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
    for (std::size_t i = 0; i < pointerData_.size(); ++i)
        if (pointerData_[i].data == data) {
            // Must come before ResetAll, as it reads the press and click values from the record.
            Remember(*data);
            pointerData_.erase(pointerData_.begin() + static_cast<std::ptrdiff_t>(i));
            data->ResetAll();
            free_.push_back(data);
            return;
        }
}

// Gives every record back without sending any events; callers that owe handlers an exit or a
// pointer up must send it first.
void PointerInputModule::ClearAllPointerData() {
    for (const Entry& e : pointerData_) {
        Remember(*e.data);
        e.data->ResetAll();
        free_.push_back(e.data);
    }
    pointerData_.clear();
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
    for (const Entry& e : pointerData_)
        if (e.id == pointerId) return e.data;
    return nullptr;
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* last = GetLastPointerEventData(pointerId);
    return last && last->pointerEnter();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                               bool& released) {
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    // A new record counts as a press even when the touch is past Began, for example when the
    // records were cleared while the finger was down.
    pressed = created || input.phase == TouchPhase::Began;
    released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
    if (created) data->SetPosition(input.position);
    // The delta needs the old position, so it is taken before the new one is stored: from (100,
    // 50) to (104, 50) gives (4, 0).
    data->SetDelta(pressed ? Vector2(0, 0) : input.position - data->position());
    data->SetPosition(input.position);
    data->SetButton(PointerEventData::InputButton::Left);
    // A cancelled touch gets an empty hit, so the release that follows finds no object under the
    // finger.
    if (input.phase == TouchPhase::Canceled)
        data->SetPointerCurrentRaycast({});
    else
        RaycastInto(*data, !pressed && !released && data->delta() == Vector2(0, 0));
    return data;
}

void PointerInputModule::RaycastInto(PointerEventData& data, bool idle) {
    // An idle pointer is tested only when the frame count divides by 10, as at frames 120 and 130;
    // in between, its earlier hit stands.
    if (idle && Time::frameCount() % kIdleRecheckFrames != 0) return;
    EventSystem* es = eventSystem();
    if (!es) return;
    es->RaycastAll(data, m_RaycastResultCache);
    data.SetPointerCurrentRaycast(FindFirstRaycast(m_RaycastResultCache));
    m_RaycastResultCache.clear();
}

// Press, drag and click values are not copied, so each mouse button keeps its own press while
// sharing position, hit and entered object.
void PointerInputModule::CopyFromTo(const PointerEventData& from, PointerEventData& to) {
    to.SetPosition(from.position());
    to.SetDelta(from.delta());
    to.SetScrollDelta(from.scrollDelta());
    to.SetPointerCurrentRaycast(from.pointerCurrentRaycast());
    to.SetPointerEnter(from.pointerEnter());
}

FramePressState PointerInputModule::StateForMouseButton(int buttonId) {
    const bool pressed = Input::GetMouseButtonDown(buttonId);
    const bool released = Input::GetMouseButtonUp(buttonId);
    // The double case has to be tested first, or one of the single cases would hide it.
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData(int /*id*/) {
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 pos = Input::mousePosition();
    // A new record starts at the pointer, so its first delta is zero and not a jump from its reset
    // position.
    if (created) left->SetPosition(pos);
    left->SetDelta(pos - left->position());
    left->SetPosition(pos);
    left->SetScrollDelta(Input::mouseScrollDelta());
    left->SetButton(PointerEventData::InputButton::Left);
    const FramePressState buttons[3] = {StateForMouseButton(0), StateForMouseButton(1),
                                        StateForMouseButton(2)};
    bool idle = !created && left->delta() == Vector2(0, 0) && left->scrollDelta() == Vector2(0, 0);
    for (FramePressState b : buttons) idle = idle && b == FramePressState::NotChanged;
    // Runs before the copies below, which hand this one hit to the other two buttons and save two
    // raycasts.
    RaycastInto(*left, idle);
    // Right and middle buttons share the left pointer's position and hit.
    PointerEventData* right = nullptr;
    GetPointerData(kMouseRightId, right, true);
    right->Reset();
    CopyFromTo(*left, *right);
    right->SetButton(PointerEventData::InputButton::Right);
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseMiddleId, middle, true);
    middle->Reset();
    CopyFromTo(*left, *middle);
    middle->SetButton(PointerEventData::InputButton::Middle);

    // GetButtonState indexes this array by the InputButton value, so the order must match that
    // enum. The result is a member that the next call overwrites.
    mouseState_.buttons[0] = {buttons[0], left};
    mouseState_.buttons[1] = {buttons[1], right};
    mouseState_.buttons[2] = {buttons[2], middle};
    return mouseState_;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast().gameObject.Get());
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    const Vector2 d = pressPos - currentPos;
    // Compares squares to avoid a square root: with a threshold of 10, a move of (6, 8) gives 100
    // >= 100 and starts the drag.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag()) return;
    EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!data.dragging() && ShouldStartDrag(data.pressPosition(), data.position(), threshold,
                                            data.useDragThreshold())) {
        // The begin handler runs while dragging is still false. The same call then goes on to send
        // the first drag event.
        ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::beginDragHandler);
        data.SetDragging(true);
    }
    if (data.dragging()) {
        // The press turned into a drag: whatever took the press lets go, and will not be clicked.
        if (data.pointerPress() != data.pointerDrag()) {
            ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
            data.SetEligibleForClick(false);
            data.SetPointerPress(nullptr);
            data.SetRawPointerPress(nullptr);
        }
        ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::dragHandler);
    }
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo,
                                                    BaseEventData& pointerEvent) {
    EventSystem* es = eventSystem();
    if (!es) return;
    // Pressing inside the selected object keeps the selection, since the handler is looked up from
    // the pressed object. Pressing elsewhere clears it; nothing new is selected here.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != es->currentSelectedGameObject())
        es->SetSelectedGameObject(nullptr, &pointerEvent);
}

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::PointerInputModule, "PointerInputModule") {
    t.Base<Tolq::Engine::BaseInputModule>();
}
