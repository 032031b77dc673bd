// The clips the game ships: every sound under Audio/ (effects and ambiences) is decoded whole, so
// none takes the one music stream away from "BGM", which streams. Loads queue their decodes on
// the worker; the samples come out as a decode at once gives them, whether the worker or the
// reader got to a clip first, and again after a mixer let the clip drop them.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

using ShippedClipsTest = TolqTest::EngineTest;

TEST_F(ShippedClipsTest, SoundsDecodeWholeAndTheMusicStreams) {
    std::vector<std::pair<std::filesystem::path, std::shared_ptr<AudioClip>>> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Audio")) {
        if (entry.path().extension() != ".ogg") continue;
        const std::string path = "Audio/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        EXPECT_LT(entry.file_size(), AudioClip::kStreamBytes);
        auto clip = AudioClip::LoadResource(path);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->streamed());
        EXPECT_GT(clip->length(), 0.05f);
        sounds.emplace_back(entry.path(), clip);
    }
    EXPECT_GE(sounds.size(), 13u);  // eight effects, the clock, four ambiences
    // All queued before any is read: the worker is still busy with the first ones while the
    // last are asked for.
    for (auto it = sounds.rbegin(); it != sounds.rend(); ++it) {
        const auto& [file, clip] = *it;
        SCOPED_TRACE(file.string());
        PcmSound direct;
        std::string error;
        ASSERT_TRUE(DecodeSound(Resources::ReadFile(file), direct, &error)) << error;
        EXPECT_EQ(clip->frequency(), direct.frequency);
        EXPECT_EQ(clip->channels(), direct.channels);
        EXPECT_EQ(clip->samples(), direct.Frames());
        EXPECT_EQ(clip->pcm().samples, direct.samples);
        clip->ReleasePcm();
        EXPECT_EQ(clip->pcm().samples, direct.samples) << "decoded again after its release";
    }
    auto music = AudioClip::LoadResource("BGM");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
}

// Each shipped clip is as long as the clip list of docs/audio.md says.
TEST_F(ShippedClipsTest, EachClipIsAsLongAsTheClipListSays) {
    struct Case {
        const char* clip;
        float seconds;
    } cases[] = {
        {"BGM", 38.4f},           {"btnsound", 0.06f},      {"Audio/ding", 0.8f},
        {"Audio/right", 1.0f},    {"Audio/wrong", 0.4f},    {"Audio/win", 1.6f},
        {"Audio/lose", 1.4f},     {"Audio/pickup", 0.18f},  {"Audio/drop", 0.22f},
        {"Audio/whoosh", 0.5f},   {"Audio/tick", 1.0f},     {"Audio/amb_night_street", 8.0f},
        {"Audio/amb_rain", 8.0f}, {"Audio/amb_room", 8.0f}, {"Audio/amb_park", 8.0f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::LoadResource(c.clip);
        ASSERT_TRUE(clip) << c.clip;
        EXPECT_NEAR(clip->length(), c.seconds, 0.05f) << c.clip;
    }
}

double RmsDb(const std::filesystem::path& file) {
    PcmSound pcm;
    std::string error;
    EXPECT_TRUE(DecodeSound(Resources::ReadFile(file), pcm, &error)) << file << ": " << error;
    double sum = 0;
    for (std::int16_t s : pcm.samples) sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / std::max<std::size_t>(pcm.samples.size(), 1)) / 32768.0;
    return 20 * std::log10(std::max(rms, 1e-9));
}

// A level's ambience plays at the same volume as the music, so the clip itself must sit well
// under it, or the rain drowns the tune.
TEST_F(ShippedClipsTest, AmbiencesSitUnderTheMusic) {
    const double music = RmsDb(Resources::Root() / "BGM.ogg");
    int ambiences = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Audio")) {
        if (entry.path().stem().string().rfind("amb_", 0) != 0) continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_LT(RmsDb(entry.path()), music - 6);
        ++ambiences;
    }
    EXPECT_GE(ambiences, 4);
}

}  // namespace
