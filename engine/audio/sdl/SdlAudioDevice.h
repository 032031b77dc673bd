#pragma once
// The one SDL2_mixer output device of the process, opened on first use. Without a sound device
// (a server, a container) it falls back to SDL's "dummy" driver, which consumes samples in real
// time and plays nothing, so decoding and playback behave the same everywhere.
#include <string>

namespace Tolq::Engine {

struct SdlMixLibrary;

class SdlAudioDevice {
public:
    // Loads the mixer library on a worker, for the Open that follows to find it loaded.
    static void Prepare();
    // Opens the device once; later calls answer whether that worked. error gets the reason.
    static bool Open(std::string* error = nullptr);
    static bool IsOpen();
    // The opened format (valid once open).
    static int Frequency();
    static int Channels();
    static int BytesPerFrame();
    // The SDL driver in use ("alsa", "pulseaudio", "dummy").
    static const std::string& Driver();
    // The mixer library's functions (valid once open, and for the process after).
    static const SdlMixLibrary& Mix();
    // The mixer library the next Open loads; empty for the default (SdlMixLibrary::DefaultFile).
    static void UseMixLibrary(std::string file);
    // Closes the device and the decoders (at exit, after every clip is freed); Open may open it
    // again.
    static void Close();
};

}  // namespace Tolq::Engine
