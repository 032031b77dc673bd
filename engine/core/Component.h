#pragma once
// Components: the behaviour attached to a GameObject, with the engine's lifecycle hooks.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // Enabled flag of the component itself (Transform is always enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }

    // The name registered for this component's type, or the C++ name when unregistered.
    std::string_view TypeName() const;

    // Routines hosted by this component. They end when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine, std::string_view methodName = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view methodName);
    void StopAllRoutines();

    // Calls the method registered under name on every component of the object that answers it.
    bool SendMessage(std::string_view name, const Variant& arg = {}) const;

    // Lifecycle hooks, called by the engine (see docs/engine.md for the order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // The object's parent or its place among siblings changed.
    virtual void OnTransformParentChanged() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class ComponentLifecycle;
    friend class EngineLoop;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    std::int32_t updateSlot_ = -1;
};

}  // namespace Tolq::Engine
