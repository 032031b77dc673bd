// Clips and audio sources on the null mixer: decoding, exact one-shot ends, loops, pause, and the
// voice going with its component.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Puts a null mixer in place of a real one for each test, so voices can be counted and their
// volume read without a sound device. Time comes from the engine's frames, 60 to the second, which
// makes the ends of clips predictable.
class AudioSourceTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto m = std::make_unique<NullMixer>();
        // The pointer is taken before the mixer is handed over. It is only for looking: Install
        // becomes the owner, and a test that installs another mixer must not use it afterwards.
        mixer = m.get();
        AudioMixer::Install(std::move(m));
    }
    // Playing on awake is switched off, so a voice starts only when the test calls Play. A path
    // without a file gives a source without a clip.
    AudioSource* MakeSource(const char* clip, bool loop) {
        auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetClip(AudioClip::LoadResource(clip));
        src->SetLoop(loop);
        return src;
    }
    NullMixer* mixer = nullptr;
};

TEST_F(AudioSourceTest, ClipsDecodeOnceWithTheirNameAndLength) {
    auto bgm = AudioClip::LoadResource("BGM");
    ASSERT_TRUE(bgm);
    EXPECT_EQ(bgm->name(), "BGM");
    EXPECT_NEAR(bgm->length(), 38.4f, 0.01f);
    EXPECT_EQ(AudioClip::LoadResource("BGM"), bgm);  // cached, not decoded again
    auto ding = AudioClip::LoadResource("Audio/ding");
    ASSERT_TRUE(ding);
    EXPECT_EQ(ding->name(), "ding");
    EXPECT_EQ(ding->ResourcePath(), "Audio/ding");
    EXPECT_NEAR(ding->length(), 0.8f, 0.01f);
    // Samples are counted per channel: length times frequency, so 0.8 s at 44100 a second would be
    // 35280. Rounding is needed because the length is a float.
    EXPECT_EQ(ding->samples(),
              static_cast<std::int64_t>(std::lround(ding->length() * ding->frequency())));
    // A clip that does not exist is an empty result and not an exception, unlike a file that
    // exists but cannot be decoded.
    EXPECT_FALSE(AudioClip::LoadResource("Audio/none"));
    EXPECT_FALSE(AudioClip::LoadResource("../Resources/BGM"));  // leaves the resource root
    // State-machine object values carry clips as objects.
    EXPECT_EQ(AudioClip::FromVariant(Variant(static_cast<Object*>(ding.get()))), ding);
    // Another kind of object, a path as text and an empty value all give no clip; in particular
    // the text is not taken as something to load.
    EXPECT_FALSE(AudioClip::FromVariant(Variant(GameObject::Create("NotAClip"))));
    EXPECT_FALSE(AudioClip::FromVariant(Variant("Audio/ding")));
    EXPECT_FALSE(AudioClip::FromVariant(Variant()));
}

TEST_F(AudioSourceTest, BrokenClipFilesNameTheFile) {
    // The process id keeps test programs running side by side out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tolq_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Audio");
    // Begins with the mark of an Ogg file, so it gets as far as the decoder and fails there. The
    // other file has no bytes at all.
    std::ofstream(dir / "Audio" / "bad.ogg") << "OggS but not really";
    std::ofstream(dir / "Audio" / "empty.wav");
    const auto previous = Resources::Root();
    Resources::SetRoot(dir);
    for (const char* path : {"Audio/bad", "Audio/empty"}) {
        try {
            AudioClip::LoadResource(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const std::runtime_error& e) {
            // Dropping the six characters of "Audio/" leaves "bad" or "empty", so the check does
            // not depend on how the message writes the folder.
            EXPECT_NE(std::string(e.what()).find(std::string(path).substr(6)), std::string::npos)
                << e.what();
        }
        // The same failure through TryLoad: no exception, an empty result, and the path in the
        // log.
        EXPECT_FALSE(AudioClip::TryLoad(path));
        EXPECT_TRUE(Logged(path));
    }
    Resources::SetRoot(previous);
    std::filesystem::remove_all(dir);
}

// Of two files of one name the Ogg one loads, and the data, not the name, says how to decode.
TEST_F(AudioSourceTest, TheOggFileWinsAndTheDataNamesTheFormat) {
    // Read before the root is changed below, as the copies come from the shipped sounds.
    const auto shipped = Resources::Root() / "Audio";
    const auto dir =
        std::filesystem::temp_directory_path() / ("tolq_audio_ext_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Audio");
    // The two files called "both" differ in length, so the length alone tells which one was
    // loaded.
    std::filesystem::copy_file(shipped / "ding.ogg", dir / "Audio" / "both.ogg");     // 0.8 s
    std::filesystem::copy_file(shipped / "lose.ogg", dir / "Audio" / "both.wav");     // 1.4 s
    std::filesystem::copy_file(shipped / "whoosh.ogg", dir / "Audio" / "named.wav");  // Ogg data
    const auto previous = Resources::Root();
    Resources::SetRoot(dir);
    auto both = AudioClip::LoadResource("Audio/both");
    auto named = AudioClip::LoadResource("Audio/named");
    // Goes back before the assertions: a failing ASSERT leaves the test at once and would skip it.
    Resources::SetRoot(previous);
    ASSERT_TRUE(both && named);
    EXPECT_NEAR(both->length(), 0.8f, 0.01f);
    EXPECT_NEAR(named->length(), 0.5f, 0.01f);
    // Decoded whole, not only probed (the files are still there for the decoder).
    EXPECT_EQ(named->pcm().samples.size(),
              static_cast<std::size_t>(named->samples() * named->pcm().channels));
    std::filesystem::remove_all(dir);
}

// A one-shot plays for exactly its length of unscaled time, also while the game is paused.
TEST_F(AudioSourceTest, OneShotPlaysUntilItsEndInRealTime) {
    // With the scale at 0 the game's time stands still, and the sound must end at the same moment
    // all the same.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        AudioSource* src = MakeSource("Audio/ding", false);
        const float length = src->clip()->length();
        src->Play();
        const double start = Time::unscaledTime();
        EXPECT_TRUE(src->isPlaying());
        int frames = 0;
        // Runs 0.1 s past the end, so that frames on both sides of it are checked.
        while (Time::unscaledTime() - start < length + 0.1) {
            Frames(1);
            ++frames;
            const double elapsed = Time::unscaledTime() - start;
            // Compared in every frame, so an end even one frame early or late fails: with 0.8 s,
            // frame 30 at 0.5 s must still play and frame 50 at 0.83 s must not.
            ASSERT_EQ(src->isPlaying(), elapsed < length) << "frame " << frames;
            // After the end the time stays at the clip's length and does not fall back to 0.
            EXPECT_NEAR(src->time(), std::min<double>(elapsed, length), 1e-4);
        }
        EXPECT_GE(frames, 54);  // 0.9 s at 60 frames a second
        GameObject::DestroyImmediate(src->gameObject());
    }
}

TEST_F(AudioSourceTest, LoopsWrapAndPauseHoldsTheClip) {
    AudioSource* src = MakeSource("Audio/tick", true);  // 1 s
    src->Play();
    // One and a half passes of a one-second clip leave the position at 0.5.
    Frames(90);  // 1.5 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-3f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    Frames(60);
    EXPECT_NEAR(src->time(), 0.5f, 1e-3f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // Twenty frames are a third of a second: 0.5 + 0.3333. The second spent in pause adds nothing.
    Frames(20);
    EXPECT_NEAR(src->time(), 0.8333f, 1e-3f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    // Stopping gives the voice back to the mixer, where a pause keeps it for later.
    EXPECT_EQ(mixer->VoiceCount(), 0u);

    // A paused one-shot ends later by the time it was held.
    AudioSource* shot = MakeSource("Audio/ding", false);
    shot->Play();
    const double start = Time::unscaledTime();
    Frames(24);
    shot->Pause();
    // About 0.4 s of the 0.8 s have played, which leaves some 24 frames after the pause; the 40
    // below go well past the end.
    const double played = Time::unscaledTime() - start;
    Frames(60);
    shot->UnPause();
    const double resumed = Time::unscaledTime();
    for (int i = 0; i < 40; ++i) {
        // The time heard is what was played before the pause plus what has passed since it ended.
        // The held second must not count, or the sound would end too soon.
        Frames(1);
        ASSERT_EQ(shot->isPlaying(),
                  played + (Time::unscaledTime() - resumed) < shot->clip()->length())
            << i;
    }
    EXPECT_FALSE(shot->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingVoice) {
    AudioSource* src = MakeSource("Audio/tick", true);
    src->SetVolume(0.25f);
    src->Play();
    // Set before Play, the volume has to reach the voice when it starts; the calls below change a
    // voice that is already playing.
    EXPECT_FLOAT_EQ(mixer->Volume(src->voice()), 0.25f);
    src->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    EXPECT_FLOAT_EQ(mixer->Volume(src->voice()), 1.0f);
    src->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(mixer->Volume(src->voice()), 0.0f);
    // Play restarts; another clip stops the old one.
    Frames(30);
    src->Play();
    EXPECT_NEAR(src->time(), 0.0f, 1e-6f);
    src->SetClip(AudioClip::LoadResource("Audio/ding"));
    EXPECT_FALSE(src->isPlaying());
    // The old clip's voice is released too, and the new clip does not start by itself.
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, TheVoiceGoesWithItsComponent) {
    AudioSource* a = MakeSource("Audio/tick", true);
    AudioSource* b = MakeSource("Audio/tick", true);
    a->Play();
    b->Play();
    EXPECT_EQ(mixer->VoiceCount(), 2u);
    // Deactivating the object ends its voice at once, without a frame in between, and leaves the
    // other source's alone.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    a->Play();  // disabled: refused
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(Logged("cannot play while disabled"));
    // Destruction needs the frame below before the voice is gone.
    GameObject::Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(mixer->VoiceCount(), 0u);
    // A source without a clip plays nothing.
    AudioSource* none = MakeSource("Audio/none", false);
    none->Play();
    EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioSourceTest, ReplacingTheMixerLeavesStaleHandlesStopped) {
    AudioSource* src = MakeSource("Audio/tick", true);
    src->Play();
    ASSERT_TRUE(src->isPlaying());
    // The fixture's pointer belongs to the first mixer, so the test keeps one of its own to the
    // new mixer.
    auto next = std::make_unique<NullMixer>();
    NullMixer* fresh = next.get();
    AudioMixer::Install(std::move(next));
    // The source still holds a handle given out by the old mixer. The new one must not take it for
    // a playing voice.
    EXPECT_FALSE(src->isPlaying());
    // Stopping with the old handle has to be harmless, and Play then asks the new mixer for a
    // voice: exactly one.
    src->Stop();
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(fresh->VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, SceneDataPlaysOnAwakeAndReportsBadClips) {
    auto prefab = Prefab("Test/Speaker", SceneData::Parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Audio/tick", "loop": true, "volume": 0.5}]})",
                                                          "Test/Speaker"));
    GameObject* go = prefab.Instantiate();
    auto* src = go->GetComponent<AudioSource>();
    ASSERT_TRUE(src);
    // The data does not mention playing on awake, so it is on by default, and the sound starts
    // with Instantiate, before any frame.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop());
    EXPECT_FLOAT_EQ(mixer->Volume(src->voice()), 0.5f);
    GameObject* copy = GameObject::Instantiate(go);
    // The copy shares the loaded clip with its original.
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), src->clip());

    auto broken = Prefab("Test/Broken", SceneData::Parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Audio/none"}]})",
                                                         "Test/Broken"));
    // The missing clip is noticed when the prefab is built, not when its text is parsed.
    // LoadResource alone would only return nothing; here it becomes an error naming both the clip
    // and the prefab.
    try {
        broken.Instantiate();
        ADD_FAILURE() << "a missing clip loaded";
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find("Audio/none"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Test/Broken"), std::string::npos) << e.what();
    }
}

}  // namespace
