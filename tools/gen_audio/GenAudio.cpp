// Synthesises the game's sounds as 22.05 kHz mono 16-bit WAV files: the looping background tune,
// the button click and the effects under Audio/. Deterministic: the same build writes the same
// samples. gen_audio.sh turns the WAVs into small Ogg Vorbis files under assets/Resources.
//   tolq_gen_audio <folder>      writes <folder>/BGM.wav, btnsound.wav, Audio/<name>.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Equal temperament, A4 = MIDI 69 = 440 Hz.
double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A small linear-congruential generator: the same noise on every machine.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Attack, then exponential decay with the given time constant; a short release at the end keeps
// the note from clicking.
float Envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    double a = t < attack ? t / attack : 1.0;
    double d = std::exp(-(t - std::min(t, attack)) / decay);
    double release = std::min(1.0, (length - t) / 0.01);
    return static_cast<float>(a * d * release);
}

// Adds src at offset; samples past the end wrap to the start when wrap is set (seamless loops).
void Mix(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap) {
    const int n = static_cast<int>(dst.size());
    for (int i = 0; i < static_cast<int>(src.size()); ++i) {
        int j = offset + i;
        if (wrap)
            j %= n;
        else if (j >= n)
            break;
        dst[static_cast<std::size_t>(j)] += src[static_cast<std::size_t>(i)] * gain;
    }
}

// A bell-like tone: a sine with a quieter, faster-decaying octave and twelfth.
Buffer Bell(double freq, double length, double decay) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = std::sin(2 * kPi * freq * t) +
                   0.35 * std::sin(2 * kPi * 2 * freq * t) * std::exp(-t / (decay * 0.4)) +
                   0.12 * std::sin(2 * kPi * 3 * freq * t) * std::exp(-t / (decay * 0.25));
        b[i] = static_cast<float>(v) * Envelope(t, length, 0.004, decay);
    }
    return b;
}

// A soft triangle for the bass line.
Buffer Triangle(double freq, double length, double decay) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double phase = std::fmod(freq * t, 1.0);
        double v = 4.0 * std::abs(phase - 0.5) - 1.0;
        b[i] = static_cast<float>(v) * Envelope(t, length, 0.01, decay);
    }
    return b;
}

// A warm pad: detuned sines with a slow attack.
Buffer Pad(double freq, double length) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = std::sin(2 * kPi * freq * t) + std::sin(2 * kPi * freq * 1.004 * t) +
                   0.3 * std::sin(2 * kPi * freq * 2.002 * t);
        double a = std::min(1.0, t / 0.25) * std::min(1.0, (length - t) / 0.3);
        b[i] = static_cast<float>(v * a / 2.3);
    }
    return b;
}

// A short filtered-noise tick (the tune's hi-hat, the clock).
Buffer Tick(Noise& noise, double length, double decay, float brightness) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    float lp = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.Next();
        lp += brightness * (n - lp);
        b[i] = (n - lp) * Envelope(t, length, 0.0005, decay);
    }
    return b;
}

// A sine whose pitch glides from f0 to f1 (exponentially) over the sound.
Buffer Glide(double f0, double f1, double length, double decay, double harmonics) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += 2 * kPi * f / kRate;
        double v = std::sin(phase) + harmonics * std::sin(3 * phase) / 3 +
                   harmonics * std::sin(5 * phase) / 5;
        b[i] = static_cast<float>(v) * Envelope(t, length, 0.003, decay);
    }
    return b;
}

void Normalize(Buffer& b, float peakDb) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::abs(v));
    if (peak <= 0) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& v : b) v *= gain;
}

bool WriteWav(const std::filesystem::path& file, const Buffer& b) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : b) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return static_cast<bool>(out);
}

// The background tune: 12 bars of C - G - Am - F at 120 beats a minute (24 s), bells over a
// triangle bass, a soft pad and off-beat ticks, with an echo. Every tail wraps around to the
// start, so the clip loops without a seam.
Buffer Bgm() {
    constexpr double beat = 0.5;
    constexpr int bars = 12;
    Buffer out(static_cast<std::size_t>(Samples(bars * 4 * beat)));
    Buffer dry(out.size(), 0.0f);
    Noise noise;
    // Chord roots (MIDI) and their triads.
    const int roots[4] = {48, 43, 45, 41};  // C3 G2 A2 F2
    const int triads[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    // Melody per bar: eight eighth notes as offsets into the chord's scale tones (-1 rests).
    const int melodies[3][4][8] = {
        {{72, -1, 76, 79, 76, -1, 74, 72},
         {74, -1, 71, 74, 79, -1, 74, -1},
         {72, -1, 76, 72, 69, -1, 72, -1},
         {69, 72, 77, -1, 76, 74, 72, -1}},
        {{76, 79, 84, -1, 79, 76, 74, -1},
         {79, -1, 74, 71, 74, 79, 83, -1},
         {81, -1, 76, 72, 76, -1, 79, 76},
         {77, -1, 74, 72, 69, 72, 74, -1}},
        {{72, 74, 76, 79, -1, 76, 79, 84},
         {83, -1, 79, 74, 71, -1, 74, -1},
         {76, 72, 69, -1, 72, 76, 81, -1},
         {77, 76, 74, -1, 72, -1, 71, -1}},
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = bar % 4, phrase = bar / 4;
        const int barStart = Samples(bar * 4 * beat);
        Mix(dry, Triangle(Hz(roots[chord]), 1.9 * beat, 0.6), barStart, 0.55f, true);
        Mix(dry, Triangle(Hz(roots[chord] + 7), 0.9 * beat, 0.4), barStart + Samples(2 * beat),
            0.4f, true);
        Mix(dry, Triangle(Hz(roots[chord]), 0.9 * beat, 0.4), barStart + Samples(3 * beat), 0.45f,
            true);
        for (int note : triads[chord])
            Mix(dry, Pad(Hz(note), 4 * beat + 0.2), barStart, 0.09f, true);
        for (int e = 0; e < 8; ++e) {
            const int m = melodies[phrase][chord][e];
            const int at = barStart + Samples(e * beat / 2);
            if (m >= 0) Mix(dry, Bell(Hz(m), 1.2, 0.35), at, 0.32f, true);
            if (e % 2 == 1) Mix(dry, Tick(noise, 0.05, 0.012, 0.35f), at, 0.08f, true);
        }
    }
    // A dotted-eighth echo, read around the loop point.
    const int n = static_cast<int>(dry.size()), d = Samples(0.75 * beat);
    for (int i = 0; i < n; ++i) {
        const auto at = [&](int k) { return dry[static_cast<std::size_t>(((i - k) % n + n) % n)]; };
        out[static_cast<std::size_t>(i)] =
            dry[static_cast<std::size_t>(i)] + 0.28f * at(d) + 0.1f * at(2 * d);
    }
    Normalize(out, -3.0f);
    return out;
}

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

struct Effect {
    const char* name;
    Buffer (*make)();
};

const Effect kEffects[] = {
    {"ding", [] { return Arpeggio({84}, 0, 0.8, 0.25); }},
    {"right",
     [] {
         return Arpeggio({76, 84}, 0.09, 0.4, 0.12);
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
         return Arpeggio({72, 76, 79, 84, 88}, 0.11, 0.9, 0.3);
     }},
    {"lose",
     [] {
         Buffer b = Arpeggio({67, 63, 60}, 0.22, 0.6, 0.25);
         Buffer slide = Glide(Hz(55), Hz(50), 0.7, 0.35, 0.3);
         b.resize(b.size() + static_cast<std::size_t>(Samples(0.5)));
         Mix(b, slide, Samples(0.66), 0.6f, false);
         Normalize(b, -3.0f);
         return b;
     }},
    {"pickup",
     [] {
         Buffer b = Glide(600, 1500, 0.18, 0.08, 0.1);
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
