#pragma once
// State-machine actions that play and stop sounds, by sound id (a clip under the audio root
// folder) or by clip, through the sound controller of the machine's object or the audio manager.
#include "engine/fsm/FsmAction.h"
#include "engine/tween/Tween.h"
#include "game/audio/EXAudioCtrl.h"

namespace Game {

// What the two play actions share: the sound controller of the machine's object, and the
// delayed start of a loop that must not outlive its state.
class EXAudioPlayBase : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmBool isLoop;
    Tolq::Engine::FsmFloat delayTime;
    Tolq::Engine::FsmBool stopOnExit;

    ~EXAudioPlayBase() override;

protected:
    EXAudioPlayBase() = default;
    EXAudioPlayBase(const EXAudioPlayBase& o);
    EXAudioPlayBase& operator=(const EXAudioPlayBase&) = delete;
    // The controller of the machine's object, added when it has none.
    EXAudioCtrl* controller();
    bool tiedToState() const { return isLoop.Value() && stopOnExit.Value(); }
    // A loop tied to its state with a delay starts through a timer of the action's own, which
    // leaving the state cancels.
    bool startTied(Tolq::Engine::Tween::Callback start);
    void cancelTied();

    Tolq::Engine::ObjectRef<EXAudioCtrl> m_EXAudioCtrl;

private:
    Tolq::Engine::Tween m_pending;
};

class EXAudioIDPlay : public EXAudioPlayBase {
public:
    Tolq::Engine::FsmString audioID;

    void Reset() override;
    void OnSetup() override;
    void OnEnter() override;
    void OnExit() override;
};

class EXAudioIDStop : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmString audioID;

    void OnEnter() override;
};

class EXAudioPlay : public EXAudioPlayBase {
public:
    Tolq::Engine::FsmObject audioClip;

    void Reset() override;
    void OnEnter() override;
    void OnExit() override;
};

class EXAudioStop : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmObject audioClip;

    void OnEnter() override;
};

}  // namespace Game
