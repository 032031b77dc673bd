#pragma once
// The real output: one SDL2_mixer channel per voice (streamed clips play on the one music
// stream, a voice of its own, decoded by SoundStream in SDL2_mixer's music hook; a second
// streamed voice replaces the first). Channels grow when all
// are busy. A voice
// counts as playing until the mixer has played its last sample and, for a one-shot, at least the
// clip's length of real time has passed, so a sound never reads as finished early because the
// device mixes a buffer ahead.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace Tolq::Engine {

class SdlMixer final : public AudioMixer {
public:
    // Opens the device if needed; Create answers nullptr (and logs why) when it cannot.
    static std::unique_ptr<SdlMixer> Create();
    ~SdlMixer() override;

    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    const char* Name() const override { return "sdl2_mixer"; }

    int ChannelCount() const { return static_cast<int>(channels_.size()); }

private:
    SdlMixer();
    struct Channel {
        std::uint32_t token = 0;  // 0: free
        bool loop = false, paused = false;
        double length = 0;
        double startedAt = 0, pausedAt = 0;  // real time, seconds
    };
    // The channel record of a voice; for the music stream, isMusic is set.
    const Channel* Find(VoiceId voice, bool* isMusic = nullptr) const;
    Channel* Find(VoiceId voice, bool* isMusic = nullptr) {
        return const_cast<Channel*>(static_cast<const SdlMixer*>(this)->Find(voice, isMusic));
    }
    VoiceId PlayMusic(const AudioClip& clip, bool loop, float volume);
    bool Sounding(const Channel& c, bool isMusic, int channel) const;
    bool Busy(int channel) const;
    double Elapsed(const Channel& c) const;

    struct MusicStream;
    std::vector<Channel> channels_;
    Channel music_;
    std::unique_ptr<MusicStream> stream_;  // shared with the audio thread
    std::uint32_t nextToken_ = 1;
};

}  // namespace Tolq::Engine
