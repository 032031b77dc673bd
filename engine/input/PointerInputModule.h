#pragma once
// Pointer machinery shared by input modules: one record per pointer id (touches use their finger
// id, the mouse buttons -1, -2, -3), raycasting into a record, and the move and drag steps.
// Records are pooled: a pointer that comes and goes reuses storage, so frames allocate nothing.
#include <memory>
#include <vector>

#include "engine/input/BaseInputModule.h"
#include "engine/input/EventData.h"
#include "engine/input/Input.h"

namespace Tolq::Engine {

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kFakeTouchesId = -4;
    // A pointer that neither moves, presses, releases nor scrolls keeps its last hit and is
    // tested again only every this many frames: idle input costs next to nothing, and hover
    // still follows what moves under a still pointer within a sixth of a second.
    static constexpr int kIdleRecheckFrames = 10;

    PointerInputModule();
    ~PointerInputModule() override;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The record of a pointer id, or null; never creates one.
    PointerEventData* GetLastPointerEventData(int pointerId) const;
    std::size_t PointerDataCount() const { return pointerData_.size(); }

protected:
    struct MouseButtonEventData {
        PointerEventData::FramePressState buttonState =
            PointerEventData::FramePressState::NotChanged;
        PointerEventData* buttonData = nullptr;
        bool PressedThisFrame() const;
        bool ReleasedThisFrame() const;
    };
    struct MouseState {
        MouseButtonEventData buttons[3];
        bool AnyPressesThisFrame() const;
        bool AnyReleasesThisFrame() const;
        MouseButtonEventData& GetButtonState(PointerEventData::InputButton b) {
            return buttons[static_cast<int>(b)];
        }
    };

    // The record of id; creates it when asked. Returns whether it was created.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    void ClearAllPointerData();
    // Fills the touch's record (position, delta, raycast); pressed/released: this frame.
    PointerEventData* GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    MouseState& GetMousePointerEventData(int id = 0);
    static void CopyFromTo(const PointerEventData& from, PointerEventData& to);
    static PointerEventData::FramePressState StateForMouseButton(int buttonId);
    // Raycasts into the record unless the pointer is idle and no recheck is due.
    void RaycastInto(PointerEventData& data, bool idle);

    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                bool useDragThreshold);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);

    template <class F>
    void ForEachPointer(F&& f) {
        for (auto& e : pointerData_) f(*e.data);
    }

private:
    struct Entry {
        int id;
        PointerEventData* data;
    };
    // What a removed record knew about its last press, so a second tap of the same finger
    // still counts as a double click.
    struct ClickMemory {
        int id = 0;
        ObjectRef<GameObject> lastPress;
        float clickTime = 0;
        int clickCount = 0;
    };
    PointerEventData* Acquire();
    void Remember(const PointerEventData& data);

    std::vector<Entry> pointerData_;
    std::vector<std::unique_ptr<PointerEventData>> storage_;
    std::vector<PointerEventData*> free_;
    std::vector<ClickMemory> clickMemory_;
    MouseState mouseState_;
};

}  // namespace Tolq::Engine
