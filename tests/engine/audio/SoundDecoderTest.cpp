// The sound decoders of every platform: WAVE encodings into 16-bit PCM, the committed Ogg files
// through stb_vorbis (whole and streamed alike), and broken data named, never played.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Resources.h"
#include "support/TempResources.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Appends the low byte first, as RIFF fields are stored: 22050 is 0x5622 and goes out as 22 56.
// The masks also carry negative samples through in two's complement, so -2500 becomes 3C F6.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<int>(v & 0xffff));
    Put16(s, static_cast<int>(v >> 16));
}
// Builds a whole WAVE file in memory around the given sample bytes. The fields are written as
// passed, with no checks, so the broken-data test can ask for a format or channel count that must
// be refused. The data is not padded, so callers pass an even number of bytes.
std::string Wave(int format, int channels, int rate, int bits, const std::string& data,
                 bool extraChunk = false) {
    std::string fmt;
    Put16(fmt, format);
    Put16(fmt, channels);
    Put32(fmt, static_cast<std::uint32_t>(rate));
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    // The RIFF size counts "WAVE" and the chunks after it but not its own eight-byte header, so
    // the body starts here and its size is taken last. With 8 data bytes and no extra chunk that
    // is 4 + 8 + 16 + 8 + 8 = 44.
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    if (extraChunk) {  // an odd-sized chunk before the data is skipped with its pad byte
        body += "LIST";
        Put32(body, 3);
        body += "abc";
        // Added as a char, because a "\0" literal would append nothing. The size above stays 3,
        // since a chunk's size leaves out its pad byte.
        body += '\0';
    }
    body += "data";
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

TEST(SoundDecoderTest, WaveEncodingsBecomeSixteenBitPcm) {
    struct Case {
        const char* name;
        int format, bits;
        std::string data;  // two frames of one channel: full scale negative, then half positive
        std::vector<std::int16_t> want;
    };
    auto f32 = [](float a, float b) {
        std::string s(8, '\0');
        std::memcpy(s.data(), &a, 4);
        std::memcpy(s.data() + 4, &b, 4);
        return s;
    };
    // The brace lists keep zero bytes that a plain literal would end at. Unsigned 8-bit is centred
    // on 128, so 0xC0 gives (192 - 128) * 256 = 16384. The 24-bit rows put 0x11 and 0x22 in the
    // lowest byte, which must be dropped. Float scales by 32767: -2.0 clamps to -1.0 and gives
    // -32767, and 0.5 gives 16383.5, rounded to 16384.
    const Case cases[] = {
        {"8-bit", 1, 8, std::string{'\x00', '\xc0'}, {-32768, 16384}},
        {"16-bit", 1, 16, std::string{'\x00', '\x80', '\x00', '\x40'}, {-32768, 16384}},
        {"24-bit",
         1,
         24,
         std::string{'\x11', '\x00', '\x80', '\x22', '\x00', '\x40'},
         {-32768, 16384}},
        {"32-bit",
         1,
         32,
         std::string{'\0', '\0', '\x00', '\x80', '\0', '\0', '\x00', '\x40'},
         {-32768, 16384}},
        {"float", 3, 32, f32(-2.0f, 0.5f), {-32767, 16384}},  // out of range clamps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSound pcm;
        std::string error;
        ASSERT_TRUE(DecodeSound(Wave(c.format, 1, 22050, c.bits, c.data, true), pcm, &error))
            << error;
        EXPECT_EQ(pcm.frequency, 22050);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.samples, c.want);
    }
}

TEST(SoundDecoderTest, BrokenDataIsNamedNotPlayed) {
    const std::string pcm16(8, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string noData = Wave(1, 1, 44100, 16, pcm16);
    // Same length as the original id, so the chunk sizes still add up and only the missing data
    // chunk can be the reason.
    noData.replace(noData.find("data"), 4, "junk");
    // Each row gets past the checks before the one it aims at. The last two start with the Ogg
    // signature, so they must fail inside the Vorbis reading and not as an unknown format.
    const Case cases[] = {
        {"empty", "", "neither Ogg Vorbis nor RIFF/WAVE"},
        {"text", "hello, this is not a sound", "neither Ogg Vorbis nor RIFF/WAVE"},
        {"no data chunk", noData, "no data chunk"},
        {"compressed wave", Wave(2, 1, 44100, 4, pcm16), "unsupported WAVE encoding 2"},
        {"no channels", Wave(1, 0, 44100, 16, pcm16), "0 channels"},
        {"cut Ogg", Resources::ReadFile(Resources::Root() / "Audio" / "ding.ogg").substr(0, 60),
         "Ogg"},
        {"Ogg page of garbage", std::string("OggS") + std::string(200, '\x01'), "Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSound out;
        std::string error;
        EXPECT_FALSE(DecodeSound(c.bytes, out, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Loading only probes the headers: it refuses the same files for the same reasons.
        std::int64_t frames = 0;
        // Cleared so that the text checked below comes from the probe and is not left over from
        // the decode.
        error.clear();
        EXPECT_FALSE(ProbeSound(c.bytes, out, frames, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A probe reads the format and length the decode will give; Ogg data stays undecoded, WAVE data
// (no decoding to speak of) is read whole.
TEST(SoundDecoderTest, ProbesGiveTheDecodedFormatAndLength) {
    // Six samples from -2500 to 2500 make three stereo frames, so a probe that counted samples
    // instead of frames would report 6 and fail.
    std::string stereo;
    for (int i = 0; i < 6; ++i) Put16(stereo, i * 1000 - 2500);
    const std::string ogg = Resources::ReadFile(Resources::Root() / "Audio" / "ding.ogg");
    struct Case {
        const char* name;
        std::string bytes;
        bool samplesRead;
    };
    const Case cases[] = {{"ogg", ogg, false}, {"wave", Wave(1, 2, 22050, 16, stereo), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSound whole, probed;
        // Starts at a value no sound can have, so a probe that succeeds without setting the length
        // is caught.
        std::int64_t frames = -1;
        std::string error;
        ASSERT_TRUE(DecodeSound(c.bytes, whole, &error)) << error;
        ASSERT_TRUE(ProbeSound(c.bytes, probed, frames, &error)) << error;
        EXPECT_EQ(frames, whole.Frames());
        EXPECT_EQ(probed.frequency, whole.frequency);
        EXPECT_EQ(probed.channels, whole.channels);
        EXPECT_EQ(probed.samples, c.samplesRead ? whole.samples : std::vector<std::int16_t>{});
    }
}

TEST(SoundDecoderTest, OggDecodesTheSameWholeAndStreamed) {
    const fs::path file = Resources::Root() / "Audio" / "ding.ogg";
    PcmSound whole;
    std::string error;
    ASSERT_TRUE(DecodeSound(Resources::ReadFile(file), whole, &error)) << error;
    EXPECT_GT(whole.frequency, 0);
    EXPECT_GT(whole.Frames(), whole.frequency / 20) << "ding is longer than 50 ms";
    auto stream = SoundStream::Open(file, &error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->Frequency(), whole.frequency);
    EXPECT_EQ(stream->Channels(), whole.channels);
    EXPECT_EQ(stream->Frames(), whole.Frames());
    std::vector<std::int16_t> read;
    // Read counts in frames while the buffer counts in samples, so room for 1000 frames is 1000
    // times the channel count. The insert below scales the returned count the same way.
    std::vector<std::int16_t> piece(1000 * static_cast<std::size_t>(stream->Channels()));
    for (int pass = 0; pass < 2; ++pass) {  // a rewound stream plays the same samples again
        read.clear();
        // A return of 0 marks the end of the stream and ends the loop. The last piece may be
        // shorter than 1000 frames, so only the part that was filled is kept.
        while (int n = stream->Read(piece.data(), 1000))
            read.insert(read.end(), piece.begin(), piece.begin() + n * stream->Channels());
        EXPECT_EQ(read, whole.samples) << "pass " << pass;
        stream->Rewind();
    }
    EXPECT_FALSE(SoundStream::Open(Resources::Root() / "Audio" / "nothing.ogg", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
