#pragma once
// Wraps the animator of its object: play, stop, pause, resume, freeze on a state's first or last
// frame, and reports the end of clips and clip events to callbacks. Clips call it through their
// events "onTQAnimateComplete" (placed at a clip's end) and "onTQEvent" (with a text).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {
class Animator;
}

namespace Tolq {

class TQAnimatorCtrl : public Engine::Component {
public:
    // The name of the clip (state) last played.
    Delegate<void(const std::string&)> onComplete;
    Delegate<void(const std::string&)> onLoopComplete;
    // (clip name, event name)
    Delegate<void(const std::string&, const std::string&)> onEvent;

    void Play(const std::string& name) { Play(name, 0, 0); }
    void Play(const std::string& name, int layer, float normalizedTime);
    void Stop();
    void Pasue();
    void Resume();
    // Freezes the object on the state's first frame.
    void StopBegain(const std::string& name);
    // Freezes the object on the state's last frame.
    void StopEnd(const std::string& name);

    void onTQAnimateComplete();
    void onTQEvent(const std::string& eventName);
    // The message form of onTQEvent: the event's argument, a text when authored properly.
    void onTQEventMessage(const Variant& arg);

    const std::string& clipName() const { return m_clipName; }
    bool isAutoPlay() const { return m_IsAutoPlay; }
    void SetAutoPlay(bool a) { m_IsAutoPlay = a; }
    Engine::Animator* animator();

    void Start() override;

private:
    void freeze(const std::string& name, float normalizedTime);

    bool m_IsAutoPlay = false;
    Engine::ObjectRef<Engine::Animator> m_animator;
    std::string m_clipName;
    bool m_driven = false;  // an operation ran before Start
};

}  // namespace Tolq
