// The director's side of audio: the manager made at start-up on the hidden persistent host, its
// clean-up run by the director's late step, and sounds that outlive scene loads.
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Scene.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/director/TQDirector.h"
#include "framework/director/TQLaunchApp.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

class DirectorAudioTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioMixer::Install(std::make_unique<NullMixer>());
        // This test links no launch class: start-up stops at the launch step, after the managers.
        EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
    }
    void TearDown() override { EngineTest::TearDown(); }
};

TEST_F(DirectorAudioTest, TheDirectorHostsAndCleansUpTheSounds) {
    TQAudioManager* audio = TQAudioManager::SP();
    ASSERT_NE(audio, nullptr);
    GameObject* host = audio->AudioRoot();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host, TQDirector::SP()->Root()->gameObject());
    EXPECT_TRUE(host->dontDestroyOnLoad());

    SceneManager::RegisterScene("Quiet", [] { GameObject::Create("Nothing"); });
    audio->PlayMusic("BGM");
    audio->PlaySound("Audio/tick", true);
    audio->PlaySound("Audio/pickup", false);  // 0.18 s
    EXPECT_EQ(host->GetComponents<AudioSource>().size(), 3u);
    SceneManager::LoadScene("Quiet");
    Frames(6);  // 0.1 s
    EXPECT_EQ(host->GetComponents<AudioSource>().size(), 3u);
    Frames(6);  // 0.2 s: the one-shot has gone in the director's late step
    EXPECT_EQ(host->GetComponents<AudioSource>().size(), 2u);
    EXPECT_TRUE(audio->Music()->Player()->isPlaying());
    EXPECT_TRUE(audio->FindSound("tick")->Player()->isPlaying());
}

}  // namespace
