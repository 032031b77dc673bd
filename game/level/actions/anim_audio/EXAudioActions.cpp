#include "game/level/actions/anim_audio/EXAudioActions.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "framework/audio/TQAudioManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

// ---- shared ------------------------------------------------------------------------------------

// A copy (a machine's own action from its definition) starts with no controller and no timer.
EXAudioPlayBase::EXAudioPlayBase(const EXAudioPlayBase& o)
    : FsmAction(o), isLoop(o.isLoop), delayTime(o.delayTime), stopOnExit(o.stopOnExit) {}

EXAudioPlayBase::~EXAudioPlayBase() {
    m_pending.Kill();
}

EXAudioCtrl* EXAudioPlayBase::controller() {
    if (!m_EXAudioCtrl) {
        GameObject* go = gameObject();
        if (!go) return nullptr;
        EXAudioCtrl* c = go->GetComponent<EXAudioCtrl>();
        m_EXAudioCtrl = c ? c : go->AddComponent<EXAudioCtrl>();
    }
    return m_EXAudioCtrl.Get();
}

bool EXAudioPlayBase::startTied(Tween::Callback start) {
    const float delay = delayTime.Value();
    if (!tiedToState() || !(delay > 0.00001f)) return false;
    // Game time, like the controller's own delayed starts. The start is the controller's: it
    // is dropped when the controller is switched off or destroyed before the delay ends.
    m_pending = Tweens::NewSequence().AppendInterval(delay).AppendCallback(std::move(start));
    m_pending.SetTarget(m_EXAudioCtrl.Get());
    return true;
}

void EXAudioPlayBase::cancelTied() {
    m_pending.Kill();
}

// ---- EXAudioIDPlay -----------------------------------------------------------------------------

void EXAudioIDPlay::Reset() {
    audioID = FsmString();
    isLoop = FsmBool();
    delayTime = FsmFloat();
    stopOnExit = FsmBool();
}

void EXAudioIDPlay::OnSetup() {
    // Loaded with the machine, the clip decodes on the audio worker meanwhile: loaded when the
    // state is entered, the first play would wait for its decode.
    EXAudioCtrl::LoadClip(audioID.Value());
}

void EXAudioIDPlay::OnEnter() {
    if (EXAudioCtrl* c = controller()) {
        const std::string id = audioID.Value();
        auto start = [ctrl = ObjectRef<EXAudioCtrl>(c), id, off = c->OffCount()] {
            // The wait is the controller's: switched off (or gone) meanwhile, it drops the start
            // as it drops its own delayed ones.
            if (ctrl && ctrl->isActiveAndEnabled() && ctrl->OffCount() == off)
                ctrl->PlaySFXFSMAction(id, 0, true);
        };
        if (!startTied(Tween::Callback::FromCallable(std::move(start))))
            c->PlaySFXFSMAction(id, delayTime.Value(), isLoop.Value());
    }
    Finish();
}

void EXAudioIDPlay::OnExit() {
    if (!tiedToState()) return;
    cancelTied();
    if (EXAudioCtrl* c = m_EXAudioCtrl.Get()) c->StopLoopSFX(audioID.Value());
}

// ---- EXAudioPlay -------------------------------------------------------------------------------

void EXAudioPlay::Reset() {
    audioClip = FsmObject();
    isLoop = FsmBool();
    delayTime = FsmFloat();
    stopOnExit = FsmBool();
}

void EXAudioPlay::OnEnter() {
    if (EXAudioCtrl* c = controller()) {
        // Anything but a clip is no clip: the controller then plays nothing.
        EXAudioCtrl::Clip clip = AudioClip::FromVariant(audioClip.Value());
        auto start = [ctrl = ObjectRef<EXAudioCtrl>(c), clip, off = c->OffCount()] {
            if (ctrl && ctrl->isActiveAndEnabled() && ctrl->OffCount() == off)
                ctrl->PlaySoundFSMAction(clip, 0, true);
        };
        if (!clip || !startTied(Tween::Callback::FromCallable(std::move(start))))
            c->PlaySoundFSMAction(clip, delayTime.Value(), isLoop.Value());
    }
    Finish();
}

void EXAudioPlay::OnExit() {
    if (!tiedToState()) return;
    cancelTied();
    if (EXAudioCtrl* c = m_EXAudioCtrl.Get())
        c->StopLoopSound(AudioClip::FromVariant(audioClip.Value()));
}

// ---- stops -------------------------------------------------------------------------------------

void EXAudioIDStop::OnEnter() {
    EXAudioCtrl::Clip clip = EXAudioCtrl::LoadClip(audioID.Value());
    if (clip)
        if (TQAudioManager* m = TQAudioManager::SP()) m->StopSound(clip);
    Finish();
}

void EXAudioStop::OnEnter() {
    EXAudioCtrl::Clip clip = AudioClip::FromVariant(audioClip.Value());
    if (clip)
        if (TQAudioManager* m = TQAudioManager::SP()) m->StopSound(clip);
    Finish();
}

}  // namespace Game

TOLQ_FSM_ACTION(Game::EXAudioIDPlay, "EXAudioIDPlay") {
    using Game::EXAudioIDPlay;
    a.Param("audioID", &EXAudioIDPlay::audioID);
    a.Param("isLoop", &EXAudioIDPlay::isLoop);
    a.Param("delayTime", &EXAudioIDPlay::delayTime);
    a.Param("stopOnExit", &EXAudioIDPlay::stopOnExit);
}

TOLQ_FSM_ACTION(Game::EXAudioIDStop, "EXAudioIDStop") {
    a.Param("audioID", &Game::EXAudioIDStop::audioID);
}

TOLQ_FSM_ACTION(Game::EXAudioPlay, "EXAudioPlay") {
    using Game::EXAudioPlay;
    a.Param("audioClip", &EXAudioPlay::audioClip);
    a.Param("isLoop", &EXAudioPlay::isLoop);
    a.Param("delayTime", &EXAudioPlay::delayTime);
    a.Param("stopOnExit", &EXAudioPlay::stopOnExit);
}

TOLQ_FSM_ACTION(Game::EXAudioStop, "EXAudioStop") {
    a.Param("audioClip", &Game::EXAudioStop::audioClip);
}
