/*
 * Drives the object's animator by switching it on and off around Play calls, and passes clip
 * events on to callbacks. Operations that run before Start set m_driven, which makes Start leave
 * the animator as they put it. Clip events arrive as the messages registered at the end and are
 * reported with m_clipName.
 */
#include "framework/ui/widgets/TQAnimatorCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Tolq {

using namespace Engine;

Animator* TQAnimatorCtrl::animator() {
    // Looked up on first use and again while the reference is empty, so operations work before
    // Start.
    if (!m_animator && gameObject()) m_animator = gameObject()->GetComponent<Animator>();
    return m_animator.Get();
}

void TQAnimatorCtrl::Start() {
    Animator* a = animator();
    // A caller that already played, stopped or froze the animator before the first frame keeps
    // what it asked for; otherwise the animator runs only when auto-playing.
    if (!a || m_driven) return;
    a->SetEnabled(m_IsAutoPlay);
    if (m_IsAutoPlay) m_clipName = std::string(a->CurrentClipName(0));
}

void TQAnimatorCtrl::Play(const std::string& name, int layer, float normalizedTime) {
    // Latches: once an operation has run before Start, the flag stays set. Later calls leave it
    // unchanged.
    m_driven = m_driven || !IsStarted();
    m_clipName = name;
    if (Animator* a = animator()) {
        a->Play(name, layer, normalizedTime);
        a->SetEnabled(true);
    }
}

void TQAnimatorCtrl::Stop() {
    m_driven = m_driven || !IsStarted();
    if (Animator* a = animator()) a->SetEnabled(false);
}

void TQAnimatorCtrl::Pasue() {
    Stop();
}

void TQAnimatorCtrl::Resume() {
    m_driven = m_driven || !IsStarted();
    if (Animator* a = animator()) a->SetEnabled(true);
}

void TQAnimatorCtrl::freeze(const std::string& name, float normalizedTime) {
    m_driven = m_driven || !IsStarted();
    Animator* a = animator();
    if (!a) return;
    a->Play(name, 0, normalizedTime);
    // A zero step evaluates the requested state without advancing time. It has to come before the
    // animator is switched off.
    a->Update(0);
    a->SetEnabled(false);
}

void TQAnimatorCtrl::StopBegain(const std::string& name) {
    freeze(name, 0);
}

void TQAnimatorCtrl::StopEnd(const std::string& name) {
    freeze(name, 1);
}

void TQAnimatorCtrl::onTQAnimateComplete() {
    Animator* a = animator();
    if (!a) return;
    if (a->GetCurrentAnimatorStateInfo(0).loop) {
        if (onLoopComplete) onLoopComplete(m_clipName);
        return;
    }
    // Switched off before the callback, so that a callback which calls Play leaves the animator
    // running; the reverse order would stop the new clip.
    a->SetEnabled(false);
    if (onComplete) onComplete(m_clipName);
}

void TQAnimatorCtrl::onTQEvent(const std::string& eventName) {
    if (onEvent) onEvent(m_clipName, eventName);
}

void TQAnimatorCtrl::onTQEventMessage(const Variant& arg) {
    // An event authored without its text still reaches the callback, with an empty name.
    static const std::string kNone;
    onTQEvent(arg.GetKind() == Variant::Kind::String ? arg.AsString() : kNone);
}

TOLQ_COMPONENT(TQAnimatorCtrl, "TQAnimatorCtrl") {
    t.Property("m_IsAutoPlay", &TQAnimatorCtrl::isAutoPlay, &TQAnimatorCtrl::SetAutoPlay);
    t.Message("onTQAnimateComplete", &TQAnimatorCtrl::onTQAnimateComplete);
    t.Message("onTQEvent", &TQAnimatorCtrl::onTQEventMessage);
}

}  // namespace Tolq
