#include "game/audio/EXAudioCtrl.h"

#include "engine/core/Registry.h"
#include "framework/audio/TQAudioManager.h"
#include "game/data/EXConfig.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

EXAudioCtrl::Clip EXAudioCtrl::LoadClip(const std::string& audioID) {
    if (audioID.empty()) return nullptr;
    // Unsafe ids ("../x") are refused by the resource database.
    return AudioClip::TryLoad(EXConfig::AudioRootPath() + audioID);
}

void EXAudioCtrl::PlaySFXFSMAction(const std::string& audioID, float delayTime, bool loop) {
    playLater(LoadClip(audioID), delayTime, loop);
}

void EXAudioCtrl::PlaySFX(const std::string& audioID) {
    playSound(LoadClip(audioID), false);
}

void EXAudioCtrl::PlayLoopSFX(const std::string& audioID) {
    playSound(LoadClip(audioID), true);
}

void EXAudioCtrl::StopLoopSFX(const std::string& audioID) {
    // Loops are listed by clip name, which is the id without its folders.
    auto it = m_sounds.find(TQAudioManager::getName(audioID));
    if (it == m_sounds.end()) return;
    if (TQAudioManager* m = TQAudioManager::SP()) m->StopSound(it->second);
    m_sounds.erase(it);
}

void EXAudioCtrl::PlaySoundFSMAction(const Clip& clip, float delayTime, bool loop) {
    playLater(clip, delayTime, loop);
}

void EXAudioCtrl::PlaySound(const Clip& clip) {
    playSound(clip, false);
}

void EXAudioCtrl::PlayLoopSound(const Clip& clip) {
    playSound(clip, true);
}

void EXAudioCtrl::StopLoopSound(const Clip& clip) {
    if (!clip) return;
    for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it) {
        if (it->second != clip) continue;
        if (TQAudioManager* m = TQAudioManager::SP()) m->StopSound(clip);
        m_sounds.erase(it);
        return;
    }
}

void EXAudioCtrl::playLater(const Clip& clip, float delayTime, bool loop) {
    if (!clip) return;
    // Also a NaN delay plays at once rather than never.
    if (!(static_cast<double>(delayTime) > 0.00001)) return playSound(clip, loop);
    // A switched-off controller would cancel the wait anyway.
    if (!isActiveAndEnabled()) return;
    StartRoutine(delayPlaySound(clip, loop, delayTime), "delayPlaySound");
}

Routine EXAudioCtrl::delayPlaySound(Clip clip, bool loop, float time) {
    co_await WaitForSeconds{time};
    playSound(clip, loop);
}

void EXAudioCtrl::playSound(const Clip& clip, bool loop) {
    if (!clip) return;
    if (loop) {
        for (const auto& [name, held] : m_sounds)
            if (held == clip) return;
        // Another clip of the same name: the manager keys loops by name and would not start it,
        // and listing it would lose the first one.
        if (m_sounds.find(clip->name()) != m_sounds.end()) return;
    }
    TQAudioManager* m = TQAudioManager::SP();
    if (!m) return;
    m->PlaySound(clip, loop);
    if (loop) m_sounds.emplace(clip->name(), clip);
}

void EXAudioCtrl::stopLoops() {
    if (TQAudioManager* m = TQAudioManager::SP())
        for (const auto& [name, clip] : m_sounds) m->StopSound(clip);
    m_sounds.clear();
}

void EXAudioCtrl::OnDisable() {
    StopRoutine(std::string_view("delayPlaySound"));
    ++m_offCount;
    stopLoops();
}

// A loop started while the controller was off has not met an OnDisable yet.
void EXAudioCtrl::OnDestroy() {
    stopLoops();
}

}  // namespace Game

TOLQ_COMPONENT(Game::EXAudioCtrl, "EXAudioCtrl") {
    using Game::EXAudioCtrl;
    t.Message("PlaySFX", &EXAudioCtrl::PlaySFX);
    t.Message("PlayLoopSFX", &EXAudioCtrl::PlayLoopSFX);
    t.Message("StopLoopSFX", &EXAudioCtrl::StopLoopSFX);
    t.Message("PlaySound", &EXAudioCtrl::OnPlaySoundMessage);
    t.Message("PlayLoopSound", &EXAudioCtrl::OnPlayLoopSoundMessage);
    t.Message("StopLoopSound", &EXAudioCtrl::OnStopLoopSoundMessage);
}
