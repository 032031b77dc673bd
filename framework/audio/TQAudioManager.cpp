/*
 * Plays one music track beside one-shot and looped sounds, each through a TQBaseAudio. A started
 * sound joins the linked list at m_lists and is kept alive by its own m_listed reference; a loop
 * is also held in m_soundDic under a key, through which it is stopped or has its volume changed.
 * Stopping a loop only flags it and drops its key; Update later unlinks and destroys it, as it
 * does finished one-shots. The music player stays outside the list and is kept until the manager
 * is destroyed.
 */
#include "framework/audio/TQAudioManager.h"

namespace Tolq {

using namespace Engine;

namespace {
float Fraction(std::int32_t percent) {
    return static_cast<float>(percent) * 0.01f;
}
}  // namespace

TQAudioManager::TQAudioManager(GameObject* audioRoot) : m_audioRoot(audioRoot) {
    m_soundDic.reserve(16);
    // Both fields start at 0, so 100 passes the setters' equality check and is stored.
    SetMusicVolume(100);
    SetSoundVolume(100);
}

TQAudioManager::~TQAudioManager() {
    for (TQBaseAudio* sound = m_lists; sound;) {
        TQBaseAudio* next = sound->Next;
        // Moving m_listed out ends the sound's reference to itself, and keep holds it until
        // Destroy has returned. The next pointer is read first because Destroy clears the links.
        std::shared_ptr<TQBaseAudio> keep = std::move(sound->m_listed);
        sound->Destroy();
        sound = next;
    }
    m_lists = nullptr;
    if (m_music) m_music->Destroy();
    if (s_instance == this) s_instance = nullptr;
}

// "ui/click" gives "click" and "ui/" gives an empty key. The view points into the caller's text
// and must not outlive it.
std::string_view TQAudioManager::keyOf(std::string_view filePath) {
    const auto slash = filePath.rfind('/');
    return slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
}

TQBaseAudio* TQAudioManager::FindSound(std::string_view key) const {
    auto it = m_soundDic.find(key);
    return it == m_soundDic.end() ? nullptr : it->second.get();
}

void TQAudioManager::PlayMusic(const std::string& file) {
    if (file.empty()) return;
    if (m_music) {
        if (m_music->File() == file) return;
        TQBaseAudio::ChangeBGMusic(*m_music, file);
    } else {
        m_music = TQBaseAudio::CreateBGMusic(file);
    }
    m_music->SetVolume(Fraction(m_musicVolume));
    m_music->Play();
}

void TQAudioManager::StopMusic(const std::string& file) {
    if (file.empty() || !m_music || m_music->File() != file) return;
    m_music->Stop();
    // Forget the track, so that playing it again starts it; the player is kept for reuse.
    m_music->m_file.clear();
}

void TQAudioManager::startSound(const std::shared_ptr<TQBaseAudio>& sound) {
    sound->Play();
    sound->SetVolume(Fraction(m_soundVolume));
    // From here the sound holds itself, until Update or the destructor moves m_listed out. For a
    // one-shot this is the only reference left once PlaySound returns.
    sound->m_listed = sound;
    sound->Next = m_lists;
    sound->Prev = nullptr;
    if (m_lists) m_lists->Prev = sound.get();
    m_lists = sound.get();
}

void TQAudioManager::PlaySound(const std::string& file, bool loop) {
    if (file.empty()) return;
    const std::string_view key = keyOf(file);
    std::shared_ptr<TQBaseAudio> sound;
    if (loop) {
        if (m_soundDic.find(key) != m_soundDic.end()) return;
        // Created even at volume 0: it becomes audible when the volume is raised.
        sound = TQBaseAudio::CreateBGSound(file, true, false);
        m_soundDic.emplace(std::string(key), sound);
    } else {
        if (m_soundVolume <= 0) return;
        sound = TQBaseAudio::CreateBGSound(file, false, false);
    }
    startSound(sound);
}

void TQAudioManager::PlaySound(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) return;
    std::shared_ptr<TQBaseAudio> sound;
    if (loop) {
        // Loops started from a path and from a clip share one map, so a clip named "rain" is not
        // started while "amb/rain" loops.
        if (m_soundDic.find(std::string_view(clip->name())) != m_soundDic.end()) return;
        sound = TQBaseAudio::CreateBGSound(clip, std::string(), true, false);
        m_soundDic.emplace(clip->name(), sound);
    } else {
        if (m_soundVolume <= 0) return;
        sound = TQBaseAudio::CreateBGSound(clip, std::string(), false, false);
    }
    startSound(sound);
}

void TQAudioManager::stopLoop(std::string_view key) {
    auto it = m_soundDic.find(key);
    if (it == m_soundDic.end()) return;
    it->second->Stop();
    // The list still holds the sound, so erasing the key does not free it before Update. The key
    // can be started again at once, with a new player.
    it->second->m_isDelete = true;
    m_soundDic.erase(it);
}

void TQAudioManager::StopSound(const std::string& file) {
    if (!file.empty()) stopLoop(keyOf(file));
}

void TQAudioManager::StopSound(const std::shared_ptr<AudioClip>& clip) {
    if (clip) stopLoop(clip->name());
}

void TQAudioManager::StopAllSound() {
    for (auto& [key, sound] : m_soundDic) {
        sound->Stop();
        sound->m_isDelete = true;
    }
    m_soundDic.clear();
}

void TQAudioManager::SetMusicVolume(std::int32_t volume) {
    if (volume == m_musicVolume) return;
    m_musicVolume = volume;
    if (m_music) m_music->SetVolume(Fraction(volume));
}

void TQAudioManager::SetSoundVolume(std::int32_t volume) {
    if (volume == m_soundVolume) return;
    m_soundVolume = volume;
    for (auto& [key, sound] : m_soundDic) sound->SetVolume(Fraction(volume));
}

void TQAudioManager::unlink(TQBaseAudio* sound) {
    // A sound without Prev is the head, so m_lists moves on instead. Its own links stay as they
    // were until Destroy clears them.
    if (sound->Prev)
        sound->Prev->Next = sound->Next;
    else
        m_lists = sound->Next;
    if (sound->Next) sound->Next->Prev = sound->Prev;
}

void TQAudioManager::Update() {
    for (TQBaseAudio* sound = m_lists; sound;) {
        TQBaseAudio* next = sound->Next;
        if (sound->IsDelete()) {
            unlink(sound);
            // The list's reference goes last: a loop still named in m_soundDic outlives it.
            std::shared_ptr<TQBaseAudio> keep = std::move(sound->m_listed);
            sound->Destroy();
        }
        sound = next;
    }
}

}  // namespace Tolq
