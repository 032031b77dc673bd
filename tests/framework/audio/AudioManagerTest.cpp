// The audio manager on the null mixer: loop keys, volumes in percent, one-shot clean-up, music.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "framework/audio/AudioFixture.h"
#include "framework/audio/TQAudioSource.h"
#include "support/CountingAllocator.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

using TolqTest::AudioManagerTest;

// Walks the list both ways and answers the names, newest first.
std::vector<std::string> Listed(const TQAudioManager& m) {
    std::vector<std::string> names;
    const TQBaseAudio* last = nullptr;
    for (const TQBaseAudio* s = m.Lists(); s; s = s->Next) {
        EXPECT_EQ(s->Prev, last);
        names.push_back(s->Name());
        last = s;
    }
    return names;
}

TEST_F(AudioManagerTest, GetNameIsTheTextAfterTheLastSlash) {
    EXPECT_EQ(TQAudioManager::getName("Audio/tick"), "tick");
    EXPECT_EQ(TQAudioManager::getName("a/b/c"), "c");
    EXPECT_EQ(TQAudioManager::getName("tick"), "tick");
    EXPECT_EQ(TQAudioManager::getName("Audio/"), "");
}

// One loop per key, whichever folder names it; any path with that key stops it.
TEST_F(AudioManagerTest, LoopsAreKeyedByTheNameAfterTheLastSlash) {
    for (const char* stopPath : {"tick", "Audio/tick", "Other/deeper/tick"}) {
        SCOPED_TRACE(stopPath);
        audio->PlaySound("Audio/tick", true);
        audio->PlaySound("Audio/tick", true);
        audio->PlaySound("Elsewhere/tick", true);
        audio->PlaySound(AudioClip::LoadResource("Audio/tick"), true);
        ASSERT_EQ(Players(), 1u);
        TQBaseAudio* loop = audio->FindSound("tick");
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->File(), "Audio/tick");
        EXPECT_TRUE(loop->Player()->isPlaying());
        EXPECT_TRUE(loop->Player()->loop());

        audio->StopSound(stopPath);
        EXPECT_FALSE(audio->FindSound("tick"));
        EXPECT_FALSE(loop->Player()->isPlaying());
        Frames(1);
        EXPECT_EQ(Players(), 0u);
        EXPECT_EQ(audio->Lists(), nullptr);
    }
    // By clip: the clip's own name is the key.
    auto tick = AudioClip::LoadResource("Audio/tick");
    audio->PlaySound(tick, true);
    audio->PlaySound("Audio/tick", true);
    EXPECT_EQ(Players(), 1u);
    EXPECT_TRUE(audio->FindSound("tick")->File().empty());
    audio->StopSound(tick);
    EXPECT_FALSE(audio->FindSound("tick"));
}

TEST_F(AudioManagerTest, OneShotsAreSkippedAtSoundVolumeZeroButLoopsStartSilent) {
    audio->SetSoundVolume(0);
    audio->PlaySound("Audio/ding", false);
    audio->PlaySound(AudioClip::LoadResource("Audio/ding"), false);
    EXPECT_EQ(Players(), 0u);
    EXPECT_EQ(audio->Lists(), nullptr);

    audio->PlaySound("Audio/tick", true);
    TQBaseAudio* loop = audio->FindSound("tick");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->Player()->isPlaying());
    EXPECT_FLOAT_EQ(VolumeOf(loop), 0.0f);

    audio->SetSoundVolume(40);
    EXPECT_FLOAT_EQ(VolumeOf(loop), 0.4f);
    audio->PlaySound("Audio/ding", false);
    TQBaseAudio* shot = audio->Lists();
    EXPECT_EQ(shot->Name(), "ding");
    EXPECT_FLOAT_EQ(VolumeOf(shot), 0.4f);
    // Raising the volume reaches the loops only; the playing one-shot keeps its volume.
    audio->SetSoundVolume(70);
    EXPECT_FLOAT_EQ(VolumeOf(loop), 0.7f);
    EXPECT_FLOAT_EQ(VolumeOf(shot), 0.4f);
    EXPECT_EQ(audio->SoundVolume(), 70);
}

// Each one-shot's player leaves the host in the very frame its clip ends, wherever it sits in
// the list, and the list stays well linked.
TEST_F(AudioManagerTest, FinishedOneShotsAreFreedWithinOneFrame) {
    audio->PlaySound("Audio/ding", false);    // 0.8 s
    audio->PlaySound("Audio/drop", false);    // 0.22 s
    audio->PlaySound("Audio/pickup", false);  // 0.18 s
    audio->PlaySound("Audio/tick", true);
    EXPECT_EQ(Listed(*audio), (std::vector<std::string>{"tick", "pickup", "drop", "ding"}));
    const double start = Time::unscaledTime();
    struct Shot {
        const char* name;
        float length;
    };
    const Shot shots[] = {{"ding", AudioClip::LoadResource("Audio/ding")->length()},
                          {"drop", AudioClip::LoadResource("Audio/drop")->length()},
                          {"pickup", AudioClip::LoadResource("Audio/pickup")->length()}};
    while (Time::unscaledTime() - start < 1.0) {
        Frames(1);
        const double elapsed = Time::unscaledTime() - start;
        std::vector<std::string> expected{"tick"};
        for (int i = 2; i >= 0; --i)
            if (elapsed < shots[i].length) expected.push_back(shots[i].name);
        ASSERT_EQ(Listed(*audio), expected) << "at " << elapsed << " s";
        ASSERT_EQ(Players(), expected.size());
    }
    EXPECT_TRUE(audio->FindSound("tick")->Player()->isPlaying());
}

TEST_F(AudioManagerTest, TheCleanUpAllocatesNothing) {
    for (const char* clip : {"Audio/ding", "Audio/win", "Audio/lose"})
        audio->PlaySound(clip, false);
    audio->PlaySound("Audio/tick", true);
    audio->PlayMusic("BGM");
    TolqTest::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) audio->Update();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Listed(*audio).size(), 4u);
}

TEST_F(AudioManagerTest, StopAllSoundStopsTheLoopsOnly) {
    audio->PlaySound("Audio/tick", true);
    audio->PlaySound("Audio/whoosh", true);
    audio->PlaySound("Audio/win", false);
    audio->StopAllSound();
    EXPECT_FALSE(audio->FindSound("tick"));
    EXPECT_FALSE(audio->FindSound("whoosh"));
    Frames(1);
    EXPECT_EQ(Listed(*audio), (std::vector<std::string>{"win"}));
    EXPECT_TRUE(audio->Lists()->Player()->isPlaying());
    // A stopped key can loop again.
    audio->PlaySound("Audio/tick", true);
    EXPECT_TRUE(audio->FindSound("tick")->Player()->isPlaying());
}

TEST_F(AudioManagerTest, MusicSwitchesTracksOnItsOwnPlayer) {
    audio->PlayMusic("");
    EXPECT_FALSE(audio->Music());
    audio->PlayMusic("BGM");
    TQBaseAudio* music = audio->Music();
    ASSERT_TRUE(music);
    AudioSource* player = music->Player();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->loop());
    EXPECT_EQ(music->Name(), "BGM");
    EXPECT_EQ(audio->Lists(), nullptr);  // never in the list of sounds
    Frames(60);
    const float at = player->time();
    audio->PlayMusic("BGM");  // the same track: left as it is
    EXPECT_FLOAT_EQ(player->time(), at);
    player->Stop();
    audio->PlayMusic("BGM");  // ... even when it was stopped
    EXPECT_FALSE(player->isPlaying());

    audio->SetMusicVolume(30);
    audio->PlayMusic("Audio/tick");
    EXPECT_EQ(audio->Music(), music);
    EXPECT_EQ(music->Player(), player);  // the same player, reused
    EXPECT_EQ(music->File(), "Audio/tick");
    EXPECT_EQ(player->clip()->name(), "tick");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.3f);
    audio->SetMusicVolume(55);
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.55f);
    EXPECT_EQ(Players(), 1u);
    Frames(200);  // the music survives every clean-up
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioManagerTest, StopMusicStopsTheNamedTrackOnly) {
    audio->PlayMusic("BGM");
    AudioSource* player = audio->Music()->Player();
    audio->StopMusic("");
    audio->StopMusic("Audio/tick");
    EXPECT_TRUE(player->isPlaying());
    audio->StopMusic("BGM");
    EXPECT_FALSE(player->isPlaying());
    audio->PlayMusic("BGM");  // stopped by name: playing it again starts it
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(audio->Music()->Player(), player);
}

TEST_F(AudioManagerTest, VolumesArePercentAndStartAtOneHundred) {
    EXPECT_EQ(audio->MusicVolume(), 100);
    EXPECT_EQ(audio->SoundVolume(), 100);
    audio->PlayMusic("BGM");
    audio->PlaySound("Audio/tick", true);
    EXPECT_FLOAT_EQ(VolumeOf(audio->Music()), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(audio->FindSound("tick")), 1.0f);
    audio->SetMusicVolume(0);
    audio->SetSoundVolume(60);
    EXPECT_FLOAT_EQ(VolumeOf(audio->Music()), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(audio->FindSound("tick")), 0.6f);
    audio->SetMusicVolume(60);
    EXPECT_FLOAT_EQ(VolumeOf(audio->Music()), 0.6f);
}

// Empty names and clips do nothing; a path with no clip gives a silent player that goes at the
// next clean-up, and a loop freed that way stays harmless in the map of loops.
TEST_F(AudioManagerTest, MissingClipsAndEmptyInputsAreHarmless) {
    audio->PlaySound("", false);
    audio->PlaySound("", true);
    audio->PlaySound(std::shared_ptr<AudioClip>(), true);
    audio->StopSound("");
    audio->StopSound(std::shared_ptr<AudioClip>());
    EXPECT_EQ(Players(), 0u);

    audio->PlaySound("Audio/none", false);
    audio->PlaySound("Audio/none", true);
    EXPECT_EQ(Players(), 2u);
    Frames(1);
    EXPECT_EQ(Players(), 0u);
    EXPECT_EQ(audio->Lists(), nullptr);
    TQBaseAudio* orphan = audio->FindSound("none");
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(orphan->Player());
    audio->SetSoundVolume(10);
    audio->PlaySound("Audio/none", true);  // the key is still taken
    audio->StopSound("none");
    EXPECT_FALSE(audio->FindSound("none"));
    Frames(1);
    EXPECT_EQ(Players(), 0u);
}

TEST_F(AudioManagerTest, TheEditorSoundComponentGoesThroughTheManager) {
    auto* looped = GameObject::Create("Alarm")->AddComponent<TQAudioSource>();
    looped->m_AudioClip = AudioClip::LoadResource("Audio/tick");
    looped->m_Loop = true;
    EXPECT_TRUE(looped->SendMessage("Play"));
    EXPECT_TRUE(audio->FindSound("tick"));
    looped->SendMessage("Stop");
    EXPECT_FALSE(audio->FindSound("tick"));

    auto* once = GameObject::Create("Bell")->AddComponent<TQAudioSource>();
    once->m_AudioClip = AudioClip::LoadResource("Audio/ding");
    once->SendMessage("Play");
    once->SendMessage("Stop");  // a one-shot cannot be stopped
    Frames(1);
    EXPECT_EQ(Listed(*audio), (std::vector<std::string>{"ding"}));
    EXPECT_TRUE(audio->Lists()->Player()->isPlaying());
    EXPECT_TRUE(ComponentRegistry::Find("TQAudioSource")->FindField("m_AudioClip"));
}

}  // namespace
