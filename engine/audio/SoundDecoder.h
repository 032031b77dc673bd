#pragma once
// Decoding sound files into 16-bit PCM, the same decoders on the desktop and in the browser:
// Ogg Vorbis through stb_vorbis and RIFF/WAVE (8/16/24/32-bit integer or 32-bit float PCM) read
// here. The format is taken from the data (OggS, RIFF....WAVE), not from the file's name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tolq::Engine {

struct PcmSound {
    int frequency = 0, channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::int64_t Frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

// The whole file at once; false with *error saying what is wrong.
bool DecodeSound(const std::string& bytes, PcmSound& out, std::string* error);

// Checks a file's headers and reads its format (out.frequency, out.channels) and length in
// frames without decoding Vorbis data; WAVE data, which needs no decoding, is read whole into
// out.samples. False with *error saying what is wrong.
bool ProbeSound(const std::string& bytes, PcmSound& out, std::int64_t& frames, std::string* error);

// A sound read a piece at a time (Vorbis decodes as it goes; WAVE is held decoded).
class SoundStream {
public:
    // Opens and checks the headers; nullptr with *error set when the file is no playable sound.
    static std::unique_ptr<SoundStream> Open(const std::filesystem::path& file, std::string* error);
    virtual ~SoundStream() = default;
    virtual int Frequency() const = 0;
    virtual int Channels() const = 0;
    virtual std::int64_t Frames() const = 0;
    // Up to `frames` interleaved frames into out; 0 at the end.
    virtual int Read(std::int16_t* out, int frames) = 0;
    virtual void Rewind() = 0;
};

}  // namespace Tolq::Engine
