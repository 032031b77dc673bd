// Synthesises the game's sounds as 22.05 kHz mono 16-bit WAV files: the looping background tune,
// the button click, the effects and the ambiences under Audio/. Deterministic: the same build
// writes the same samples. gen_audio.sh turns the WAVs into small Ogg Vorbis files under
// assets/Resources.
//   tolq_gen_audio <folder>      writes <folder>/BGM.wav, btnsound.wav, Audio/<name>.wav
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Music.h"
#include "Synth.h"

namespace {

using namespace GenAudio;

// The background tune lives in Music.cpp, the ambiences in Ambience.cpp.

Buffer Click() {
    Noise noise;
    Buffer b = Glide(2200, 1400, 0.06, 0.012, 0.2);
    Mix(b, Tick(noise, 0.02, 0.003, 0.6f), 0, 0.5f, false);
    Normalize(b, -2.0f);
    return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double tail, double decay) {
    Buffer b(
        static_cast<std::size_t>(Samples(step * static_cast<double>(notes.size() - 1) + tail)));
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(b, Bell(Hz(notes[i]), tail, decay), Samples(step * static_cast<double>(i)), 1.0f,
            false);
    Normalize(b, -2.0f);
    return b;
}

// The tune's plucked string in a short run, with a little of the tune's room: the answers and the
// end of a level sound like the music they interrupt.
Buffer Plucked(const std::vector<int>& notes, double step, double tail, float room) {
    Noise noise(0xC0FFEEu);
    const double span = step * static_cast<double>(notes.size() - 1) + tail;
    Buffer b(static_cast<std::size_t>(Samples(span)));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int at = Samples(step * static_cast<double>(i));
        Mix(b, Pluck(noise, Hz(notes[i]), tail, 0.7, 0.997), at, 1.0f, false);
        Mix(b, EPiano(Hz(notes[i] - 12), tail, 0.3), at, 0.25f, false);
    }
    if (room > 0) {
        Buffer wet = Reverb(b, 0.8f, 0.4f, false);
        b.resize(wet.size(), 0.0f);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += room * wet[i];
    }
    Normalize(b, -2.0f);
    TrimTail(b, -42.0f);
    return b;
}

struct Effect {
    const char* name;
    Buffer (*make)();
};

const Effect kEffects[] = {
    {"ding", [] { return Arpeggio({84}, 0, 0.8, 0.25); }},
    {"right",
     [] {
         return Plucked({76, 81, 84}, 0.07, 0.45, 0.3f);
     }},
    {"wrong",
     [] {
         Buffer b = Glide(220, 200, 0.16, 0.08, 0.9);
         Buffer second = Glide(180, 160, 0.24, 0.1, 0.9);
         b.resize(static_cast<std::size_t>(Samples(0.42)));
         Mix(b, second, Samples(0.17), 1.0f, false);
         Normalize(b, -4.0f);
         return b;
     }},
    {"win",
     [] {
         Buffer b = Plucked({72, 76, 79, 84, 88, 91}, 0.1, 1.1, 0.5f);
         // The last chord rings on the piano under the run.
         for (int note : {60, 64, 67, 72})
             Mix(b, EPiano(Hz(note), 1.2, 0.5), Samples(0.5), 0.18f, false);
         Normalize(b, -2.0f);
         TrimTail(b, -42.0f);
         return b;
     }},
    {"lose",
     [] {
         Buffer b = Plucked({67, 63, 60}, 0.22, 0.6, 0.3f);
         Buffer slide = Glide(Hz(55), Hz(50), 0.7, 0.35, 0.3);
         b.resize(b.size() + static_cast<std::size_t>(Samples(0.5)));
         Mix(b, slide, Samples(0.66), 0.6f, false);
         Normalize(b, -3.0f);
         TrimTail(b, -42.0f);
         return b;
     }},
    {"pickup",
     [] {
         // A quick rise and a bright pluck on top: the item hops into the bag.
         Buffer b = Glide(600, 1500, 0.18, 0.08, 0.1);
         Noise noise(0xB0Bu);
         Mix(b, Pluck(noise, Hz(88), 0.16, 0.8, 0.995), Samples(0.06), 0.5f, false);
         Normalize(b, -3.0f);
         return b;
     }},
    {"drop",
     [] {
         Noise noise;
         Buffer b = Glide(320, 90, 0.22, 0.05, 0.0);
         Mix(b, Tick(noise, 0.04, 0.01, 0.15f), 0, 0.4f, false);
         Normalize(b, -3.0f);
         return b;
     }},
    {"whoosh",
     [] {
         Noise noise;
         Buffer b(static_cast<std::size_t>(Samples(0.5)));
         float lp = 0;
         for (std::size_t i = 0; i < b.size(); ++i) {
             double t = static_cast<double>(i) / kRate;
             float cut = static_cast<float>(0.02 + 0.25 * std::sin(kPi * t / 0.5));
             lp += cut * (noise.Next() - lp);
             b[i] = lp * static_cast<float>(std::sin(kPi * t / 0.5));
         }
         Normalize(b, -5.0f);
         return b;
     }},
    // One second of a clock: two ticks, loopable.
    {"tick",
     [] {
         Noise noise;
         Buffer b(static_cast<std::size_t>(kRate));
         Mix(b, Tick(noise, 0.03, 0.006, 0.5f), 0, 1.0f, true);
         Mix(b, Tick(noise, 0.03, 0.006, 0.3f), kRate / 2, 0.7f, true);
         Normalize(b, -6.0f);
         return b;
     }},
    {"amb_night_street", NightStreet},
    {"amb_rain", Rain},
    {"amb_room", Room},
    {"amb_park", Park},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolq_gen_audio <folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    bool ok = WriteWav(out / "BGM.wav", Bgm()) && WriteWav(out / "btnsound.wav", Click());
    for (const Effect& e : kEffects)
        ok = ok && WriteWav(out / "Audio" / (std::string(e.name) + ".wav"), e.make());
    if (!ok) {
        std::fprintf(stderr, "tolq_gen_audio: cannot write under %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
