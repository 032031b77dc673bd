#pragma once
// Base of input modules: turns input into events for the event system on the same object (one
// is added when the module is added without it).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventData.h"
#include "engine/input/RaycastResult.h"

namespace Tolq::Engine {

class EventSystem;

class BaseInputModule : public Component {
public:
    BaseInputModule();
    ~BaseInputModule() override;

    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    // Runs every frame for every module, active or not, before the active one processes.
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }

    EventSystem* eventSystem() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    // The nearest object both are under (either included), or null.
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    // Sends exit to what the pointer left and enter to what it came over, up to their common root.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);
    BaseEventData& GetBaseEventData();

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    mutable ObjectRef<EventSystem> eventSystem_;
    std::unique_ptr<AxisEventData> axisEventData_;
    std::unique_ptr<BaseEventData> baseEventData_;
};

}  // namespace Tolq::Engine
