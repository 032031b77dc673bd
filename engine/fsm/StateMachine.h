#pragma once
// The state-machine component. In scene data:
//   {"type": "StateMachine", "fsmName": "Door", "restartOnEnable": true,
//    "fsm": {"startState": "Idle", "states": [...]}}      (inline definition)
//   {"type": "StateMachine", "fsm": "Fsm/Door"}          (shared resource Fsm/Door.fsm.json)
// The machine starts with the component (Start): its actions are set up, then it enters its
// start state. Disabling it leaves the active state when restartOnEnable is set (enabling it
// again restarts from the start state), otherwise it pauses where it is.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/fsm/Fsm.h"

namespace Tolq::Engine {

class StateMachine : public Component {
public:
    StateMachine();
    ~StateMachine() override;

    // The machine's name: the component's own, else the definition's.
    const std::string& FsmName() const;
    void SetFsmName(const std::string& name) { m_fsmName = name; }
    const std::string& OwnFsmName() const { return m_fsmName; }
    bool RestartOnEnable() const { return m_restartOnEnable; }
    void SetRestartOnEnable(bool r) { m_restartOnEnable = r; }

    const std::shared_ptr<const FsmDefinition>& Definition() const { return m_fsm.def; }
    // A finalised definition; a running machine stops and starts again on the new one.
    void SetDefinition(std::shared_ptr<const FsmDefinition> def);

    // True once the machine has started: actions set up, start state entered.
    bool Initialized() const { return m_initialized; }
    // The state it starts in: the definition's, unless set before start.
    const std::string& StartState() const;
    void SetStartState(std::string name) { m_startState = std::move(name); }
    // "" when in no state.
    const std::string& ActiveStateName() const;
    // Switches now when running; before start it sets the start state. While switched off it
    // runs nothing: a paused machine (no restartOnEnable) switches when switched on again, one
    // that restarts on enable drops the switch.
    void SetState(std::string_view stateName);
    // Ignored unless the component is active and enabled and the machine is in a state.
    void SendEvent(std::string_view eventName);

    // The machine's own variables (available before start), or nullptr.
    FsmVariable* FindVariable(std::string_view name);
    FsmVariable* FindVariable(std::string_view name, FsmVarType type);

    // The running machine; nullptr while there is no definition.
    Fsm* GetFsm() { return ensureFsm(); }
    // The machine when the next frame has work for it, else nullptr (the frame then reads no
    // more of this component than of any other). Kept by the machine as it changes.
    Fsm* Hot() const { return m_hot; }
    // The machine decides, once told that its owner has started it (Fsm::OwnerStarted): the
    // component's flag is on a line a switch would otherwise read only for this.
    void SetHot(Fsm* f) { m_hot = f; }

    // The machine of that name on an object (the first one when name is empty).
    static StateMachine* Find(const GameObject* go, std::string_view fsmName = {});
    // Sends to every enabled machine, except one.
    static void Broadcast(std::string_view eventName, const StateMachine* except = nullptr);
    static std::size_t EnabledCount();

    // The messages "SendEvent" and "SetState" (a text argument), for calls by name.
    void SendEventMessage(const std::string& eventName);
    void SetStateMessage(const std::string& stateName);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The serialised definition: an inline JSON object or a resource path.
    struct DefinitionField {
        std::shared_ptr<const FsmDefinition> def;
    };
    const DefinitionField& DefinitionSource() const { return m_fsm; }
    void SetDefinitionSource(const DefinitionField& f) { SetDefinition(f.def); }

private:
    void Register();
    void Unregister();
    Fsm* ensureFsm();
    void startMachine();

    // In the component's first line, beside the fields the engine reads each frame.
    Fsm* m_hot = nullptr;
    // On a line of its own: its first line is what a running machine reads each frame.
    std::optional<Fsm> m_runtime;
    bool m_initialized = false;  // and then m_runtime is engaged
    std::string m_fsmName;
    bool m_restartOnEnable = true;
    DefinitionField m_fsm;
    std::string m_startState;
    std::string m_stateOnEnable;  // a switch asked while a paused machine was switched off
    int m_registryIndex = -1;
};

template <>
struct FieldCodec<StateMachine::DefinitionField> {
    static void Read(const Json& j, StateMachine::DefinitionField& v, LoadContext& ctx);
    static Json Write(const StateMachine::DefinitionField& v, SaveContext& sc);
};

}  // namespace Tolq::Engine
