// The clips the game ships: every sound under Audio/ (effects and ambiences) is decoded whole, so
// none takes the one music stream away from "BGM", which streams. Loads queue their decodes on
// the worker; the samples come out as a decode at once gives them, whether the worker or the
// reader got to a clip first, and again after a mixer let the clip drop them.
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

}  // namespace
