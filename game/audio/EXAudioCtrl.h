#pragma once
// Plays the sounds of one scene object for its state machines and editor bindings: sound ids are
// clips under the audio root folder (EXConfig), starts can wait a number of seconds, and the
// loops it started stop when it is switched off or destroyed. Delayed starts belong to the
// component: switching it off cancels them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Game {

class EXAudioCtrl : public Tolq::Engine::Component {
public:
    using Clip = std::shared_ptr<Tolq::Engine::AudioClip>;

    // How many times it was switched off: a wait started elsewhere for this controller (a
    // state-tied loop's delay) is over when this changed meanwhile.
    std::uint32_t OffCount() const { return m_offCount; }

    // The clip of a sound id, now or after delayTime seconds of game time.
    void PlaySFXFSMAction(const std::string& audioID, float delayTime, bool loop);
    void PlaySFX(const std::string& audioID);
    void PlayLoopSFX(const std::string& audioID);
    // Stops a loop started here, by sound id (its text after the last "/" is the clip's name).
    void StopLoopSFX(const std::string& audioID);

    void PlaySoundFSMAction(const Clip& clip, float delayTime, bool loop);
    void PlaySound(const Clip& clip);
    void PlayLoopSound(const Clip& clip);
    void StopLoopSound(const Clip& clip);

    // Editor bindings by message name: the argument is a boxed clip (anything else is no clip).
    void OnPlaySoundMessage(const Tolq::Variant& clip) {
        PlaySound(Tolq::Engine::AudioClip::FromVariant(clip));
    }
    void OnPlayLoopSoundMessage(const Tolq::Variant& clip) {
        PlayLoopSound(Tolq::Engine::AudioClip::FromVariant(clip));
    }
    void OnStopLoopSoundMessage(const Tolq::Variant& clip) {
        StopLoopSound(Tolq::Engine::AudioClip::FromVariant(clip));
    }

    // The loops started here and not stopped, by clip name.
    const std::map<std::string, Clip, std::less<>>& Sounds() const { return m_sounds; }

    // The clip at EXConfig's audio root path + id; empty when there is none.
    static Clip LoadClip(const std::string& audioID);

    void OnDisable() override;
    void OnDestroy() override;

private:
    void playSound(const Clip& clip, bool loop);
    void playLater(const Clip& clip, float delayTime, bool loop);
    Tolq::Engine::Routine delayPlaySound(Clip clip, bool loop, float time);
    void stopLoops();

    std::map<std::string, Clip, std::less<>> m_sounds;
    std::uint32_t m_offCount = 0;
};

}  // namespace Game
