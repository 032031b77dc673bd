// The real backend on SDL's silent "dummy" driver: a generated clip plays through an SDL2_mixer
// channel for its length of real time. Without a usable mixer library the game plays silently.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/audio/sdl/SdlMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

using SdlMixerTest = TolqTest::EngineTest;

TEST_F(SdlMixerTest, PlaysAGeneratedClipOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = SdlMixer::Create();
    ASSERT_TRUE(mixer) << "SDL2_mixer did not open";
    AudioMixer::Install(std::move(mixer));
    EXPECT_EQ(SdlAudioDevice::Driver(), "dummy");

    auto* shot = GameObject::Create("Shot")->AddComponent<AudioSource>();
    auto* loop = GameObject::Create("Loop")->AddComponent<AudioSource>();
    shot->SetClip(AudioClip::LoadResource("Audio/pickup"));
    loop->SetClip(AudioClip::LoadResource("btnsound"));
    ASSERT_TRUE(shot->clip() && loop->clip());
    loop->SetLoop(true);
    const std::vector<std::int16_t> samples = shot->clip()->pcm().samples;
    const double start = Time::realtimeSinceStartup();
    shot->Play();
    loop->Play();
    // The mixer holds the sound now and the clip let its copy go; asked again, it has it back.
    EXPECT_EQ(shot->clip()->pcm().samples, samples);
    EXPECT_NE(shot->voice(), loop->voice());
    double ended = 0;
    while (Time::realtimeSinceStartup() - start < 3.0) {
        const bool playing = shot->isPlaying();
        const double now = Time::realtimeSinceStartup();
        if (!playing) {
            ended = now - start;
            break;
        }
        EXPECT_LE(shot->time(), shot->clip()->length());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(ended, shot->clip()->length()) << "a one-shot must not read as finished early";
    EXPECT_LT(ended, shot->clip()->length() + 0.5);
    // The looped click (0.06 s) is still going many lengths later.
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_LT(loop->time(), loop->clip()->length());
    loop->Pause();
    EXPECT_FALSE(loop->isPlaying());
    loop->UnPause();
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    // A channel freed by a finished or stopped voice is reused; stale handles stay stopped.
    shot->Play();
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_FALSE(loop->isPlaying());
    AudioMixer::Install(nullptr);
}

TEST_F(SdlMixerTest, LongClipsStreamOnOneMusicVoice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = SdlMixer::Create();
    ASSERT_TRUE(mixer);
    AudioMixer::Install(std::move(mixer));

    auto music = AudioClip::LoadResource("BGM");  // over the streaming size
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
    EXPECT_TRUE(music->pcm().samples.empty()) << "nothing decoded up front";
    EXPECT_GT(music->length(), 1.0f);
    EXPECT_FALSE(AudioClip::LoadResource("Audio/pickup")->streamed());

    auto* a = GameObject::Create("MusicA")->AddComponent<AudioSource>();
    auto* b = GameObject::Create("MusicB")->AddComponent<AudioSource>();
    auto* shot = GameObject::Create("Shot")->AddComponent<AudioSource>();
    for (AudioSource* s : {a, b}) {
        s->SetClip(music);
        s->SetLoop(true);
    }
    shot->SetClip(AudioClip::LoadResource("Audio/pickup"));
    a->Play();
    shot->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(shot->isPlaying()) << "sounds mix beside the stream";
    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    a->UnPause();
    EXPECT_TRUE(a->isPlaying());
    a->SetVolume(0.25f);
    EXPECT_FALSE(Logged("streams in place of"));
    b->Play();  // one stream at a time: the newer one takes it, and says so
    EXPECT_TRUE(Logged("Audio: 'BGM' streams in place of the stream already playing"));
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(a->isPlaying());
    a->Stop();  // a stale voice no longer owns the stream
    EXPECT_TRUE(b->isPlaying());
    b->Stop();
    EXPECT_FALSE(b->isPlaying());
    AudioMixer::Install(nullptr);
}

TEST_F(SdlMixerTest, AMissingMixerLibraryOrFunctionIsLoggedAndSoundsPlaySilently) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Case {
        std::string file;
        std::string logged;  // besides the file's name
    };
    const Case cases[] = {
        {"/nonexistent/libSDL2_mixer-2.0.so.0", "cannot load the mixer library"},
        // Loads, but is not the mixer: the first function looked up is missing.
        {"libSDL2-2.0.so.0", "has no Mix_Init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logs_.clear();
        AudioMixer::Install(nullptr);
        SdlAudioDevice::Close();
        SdlAudioDevice::UseMixLibrary(c.file);
        AudioMixer::PrepareOutput();  // a failed load ahead still reaches the log at the open
        EXPECT_EQ(std::string(AudioMixer::Current().Name()), "null");
        EXPECT_FALSE(SdlAudioDevice::IsOpen());
        std::string why;
        EXPECT_FALSE(SdlAudioDevice::Open(&why));
        EXPECT_NE(why.find(c.file), std::string::npos) << why;
        EXPECT_NE(why.find(c.logged), std::string::npos) << why;
        EXPECT_TRUE(Logged("Audio: " + why));
        EXPECT_TRUE(Logged("sounds are timed but silent"));

        auto* ding = GameObject::Create("Ding")->AddComponent<AudioSource>();
        ding->SetClip(AudioClip::LoadResource("Audio/ding"));  // 0.8 s
        ding->Play();
        EXPECT_TRUE(ding->isPlaying());
        Frames(30);
        EXPECT_TRUE(ding->isPlaying());
        Frames(30);
        EXPECT_FALSE(ding->isPlaying());
    }
    // A failed library is not kept: the installed one opens the device again.
    AudioMixer::Install(nullptr);
    SdlAudioDevice::Close();
    SdlAudioDevice::UseMixLibrary("");
    AudioMixer::PrepareOutput();
    EXPECT_EQ(std::string(AudioMixer::Current().Name()), "sdl2_mixer");
    AudioMixer::Install(nullptr);
}

}  // namespace
