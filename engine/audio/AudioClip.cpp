#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <stdexcept>

#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::string error;
    if (!SdlAudioDevice::Open(&error))
        throw std::runtime_error(
            Cat(file.string(), ": cannot decode audio without an output device: ", error));
    Profile::Scope profile("audio");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    const auto slash = path.rfind('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->frequency_ = SdlAudioDevice::Frequency();
    clip->channels_ = SdlAudioDevice::Channels();
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!ec && bytes > kStreamBytes) {
        // Opening a stream reads only the headers; the decoding happens on the audio thread.
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        const double seconds = music ? Mix_MusicDuration(music) : -1;
        if (!music || seconds <= 0) {
            if (music) Mix_FreeMusic(music);
            throw std::runtime_error(
                Cat(file.string(), ": not a playable .ogg or .wav file: ", Mix_GetError()));
        }
        clip->music_ = music;
        clip->length_ = static_cast<float>(seconds);
        clip->frames_ = static_cast<std::int64_t>(seconds * clip->frequency_);
        return clip;
    }
    // SDL2_mixer picks the decoder from the data (RIFF/WAVE, OggS), not from the name.
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
        throw std::runtime_error(
            Cat(file.string(), ": not a playable .ogg or .wav file: ", Mix_GetError()));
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
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) {
        // SDL2_mixer halts a stream that is freed while it plays.
        Mix_FreeMusic(music_);
    }
}

}  // namespace Tolq::Engine
