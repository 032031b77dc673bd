#pragma once
// State-machine actions that drive the animator of a scene object: play a state, freeze an
// object on a pose, and turn an event into a state change of another machine.
#include "engine/anim/Animator.h"
#include "engine/fsm/FsmAction.h"

namespace Game {

// Plays stateName on the target's animator (enabling it first); with everyFrame it asks again
// every frame and never finishes.
class EXAnimatorPlay : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmOwnerDefault target;
    Tolq::Engine::FsmString stateName;
    Tolq::Engine::FsmInt layer;             // unset: the layer that has the state
    Tolq::Engine::FsmFloat normalizedTime;  // unset: a state already playing goes on
    bool everyFrame = false;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void play();
    Tolq::Engine::ObjectRef<Tolq::Engine::Animator> m_animator;
};

// Plays stateName at normalizedTime (unset: 0), applies that pose at once and disables the
// animator: the object stays frozen on it. Unlike EXAnimatorPlay it has no reset of its own, so a
// layer left out is layer 0; only an explicit null means the layer that has the state.
class EXAnimatorStop : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmOwnerDefault target;
    Tolq::Engine::FsmString stateName;
    Tolq::Engine::FsmInt layer;
    Tolq::Engine::FsmFloat normalizedTime;

    void OnEnter() override;

private:
    Tolq::Engine::ObjectRef<Tolq::Engine::Animator> m_animator;
};

// Freezes the object on the first pose of stateName (layer as for EXAnimatorStop).
class EXAnimatorStopStart : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmOwnerDefault target;
    Tolq::Engine::FsmString stateName;
    Tolq::Engine::FsmInt layer;

    void OnEnter() override;

private:
    Tolq::Engine::ObjectRef<Tolq::Engine::Animator> m_animator;
};

// While its state is active, the event listenerEvent switches the machine FsmComponent to
// StateName; eatEvents keeps the event from its own machine. Never finishes.
class EXAnimatorEventToState : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmObject FsmComponent;
    Tolq::Engine::FsmString StateName;
    Tolq::Engine::FsmString listenerEvent;
    bool eatEvents = false;

    void Reset() override;
    bool OnEvent(std::string_view eventName) override;
};

// The layer and time as the animator takes them: unset is -1 (any layer) and the given default.
int LayerOf(const Tolq::Engine::FsmInt& layer);
float TimeOf(const Tolq::Engine::FsmFloat& time, float unset);

}  // namespace Game
