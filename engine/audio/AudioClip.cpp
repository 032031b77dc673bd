#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

namespace {
// Device-format bytes of decoded samples (rate, channels and sample format as the mixer opened).
bool ToDeviceFormat(const PcmSound& pcm, std::vector<std::uint8_t>& out, std::string& error) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.frequency,
                          format, static_cast<Uint8>(channels), frequency) < 0) {
        error = SDL_GetError();
        return false;
    }
    const std::size_t bytes = pcm.samples.size() * sizeof(std::int16_t);
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) {
        error = "the sound is too long";
        return false;
    }
    cvt.len = static_cast<int>(bytes);
    out.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), pcm.samples.data(), bytes);
    cvt.buf = out.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return false;
    }
    out.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::string error;
    if (!SdlAudioDevice::Open(&error))
        throw std::runtime_error(
            Cat(file.string(), ": cannot decode audio without an output device: ", error));
    Profile::Scope profile("audio");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->file_ = file;
    const auto slash = path.rfind('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->frequency_ = SdlAudioDevice::Frequency();
    clip->channels_ = SdlAudioDevice::Channels();
    auto broken = [&file](const std::string& why) {
        return std::runtime_error(Cat(file.string(), ": not a playable .ogg or .wav file: ", why));
    };
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!ec && bytes > kStreamBytes) {
        // Opening a stream reads only the headers; the decoding happens on the audio thread.
        auto stream = SoundStream::Open(file, &error);
        if (!stream) throw broken(error);
        if (stream->Frames() <= 0) throw broken("it holds no sound");
        clip->streamed_ = true;
        const double seconds = static_cast<double>(stream->Frames()) / stream->Frequency();
        clip->length_ = static_cast<float>(seconds);
        clip->frames_ = static_cast<std::int64_t>(seconds * clip->frequency_);
        return clip;
    }
    PcmSound pcm;
    if (!DecodeSound(Resources::ReadFile(file), pcm, &error)) throw broken(error);
    if (pcm.samples.empty()) throw broken("it holds no sound");
    if (!ToDeviceFormat(pcm, clip->pcm_, error)) throw broken(error);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(clip->pcm_.data(), static_cast<Uint32>(clip->pcm_.size()));
    if (!chunk) throw broken(Mix_GetError());
    clip->chunk_ = chunk;
    clip->frames_ = static_cast<std::int64_t>(chunk->alen) / SdlAudioDevice::BytesPerFrame();
    clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    return Resources::Load<AudioClip>(path);
}

std::shared_ptr<AudioClip> AudioClip::TryLoad(const std::string& path) {
    try {
        return Resources::Load<AudioClip>(path);
    } catch (const std::exception& e) {
        Log::Error(Cat("AudioClip '", path, "': ", e.what()));
        return nullptr;
    }
}

std::shared_ptr<AudioClip> AudioClip::FromVariant(const Variant& value) {
    if (value.GetKind() != Variant::Kind::Object) return nullptr;
    auto* clip = dynamic_cast<AudioClip*>(value.AsObject());
    return clip ? clip->weak_from_this().lock() : nullptr;
}

AudioClip::~AudioClip() {
    // A quick-loaded chunk does not own its samples (pcm_ does).
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace Tolq::Engine
