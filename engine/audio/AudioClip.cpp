#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::string error;
    Profile::Scope profile("audio");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->file_ = file;
    const auto slash = path.rfind('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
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
        clip->frequency_ = stream->Frequency();
        clip->channels_ = stream->Channels();
        clip->frames_ = stream->Frames();
        clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
        return clip;
    }
    if (!DecodeSound(Resources::ReadFile(file), clip->pcm_, &error)) throw broken(error);
    if (clip->pcm_.samples.empty()) throw broken("it holds no sound");
    clip->frequency_ = clip->pcm_.frequency;
    clip->channels_ = clip->pcm_.channels;
    clip->frames_ = clip->pcm_.Frames();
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

AudioClip::~AudioClip() = default;

}  // namespace Tolq::Engine
