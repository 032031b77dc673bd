// The clips the game ships: every sound under Audio/ (effects and ambiences) is decoded whole, so
// none takes the one music stream away from "BGM", which streams.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

using ShippedClipsTest = TolqTest::EngineTest;

TEST_F(ShippedClipsTest, SoundsDecodeWholeAndTheMusicStreams) {
    int sounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Audio")) {
        if (entry.path().extension() != ".ogg") continue;
        const std::string path = "Audio/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        EXPECT_LT(entry.file_size(), AudioClip::kStreamBytes);
        auto clip = AudioClip::LoadResource(path);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->streamed());
        EXPECT_GT(clip->length(), 0.05f);
        ++sounds;
    }
    EXPECT_GE(sounds, 13);  // eight effects, the clock, four ambiences
    auto music = AudioClip::LoadResource("BGM");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
}

}  // namespace
