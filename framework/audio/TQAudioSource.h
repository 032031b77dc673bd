#pragma once
// A sound placed in the editor: Play and Stop are bound to editor events (buttons, animation
// events) and go through the audio manager. A one-shot cannot be stopped.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Tolq {

class TQAudioSource : public Engine::Component {
public:
    void Play();
    void Stop();

    std::shared_ptr<Engine::AudioClip> m_AudioClip;
    bool m_Loop = false;
};

}  // namespace Tolq
