/*
 * Turns the frame's touches, mouse, axes and buttons into events on game objects. Process first
 * serves the selected object with update, move, submit and cancel events, then handles touches, or
 * the mouse when there are no touches. Each pointer's record is refreshed and raycast first, then
 * goes through press and release, and then through move and drag, each step relying on what the
 * one before left in the record. Losing focus, or clearing the selection, sends exits and empties
 * the records.
 */
#include "engine/input/StandaloneInputModule.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

namespace {
// Compared with a strict less-than: presses 0.25 s apart add up, presses a full 0.3 s apart do
// not.
constexpr float kDoubleClickSeconds = 0.3f;

// The record lets go of its press and its drag; a drag in progress gets its end.
void letGo(PointerEventData& data) {
    data.SetEligibleForClick(false);
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
    // The end event has to go out before the two lines below, which clear the very values this
    // test and call depend on.
    if (data.pointerDrag() && data.dragging())
        ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::endDragHandler);
    data.SetDragging(false);
    data.SetPointerDrag(nullptr);
}
}  // namespace

bool StandaloneInputModule::ShouldIgnoreEventsOnNoFocus() const {
#if defined(__ANDROID__)
    return false;
#else
    return true;  // desktop builds: Windows, macOS, Linux
#endif
}

void StandaloneInputModule::UpdateModule() {
    EventSystem* es = eventSystem();
    // Without focus both positions stay frozen, so the first update after focus returns sees the
    // whole distance the mouse moved meanwhile.
    if (es && !es->isFocused() && ShouldIgnoreEventsOnNoFocus()) return;
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = Input::mousePosition();
}

bool StandaloneInputModule::IsModuleSupported() const {
    return m_ForceModuleActive || Input::mousePresent() || Input::touchSupported();
}

bool StandaloneInputModule::ShouldActivateModule() const {
    // The base class can refuse outright; even m_ForceModuleActive does not override it.
    if (!BaseInputModule::ShouldActivateModule()) return false;
    bool activate = m_ForceModuleActive;
    activate |= Input::GetButtonDown(m_SubmitButton);
    activate |= Input::GetButtonDown(m_CancelButton);
    activate |= !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0.0f);
    activate |= !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0.0f);
    // Uses the two positions kept by UpdateModule, so that has to run each frame for mouse
    // movement to be noticed.
    const Vector2 moved = m_MousePosition - m_LastMousePosition;
    activate |= moved.x * moved.x + moved.y * moved.y > 0.0f;
    activate |= Input::GetMouseButtonDown(0);
    activate |= Input::touchCount() > 0;
    return activate;
}

void StandaloneInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es || (!es->isFocused() && ShouldIgnoreEventsOnNoFocus())) return;
    // Both positions start equal, so activation itself does not look like mouse movement.
    m_MousePosition = Input::mousePosition();
    m_LastMousePosition = m_MousePosition;
    // A selection that already exists is kept; the event system's first object is only the
    // fallback.
    GameObject* toSelect = es->currentSelectedGameObject();
    if (!toSelect) toSelect = es->firstSelectedGameObject();
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
}

void StandaloneInputModule::ClearSelection() {
    BaseEventData& data = GetBaseEventData();
    // Exits are sent while the records still know what they are over; clearing them first would
    // lose that.
    ForEachPointer([this](PointerEventData& p) { HandlePointerExitAndEnter(p, nullptr); });
    ClearAllPointerData();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &data);
}

void StandaloneInputModule::OnApplicationFocus(bool focused) {
    if (!focused) ReleaseHeldPointers();
}

void StandaloneInputModule::ReleaseHeldPointers() {
    ForEachPointer([](PointerEventData& data) {
        // Cut short, not completed: no click and no drop.
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        letGo(data);
    });
    // A second pass, so that every pointer has let go of its press and drag before the first exit
    // handler runs.
    ForEachPointer([this](PointerEventData& p) { HandlePointerExitAndEnter(p, nullptr); });
    ClearAllPointerData();
}

// Keyboard and axis events come before pointers. A used update event holds back both move and
// submit, and a used move event holds back submit and cancel.
void StandaloneInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es || (!es->isFocused() && ShouldIgnoreEventsOnNoFocus())) return;
    bool used = SendUpdateEventToSelectedObject();
    if (es->sendNavigationEvents()) {
        if (!used) used |= SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
    // One touch on the screen is enough to skip the mouse for the whole frame.
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data,
                           ExecuteEvents::updateSelectedHandler);
    return data.used();
}

Vector2 StandaloneInputModule::GetRawMoveVector() const {
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis)};
    // In the frame an axis is pressed, a value that is not zero becomes a full step of -1 or 1
    // with its sign kept.
    if (Input::GetButtonDown(m_HorizontalAxis)) {
        if (move.x < 0) move.x = -1;
        if (move.x > 0) move.x = 1;
    }
    if (Input::GetButtonDown(m_VerticalAxis)) {
        if (move.y < 0) move.y = -1;
        if (move.y > 0) move.y = 1;
    }
    return move;
}

// Sends one move at once, then repeats while the direction is held. With a repeat delay of 0.5 and
// 10 actions per second, a press at 2.0 s moves at once, repeats after 2.5 s, and from then on at
// intervals of just over 0.1 s.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const float now = static_cast<float>(Time::unscaledTime());
    const Vector2 movement = GetRawMoveVector();
    if (Mathf::Approximately(movement.x, 0) && Mathf::Approximately(movement.y, 0)) {
        // Back at rest, so the next push starts again with the long first delay.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    // Positive means less than a right angle from the last move: right then up-right gives 1 and
    // is similar, right then up gives 0 and is not.
    const bool similarDir = glm::dot(movement, m_LastMoveVector) > 0;
    bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
    if (!allow) {
        // The first repeat waits for the repeat delay; later ones come at the repeat rate.
        if (similarDir && m_ConsecutiveMoveCount == 1)
            allow = now > m_PrevActionTime + m_RepeatDelay;
        else
            allow = now > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
    }
    // A held-back repeat counts as not used, so Process still tries submit and cancel this frame.
    if (!allow) return false;
    AxisEventData& axis = GetAxisEventData(movement.x, movement.y, 0.6f);
    if (axis.moveDir != MoveDirection::None) {
        if (EventSystem* es = eventSystem())
            ExecuteEvents::Execute(es->currentSelectedGameObject(), axis,
                                   ExecuteEvents::moveHandler);
        // Reset before counting, so a turn leaves the count at 1 and its first repeat waits for
        // the full delay.
        if (!similarDir) m_ConsecutiveMoveCount = 0;
        ++m_ConsecutiveMoveCount;
        m_PrevActionTime = now;
        m_LastMoveVector = movement;
    } else {
        m_ConsecutiveMoveCount = 0;
    }
    return axis.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::submitHandler);
    // The selection is read again, so cancel goes to whatever is selected after a submit handler
    // has run.
    if (Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::cancelHandler);
    return data.used();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    return ProcessTouches(false) > 0;
}

// Returns the number of touches on the screen, including the indirect ones it skips, so those keep
// the mouse from being processed too. With keepReleasedRecords the ended touches' records stay,
// and removing them is left to the caller.
int StandaloneInputModule::ProcessTouches(bool keepReleasedRecords) {
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        // Comes before move and drag, because a press sets the drag target and start position that
        // ProcessDrag reads.
        ProcessTouchPress(*data, pressed, released);
        // A released touch has already left everything it was over; moving it again would enter
        // the object under it once more.
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else if (!keepReleasedRecords) {
            RemovePointerData(data);
        }
    }
    return n;
}

void StandaloneInputModule::PressStep(PointerEventData& data, GameObject* currentOverGo) {
    data.SetEligibleForClick(true);
    // The mouse can move in the same frame it is pressed; that movement is dropped and does not
    // belong to the press.
    data.SetDelta({0, 0});
    data.SetDragging(false);
    // Set before PressTargets runs its handlers, so a value they choose for this press holds.
    data.SetUseDragThreshold(true);
    data.SetPressPosition(data.position());
    data.SetPointerPressRaycast(data.pointerCurrentRaycast());
    DeselectIfSelectionChanged(currentOverGo, data);
}

// Pointer down up the chain, the press target with its click count, and the drag target.
void StandaloneInputModule::PressTargets(PointerEventData& data, GameObject* currentOverGo) {
    // The press belongs to the object that took the pointer down, or, if none did, to the nearest
    // one that can be clicked. It may be a parent of the object hit.
    GameObject* newPressed =
        ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::pointerDownHandler);
    if (!newPressed)
        newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    const float now = static_cast<float>(Time::unscaledTime());
    if (newPressed && newPressed == data.lastPress()) {
        // Time is measured from press to press on the same target: presses at 5.00, 5.25 and 5.50
        // s count 1, 2, 3, and one at 6.00 s starts again at 1.
        data.SetClickCount(now - data.clickTime() < kDoubleClickSeconds ? data.clickCount() + 1
                                                                        : 1);
    } else {
        data.SetClickCount(1);
    }
    data.SetPointerPress(newPressed);
    data.SetRawPointerPress(currentOverGo);
    // Stored only after the comparison above, which needs the time of the previous press.
    data.SetClickTime(now);
    // The drag target is looked up separately and can differ from the press target, as with a
    // button inside a draggable list. ProcessDrag then releases the button once the drag starts.
    data.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (data.pointerDrag())
        ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::initializePotentialDrag);
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* currentOverGo = data.pointerCurrentRaycast().gameObject.Get();
    if (pressed) {
        PressStep(data, currentOverGo);
        // A finger does not hover before it lands, so the enter event is sent here, ahead of the
        // pointer down.
        if (data.pointerEnter() != currentOverGo) {
            HandlePointerExitAndEnter(data, currentOverGo);
            data.SetPointerEnter(currentOverGo);
        }
        // An enter handler may have destroyed what lies under the finger.
        currentOverGo = data.pointerCurrentRaycast().gameObject.Get();
        PressTargets(data, currentOverGo);
    }
    if (released) {
        // The hit is read afresh because the press handlers above may have destroyed the object.
        // Press and release can both fall in this one call.
        ReleaseStep(data, data.pointerCurrentRaycast().gameObject.Get());
        // A touch that ends leaves everything it was over.
        HandlePointerExitAndEnter(data, nullptr);
    }
}

// The order handlers see is pointer up, then click or drop but not both, then end of drag from
// letGo.
void StandaloneInputModule::ReleaseStep(PointerEventData& data, GameObject* currentOverGo) {
    ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the release to find the same click handler that was pressed; sliding off a
    // button before lifting gives none.
    if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick()) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
    } else if (data.pointerDrag() && data.dragging()) {
        ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::dropHandler);
    }
    letGo(data);
}

// Unlike a touch, a press sends no enter event here, as ProcessMove has the mouse entering objects
// while it hovers.
void StandaloneInputModule::ProcessMousePress(MouseButtonEventData& button) {
    PointerEventData& data = *button.buttonData;
    GameObject* currentOverGo = data.pointerCurrentRaycast().gameObject.Get();
    if (button.PressedThisFrame()) {
        PressStep(data, currentOverGo);
        PressTargets(data, currentOverGo);
    }
    if (button.ReleasedThisFrame()) {
        currentOverGo = data.pointerCurrentRaycast().gameObject.Get();
        ReleaseStep(data, currentOverGo);
        // The mouse stays on the screen: re-enter what is under it now, if that changed.
        if (currentOverGo != data.pointerEnter()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, currentOverGo);
        }
    }
}

void StandaloneInputModule::ProcessMouseEvent(int id) {
    MouseState& mouse = GetMousePointerEventData(id);
    MouseButtonEventData& left = mouse.GetButtonState(PointerEventData::InputButton::Left);
    m_CurrentFocusedGameObject = left.buttonData->pointerCurrentRaycast().gameObject;
    ProcessMousePress(left);
    // Only the left record drives enter and exit. The other two receive its entered object by copy
    // each frame, so moving them too would send the events again.
    ProcessMove(*left.buttonData);
    ProcessDrag(*left.buttonData);
    MouseButtonEventData& right = mouse.GetButtonState(PointerEventData::InputButton::Right);
    ProcessMousePress(right);
    ProcessDrag(*right.buttonData);
    MouseButtonEventData& middle = mouse.GetButtonState(PointerEventData::InputButton::Middle);
    ProcessMousePress(middle);
    ProcessDrag(*middle.buttonData);
    const Vector2 scroll = left.buttonData->scrollDelta();
    // The squared length covers both directions, so sideways scrolling counts as well, and a
    // scroll of zero sends nothing.
    if (!Mathf::Approximately(scroll.x * scroll.x + scroll.y * scroll.y, 0.0f)) {
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(
            left.buttonData->pointerCurrentRaycast().gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(handler, *left.buttonData, ExecuteEvents::scrollHandler);
    }
}

}  // namespace Tolq::Engine

using Tolq::Engine::StandaloneInputModule;

// Registers the component under its name, with each setting read through its getter and changed
// through its setter.
TOLQ_COMPONENT(StandaloneInputModule, "StandaloneInputModule") {
    t.Base<Tolq::Engine::PointerInputModule>();
    t.Property<const std::string&>("m_HorizontalAxis", &StandaloneInputModule::horizontalAxis,
                                   &StandaloneInputModule::SetHorizontalAxis);
    t.Property<const std::string&>("m_VerticalAxis", &StandaloneInputModule::verticalAxis,
                                   &StandaloneInputModule::SetVerticalAxis);
    t.Property<const std::string&>("m_SubmitButton", &StandaloneInputModule::submitButton,
                                   &StandaloneInputModule::SetSubmitButton);
    t.Property<const std::string&>("m_CancelButton", &StandaloneInputModule::cancelButton,
                                   &StandaloneInputModule::SetCancelButton);
    t.Property<float>("m_InputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond,
                      &StandaloneInputModule::SetInputActionsPerSecond);
    t.Property<float>("m_RepeatDelay", &StandaloneInputModule::repeatDelay,
                      &StandaloneInputModule::SetRepeatDelay);
    t.Property<bool>("m_ForceModuleActive", &StandaloneInputModule::forceModuleActive,
                     &StandaloneInputModule::SetForceModuleActive);
}
