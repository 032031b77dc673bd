#pragma once
// A scene-level registry of state machines, for machines and objects authored in the level:
// they add machines (method "AddFsm" with the machine or its object as argument) and switch
// registered ones by state name.
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq::Engine {
class StateMachine;
}

namespace Game {

class EXFsmController : public Tolq::Engine::Component {
public:
    EXFsmController();

    // The controller created last; empty when none was created or it is gone.
    static EXFsmController* SP() { return m_SP.Get(); }

    // Adding a machine twice is a programming error: std::logic_error.
    void AddFsm(Tolq::Engine::StateMachine* fsm);
    void RemoveFsm(Tolq::Engine::StateMachine* fsm);
    // Switches a registered machine to the state; nothing for an unregistered one.
    void ChangeFSMState(Tolq::Engine::StateMachine* fsm, std::string_view stateName);
    bool Contains(const Tolq::Engine::StateMachine* fsm) const { return m_Maps.count(fsm) > 0; }

    void Awake() override;

    // Method-call forms: the argument is a machine, or an object carrying one.
    void AddFsmMessage(const Tolq::Variant& arg);
    void RemoveFsmMessage(const Tolq::Variant& arg);

private:
    static inline Tolq::Engine::ObjectRef<EXFsmController> m_SP;
    std::unordered_map<const Tolq::Engine::StateMachine*,
                       Tolq::Engine::ObjectRef<Tolq::Engine::StateMachine>>
        m_Maps;
};

}  // namespace Game
