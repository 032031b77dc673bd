#pragma once
// A sound player on a GameObject: one clip, once or looped, at a volume, through the installed
// mixer. The voice stops when the component is disabled or destroyed.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace Tolq::Engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Setting another clip stops what is playing.
    void SetClip(const std::shared_ptr<AudioClip>& clip);
    // Takes effect at the next Play.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0 … 1 (clamped); applies to the playing voice at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Play when enabled (also when created on an active object).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // From the start of the clip; restarts a playing clip. Does nothing without a clip or while
    // the component is not active and enabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play until the clip's last sample (a one-shot) or until stopped; false while
    // paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    // The mixer's handle of the current voice (0: none), for diagnostics.
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* Mixer() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
    std::uint32_t epoch_ = 0;
};

}  // namespace Tolq::Engine
