#pragma once
// Whether a machine plainly has no sound output, found without opening anything: then the
// device takes SDL's silent driver at once instead of probing drivers that cannot work (on a
// desktop or a server without a sound card that probing costs tens of milliseconds of start-up).
// Linux desktops only; elsewhere the drivers are always probed.
#include <filesystem>
#include <string>
#include <vector>

namespace Tolq::Engine {

struct SoundOutputPlaces {
    std::filesystem::path devices;               // ALSA's device nodes ("/dev/snd")
    std::vector<std::filesystem::path> sockets;  // sound servers' sockets (PulseAudio, PipeWire)
    bool serverAddress = false;                  // a server named by the environment
    // The places of this machine and user (XDG_RUNTIME_DIR, PULSE_SERVER).
    static SoundOutputPlaces OfThisMachine();
};

// True when there is no PCM device node, no server socket and no server address; why says so.
bool NoSoundOutput(const SoundOutputPlaces& places, std::string* why = nullptr);

}  // namespace Tolq::Engine
