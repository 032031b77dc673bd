/*
 * Turns state-machine parameters into calls on an Animator. The play and stop actions resolve
 * their target to an animator on entry, translate unset layers and times through LayerOf and
 * TimeOf, and then call Play; the two stop actions also apply the pose and switch the animator
 * off. The event action touches no animator: it waits for a named event and changes the state of
 * another machine.
 */
#include "game/level/actions/anim_audio/EXAnimatorActions.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"
#include "game/level/EXHelpUtils.h"

namespace Game {

using namespace Tolq::Engine;

int LayerOf(const FsmInt& layer) {
    return layer.IsNone() ? -1 : layer.Value();
}

// The caller chooses what unset means: EXAnimatorPlay passes kKeepTime so that a running state
// goes on, EXAnimatorStop passes 0 so that it freezes at the start.
float TimeOf(const FsmFloat& time, float unset) {
    return time.IsNone() ? unset : time.Value();
}

namespace {
// Null both when the target does not resolve and when its object has no animator; callers treat
// the two alike and skip their work.
Animator* AnimatorOf(const FsmOwnerDefault& target, const Fsm& fsm) {
    GameObject* go = target.Resolve(fsm);
    return go ? go->GetComponent<Animator>() : nullptr;
}
}  // namespace

// ---- EXAnimatorPlay ----------------------------------------------------------------------------

void EXAnimatorPlay::Reset() {
    target = FsmOwnerDefault();
    stateName = FsmString();
    // Set to none explicitly, because a default value would count as a given layer 0 or time 0
    // instead of "any layer" and "keep the time".
    layer.SetNone();
    normalizedTime.SetNone();
    everyFrame = false;
}

void EXAnimatorPlay::OnEnter() {
    GameObject* go = target.Resolve(Machine());
    if (go) {
        m_animator = go->GetComponent<Animator>();
        // EXAnimatorStop and EXAnimatorStopStart leave the animator disabled, so it has to be
        // switched on again before a state can play.
        if (m_animator && !m_animator->enabled()) m_animator->SetEnabled(true);
        play();
        // Stays active even if the object has no animator yet, since OnUpdate goes on looking for
        // one. If the target itself does not resolve, the action finishes despite everyFrame.
        if (everyFrame) return;
    }
    Finish();
}

void EXAnimatorPlay::OnUpdate() {
    // A player that is missing (or went away) is looked for again every frame.
    if (!m_animator) {
        m_animator = AnimatorOf(target, Machine());
        // Enabling happens only when the animator is newly found. One that is switched off later
        // stays off, although Play is still called on it every frame.
        if (m_animator && !m_animator->enabled()) m_animator->SetEnabled(true);
    }
    play();
}

void EXAnimatorPlay::play() {
    if (Animator* a = m_animator.Get())
        a->Play(stateName.Value(), LayerOf(layer), TimeOf(normalizedTime, Animator::kKeepTime));
}

// ---- EXAnimatorStop ----------------------------------------------------------------------------

void EXAnimatorStop::OnEnter() {
    m_animator = AnimatorOf(target, Machine());
    if (Animator* a = m_animator.Get()) {
        a->Play(stateName.Value(), LayerOf(layer), TimeOf(normalizedTime, 0));
        // A zero-length update applies the new state's pose without advancing time. It must come
        // before the disable, or the animator would be off before the pose reached the object.
        a->Update(0);
        a->SetEnabled(false);
    }
    Finish();
}

// ---- EXAnimatorStopStart -----------------------------------------------------------------------

void EXAnimatorStopStart::OnEnter() {
    m_animator = AnimatorOf(target, Machine());
    if (Animator* a = m_animator.Get()) {
        a->Play(stateName.Value(), LayerOf(layer), 0);
        a->Update(0);
        a->SetEnabled(false);
    }
    Finish();
}

// ---- EXAnimatorEventToState --------------------------------------------------------------------

void EXAnimatorEventToState::Reset() {
    FsmComponent = FsmObject();
    StateName = FsmString();
    listenerEvent.SetNone();
    eatEvents = false;
}

// An unset or empty listenerEvent matches nothing, not even an event with an empty name.
bool EXAnimatorEventToState::OnEvent(std::string_view eventName) {
    if (listenerEvent.IsNone() || listenerEvent.Value().empty() ||
        listenerEvent.Value() != eventName)
        return false;
    if (StateMachine* sm = FsmComponent.ObjectOf<StateMachine>())
        EXHelpUtils::ChangeFSMState(sm, StateName.Value());
    // The event is eaten according to eatEvents alone, even when FsmComponent holds no machine and
    // no state was changed.
    return eatEvents;
}

}  // namespace Game

TOLQ_FSM_ACTION(Game::EXAnimatorPlay, "EXAnimatorPlay") {
    using Game::EXAnimatorPlay;
    a.Param("target", &EXAnimatorPlay::target);
    a.Param("stateName", &EXAnimatorPlay::stateName);
    a.Param("layer", &EXAnimatorPlay::layer);
    a.Param("normalizedTime", &EXAnimatorPlay::normalizedTime);
    a.Param("everyFrame", &EXAnimatorPlay::everyFrame);
}

TOLQ_FSM_ACTION(Game::EXAnimatorStop, "EXAnimatorStop") {
    using Game::EXAnimatorStop;
    a.Param("target", &EXAnimatorStop::target);
    a.Param("stateName", &EXAnimatorStop::stateName);
    a.Param("layer", &EXAnimatorStop::layer);
    a.Param("normalizedTime", &EXAnimatorStop::normalizedTime);
}

// There is no normalizedTime to set here, as this action freezes its state at time 0.
TOLQ_FSM_ACTION(Game::EXAnimatorStopStart, "EXAnimatorStopStart") {
    using Game::EXAnimatorStopStart;
    a.Param("target", &EXAnimatorStopStart::target);
    a.Param("stateName", &EXAnimatorStopStart::stateName);
    a.Param("layer", &EXAnimatorStopStart::layer);
}

TOLQ_FSM_ACTION(Game::EXAnimatorEventToState, "EXAnimatorEventToState") {
    using Game::EXAnimatorEventToState;
    a.Param("FsmComponent", &EXAnimatorEventToState::FsmComponent);
    a.Param("StateName", &EXAnimatorEventToState::StateName);
    a.Param("listenerEvent", &EXAnimatorEventToState::listenerEvent);
    a.Param("eatEvents", &EXAnimatorEventToState::eatEvents);
}
