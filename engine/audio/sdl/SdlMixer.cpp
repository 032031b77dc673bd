#include "engine/audio/sdl/SdlMixer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int ChannelOf(VoiceId v) {
    return static_cast<int>(v & 0xffffffffu) - 1;
}
constexpr std::uint32_t TokenOf(VoiceId v) {
    return static_cast<std::uint32_t>(v >> 32);
}
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
std::unique_ptr<AudioMixer> CreatePlatformMixer() {
    return SdlMixer::Create();
}
// The desktop's output; shared libraries run this registrar at load.
[[maybe_unused]] const bool kRegistered =
    (AudioMixer::SetPlatformMixer(&CreatePlatformMixer), true);

// At exit the mixer goes first (its voices stop), then the device.
void CloseOutput() {
    AudioMixer::Install(nullptr);
    SdlAudioDevice::Close();
}
}  // namespace
TOLQ_SUBSYSTEM("Audio device", nullptr, nullptr, &CloseOutput);

std::unique_ptr<SdlMixer> SdlMixer::Create() {
    if (!SdlAudioDevice::Open()) return nullptr;
    return std::unique_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::SdlMixer() {
    channels_.resize(kInitialChannels);
    Mix_AllocateChannels(kInitialChannels);
    Log::Info(Cat("Audio: SDL2_mixer on '", SdlAudioDevice::Driver(), "', ",
                  SdlAudioDevice::Frequency(), " Hz, ", SdlAudioDevice::Channels(), " channels"));
}

SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

double SdlMixer::Elapsed(const Channel& c) const {
    return (c.paused ? c.pausedAt : Time::realtimeSinceStartup()) - c.startedAt;
}

// Voices carry (token << 32) | (channel + 1); the music stream is channel -1.
const SdlMixer::Channel* SdlMixer::Find(VoiceId voice, bool* isMusic) const {
    const int i = ChannelOf(voice);
    if (isMusic) *isMusic = i == -1;
    if (voice != 0 && i == -1)
        return music_.token != 0 && music_.token == TokenOf(voice) ? &music_ : nullptr;
    if (voice == 0 || i < 0 || i >= static_cast<int>(channels_.size())) return nullptr;
    const Channel& c = channels_[static_cast<std::size_t>(i)];
    return c.token != 0 && c.token == TokenOf(voice) ? &c : nullptr;
}

bool SdlMixer::Sounding(const Channel& c, bool isMusic, int channel) const {
    const bool mixing = isMusic ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
    return mixing || (!c.loop && Elapsed(c) < c.length);
}

VoiceId SdlMixer::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (music_.token != 0 && Sounding(music_, true, -1))
        Log::Warning(Cat("Audio: '", clip.ResourcePath(),
                         "' streams in place of the stream already playing"));
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(clip.music(), loop ? -1 : 1) < 0) {
        Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", Mix_GetError()));
        music_.token = 0;
        return 0;
    }
    music_.token = nextToken_++;
    if (nextToken_ == 0) nextToken_ = 1;
    music_.loop = loop;
    music_.paused = false;
    music_.length = clip.length();
    music_.startedAt = Time::realtimeSinceStartup();
    return static_cast<VoiceId>(music_.token) << 32;
}

bool SdlMixer::Busy(int i) const {
    const Channel& c = channels_[static_cast<std::size_t>(i)];
    if (c.token == 0) return false;
    return c.paused || Mix_Playing(i) != 0 || (!c.loop && Elapsed(c) < c.length);
}

VoiceId SdlMixer::Play(const AudioClip& clip, bool loop, float volume) {
    if (clip.length() <= 0) return 0;
    if (clip.streamed()) return PlayMusic(clip, loop, volume);
    if (!clip.chunk()) return 0;
    int free = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()) && free < 0; ++i)
        if (!Busy(i)) free = i;
    if (free < 0) {
        free = static_cast<int>(channels_.size());
        channels_.resize(channels_.size() * 2);
        Mix_AllocateChannels(static_cast<int>(channels_.size()));
    }
    Mix_Volume(free, MixVolume(volume));
    if (Mix_PlayChannel(free, clip.chunk(), loop ? -1 : 0) < 0) {
        Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", Mix_GetError()));
        channels_[static_cast<std::size_t>(free)].token = 0;
        return 0;
    }
    Channel& c = channels_[static_cast<std::size_t>(free)];
    c.token = nextToken_++;
    if (nextToken_ == 0) nextToken_ = 1;
    c.loop = loop;
    c.paused = false;
    c.length = clip.length();
    c.startedAt = Time::realtimeSinceStartup();
    return (static_cast<VoiceId>(c.token) << 32) | static_cast<VoiceId>(free + 1);
}

void SdlMixer::Stop(VoiceId voice) {
    bool music = false;
    if (Channel* c = Find(voice, &music)) {
        if (music)
            Mix_HaltMusic();
        else
            Mix_HaltChannel(ChannelOf(voice));
        c->token = 0;
    }
}

void SdlMixer::SetPaused(VoiceId voice, bool paused) {
    bool music = false;
    Channel* c = Find(voice, &music);
    if (!c || c->paused == paused) return;
    const double now = Time::realtimeSinceStartup();
    if (paused) {
        if (music)
            Mix_PauseMusic();
        else
            Mix_Pause(ChannelOf(voice));
        c->pausedAt = now;
    } else {
        if (music)
            Mix_ResumeMusic();
        else
            Mix_Resume(ChannelOf(voice));
        c->startedAt += now - c->pausedAt;
    }
    c->paused = paused;
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    bool music = false;
    if (!Find(voice, &music)) return;
    if (music)
        Mix_VolumeMusic(MixVolume(volume));
    else
        Mix_Volume(ChannelOf(voice), MixVolume(volume));
}

bool SdlMixer::IsPlaying(VoiceId voice) const {
    bool music = false;
    const Channel* c = Find(voice, &music);
    if (!c || c->paused) return false;
    return Sounding(*c, music, ChannelOf(voice));
}

float SdlMixer::Time(VoiceId voice) const {
    const Channel* c = Find(voice);
    if (!c) return 0;
    const double t = Elapsed(*c);
    return static_cast<float>(c->loop ? std::fmod(t, c->length) : std::min(t, c->length));
}

}  // namespace Tolq::Engine
