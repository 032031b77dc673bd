// The browser's output: emscripten's OpenAL (Web Audio underneath), one source per voice. A
// clip's samples become one OpenAL buffer on its first play; a streamed clip is decoded whole on
// its first play (SoundStream), since the page has no audio thread to feed a stream from. A
// browser starts its audio only after the player's first tap or key; until then voices run
// silently, timed as usual.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"

namespace Tolq::Engine {

namespace {

// Owns one OpenAL buffer on behalf of a clip. The id 0 means none was made, and then there is
// nothing to delete.
class AlBuffer final : public AudioClipBackendData {
public:
    ~AlBuffer() override {
        if (buffer) alDeleteBuffers(1, &buffer);
    }
    ALuint buffer = 0;
};

// Returns the clip's cached buffer or fills one, from the clip's own PCM or from a stream read to
// its end. 0 means failure, which has been logged; nothing is cached then, so the next play tries
// again.
ALuint BufferOf(const AudioClip& clip) {
    if (auto* made = dynamic_cast<AlBuffer*>(clip.backendData())) return made->buffer;
    PcmSound streamed;
    const PcmSound* pcm = &clip.pcm();
    if (clip.streamed()) {
        std::string error;
        auto stream = SoundStream::Open(clip.file(), &error);
        if (!stream) {
            Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", error));
            return 0;
        }
        streamed.frequency = stream->Frequency();
        streamed.channels = stream->Channels();
        // Frames times channels, as samples are interleaved: 48000 stereo frames need 96000
        // entries.
        streamed.samples.resize(static_cast<std::size_t>(stream->Frames()) * streamed.channels);
        std::size_t got = 0;
        while (got < streamed.samples.size()) {
            // got counts samples while Read counts frames, hence the division. With 10000 stereo
            // samples left, 5000 frames remain and 4096 are asked for; got grows by 8192, and the
            // next round asks for the last 904.
            const int want = static_cast<int>(
                std::min<std::size_t>(4096, (streamed.samples.size() - got) / streamed.channels));
            const int n = stream->Read(streamed.samples.data() + got, want);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n) * streamed.channels;
        }
        // Cuts off what a stream shorter than its stated length did not fill, which would
        // otherwise play as silence at the end.
        streamed.samples.resize(got);
        pcm = &streamed;
    }
    if (pcm->samples.empty() || pcm->channels < 1 || pcm->channels > 2) {
        Log::Warning(Cat("Audio: cannot play '", clip.ResourcePath(), "': ", pcm->channels,
                         " channels (the browser plays mono and stereo)"));
        return 0;
    }
    auto data = std::make_unique<AlBuffer>();
    alGenBuffers(1, &data->buffer);
    // OpenAL copies the samples during this call, so the local streamed may go out of scope
    // afterwards.
    alBufferData(data->buffer, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(std::int16_t)), pcm->frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning(Cat("Audio: OpenAL refused the samples of '", clip.ResourcePath(), "'"));
        // data still owns the buffer on this path, so returning deletes it.
        return 0;
    }
    const ALuint buffer = data->buffer;
    clip.SetBackendData(std::move(data));
    return buffer;
}

// Keeps a list of voice slots, each with an OpenAL source that is reused once its sound is over.
// Position and end of play are asked of the source itself, so no clock is kept here.
class OpenAlMixer final : public AudioMixer {
public:
    static std::unique_ptr<AudioMixer> Create() {
        ALCdevice* device = alcOpenDevice(nullptr);
        // Without a device no context is attempted, and the failure branch below releases
        // whichever of the two was obtained. On success the mixer takes over both.
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!context || !alcMakeContextCurrent(context)) {
            Log::Error("Audio: the browser gives this page no audio output; playing silently");
            if (context) alcDestroyContext(context);
            if (device) alcCloseDevice(device);
            return nullptr;
        }
        Log::Info("Audio: OpenAL on Web Audio");
        return std::unique_ptr<AudioMixer>(new OpenAlMixer(device, context));
    }
    // The order matters: sources are deleted while their context is still current, the context is
    // released before it is destroyed, and the device closes last.
    ~OpenAlMixer() override {
        for (Voice& v : voices_)
            if (v.source) alDeleteSources(1, &v.source);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    VoiceId Play(const AudioClip& clip, bool loop, float volume) override {
        if (clip.length() <= 0) return 0;
        const ALuint buffer = BufferOf(clip);
        if (!buffer) return 0;
        // Takes the first slot that is not busy, or adds one at the end.
        std::size_t i = 0;
        while (i < voices_.size() && Busy(voices_[i])) ++i;
        if (i == voices_.size()) voices_.emplace_back();
        Voice& v = voices_[i];
        if (!v.source) alGenSources(1, &v.source);
        // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped
        // first.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
        alSourcePlay(v.source);
        // A new token makes voices handed out earlier for this slot invalid. 0 is skipped on
        // wrap-around because it marks a free slot.
        v.token = next_++;
        if (next_ == 0) next_ = 1;
        v.paused = false;
        v.length = clip.length();
        // The first voice, slot 0 with token 1, becomes 0x0000000100000001.
        return (static_cast<VoiceId>(v.token) << 32) | static_cast<VoiceId>(i + 1);
    }
    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) {
            alSourceStop(v->source);
            v->token = 0;
        }
    }
    void SetPaused(VoiceId id, bool paused) override {
        Voice* v = Find(id);
        // Resuming a voice that is not paused must stop here, since alSourcePlay on a playing
        // source starts it over from the beginning.
        if (!v || v->paused == paused) return;
        if (paused)
            alSourcePause(v->source);
        else
            alSourcePlay(v->source);
        v->paused = paused;
    }
    void SetVolume(VoiceId id, float volume) override {
        if (Voice* v = Find(id)) alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
    bool IsPlaying(VoiceId id) const override {
        const Voice* v = Find(id);
        return v && !v->paused && State(*v) == AL_PLAYING;
    }
    float Time(VoiceId id) const override {
        const Voice* v = Find(id);
        if (!v) return 0;
        ALfloat t = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &t);
        // A stopped source reports offset 0, so a one-shot that has run out answers its full
        // length instead. After Stop the voice is not found, and the answer is 0.
        return State(*v) == AL_STOPPED ? v->length : std::min(static_cast<float>(t), v->length);
    }
    const char* Name() const override { return "openal"; }

private:
    struct Voice {
        ALuint source = 0;
        std::uint32_t token = 0;  // 0: free
        bool paused = false;
        float length = 0;
    };
    OpenAlMixer(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    static ALint State(const Voice& v) {
        // Preset so that a query that writes nothing reads as stopped.
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }
    // A paused voice keeps its slot, while one that has played out gives it up without a call to
    // Stop.
    bool Busy(const Voice& v) const { return v.token != 0 && (v.paused || State(v) == AL_PLAYING); }
    // Slots are stored plus one, so a low half of 0 matches nothing. The pointer holds until Play
    // adds a slot.
    const Voice* Find(VoiceId id) const {
        const std::size_t i = static_cast<std::size_t>(id & 0xffffffffu);
        if (id == 0 || i == 0 || i > voices_.size()) return nullptr;
        const Voice& v = voices_[i - 1];
        return v.token != 0 && v.token == static_cast<std::uint32_t>(id >> 32) ? &v : nullptr;
    }
    Voice* Find(VoiceId id) {
        return const_cast<Voice*>(static_cast<const OpenAlMixer*>(this)->Find(id));
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::uint32_t next_ = 1;
};

// Runs during static initialization; the comma expression serves to give the constant a value once
// Create has been registered.
const bool g_registered = (AudioMixer::SetPlatformMixer(&OpenAlMixer::Create), true);

}  // namespace

}  // namespace Tolq::Engine
