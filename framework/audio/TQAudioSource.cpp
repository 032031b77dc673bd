/*
 * Passes Play and Stop on to the audio manager, and does nothing while no manager is set.
 */
#include "framework/audio/TQAudioSource.h"

#include "engine/core/Registry.h"
#include "framework/audio/TQAudioManager.h"

namespace Tolq {

void TQAudioSource::Play() {
    if (TQAudioManager* m = TQAudioManager::SP()) m->PlaySound(m_AudioClip, m_Loop);
}

void TQAudioSource::Stop() {
    // One-shots have no key in the manager, so a stop by clip name could only hit a loop started
    // elsewhere.
    if (!m_Loop) return;
    if (TQAudioManager* m = TQAudioManager::SP()) m->StopSound(m_AudioClip);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQAudioSource, "TQAudioSource") {
    t.Field("m_AudioClip", &Tolq::TQAudioSource::m_AudioClip);
    t.Field("m_Loop", &Tolq::TQAudioSource::m_Loop);
    t.Message("Play", &Tolq::TQAudioSource::Play);
    t.Message("Stop", &Tolq::TQAudioSource::Stop);
}
