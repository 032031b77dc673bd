/*
 * Simulates playback with clock arithmetic alone: a voice is a start time and a length, and its
 * position is worked out from Time::unscaledTime() when asked for. Voices live in reusable slots,
 * and Find() checks each handle against its slot, so stale handles are ignored.
 */
#include "engine/audio/NullMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

namespace {
// The low half of a handle is the slot plus one, which keeps 0 free for "no voice"; the high half
// is the generation. Slot 0 on first use gives (1 << 32) | 1.
constexpr std::uint32_t SlotOf(VoiceId v) {
    return static_cast<std::uint32_t>(v & 0xffffffffu) - 1;
}
constexpr std::uint32_t GenerationOf(VoiceId v) {
    return static_cast<std::uint32_t>(v >> 32);
}
}  // namespace

NullMixer::NullMixer() {
    slots_.reserve(64);
    free_.reserve(64);
}

const NullMixer::Voice* NullMixer::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    const std::uint32_t slot = SlotOf(voice);
    if (slot >= slots_.size()) return nullptr;
    const Voice& v = slots_[slot];
    return v.used && v.generation == GenerationOf(voice) ? &v : nullptr;
}

double NullMixer::Elapsed(const Voice& v) const {
    return (v.paused ? v.pausedAt : Time::unscaledTime()) - v.startedAt;
}

VoiceId NullMixer::Play(const AudioClip& clip, bool loop, float volume) {
    if (clip.length() <= 0) return 0;
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Voice& v = slots_[slot];
    // A reused slot gets a new generation, so handles to its earlier voice no longer match in
    // Find().
    ++v.generation;
    v.used = true;
    v.loop = loop;
    v.paused = false;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.length = clip.length();
    v.startedAt = Time::unscaledTime();
    return (static_cast<VoiceId>(v.generation) << 32) | (slot + 1);
}

void NullMixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->used = false;
        // Only Stop() frees a slot; a one-shot that has run out keeps its own, so Time() can still
        // report the length.
        free_.push_back(SlotOf(voice));
    }
}

void NullMixer::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    // Resuming moves the start forward by the time spent paused: started at 1, paused at 3 and
    // resumed at 10, the start becomes 8 and the position is still 2.
    const double now = Time::unscaledTime();
    if (paused)
        v->pausedAt = now;
    else
        v->startedAt += now - v->pausedAt;
    v->paused = paused;
}

void NullMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullMixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused && (v->loop || Elapsed(*v) < v->length);
}

float NullMixer::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0;
    const double t = Elapsed(*v);
    // Five seconds into a 2-second clip, a loop reads 1 and a one-shot reads 2.
    return static_cast<float>(v->loop ? std::fmod(t, v->length) : std::min(t, v->length));
}

float NullMixer::Volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

}  // namespace Tolq::Engine
