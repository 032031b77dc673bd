// Telling a machine without sound output from one with it, without opening a device: only the
// plain cases (no PCM device node, no sound server) skip the driver probe.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/SoundOutputProbe.h"

using namespace Tolq::Engine;

namespace {

TEST(SoundOutputProbe, OnlyAMachineWithNoDeviceNodeAndNoServerHasNoOutput) {
    const auto root = std::filesystem::temp_directory_path() / "tolq_sound_probe";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "snd");
    std::filesystem::create_directories(root / "run");
    auto touch = [](const std::filesystem::path& p) { std::ofstream(p).put('x'); };
    SoundOutputPlaces places{root / "snd", {root / "run" / "pulse-native"}, false};

    std::string why;
    touch(root / "snd" / "controlC0");  // a control node plays nothing
    touch(root / "snd" / "timer");
    EXPECT_TRUE(NoSoundOutput(places, &why));
    EXPECT_NE(why.find("no sound card"), std::string::npos) << why;

    touch(root / "snd" / "pcmC0D0p");
    EXPECT_FALSE(NoSoundOutput(places));
    std::filesystem::remove(root / "snd" / "pcmC0D0p");

    touch(root / "run" / "pulse-native");  // a sound server, with or without a card
    EXPECT_FALSE(NoSoundOutput(places));
    std::filesystem::remove(root / "run" / "pulse-native");

    places.serverAddress = true;  // a server named by the environment
    EXPECT_FALSE(NoSoundOutput(places));
    places.serverAddress = false;

    // Nothing known about where devices live (not a Linux desktop): the drivers are probed.
    EXPECT_FALSE(NoSoundOutput(SoundOutputPlaces{}));
    std::filesystem::remove_all(root);
}

}  // namespace
