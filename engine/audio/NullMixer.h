#pragma once
// A mixer with no output. A voice plays for exactly the clip's length, measured in unscaled frame
// time (Time::unscaledTime), so it ends on a known frame in headless runs and keeps playing while
// the game's time scale is 0, as real sound does.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace Tolq::Engine {

class NullMixer final : public AudioMixer {
public:
    NullMixer();

    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    const char* Name() const override { return "null"; }

    // Tests: voices started and not yet stopped, and a voice's volume.
    std::size_t VoiceCount() const { return slots_.size() - free_.size(); }
    float Volume(VoiceId voice) const;

private:
    struct Voice {
        std::uint32_t generation = 0;
        bool used = false, loop = false, paused = false;
        float volume = 0;
        double length = 0;
        double startedAt = 0;  // unscaled time the clip position 0 corresponds to
        double pausedAt = 0;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice) {
        return const_cast<Voice*>(static_cast<const NullMixer*>(this)->Find(voice));
    }
    double Elapsed(const Voice& v) const;

    std::vector<Voice> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Tolq::Engine
