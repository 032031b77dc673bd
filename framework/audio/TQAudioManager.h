#pragma once
// The one place where sound is played: the music track, one-shot sounds and named looped sounds,
// with a music and a sound volume in whole percent. Every player is an AudioSource on one
// persistent host object, so sounds survive scene loads. The director creates the manager with its
// host object and calls Update once a frame, in its late step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "framework/audio/TQBaseAudio.h"

namespace Tolq {

class TQAudioManager {
public:
    explicit TQAudioManager(Engine::GameObject* audioRoot);
    ~TQAudioManager();
    TQAudioManager(const TQAudioManager&) = delete;
    TQAudioManager& operator=(const TQAudioManager&) = delete;

    // Set by the director at start-up; empty before.
    static TQAudioManager* SP() { return s_instance; }
    static void SetSP(TQAudioManager* manager) { s_instance = manager; }

    Engine::GameObject* AudioRoot() const { return m_audioRoot.Get(); }

    // Plays the clip at a resource path as the looping music; the current track is left as it is.
    void PlayMusic(const std::string& file);
    // Stops the music when file is the current track; a later PlayMusic(file) starts it again.
    void StopMusic(const std::string& file);
    // A one-shot (skipped while the sound volume is 0) or a looped sound, keyed by the text after
    // the path's last "/": a key that is already looping is not started twice.
    void PlaySound(const std::string& file, bool loop);
    void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool loop);
    // Stops the looped sound of that key (the clip's name for a clip).
    void StopSound(const std::string& file);
    void StopSound(const std::shared_ptr<Engine::AudioClip>& clip);
    void StopAllSound();

    // Percent, applied to players as value × 0.01. The sound volume reaches the looped sounds at
    // once; one-shots already playing keep theirs.
    std::int32_t MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(std::int32_t volume);
    std::int32_t SoundVolume() const { return m_soundVolume; }
    void SetSoundVolume(std::int32_t volume);

    // Once a frame: frees the players of finished one-shots and stopped loops.
    void Update();

    // The text after the last "/" of filePath (all of it without one).
    static std::string getName(std::string_view filePath) { return std::string(keyOf(filePath)); }

    // Inspection (tests, tools): the music player, the newest listed sound, a loop by key.
    TQBaseAudio* Music() const { return m_music.get(); }
    TQBaseAudio* Lists() const { return m_lists; }
    TQBaseAudio* FindSound(std::string_view key) const;

private:
    static std::string_view keyOf(std::string_view filePath);
    void startSound(const std::shared_ptr<TQBaseAudio>& sound);
    void stopLoop(std::string_view key);
    void unlink(TQBaseAudio* sound);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };

    static inline TQAudioManager* s_instance = nullptr;

    std::shared_ptr<TQBaseAudio> m_music;
    std::unordered_map<std::string, std::shared_ptr<TQBaseAudio>, KeyHash, std::equal_to<>>
        m_soundDic;
    Engine::ObjectRef<Engine::GameObject> m_audioRoot;
    std::int32_t m_musicVolume = 0;
    std::int32_t m_soundVolume = 0;
    TQBaseAudio* m_lists = nullptr;
};

}  // namespace Tolq
