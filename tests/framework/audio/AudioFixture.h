#pragma once
// The audio manager on the null mixer, with a stand-in for the director's host object that runs
// the manager's clean-up in its late step, as the director does.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/audio/TQAudioManager.h"
#include "support/EngineFixture.h"

namespace TolqTest {

struct AudioHostStandIn : Tolq::Engine::Component {
    void LateUpdate() override {
        if (auto* m = Tolq::TQAudioManager::SP()) m->Update();
    }
};

class AudioManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto m = std::make_unique<Tolq::Engine::NullMixer>();
        mixer = m.get();
        Tolq::Engine::AudioMixer::Install(std::move(m));
        host = Tolq::Engine::GameObject::Create("TQDirectorGo");
        host->AddComponent<AudioHostStandIn>();
        Tolq::Engine::GameObject::DontDestroyOnLoad(host);
        audio = new Tolq::TQAudioManager(host);
        Tolq::TQAudioManager::SetSP(audio);
    }
    void TearDown() override {
        delete audio;
        Tolq::TQAudioManager::SetSP(nullptr);
        EngineTest::TearDown();
    }
    // Players on the host that are not being destroyed.
    std::size_t Players() const { return host->GetComponents<Tolq::Engine::AudioSource>().size(); }
    float VolumeOf(const Tolq::TQBaseAudio* sound) const {
        return mixer->Volume(sound->Player()->voice());
    }

    Tolq::Engine::NullMixer* mixer = nullptr;
    Tolq::Engine::GameObject* host = nullptr;
    Tolq::TQAudioManager* audio = nullptr;
};

}  // namespace TolqTest
