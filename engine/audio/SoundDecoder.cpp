/*
 * Turns Ogg Vorbis or RIFF/WAVE bytes into interleaved 16-bit samples at the file's own rate.
 * DecodeSound() gives the whole sound, ProbeSound() its rate, channels and length, and
 * SoundStream::Open() a stream to read piece by piece. The leading bytes pick the format, not the
 * file name: WAVE data is decoded in full by DecodeWave() on all three paths, while Ogg data goes
 * through OpenVorbis() to stb_vorbis. Failure comes back as false or null, with the reason in the
 * error string if the caller passed one.
 */
#include "engine/audio/SoundDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Tolq::Engine {

namespace {

// Both formats are held to this limit.
constexpr int kMaxChannels = 8;

std::uint32_t U32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Returns false so that a bool function can report and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

const char* VorbisError(int code) {
    switch (code) {
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
            return "not an Ogg stream";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream_structure_version:
            return "the Vorbis headers are damaged";
        case VORBIS_unexpected_eof:
            return "the file ends early";
        case VORBIS_outofmem:
            return "out of memory";
        default:
            return "not a readable Ogg Vorbis stream";
    }
}

// Walks the chunks until the data chunk, then converts its samples. The format chunk has to come
// before the data, because the walk ends there. Nothing is written to out until all checks have
// passed, so a failure leaves it as it was.
bool DecodeWave(const unsigned char* d, std::size_t n, PcmSound& out, std::string* error) {
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;
    // The first chunk follows the 12-byte RIFF/WAVE header. The loop condition guarantees a whole
    // 8-byte chunk header, which also keeps avail from wrapping below zero.
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint32_t size = U32(d + at + 4);
        const unsigned char* body = d + at + 8;
        const std::size_t avail = n - (at + 8);
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return Fail(error, "the WAVE format chunk is short");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // With this tag the actual encoding code sits at offset 24 of the chunk, so it is read
            // only if both the declared size and the bytes present reach past it.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            data = body;
            dataBytes = std::min<std::size_t>(size, avail);  // a cut-off file plays what it has
            break;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (format == 0) return Fail(error, "the WAVE file has no format chunk");
    if (!data) return Fail(error, "the WAVE file has no data chunk");
    // This also rules out zero channels before the division below.
    if (channels < 1 || channels > kMaxChannels || rate < 1000 || rate > 384000)
        return Fail(error, "the WAVE format has " + std::to_string(channels) + " channels at " +
                               std::to_string(rate) + " Hz");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return Fail(error, "unsupported WAVE encoding " + std::to_string(format) + " with " +
                               std::to_string(bits) + "-bit samples");
    const std::size_t bytes = static_cast<std::size_t>(bits / 8);
    // Dividing and multiplying by the channels drops an incomplete last frame: 4103 bytes of
    // 16-bit stereo hold 2051 whole samples, of which 2050 are kept.
    const std::size_t count =
        dataBytes / bytes / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    out.frequency = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * bytes;
        std::int32_t v = 0;
        if (flt) {
            float f = 0;
            // Copied rather than cast, as the sample may not be aligned for a float.
            std::memcpy(&f, p, 4);
            // Infinities and NaN become silence, since they have no usable integer value; the rest
            // is clamped, so 1.0 gives 32767 and -1.0 gives -32767.
            v = std::isfinite(f)
                    ? static_cast<std::int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f))
                    : 0;
        } else if (bits == 8) {
            // Eight-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
            // 32512.
            v = (p[0] - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(p));
        } else {
            // The samples are little-endian, so the top half starts at byte 1 of a 24-bit sample
            // and byte 2 of a 32-bit one; the lower bits are cut off without rounding.
            v = static_cast<std::int16_t>(U16(p + bytes - 2));  // the top 16 bits
        }
        out.samples[i] = static_cast<std::int16_t>(v);
    }
    return true;
}

bool IsWave(const unsigned char* d, std::size_t n) {
    // The four bytes between the two tags are the RIFF size, which is not checked.
    return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WAVE", 4) == 0;
}
bool IsOgg(const unsigned char* d, std::size_t n) {
    return n >= 4 && std::memcmp(d, "OggS", 4) == 0;
}

// Owns the stb_vorbis handle and closes it in the destructor body, which runs before bytes_ is
// freed. When bytes_ is empty, the caller's memory has to outlive the stream.
class VorbisStream final : public SoundStream {
public:
    VorbisStream(std::vector<unsigned char> bytes, stb_vorbis* v)
        : bytes_(std::move(bytes)), v_(v) {
        const stb_vorbis_info info = stb_vorbis_get_info(v_);
        frequency_ = static_cast<int>(info.sample_rate);
        channels_ = info.channels;
        frames_ = stb_vorbis_stream_length_in_samples(v_);
    }
    ~VorbisStream() override { stb_vorbis_close(v_); }
    int Frequency() const override { return frequency_; }
    int Channels() const override { return channels_; }
    std::int64_t Frames() const override { return frames_; }
    int Read(std::int16_t* out, int frames) override {
        // stb_vorbis takes the room as a count of shorts but returns frames per channel, so only
        // the argument is multiplied; 0 means the end.
        return stb_vorbis_get_samples_short_interleaved(v_, channels_, out, frames * channels_);
    }
    void Rewind() override { stb_vorbis_seek_start(v_); }

private:
    std::vector<unsigned char> bytes_;  // stb_vorbis reads from this memory
    stb_vorbis* v_;
    int frequency_ = 0, channels_ = 0;
    std::int64_t frames_ = 0;
};

// Serves an already decoded sound through the stream interface; at_ counts frames, not samples.
class PcmStream final : public SoundStream {
public:
    explicit PcmStream(PcmSound sound) : sound_(std::move(sound)) {}
    int Frequency() const override { return sound_.frequency; }
    int Channels() const override { return sound_.channels; }
    std::int64_t Frames() const override { return sound_.Frames(); }
    int Read(std::int16_t* out, int frames) override {
        const std::int64_t left = sound_.Frames() - at_;
        // At the end nothing is left, so this yields 0 just as the Vorbis stream does.
        const int n = static_cast<int>(std::min<std::int64_t>(frames, left));
        std::copy_n(sound_.samples.data() + at_ * sound_.channels,
                    static_cast<std::size_t>(n) * sound_.channels, out);
        at_ += n;
        return n;
    }
    void Rewind() override { at_ = 0; }

private:
    PcmSound sound_;
    std::int64_t at_ = 0;
};

stb_vorbis* OpenVorbis(const unsigned char* bytes, std::size_t size, std::string* error) {
    // stb_vorbis takes the length as an int, so a larger size must be refused before the cast.
    if (size > static_cast<std::size_t>(INT_MAX)) {
        Fail(error, "the file is too large");
        return nullptr;
    }
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &code, nullptr);
    if (!v) {
        Fail(error, VorbisError(code));
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > kMaxChannels || info.sample_rate < 1000) {
        // The handle is not yet owned by any object here, so it has to be closed by hand.
        stb_vorbis_close(v);
        Fail(error, "the Vorbis stream has " + std::to_string(info.channels) + " channels at " +
                        std::to_string(info.sample_rate) + " Hz");
        return nullptr;
    }
    return v;
}

}  // namespace

bool DecodeSound(const std::string& bytes, PcmSound& out, std::string* error) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    if (IsWave(d, bytes.size())) return DecodeWave(d, bytes.size(), out, error);
    if (!IsOgg(d, bytes.size())) return Fail(error, "neither Ogg Vorbis nor RIFF/WAVE data");
    stb_vorbis* v = OpenVorbis(d, bytes.size(), error);
    if (!v) return false;
    VorbisStream stream({}, v);  // closes v; reads the caller's bytes meanwhile
    out.frequency = stream.Frequency();
    out.channels = stream.Channels();
    // The stream's stated length only sets the starting size; the loop below relies on what is
    // actually read.
    out.samples.resize(static_cast<std::size_t>(std::max<std::int64_t>(stream.Frames(), 0)) *
                       out.channels);
    std::size_t got = 0;
    const int piece = 4096;
    for (;;) {
        // Each read needs room for a full piece. For 10000 stereo frames the buffer starts at
        // 20000 samples; after two reads 16384 are used, so it grows to 24576, and the third read
        // brings the 1808 frames left.
        if (out.samples.size() < got + static_cast<std::size_t>(piece) * out.channels)
            out.samples.resize(got + static_cast<std::size_t>(piece) * out.channels);
        const int n = stream.Read(out.samples.data() + got, piece);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n) * out.channels;
    }
    // Cuts off the unused room, so the size matches the samples really decoded.
    out.samples.resize(got);
    if (got == 0) return Fail(error, "the Vorbis stream holds no sound");
    return true;
}

// For WAVE data this decodes everything and leaves the samples in out; for Ogg data it opens the
// stream for its format and length and returns with out.samples empty.
bool ProbeSound(const std::string& bytes, PcmSound& out, std::int64_t& frames, std::string* error) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    if (IsWave(d, bytes.size())) {
        if (!DecodeWave(d, bytes.size(), out, error)) return false;
        frames = out.Frames();
        return true;
    }
    if (!IsOgg(d, bytes.size())) return Fail(error, "neither Ogg Vorbis nor RIFF/WAVE data");
    stb_vorbis* v = OpenVorbis(d, bytes.size(), error);
    if (!v) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    out.frequency = static_cast<int>(info.sample_rate);
    out.channels = info.channels;
    out.samples.clear();
    frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    return true;
}

// The whole file is read into memory first. Ogg data is then decoded as it is read from the
// stream, whereas WAVE data is converted here and its file bytes are dropped on return.
std::unique_ptr<SoundStream> SoundStream::Open(const std::filesystem::path& file,
                                               std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open the file");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const unsigned char* d = bytes.data();
    if (IsWave(d, bytes.size())) {
        PcmSound pcm;
        if (!DecodeWave(d, bytes.size(), pcm, error)) return nullptr;
        return std::make_unique<PcmStream>(std::move(pcm));
    }
    if (!IsOgg(d, bytes.size())) {
        Fail(error, "neither Ogg Vorbis nor RIFF/WAVE data");
        return nullptr;
    }
    stb_vorbis* v = OpenVorbis(d, bytes.size(), error);
    if (!v) return nullptr;
    // stb_vorbis keeps pointers into the bytes; a moved vector keeps its buffer.
    return std::make_unique<VorbisStream>(std::move(bytes), v);
}

}  // namespace Tolq::Engine
