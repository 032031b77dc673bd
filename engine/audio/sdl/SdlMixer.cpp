/*
 * Plays clips held in memory on mixer channels, and one streamed clip through the mixer's music
 * hook, which pulls and resamples its data on the audio thread. Play converts a clip to the
 * device's format once, takes a channel that is not busy and returns a voice made of the channel
 * and a fresh token. The other calls look the voice up through Find, which turns down a voice
 * whose channel has since been stopped or reused. The stream's state is shared with the audio
 * thread and is touched under its lock while the hook is installed.
 */
#include "engine/audio/sdl/SdlMixer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/audio/sdl/SdlMixLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

namespace {
constexpr int kInitialChannels = 32;
// The mixer's functions; SdlMixer and its chunks exist only once the device opened.
const SdlMixLibrary& Mix() {
    return SdlAudioDevice::Mix();
}
// The low half holds the channel plus one, the high half the token: 0x0000000500000003 is channel
// 2 with token 5. A low half of 0 gives -1, the music stream.
constexpr int ChannelOf(VoiceId v) {
    return static_cast<int>(v & 0xffffffffu) - 1;
}
constexpr std::uint32_t TokenOf(VoiceId v) {
    return static_cast<std::uint32_t>(v >> 32);
}
// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.3 gives 38.4 and so 38. Values
// outside the range are clamped first.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
constexpr int kStreamPieceFrames = 2048;

// A clip's samples in the device's format (rate, channels, sample format), as one SDL2_mixer
// chunk; made on the clip's first play, freed with the clip (which halts its channels).
class SdlChunk final : public AudioClipBackendData {
public:
    // The chunk points into bytes, so it has to be freed here, before the members are destroyed.
    ~SdlChunk() override {
        if (chunk) freeChunk(chunk);
    }
    std::vector<std::uint8_t> bytes;  // the chunk's samples (a quick-loaded chunk owns none)
    Mix_Chunk* chunk = nullptr;
    decltype(SdlMixLibrary::FreeChunk) freeChunk = Mix().FreeChunk;  // the table it was made by
};

// Returns the clip's cached chunk, or converts its PCM and stores the result in the clip. On
// failure it returns nullptr with error set and caches nothing, so a later play tries again.
Mix_Chunk* ChunkOf(const AudioClip& clip, std::string& error) {
    if (auto* made = dynamic_cast<SdlChunk*>(clip.backendData())) return made->chunk;
    const PcmSound& pcm = clip.pcm();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix().QuerySpec(&frequency, &format, &channels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.frequency,
                          format, static_cast<Uint8>(channels), frequency) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::size_t bytes = pcm.samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
    // input. Going from mono to stereo at the same rate and format doubles it: 1000 bytes need
    // 2000. The check below divides instead of multiplying so that the test itself cannot
    // overflow.
    const std::size_t mult = static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    if (bytes == 0 || bytes > static_cast<std::size_t>(INT32_MAX) / mult) {
        error = bytes ? "the sound is too long" : "the sound is empty";
        return nullptr;
    }
    auto data = std::make_unique<SdlChunk>();
    data->bytes.resize(bytes * mult);
    std::memcpy(data->bytes.data(), pcm.samples.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = data->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is set by the conversion alone; without one the input length stands. Shrinking a
    // vector does not move its data, and the chunk takes its pointer after this last resize.
    data->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    data->chunk = Mix().QuickLoad_RAW(data->bytes.data(), static_cast<Uint32>(data->bytes.size()));
    if (!data->chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = data->chunk;
    // Moves the owner, not the object, so chunk and the samples it points to stay where they are.
    clip.SetBackendData(std::move(data));
    clip.ReleasePcm();  // the chunk is the sound now: not held twice
    return chunk;
}
std::unique_ptr<AudioMixer> CreatePlatformMixer() {
    return SdlMixer::Create();
}
// The desktop's output; shared libraries run this registrar at load.
[[maybe_unused]] const bool kRegistered =
    (AudioMixer::SetPlatformMixer(&CreatePlatformMixer, &SdlAudioDevice::Prepare), true);

// At exit the mixer goes first (its voices stop), then the device.
void CloseOutput() {
    AudioMixer::Install(nullptr);
    SdlAudioDevice::Close();
}
}  // namespace
TOLQ_SUBSYSTEM("Audio device", nullptr, nullptr, &CloseOutput);

// The streamed clip now playing: decoded piece by piece on the audio thread, resampled to the
// device's format, mixed under the channels at its volume.
struct SdlMixer::MusicStream {
    // Held by the hook for its whole run and by the mixer's calls while they change or read the
    // stream. It is not recursive: a caller holding it must not call Sounding for the music.
    std::mutex lock;
    std::unique_ptr<SoundStream> source;
    SDL_AudioStream* convert = nullptr;
    bool loop = false, paused = false, done = true;
    int volume = MIX_MAX_VOLUME;
    Uint16 format = AUDIO_S16SYS;
    std::vector<std::int16_t> piece;
    std::vector<Uint8> mixed;

    ~MusicStream() { Close(); }
    // Expects the lock to be held while the hook is installed. The destructor needs no lock
    // because SdlMixer removes the hook before its members go.
    void Close() {
        if (convert) SDL_FreeAudioStream(convert);
        convert = nullptr;
        source.reset();
        done = true;
    }
    // Fills out (already silence) from the stream; runs on the audio thread.
    static void Hook(void* self, Uint8* out, int len) {
        auto& m = *static_cast<MusicStream*>(self);
        std::lock_guard<std::mutex> hold(m.lock);
        if (!m.source || m.paused || m.done || len <= 0) return;
        // A request larger than the buffer stays silent rather than allocating on the audio
        // thread. For scale, 1024 frames of 16-bit stereo take 4096 bytes.
        if (m.mixed.size() < static_cast<std::size_t>(len)) return;  // sized when it started
        int got = 0;
        bool rewound = false, flushed = false;
        while (got < len) {
            const int n = SDL_AudioStreamGet(m.convert, m.mixed.data() + got, len - got);
            if (n < 0) break;
            got += n;
            if (n > 0) continue;
            // After the flush nothing more is read: the next empty get falls through to done.
            const int frames = flushed ? 0 : m.source->Read(m.piece.data(), kStreamPieceFrames);
            if (frames > 0) {
                rewound = false;
                SDL_AudioStreamPut(
                    m.convert, m.piece.data(),
                    frames * m.source->Channels() * static_cast<int>(sizeof(std::int16_t)));
            } else if (m.loop && !rewound && !flushed) {
                // A read that yields frames clears rewound, so each later end can rewind again.
                // Two empty reads in a row take the flush branch and end even a looping stream.
                m.source->Rewind();
                rewound = true;  // an empty stream must not spin here
            } else if (!flushed) {
                SDL_AudioStreamFlush(m.convert);  // the resampler's last samples
                flushed = true;
            } else {
                m.done = true;
                break;
            }
        }
        // Adds just the bytes obtained; the rest of out keeps its silence when the stream ends
        // inside this buffer.
        SDL_MixAudioFormat(out, m.mixed.data(), m.format, static_cast<Uint32>(got), m.volume);
    }
};

std::unique_ptr<SdlMixer> SdlMixer::Create() {
    if (!SdlAudioDevice::Open()) return nullptr;
    return std::unique_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::SdlMixer() : stream_(std::make_unique<MusicStream>()) {
    channels_.resize(kInitialChannels);
    Mix().AllocateChannels(kInitialChannels);
    int frequency = 0, channels = 0;
    // The format goes straight into the stream before the hook is installed, since the audio
    // thread reads it without asking the mixer.
    Mix().QuerySpec(&frequency, &stream_->format, &channels);
    Mix().HookMusic(&MusicStream::Hook, stream_.get());
    Log::Info(Cat("Audio: SDL2_mixer on '", SdlAudioDevice::Driver(), "', ",
                  SdlAudioDevice::Frequency(), " Hz, ", SdlAudioDevice::Channels(), " channels"));
}

// Both steps must come before stream_ is destroyed, because the hook holds a bare pointer to it.
SdlMixer::~SdlMixer() {
    Mix().HaltChannel(-1);
    Mix().HookMusic(nullptr, nullptr);  // waits for a running hook
}

// Seconds played, not counting pauses: the clock stands at pausedAt while paused. Time:: still
// names the engine's clock although this class has a method Time, because lookup before :: skips
// functions.
double SdlMixer::Elapsed(const Channel& c) const {
    return (c.paused ? c.pausedAt : Time::realtimeSinceStartup()) - c.startedAt;
}

// Voices carry (token << 32) | (channel + 1); the music stream is channel -1.
const SdlMixer::Channel* SdlMixer::Find(VoiceId voice, bool* isMusic) const {
    // isMusic is set for voice 0 as well, so callers test the returned pointer before they rely on
    // it. That pointer goes stale when Play grows channels_.
    const int i = ChannelOf(voice);
    if (isMusic) *isMusic = i == -1;
    if (voice != 0 && i == -1)
        return music_.token != 0 && music_.token == TokenOf(voice) ? &music_ : nullptr;
    if (voice == 0 || i < 0 || i >= static_cast<int>(channels_.size())) return nullptr;
    const Channel& c = channels_[static_cast<std::size_t>(i)];
    return c.token != 0 && c.token == TokenOf(voice) ? &c : nullptr;
}

// A one-shot sounds while either the mixer or the clock says so; a loop goes by the mixer alone,
// as its length says nothing about its end.
bool SdlMixer::Sounding(const Channel& c, bool isMusic, int channel) const {
    bool mixing = false;
    if (isMusic) {
        std::lock_guard<std::mutex> hold(stream_->lock);
        mixing = !stream_->done;
    } else {
        mixing = Mix().Playing(channel) != 0;
    }
    return mixing || (!c.loop && Elapsed(c) < c.length);
}

// Opens the file and builds the converter before taking the lock, so the audio thread does not
// wait on that work. If either fails, the stream already playing is closed too, its token is
// cleared and 0 is returned.
VoiceId SdlMixer::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (music_.token != 0 && Sounding(music_, true, -1))
        Log::Warning(Cat("Audio: '", clip.ResourcePath(),
                         "' streams in place of the stream already playing"));
    std::string error;
    auto source = SoundStream::Open(clip.file(), &error);
    SDL_AudioStream* convert = nullptr;
    if (source) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix().QuerySpec(&frequency, &format, &channels);
        convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(source->Channels()),
                                     source->Frequency(), format, static_cast<Uint8>(channels),
                                     frequency);
        if (!convert) error = SDL_GetError();
    }
    if (!source || !convert) {
        Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", error));
        std::lock_guard<std::mutex> hold(stream_->lock);
        stream_->Close();
        music_.token = 0;
        return 0;
    }
    {
        std::lock_guard<std::mutex> hold(stream_->lock);
        stream_->Close();
        stream_->piece.resize(static_cast<std::size_t>(kStreamPieceFrames) * source->Channels());
        // The hook never allocates: its buffer holds the largest request the device makes.
        stream_->mixed.resize(64 * 1024);
        stream_->source = std::move(source);
        stream_->convert = convert;
        stream_->loop = loop;
        stream_->paused = false;
        stream_->done = false;
        stream_->volume = MixVolume(volume);
    }
    // Music and channels draw from the same counter. Token 0 means free, so the count goes from
    // 4294967295 to 1.
    music_.token = nextToken_++;
    if (nextToken_ == 0) nextToken_ = 1;
    music_.loop = loop;
    music_.paused = false;
    music_.length = clip.length();
    music_.startedAt = Time::realtimeSinceStartup();
    return static_cast<VoiceId>(music_.token) << 32;
}

// A finished channel keeps its token until it is reused, so a token alone does not make it busy. A
// paused one is never handed out.
bool SdlMixer::Busy(int i) const {
    const Channel& c = channels_[static_cast<std::size_t>(i)];
    if (c.token == 0) return false;
    return c.paused || Mix().Playing(i) != 0 || (!c.loop && Elapsed(c) < c.length);
}

VoiceId SdlMixer::Play(const AudioClip& clip, bool loop, float volume) {
    if (clip.length() <= 0) return 0;
    if (clip.streamed()) return PlayMusic(clip, loop, volume);
    std::string error;
    Mix_Chunk* chunk = ChunkOf(clip, error);
    if (!chunk) {
        Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", error));
        return 0;
    }
    // Takes the first channel that is not busy. With 32 busy the vector doubles to 64 and the
    // sound gets channel 32; the mixer must be given the same count before that channel is used.
    int free = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()) && free < 0; ++i)
        if (!Busy(i)) free = i;
    if (free < 0) {
        free = static_cast<int>(channels_.size());
        channels_.resize(channels_.size() * 2);
        Mix().AllocateChannels(static_cast<int>(channels_.size()));
    }
    // Set before the start, so the first samples do not play at the volume the channel's last
    // voice left behind.
    Mix().Volume(free, MixVolume(volume));
    // The mixer's argument counts repeats: -1 loops without end, 0 plays once.
    if (Mix().PlayChannel(free, chunk, loop ? -1 : 0) < 0) {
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
        if (music) {
            std::lock_guard<std::mutex> hold(stream_->lock);
            stream_->Close();
        } else {
            Mix().HaltChannel(ChannelOf(voice));
        }
        // From here the voice no longer matches, and further calls with it do nothing.
        c->token = 0;
    }
}

void SdlMixer::SetPaused(VoiceId voice, bool paused) {
    bool music = false;
    Channel* c = Find(voice, &music);
    // Repeating the same state must stop here: a second pause would move pausedAt, and a second
    // resume would shift startedAt again.
    if (!c || c->paused == paused) return;
    const double now = Time::realtimeSinceStartup();
    if (music) {
        std::lock_guard<std::mutex> hold(stream_->lock);
        stream_->paused = paused;
    } else if (paused) {
        Mix().Pause(ChannelOf(voice));
    } else {
        Mix().Resume(ChannelOf(voice));
    }
    // Resuming moves the start forward by the length of the pause. Started at 10, paused at 12 and
    // resumed at 15, startedAt becomes 13, and the elapsed time continues from 2 seconds.
    if (paused)
        c->pausedAt = now;
    else
        c->startedAt += now - c->pausedAt;
    c->paused = paused;
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    bool music = false;
    if (!Find(voice, &music)) return;
    if (music) {
        std::lock_guard<std::mutex> hold(stream_->lock);
        stream_->volume = MixVolume(volume);
    } else
        Mix().Volume(ChannelOf(voice), MixVolume(volume));
}

// A paused voice reads as not playing, though Busy still keeps its channel.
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
    // For a 3-second clip after 7.5 seconds a loop answers 1.5 and a one-shot 3. Play turns away
    // lengths of zero or less, so fmod does not divide by zero.
    return static_cast<float>(c->loop ? std::fmod(t, c->length) : std::min(t, c->length));
}

}  // namespace Tolq::Engine
