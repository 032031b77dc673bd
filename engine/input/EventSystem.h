#pragma once
// The event system: owns the selection, runs its input module once per frame at
// FramePhase::EventSystem, and raycasts a pointer through every raycaster, hits sorted front
// first (camera depth, raycaster priority, sorting layer, sorting order, depth, distance).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventData.h"
#include "engine/input/RaycastResult.h"

namespace Tolq::Engine {

class BaseInputModule;

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The event system in use: the one enabled last.
    static EventSystem* current();

    GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    bool alreadySelecting() const { return selecting_; }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);

    // Pixels a pointer must travel before a press becomes a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool s) { sendNavigationEvents_ = s; }
    bool isFocused() const;

    BaseInputModule* currentInputModule() const { return currentModule_.Get(); }
    // Looks up the input modules on this object again (they call it when enabled or disabled).
    void UpdateModules();

    // Clears results, fills them from every enabled raycaster and sorts them front first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

    // Whether the pointer (-1: the mouse's left button; touches: their finger id) is over an
    // object that receives events.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One step: tick the modules, pick the active one, let it process. The frame calls it.
    void Tick();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeEventModule(BaseInputModule* module);

    std::vector<ObjectRef<BaseInputModule>> modules_;
    ObjectRef<BaseInputModule> currentModule_;
    ObjectRef<GameObject> firstSelected_;
    ObjectRef<GameObject> selected_;
    bool selecting_ = false;
    int pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    std::unique_ptr<BaseEventData> dummyData_;
};

}  // namespace Tolq::Engine
