/*
 * Keeps a table of state machines that level content fills and switches by state name. Each entry
 * is keyed by the machine's address and holds an engine reference that reads as empty once the
 * machine is gone, so the key is only compared and the reference is what gets used. The message
 * forms resolve their argument to a machine first and then take the same path as the direct calls.
 */
#include "game/level/EXFsmController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/fsm/StateMachine.h"

namespace Game {

using Tolq::Engine::GameObject;
using Tolq::Engine::StateMachine;

EXFsmController::EXFsmController() {
    m_Maps.reserve(64);
}

void EXFsmController::Awake() {
    m_SP = this;
}

void EXFsmController::AddFsm(StateMachine* fsm) {
    if (!fsm) return;
    // emplace leaves an existing entry untouched and reports false, so a second add throws without
    // changing the table.
    if (!m_Maps.emplace(fsm, fsm).second)
        throw std::logic_error(Tolq::Cat("EXFsmController: state machine '", fsm->FsmName(),
                                         "' on '", fsm->gameObject()->PathFrom(),
                                         "' is already added"));
}

void EXFsmController::RemoveFsm(StateMachine* fsm) {
    m_Maps.erase(fsm);
}

void EXFsmController::ChangeFSMState(StateMachine* fsm, std::string_view stateName) {
    auto it = m_Maps.find(fsm);
    if (it == m_Maps.end()) return;
    if (StateMachine* live = it->second.Get())
        live->SetState(stateName);
    else
        m_Maps.erase(it);  // its object is gone
}

namespace {
// Tries the argument as a machine first, then as an object carrying one; for other arguments the
// result is null, which AddFsm ignores.
StateMachine* MachineOf(const Tolq::Variant& arg) {
    Tolq::Engine::Object* o = arg.AsObject();
    if (auto* sm = dynamic_cast<StateMachine*>(o)) return sm;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<StateMachine>();
    return nullptr;
}
}  // namespace

void EXFsmController::AddFsmMessage(const Tolq::Variant& arg) {
    AddFsm(MachineOf(arg));
}

void EXFsmController::RemoveFsmMessage(const Tolq::Variant& arg) {
    RemoveFsm(MachineOf(arg));
}

TOLQ_COMPONENT(EXFsmController, "EXFsmController") {
    t.Message("AddFsm", &EXFsmController::AddFsmMessage);
    t.Message("RemoveFsm", &EXFsmController::RemoveFsmMessage);
}

}  // namespace Game
