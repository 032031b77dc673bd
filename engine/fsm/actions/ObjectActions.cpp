// Actions on objects: activate, place, call a method by name.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StandardActions.h"

namespace Tolq::Engine {

void FsmSetActive::OnEnter() {
    // Cleared first, so that a target that does not resolve leaves OnExit nothing to restore.
    changed_.Reset();
    if (GameObject* go = target.Resolve(Machine())) {
        // previous_ and changed_ are set before SetActive, because a machine stopped by that call
        // may leave its state, and OnExit reads both.
        previous_ = go->activeSelf();
        changed_ = go;
        Finish();  // before: switching off the own object may stop this machine
        go->SetActive(active.Value());
        return;
    }
    Finish();
}

void FsmSetActive::OnExit() {
    if (resetOnExit && changed_) changed_->SetActive(previous_);
    changed_.Reset();
}

void FsmSetPosition::apply() {
    // The owner's transform is looked up once and kept; another target is resolved on each call.
    Transform* t = ownTransform_;
    if (!t || !target.UsesOwner()) {
        GameObject* go = target.Resolve(Machine());
        if (!go) return;
        t = go->transform();
        if (target.UsesOwner()) ownTransform_ = t;
    }
    // An unset position starts from the current one in the chosen space, then x, y and z replace
    // single axes: at (1, 2, 3) with only y set to 5 the result is (1, 5, 3).
    Vector3 p = position.IsNone() ? (space == FsmSpace::World ? t->position() : t->localPosition())
                                  : position.Value();
    if (!x.IsNone()) p.x = x.Value();
    if (!y.IsNone()) p.y = y.Value();
    if (!z.IsNone()) p.z = z.Value();
    if (space == FsmSpace::World)
        t->SetPosition(p);
    else
        t->SetLocalPosition(p);
}

void FsmSetPosition::OnEnter() {
    apply();
    if (!everyFrame) Finish();
}

void FsmSetPosition::OnUpdate() {
    apply();
}

// A name held in a variable cannot be judged here, so OnEnter tests it again and an empty one
// calls nothing.
std::string FsmCallMethod::Check() const {
    return !method.UsesVariable() && method.Constant().empty() ? "\"method\" names no method" : "";
}

void FsmCallMethod::OnEnter() {
    // Finished before the message, since the called method may stop or switch this machine.
    Finish();
    GameObject* go = target.Resolve(Machine());
    const std::string& name = method.Value();
    if (go && !name.empty()) go->SendMessage(name, argument.Value());
}

TOLQ_FSM_ACTION(FsmSetActive, "SetActive") {
    a.Param("target", &FsmSetActive::target);
    a.Param("active", &FsmSetActive::active);
    a.Param("resetOnExit", &FsmSetActive::resetOnExit);
}
TOLQ_FSM_ACTION(FsmSetPosition, "SetPosition") {
    a.Param("target", &FsmSetPosition::target);
    a.Param("position", &FsmSetPosition::position);
    a.Param("x", &FsmSetPosition::x);
    a.Param("y", &FsmSetPosition::y);
    a.Param("z", &FsmSetPosition::z);
    a.Param("space", &FsmSetPosition::space);
    a.Param("everyFrame", &FsmSetPosition::everyFrame);
}
TOLQ_FSM_ACTION(FsmCallMethod, "CallMethod") {
    a.Param("target", &FsmCallMethod::target);
    a.Param("method", &FsmCallMethod::method);
    a.Param("argument", &FsmCallMethod::argument);
}

}  // namespace Tolq::Engine
