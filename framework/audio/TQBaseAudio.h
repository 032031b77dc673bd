#pragma once
// One playing sound, or the music: an AudioSource added to the audio manager's host object, and
// the links of the manager's list of sounds.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Tolq {

class TQBaseAudio {
public:
    // Links of the manager's list (newest first); empty outside it.
    TQBaseAudio* Next = nullptr;
    TQBaseAudio* Prev = nullptr;

    static std::shared_ptr<TQBaseAudio> CreateBGMusic(const std::string& file);
    static void ChangeBGMusic(TQBaseAudio& sound, const std::string& file);
    static std::shared_ptr<TQBaseAudio> CreateBGSound(const std::string& file, bool loop,
                                                      bool playOnAwake);
    static std::shared_ptr<TQBaseAudio> CreateBGSound(
        const std::shared_ptr<Engine::AudioClip>& clip, const std::string& file, bool loop,
        bool playOnAwake);

    // Adds the player to the manager's host object on first use, then sets the loop flag, the
    // play-when-created flag and the clip (loaded from the resource path, or the one given).
    void Init(const std::string& file, bool loop, bool playOnAwake);
    void Init(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& file, bool loop,
              bool playOnAwake);
    void Play();
    void Stop();
    // Stops and removes the player, and unlinks this sound.
    void Destroy();

    // The resource path given to Init (empty for a passed-in clip).
    const std::string& File() const { return m_file; }
    // The name of the clip on the player (empty without a clip).
    const std::string& Name() const { return m_name; }
    // 0 … 1, read from and written to the player; nothing when the player is gone.
    float Volume() const;
    void SetVolume(float volume);
    // Ready to be freed: a looped sound once stopped, any other once it no longer plays.
    bool IsDelete() const;

    // The player component (empty before Init and after Destroy).
    Engine::AudioSource* Player() const { return m_AudioSource.Get(); }

private:
    friend class TQAudioManager;
    void initPlayer(bool loop, bool playOnAwake);

    Engine::ObjectRef<Engine::AudioSource> m_AudioSource;
    std::shared_ptr<Engine::AudioClip> m_asset;
    std::string m_file;
    std::string m_name;
    bool m_isDelete = false;
    // The manager's list owns its sounds through this; the map of loops may share them.
    std::shared_ptr<TQBaseAudio> m_listed;
};

}  // namespace Tolq
