#pragma once
// Sound clips: an .ogg or .wav resource decoded once (SoundDecoder: stb_vorbis or the WAVE
// reader, the same on every platform) into 16-bit samples at the file's rate and kept in memory
// for the run (resources are cached); each mixer keeps its own converted copy with the clip
// (backend data, made on the first play), after which the clip drops its own. Loading reads
// the file and its headers; the samples are decoded on a worker thread. Long clips (files over
// kStreamBytes, the music) are not decoded up front: only their headers are read, and they decode
// while they play, so loading them costs no frame time; only one streamed clip plays at a time. A
// clip is an Object, so state-machine object variables and message arguments can carry one; holders
// that need to keep it alive take shared_from_this().
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {

// What a mixer keeps with a clip: its copy in the output's format, its buffer handle.
class AudioClipBackendData {
public:
    virtual ~AudioClipBackendData() = default;
};

class AudioClip final : public Object, public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr std::array<std::string_view, 2> kExtensions{".ogg", ".wav"};
    static constexpr std::uintmax_t kStreamBytes = 64 * 1024;
    // Throws std::runtime_error naming the file when it cannot be decoded.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file);
    // The clip at a resource path ("BGM", "Audio/ding"); empty when there is none. A file that
    // exists but cannot be decoded throws, naming the file.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);
    // The same, but a broken file is logged (with its name and the reason) and reads as no clip:
    // for players, where a bad sound must never stop the game.
    static std::shared_ptr<AudioClip> TryLoad(const std::string& path);
    // The clip a boxed value holds (a state-machine object variable, a message argument); empty
    // when it holds no object, a gone one, or something else.
    static std::shared_ptr<AudioClip> FromVariant(const Variant& value);

    ~AudioClip() override;

    // The file name without folders and extension ("ding" for "Audio/ding").
    const std::string& name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    // Seconds, from the decoded sample count.
    float length() const { return length_; }
    // The file's rate and channels.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames of the sound.
    std::int64_t samples() const { return frames_; }

    // The decoded sound; empty for a streamed clip, whose file (SoundStream) the mixer opens
    // when it plays. Short clips decode on a worker thread after loading: this waits for that
    // decode (or does it, if the worker has not begun it yet).
    const PcmSound& pcm() const;
    // A mixer that made its own copy of the sound lets the clip drop its samples; pcm() decodes
    // the file again should they be asked for once more.
    void ReleasePcm() const;
    bool streamed() const { return streamed_; }
    const std::filesystem::path& file() const { return file_; }
    // The installed mixer's data for this clip (nullptr until it made some).
    AudioClipBackendData* backendData() const { return backend_.get(); }
    void SetBackendData(std::unique_ptr<AudioClipBackendData> data) const {
        backend_ = std::move(data);
    }

private:
    AudioClip() = default;

    std::string name_, path_;
    std::filesystem::path file_;
    mutable PcmSound pcm_;
    mutable std::shared_ptr<struct ClipDecoding> decoding_;  // the worker's job, until taken
    mutable bool released_ = false;
    mutable std::unique_ptr<AudioClipBackendData> backend_;
    bool streamed_ = false;
    float length_ = 0;
    int frequency_ = 0, channels_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace Tolq::Engine
