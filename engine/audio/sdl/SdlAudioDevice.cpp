#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/Profile.h"

#include <SDL.h>

#include <thread>

#include "engine/audio/SoundOutputProbe.h"
#include "engine/audio/sdl/SdlMixLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/QuietStderr.h"

namespace Tolq::Engine {

namespace {

struct DeviceState {
    bool tried = false, open = false;
    int frequency = 0, channels = 0, bytesPerFrame = 0;
    std::string driver, error;
};
// Outlives Close: clips freed after it still free their chunks.
const SdlMixLibrary* g_mix = nullptr;
std::string g_mixFile;

std::string MixFile() {
    return g_mixFile.empty() ? SdlMixLibrary::DefaultFile() : g_mixFile;
}

// The library's load ahead of the open (Prepare): dozens of libraries, about ten milliseconds.
struct Prefetch {
    std::thread worker;
    void Wait() {
        if (worker.joinable()) worker.join();
    }
    ~Prefetch() { Wait(); }
};
Prefetch& ThePrefetch() {
    static Prefetch p;
    return p;
}

DeviceState& S() {
    static DeviceState s;
    return s;
}

bool TryOpen(std::string& error) {
    // A missing sound device is reported once, below, not in the sound library's own lines.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // 44.1 kHz stereo in 1024-frame buffers (23 ms): short enough for button clicks.
    if (g_mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void OpenDevice(DeviceState& s) {
    std::string first;
    // Probing drivers that cannot work costs tens of milliseconds of start-up.
    std::string silent;
    // A hint, not the environment: other threads (the font's preload) read the environment
    // meanwhile, and writing it under them is a crash.
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER) &&
        NoSoundOutput(SoundOutputPlaces::OfThisMachine(), &silent))
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.open = TryOpen(first);
    if (s.open && !silent.empty())
        Log::Warning(Cat("Audio: no sound device (", silent, "); playing silently"));
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (!s.open && !(asked && SDL_strcasecmp(asked, "dummy") == 0)) {
        // No usable sound device: keep decoding and timing real through the silent driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string second;
        s.open = TryOpen(second);
        if (!s.open)
            s.error = Cat(first, "; dummy driver: ", second);
        else
            Log::Warning(Cat("Audio: no sound device (", first, "); playing silently"));
    } else if (!s.open) {
        s.error = first;
    }
    if (!s.open) {
        Log::Error(Cat("Audio: cannot open an output device: ", s.error));
        return;
    }
    Uint16 format = 0;
    g_mix->QuerySpec(&s.frequency, &format, &s.channels);
    s.bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * s.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    s.driver = driver ? driver : "";
    if ((g_mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(Cat("Audio: no Ogg Vorbis decoder: ", Mix_GetError()));
}

}  // namespace

void SdlAudioDevice::Prepare() {
    Prefetch& p = ThePrefetch();
    if (S().tried || p.worker.joinable()) return;
    // A failure is not kept: Open tries again and reports it.
    p.worker = std::thread([file = MixFile()] {
        std::string ignored;
        SdlMixLibrary::Load(file, ignored);
    });
}

bool SdlAudioDevice::Open(std::string* error) {
    DeviceState& s = S();
    if (!s.tried) {
        Profile::Scope profile("audio");
        s.tried = true;
        ThePrefetch().Wait();
        if (const SdlMixLibrary* mix = SdlMixLibrary::Load(MixFile(), s.error)) {
            g_mix = mix;
            OpenDevice(s);
        } else {
            Log::Error(Cat("Audio: ", s.error));
        }
    }
    if (!s.open && error) *error = s.error;
    return s.open;
}

bool SdlAudioDevice::IsOpen() {
    return S().open;
}
int SdlAudioDevice::Frequency() {
    return S().frequency;
}
int SdlAudioDevice::Channels() {
    return S().channels;
}
int SdlAudioDevice::BytesPerFrame() {
    return S().bytesPerFrame;
}
const std::string& SdlAudioDevice::Driver() {
    return S().driver;
}
const SdlMixLibrary& SdlAudioDevice::Mix() {
    return *g_mix;
}
void SdlAudioDevice::UseMixLibrary(std::string file) {
    g_mixFile = std::move(file);
}

void SdlAudioDevice::Close() {
    DeviceState& s = S();
    if (s.open) {
        g_mix->CloseAudio();
        g_mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s = DeviceState();
}

}  // namespace Tolq::Engine
