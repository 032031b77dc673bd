#pragma once
// The mixer behind every AudioSource: voices that play a clip once or looped, with a volume,
// paused or not; the audio device's backend interface. Backends: SdlMixer (engine/audio/sdl:
// SDL2_mixer channels, the desktop's output), a browser's, and NullMixer (no output; a voice lasts
// exactly the clip's length in unscaled frame time, for tests). The first use installs the
// platform's mixer (the one a backend registered with SetPlatformMixer); tests install the null
// one.
#include <cstdint>
#include <memory>

namespace Tolq::Engine {

class AudioClip;

// A voice handle; 0 is no voice. Handles of a replaced mixer read as stopped.
using VoiceId = std::uint64_t;

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // Makes the platform's mixer, or nullptr (having logged why) when no output device opens.
    using Factory = std::unique_ptr<AudioMixer> (*)();
    // Starts, on a worker, what the platform's output takes long to get ready (loading its
    // library), so that the first Current() finds it done.
    using Prepare = void (*)();
    // The platform backend registers itself here from its own source file.
    static void SetPlatformMixer(Factory factory, Prepare prepare = nullptr);
    // The app calls this once the window is up (and the GL driver loaded: both loads would wait
    // on the dynamic loader's one lock); does nothing once a mixer is installed.
    static void PrepareOutput();

    // The installed mixer; installs the platform's (or the null one when there is none or no
    // output device opens) on first use.
    static AudioMixer& Current();
    // The installed mixer, or nullptr: for destructors, which must not open a device.
    static AudioMixer* Installed();
    // Replaces the mixer; voices of the previous one are stopped and their handles go stale.
    static void Install(std::unique_ptr<AudioMixer> mixer);
    // Counts installations, so holders of a VoiceId can tell a handle of an older mixer.
    static std::uint32_t Epoch();

    // Starts a voice; 0 when it cannot play (the clip has no data, no free output).
    virtual VoiceId Play(const AudioClip& clip, bool loop, float volume) = 0;
    // Stops and forgets the voice. Stale handles are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Sounding now: started, not paused, not stopped, and (once) not yet at the clip's end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (wrapping for loops; the length once a one-shot has ended).
    virtual float Time(VoiceId voice) const = 0;
    virtual const char* Name() const = 0;
};

}  // namespace Tolq::Engine
