/*
 * Holds the one installed mixer and chooses it late: the first Current() asks the registered
 * factory for one and falls back to a NullMixer when no factory is set or it returns null.
 * Install() owns the swap, whoever asks for it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/NullMixer.h"
#include "engine/core/Log.h"

namespace Tolq::Engine {

namespace {
// Kept for the run and never destroyed at exit: sources destroyed late still reach it.
AudioMixer* g_mixer = nullptr;
std::uint32_t g_epoch = 0;
AudioMixer::Factory g_platform = nullptr;
AudioMixer::Prepare g_prepare = nullptr;
}  // namespace

void AudioMixer::SetPlatformMixer(Factory factory, Prepare prepare) {
    g_platform = factory;
    g_prepare = prepare;
}

void AudioMixer::PrepareOutput() {
    if (!g_mixer && g_prepare) g_prepare();
}

AudioMixer& AudioMixer::Current() {
    if (!g_mixer) {
        std::unique_ptr<AudioMixer> m = g_platform ? g_platform() : nullptr;
        if (!m) {
            Log::Warning("Audio: no output device; sounds are timed but silent");
            m = std::make_unique<NullMixer>();
        }
        Install(std::move(m));
    }
    return *g_mixer;
}

AudioMixer* AudioMixer::Installed() {
    return g_mixer;
}

void AudioMixer::Install(std::unique_ptr<AudioMixer> mixer) {
    delete g_mixer;
    g_mixer = mixer.release();
    // A fresh mixer may hand out the same handle numbers again, so the epoch is what tells old
    // handles from new.
    ++g_epoch;
}

std::uint32_t AudioMixer::Epoch() {
    return g_epoch;
}

}  // namespace Tolq::Engine
