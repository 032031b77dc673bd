/*
 * Wraps one AudioSource component on the manager's host object; the first Init adds it and later
 * ones reuse it. Every access goes through m_AudioSource.Get(), so without a component the
 * playback calls do nothing and IsDelete reports true, which lets the manager's Update drop a
 * listed sound.
 */
#include "framework/audio/TQBaseAudio.h"

#include "engine/core/GameObject.h"
#include "framework/audio/TQAudioManager.h"

namespace Tolq {

using namespace Engine;

std::shared_ptr<TQBaseAudio> TQBaseAudio::CreateBGMusic(const std::string& file) {
    auto sound = std::make_shared<TQBaseAudio>();
    sound->Init(file, true, false);
    return sound;
}

void TQBaseAudio::ChangeBGMusic(TQBaseAudio& sound, const std::string& file) {
    // Init finds the existing component and swaps its clip, so the music keeps one player across
    // tracks.
    sound.Init(file, true, false);
}

std::shared_ptr<TQBaseAudio> TQBaseAudio::CreateBGSound(const std::string& file, bool loop,
                                                        bool playOnAwake) {
    auto sound = std::make_shared<TQBaseAudio>();
    sound->Init(file, loop, playOnAwake);
    return sound;
}

std::shared_ptr<TQBaseAudio> TQBaseAudio::CreateBGSound(const std::shared_ptr<AudioClip>& clip,
                                                        const std::string& file, bool loop,
                                                        bool playOnAwake) {
    auto sound = std::make_shared<TQBaseAudio>();
    sound->Init(clip, file, loop, playOnAwake);
    return sound;
}

// The manager must already be set through SetSP and have a host object; otherwise no component is
// added, and the next Init tries again.
void TQBaseAudio::initPlayer(bool loop, bool playOnAwake) {
    if (!m_AudioSource) {
        TQAudioManager* manager = TQAudioManager::SP();
        GameObject* root = manager ? manager->AudioRoot() : nullptr;
        if (root) m_AudioSource = root->AddComponent<Engine::AudioSource>();
    }
    if (Engine::AudioSource* s = m_AudioSource.Get()) {
        s->SetLoop(loop);
        s->SetPlayOnAwake(playOnAwake);
    }
}

void TQBaseAudio::Init(const std::string& file, bool loop, bool playOnAwake) {
    initPlayer(loop, playOnAwake);
    m_file = file;
    // A missing or broken clip gives a player with no clip: it plays nothing.
    m_asset = file.empty() ? nullptr : AudioClip::TryLoad(file);
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->SetClip(m_asset);
    m_name = m_asset ? m_asset->name() : std::string();
}

void TQBaseAudio::Init(const std::shared_ptr<AudioClip>& clip, const std::string& file, bool loop,
                       bool playOnAwake) {
    initPlayer(loop, playOnAwake);
    m_file = file;
    // m_asset holds only a clip loaded from a path, so an earlier one is let go here.
    m_asset.reset();
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->SetClip(clip);
    m_name = clip ? clip->name() : std::string();
}

void TQBaseAudio::Play() {
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->Play();
}

void TQBaseAudio::Stop() {
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->Stop();
}

void TQBaseAudio::Destroy() {
    if (Engine::AudioSource* s = m_AudioSource.Get()) {
        s->Stop();
        GameObject::Destroy(s);
    }
    Next = nullptr;
    Prev = nullptr;
    // With the reference reset, a second Destroy finds no component and only clears the fields
    // again.
    m_AudioSource.Reset();
    m_asset.reset();
}

float TQBaseAudio::Volume() const {
    const Engine::AudioSource* s = m_AudioSource.Get();
    return s ? s->volume() : 0.0f;
}

void TQBaseAudio::SetVolume(float volume) {
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->SetVolume(volume);
}

bool TQBaseAudio::IsDelete() const {
    const Engine::AudioSource* s = m_AudioSource.Get();
    if (!s) return true;
    // A flagged loop is ready even if the component still reports playing; without the flag, loops
    // and one-shots alike are judged by isPlaying.
    if (s->loop() && m_isDelete) return true;
    return !s->isPlaying();
}

}  // namespace Tolq
