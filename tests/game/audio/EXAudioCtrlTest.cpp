// The game audio controller: sound ids under the audio root, loops it owns, delayed starts that
// die with the component.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "framework/audio/AudioFixture.h"
#include "game/audio/EXAudioCtrl.h"
#include "game/data/EXConfig.h"

using namespace Tolq;
using namespace Tolq::Engine;
using Game::EXAudioCtrl;

namespace {

class EXAudioCtrlTest : public TolqTest::AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        Game::EXConfig::SetInstance(
            Game::EXConfig::FromJsonText(R"({"m_AudioRootPath": "Audio/"})", "test"));
        owner = GameObject::Create("Door");
        ctrl = owner->AddComponent<EXAudioCtrl>();
    }

    // Names of the sounds the manager is playing, newest first.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (const TQBaseAudio* s = audio->Lists(); s; s = s->Next)
            if (s->Player() && s->Player()->isPlaying()) names.push_back(s->Name());
        return names;
    }
    GameObject* owner = nullptr;
    EXAudioCtrl* ctrl = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(EXAudioCtrlTest, LoopsPlayOnceAndStopByIdOrWhenSwitchedOff) {
    ctrl->PlayLoopSFX("tick");
    ctrl->PlayLoopSFX("tick");
    EXPECT_EQ(Playing(), Names{"tick"});
    EXPECT_EQ(ctrl->Sounds().size(), 1u);
    ctrl->StopLoopSFX("whoosh");  // not started here: nothing
    ctrl->StopLoopSFX("tick");
    EXPECT_EQ(Playing(), Names{});
    EXPECT_TRUE(ctrl->Sounds().empty());

    ctrl->PlayLoopSFX("tick");
    ctrl->PlayLoopSound(AudioClip::LoadResource("Audio/whoosh"));
    ctrl->PlaySFX("ding");
    EXPECT_EQ(Playing(), (Names{"ding", "whoosh", "tick"}));
    owner->SetActive(false);
    EXPECT_EQ(Playing(), Names{"ding"}) << "one-shots play to their end";
    EXPECT_TRUE(ctrl->Sounds().empty());
    Frames(1);
    EXPECT_EQ(Players(), 1u);
}

TEST_F(EXAudioCtrlTest, LoopsByClipStopByThatClipOnly) {
    auto tick = AudioClip::LoadResource("Audio/tick");
    ctrl->PlayLoopSound(tick);
    ctrl->PlayLoopSound(tick);
    ctrl->StopLoopSound(AudioClip::LoadResource("Audio/whoosh"));
    ctrl->StopLoopSound(nullptr);
    EXPECT_EQ(Playing(), Names{"tick"});
    ctrl->StopLoopSound(tick);
    EXPECT_EQ(Playing(), Names{});
    // Another clip object of the same name is not started beside the first.
    ctrl->PlayLoopSound(tick);
    Resources::ClearCache();
    auto twin = AudioClip::LoadResource("Audio/tick");
    ASSERT_NE(twin, tick);
    ctrl->PlayLoopSound(twin);
    ASSERT_EQ(ctrl->Sounds().size(), 1u);
    EXPECT_EQ(ctrl->Sounds().begin()->second, tick);
    ctrl->StopLoopSound(tick);
    EXPECT_EQ(Playing(), Names{});
}

// The id's text after the last "/" is the clip's name, so ids with folders stop too.
TEST_F(EXAudioCtrlTest, TheAudioRootPathPrefixesIds) {
    Game::EXConfig::SetInstance(Game::EXConfig::FromJsonText(R"({"m_AudioRootPath": ""})", "test"));
    ctrl->PlaySFX("ding");  // no clip at the root
    EXPECT_EQ(Playing(), Names{});
    ctrl->PlayLoopSFX("Audio/tick");
    EXPECT_EQ(Playing(), Names{"tick"});
    ctrl->StopLoopSFX("Audio/tick");
    EXPECT_EQ(Playing(), Names{});
    ctrl->PlaySFX("../Resources/btnsound");  // refused: leaves the resource root
    ctrl->PlayLoopSFX("");
    ctrl->PlaySoundFSMAction(nullptr, 0.5f, true);
    Frames(40);
    EXPECT_EQ(Playing(), Names{});
}

TEST_F(EXAudioCtrlTest, DelayedPlaysStartOnTimeUnlessTheComponentGoesFirst) {
    enum class Then { Wait, SwitchOff, Disable, Destroy, AskedWhileOff };
    struct Case {
        const char* name;
        float delay;
        Then then;
        bool playsAtOnce, playsLater;
    } cases[] = {
        {"half a second", 0.5f, Then::Wait, false, true},
        {"object switched off", 0.5f, Then::SwitchOff, false, false},
        {"component disabled", 0.5f, Then::Disable, false, false},
        {"object destroyed", 0.5f, Then::Destroy, false, false},
        {"a millionth of a second", 0.000001f, Then::Wait, true, true},
        {"no delay", 0.0f, Then::Wait, true, true},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), Then::Wait, true, true},
        // Switched on again at once: the wait was never started.
        {"asked while disabled", 0.5f, Then::AskedWhileOff, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Speaker");
        auto* speaker = go->AddComponent<EXAudioCtrl>();
        if (c.then == Then::AskedWhileOff) speaker->SetEnabled(false);
        speaker->PlaySFXFSMAction("ding", c.delay, false);
        speaker->SetEnabled(true);
        EXPECT_EQ(!Playing().empty(), c.playsAtOnce);
        Frames(15);  // 0.25 s
        if (c.then == Then::SwitchOff) go->SetActive(false);
        if (c.then == Then::Disable) speaker->SetEnabled(false);
        if (c.then == Then::Destroy) GameObject::Destroy(go);
        Frames(14);  // 0.483 s
        EXPECT_EQ(!Playing().empty(), c.playsAtOnce);
        Frames(2);  // 0.517 s
        EXPECT_EQ(!Playing().empty(), c.playsLater);
        audio->StopAllSound();
        Frames(60);  // the one-shots end
        ASSERT_EQ(Players(), 0u);
        if (c.then != Then::Destroy) GameObject::Destroy(go);
        Frames(1);
    }
}

// A delayed loop from a state: leaving the state early stops nothing, the loop starts later and
// belongs to the controller like any other.
TEST_F(EXAudioCtrlTest, DelayedLoopsAreListedWhenTheyStart) {
    ctrl->PlaySoundFSMAction(AudioClip::LoadResource("Audio/tick"), 0.5f, true);
    ctrl->StopLoopSFX("tick");  // not started yet
    Frames(31);
    EXPECT_EQ(Playing(), Names{"tick"});
    EXPECT_EQ(ctrl->Sounds().count("tick"), 1u);
    ctrl->SetEnabled(false);
    EXPECT_EQ(Playing(), Names{});
}

// The manager can stop a controller's loop behind its back; the controller still lists it, so its
// own later looped play is ignored until it has been switched off once.
TEST_F(EXAudioCtrlTest, ALoopStoppedInTheManagerStaysListedUntilSwitchedOff) {
    auto tick = EXAudioCtrl::LoadClip("tick");
    ASSERT_TRUE(tick);
    ctrl->PlayLoopSFX("tick");
    audio->StopSound(tick);
    ctrl->PlayLoopSFX("tick");
    EXPECT_EQ(Playing(), Names{});
    owner->SetActive(false);
    owner->SetActive(true);
    ctrl->PlayLoopSFX("tick");
    EXPECT_EQ(Playing(), Names{"tick"});
}

TEST_F(EXAudioCtrlTest, LoopsStartedWhileDisabledStopWhenDestroyed) {
    ctrl->SetEnabled(false);
    ctrl->PlayLoopSFX("tick");
    ctrl->PlaySFXFSMAction("whoosh", 0.2f, true);  // a wait a disabled controller would cancel
    EXPECT_EQ(Playing(), Names{"tick"});
    GameObject::Destroy(owner);
    Frames(30);
    EXPECT_EQ(Playing(), Names{});
    EXPECT_EQ(Players(), 0u);
}

TEST_F(EXAudioCtrlTest, EditorBindingsCallByMessageName) {
    auto tick = AudioClip::LoadResource("Audio/tick");
    EXPECT_TRUE(owner->SendMessage("PlaySFX", Variant("ding")));
    owner->SendMessage("PlayLoopSound", Variant(static_cast<Object*>(tick.get())));
    owner->SendMessage("PlayLoopSound", Variant(42));  // not a clip: nothing
    EXPECT_EQ(Playing(), (Names{"tick", "ding"}));
    owner->SendMessage("StopLoopSound", Variant(static_cast<Object*>(tick.get())));
    owner->SendMessage("PlayLoopSFX", Variant("whoosh"));
    owner->SendMessage("StopLoopSFX", Variant("whoosh"));
    EXPECT_EQ(Playing(), Names{"ding"});
}

}  // namespace
