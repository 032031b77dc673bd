#include "game/audio/EXFeedbackSounds.h"

#include <string>

#include "framework/audio/TQAudioManager.h"
#include "game/data/EXConfig.h"

namespace Game::EXFeedbackSounds {

namespace {
// No audio manager (tests, a start-up without sound) means no sound, not a crash.
void play(const std::string& path) {
    if (Tolq::TQAudioManager* audio = Tolq::TQAudioManager::SP()) audio->PlaySound(path, false);
}
}  // namespace

void Click() {
    play(std::string(kClick));
}

void PickUp() {
    play(EXConfig::AudioRootPath() + std::string(kPickUp));
}

void Drop() {
    play(EXConfig::AudioRootPath() + std::string(kDrop));
}

}  // namespace Game::EXFeedbackSounds
