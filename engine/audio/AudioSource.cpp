/*
 * Plays one clip through whichever mixer is installed, remembering a voice handle and the epoch it
 * was issued under. Calls on a voice go through Mixer(), which gives null when there is no voice
 * or its mixer was replaced, so they then do nothing. Play() alone uses Current() and may thereby
 * install a mixer; the destructor does not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Tolq::Engine {

AudioSource::~AudioSource() {
    Stop();
}

AudioMixer* AudioSource::Mixer() const {
    // A handle from a mixer that has since been replaced names nothing.
    AudioMixer* m = AudioMixer::Installed();
    return voice_ && m && epoch_ == AudioMixer::Epoch() ? m : nullptr;
}

void AudioSource::SetClip(const std::shared_ptr<AudioClip>& clip) {
    // Setting the clip already held leaves its voice playing.
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioMixer* m = Mixer()) m->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    // Stopping comes before the checks, so a Play() that is refused still ends the previous voice.
    Stop();
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(Cat("AudioSource on '", gameObject() ? gameObject()->name() : std::string(),
                         "': cannot play while disabled"));
        return;
    }
    AudioMixer& m = AudioMixer::Current();
    voice_ = m.Play(*clip_, loop_, volume_);
    // Read after Current(), which may itself install a mixer and raise the epoch; an earlier
    // reading would make the new handle look stale.
    epoch_ = AudioMixer::Epoch();
}

void AudioSource::Stop() {
    if (AudioMixer* m = Mixer()) m->Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioMixer* m = Mixer()) m->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (AudioMixer* m = Mixer()) m->SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = Mixer();
    return m && m->IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioMixer* m = Mixer();
    return m ? m->Time(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::AudioSource, "AudioSource") {
    using Tolq::Engine::AudioSource;
    t.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    t.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    t.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    t.Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
    t.Message("Play", &AudioSource::Play);
    t.Message("Stop", &AudioSource::Stop);
    t.Message("Pause", &AudioSource::Pause);
    t.Message("UnPause", &AudioSource::UnPause);
}
