/*
 * Collects the places where a Linux desktop shows its sound devices and servers, then searches
 * them without opening a device or connecting to a server. One sign of sound is enough to answer
 * false; true needs every check to come up empty.
 */
#include "engine/audio/SoundOutputProbe.h"

#include <cstdlib>

namespace Tolq::Engine {

SoundOutputPlaces SoundOutputPlaces::OfThisMachine() {
    SoundOutputPlaces p;
#if defined(__linux__) && !defined(__ANDROID__)
    p.devices = "/dev/snd";
    p.sockets = {"/run/pulse/native", "/var/run/pulse/native"};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        p.sockets.push_back(std::filesystem::path(runtime) / "pulse" / "native");
        p.sockets.push_back(std::filesystem::path(runtime) / "pipewire-0");
    }
    p.serverAddress = std::getenv("PULSE_SERVER") != nullptr;
#endif
    return p;
}

bool NoSoundOutput(const SoundOutputPlaces& places, std::string* why) {
    // Without a devices folder to look at (not a Linux desktop) nothing is known: probe.
    if (places.devices.empty() || places.serverAddress) return false;
    // With ec the iterator's constructor turns a missing folder into an empty range instead of
    // throwing, so the search goes on to the sockets.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(places.devices, ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
    for (const auto& socket : places.sockets)
        if (std::filesystem::exists(socket, ec)) return false;
    if (why) *why = "no sound card in " + places.devices.string() + " and no sound server";
    return true;
}

}  // namespace Tolq::Engine
