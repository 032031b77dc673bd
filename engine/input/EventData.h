#pragma once
// Event records handed to handlers: the base record, navigation moves, and the pointer record
// the input module keeps per pointer id.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/RaycastResult.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class BaseInputModule;
class Camera;
class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    virtual ~BaseEventData() = default;

    // A handler that uses an event stops the module from sending related events this frame.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    EventSystem* eventSystem() const;
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* go);

private:
    ObjectRef<EventSystem> eventSystem_;
    bool used_ = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector{0, 0};
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

    explicit PointerEventData(EventSystem* eventSystem);

    GameObject* pointerEnter() const { return pointerEnter_.Get(); }
    void SetPointerEnter(GameObject* go) { pointerEnter_ = go; }
    // The object that took the last press; setting a new press target remembers the old one.
    GameObject* pointerPress() const { return pointerPress_.Get(); }
    void SetPointerPress(GameObject* go);
    GameObject* lastPress() const { return lastPress_.Get(); }
    // The object under the pointer when it was pressed, handler or not.
    GameObject* rawPointerPress() const { return rawPointerPress_.Get(); }
    void SetRawPointerPress(GameObject* go) { rawPointerPress_ = go; }
    // The object receiving drag events; clearing it ends delivery of the press's drag events.
    GameObject* pointerDrag() const { return pointerDrag_.Get(); }
    void SetPointerDrag(GameObject* go) { pointerDrag_ = go; }

    const RaycastResult& pointerCurrentRaycast() const { return currentRaycast_; }
    void SetPointerCurrentRaycast(const RaycastResult& r) { currentRaycast_ = r; }
    const RaycastResult& pointerPressRaycast() const { return pressRaycast_; }
    void SetPointerPressRaycast(const RaycastResult& r) { pressRaycast_ = r; }
    // Every object the pointer is over, from the entered object up to the root.
    std::vector<ObjectRef<GameObject>>& hovered() { return hovered_; }
    const std::vector<ObjectRef<GameObject>>& hovered() const { return hovered_; }

    bool eligibleForClick() const { return eligibleForClick_; }
    void SetEligibleForClick(bool e) { eligibleForClick_ = e; }
    int pointerId() const { return pointerId_; }
    void SetPointerId(int id) { pointerId_ = id; }
    const Vector2& position() const { return position_; }
    void SetPosition(const Vector2& p) { position_ = p; }
    const Vector2& delta() const { return delta_; }
    void SetDelta(const Vector2& d) { delta_ = d; }
    const Vector2& pressPosition() const { return pressPosition_; }
    void SetPressPosition(const Vector2& p) { pressPosition_ = p; }
    // Unscaled time of the last press, in seconds.
    float clickTime() const { return clickTime_; }
    void SetClickTime(float t) { clickTime_ = t; }
    int clickCount() const { return clickCount_; }
    void SetClickCount(int c) { clickCount_ = c; }
    const Vector2& scrollDelta() const { return scrollDelta_; }
    void SetScrollDelta(const Vector2& d) { scrollDelta_ = d; }
    bool useDragThreshold() const { return useDragThreshold_; }
    void SetUseDragThreshold(bool u) { useDragThreshold_ = u; }
    bool dragging() const { return dragging_; }
    void SetDragging(bool d) { dragging_ = d; }
    InputButton button() const { return button_; }
    void SetButton(InputButton b) { button_ = b; }

    bool IsPointerMoving() const { return delta_.x * delta_.x + delta_.y * delta_.y > 0; }
    bool IsScrolling() const {
        return scrollDelta_.x * scrollDelta_.x + scrollDelta_.y * scrollDelta_.y > 0;
    }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

    // A record handed back for reuse starts as new, keeping its storage.
    void ResetAll();

private:
    friend class PointerInputModule;
    ObjectRef<GameObject> pointerEnter_, pointerPress_, lastPress_, rawPointerPress_, pointerDrag_;
    RaycastResult currentRaycast_, pressRaycast_;
    std::vector<ObjectRef<GameObject>> hovered_;
    bool eligibleForClick_ = false;
    int pointerId_ = -1;
    Vector2 position_{0, 0}, delta_{0, 0}, pressPosition_{0, 0}, scrollDelta_{0, 0};
    float clickTime_ = 0;
    int clickCount_ = 0;
    bool useDragThreshold_ = true;
    bool dragging_ = false;
    InputButton button_ = InputButton::Left;
};

}  // namespace Tolq::Engine
