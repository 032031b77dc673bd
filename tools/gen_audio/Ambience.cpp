// Ambiences: 8-second loops that sit under a level. Steady beds are made a second longer and
// cross-faded into their start (SeamlessLoop); events (a chirp, a drop, a tick) are mixed around
// the loop, so nothing cuts off at the loop point. Each is levelled about 10 dB under the
// music (BGM: about -22 dB RMS), since a level plays it at the same volume as the music.
#include <cmath>

#include "Music.h"
#include "Synth.h"

namespace GenAudio {

namespace {

constexpr double kLoop = 8.0;
constexpr double kFade = 1.0;

// A bed of band-limited noise whose loudness drifts slowly, looped.
Buffer Bed(Noise& noise, float lowCut, float highCut, double drift, double depth) {
    const int loop = Samples(kLoop);
    Buffer b = NoiseBand(noise, kLoop + kFade, lowCut, highCut);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Whole cycles per loop, so the drift lines up with the cross-fade.
        b[i] *= static_cast<float>(1.0 - depth +
                                   depth * (0.5 + 0.5 * std::sin(2 * kPi * t * drift / kLoop)));
    }
    return SeamlessLoop(b, loop);
}

// One cricket chirp: `pulses` quick pulses of a pure tone.
Buffer Chirp(double freq, int pulses, double pulse, double gap) {
    Buffer b(static_cast<std::size_t>(Samples(pulses * (pulse + gap))));
    for (int p = 0; p < pulses; ++p) {
        const int start = Samples(p * (pulse + gap));
        for (int i = 0; i < Samples(pulse); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::pow(std::sin(kPi * t / pulse), 2);
            b[static_cast<std::size_t>(start + i)] +=
                static_cast<float>(std::sin(2 * kPi * freq * t) * env);
        }
    }
    return b;
}

// A bird's note: a sine sweeping f0 -> f1 with a warble (vibrato rate and depth in Hz).
Buffer Tweet(double f0, double f1, double length, double rate, double depth) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 + (f1 - f0) * t / length + depth * std::sin(2 * kPi * rate * t);
        phase += 2 * kPi * f / kRate;
        const double env = std::pow(std::sin(kPi * t / length), 1.5);
        b[i] = static_cast<float>(std::sin(phase) * env);
    }
    return b;
}

// A raindrop: a short tone falling in pitch as the splash settles.
Buffer Drop(double freq, double decay) {
    return Glide(freq, freq * 0.6, decay * 5, decay, 0.0);
}

}  // namespace

Buffer NightStreet() {
    Noise noise(0x41u), rnd(0x42u);
    const int loop = Samples(kLoop);
    // The town far off: a low, slowly breathing rumble.
    Buffer out = Bed(noise, 0.002f, 0.02f, 2, 0.4);
    for (float& v : out) v *= 1.6f;
    // One car passing in the distance, tyres on a wet road, swelling and fading.
    Buffer car = NoiseBand(noise, 4.0, 0.02f, 0.25f);
    for (std::size_t i = 0; i < car.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        car[i] *= static_cast<float>(0.35 * std::pow(std::sin(kPi * t / 4.0), 3));
    }
    Mix(out, car, Samples(2.5), 1.0f, true);
    // Two crickets, a near one and a far one, on their own clocks.
    Buffer nearChirp = Chirp(4300, 3, 0.016, 0.02), farChirp = Chirp(3700, 4, 0.014, 0.018);
    for (double t = 0.1; t < kLoop; t += 0.5)
        Mix(out, nearChirp, Samples(t + 0.01 * rnd.Next()), 0.12f, true);
    for (double t = 0.33; t < kLoop; t += 0.8) Mix(out, farChirp, Samples(t), 0.05f, true);
    out.resize(static_cast<std::size_t>(loop));
    NormalizeRms(out, -32.0f);
    return out;
}

Buffer Rain() {
    Noise noise(0x51u), rnd(0x52u);
    // The hiss of rain everywhere, and a low wash under it.
    Buffer out = Bed(noise, 0.06f, 0.7f, 3, 0.25);
    Buffer low = Bed(noise, 0.003f, 0.05f, 1, 0.2);
    Mix(out, low, 0, 1.5f, true);
    // Many small drops near by, a few heavier ones on a sill.
    for (int i = 0; i < 360; ++i) {
        const double t = rnd.Unit() * kLoop;
        const double f = 2200 + 2800 * rnd.Unit();
        const float a = static_cast<float>(0.02 + 0.08 * std::pow(rnd.Unit(), 3));
        Mix(out, Drop(f, 0.004), Samples(t), a, true);
    }
    for (int i = 0; i < 22; ++i) {
        const double t = rnd.Unit() * kLoop;
        Mix(out, Drop(700 + 600 * rnd.Unit(), 0.02), Samples(t),
            static_cast<float>(0.08 + 0.1 * rnd.Unit()), true);
    }
    NormalizeRms(out, -31.0f);
    return out;
}

Buffer Room() {
    Noise noise(0x61u);
    // The quiet of a room is never silent: a faint air tone, and a fridge humming next door.
    Buffer out = Bed(noise, 0.004f, 0.08f, 1, 0.15);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 100 and 150 Hz run whole cycles in 8 s, so the hum loops cleanly.
        out[i] += static_cast<float>(0.02 * std::sin(2 * kPi * 100 * t) +
                                     0.01 * std::sin(2 * kPi * 150 * t));
    }
    // A wall clock: tick, tock, once a second.
    for (int s = 0; s < static_cast<int>(kLoop); ++s) {
        Buffer tick = Tick(noise, 0.03, 0.005, s % 2 ? 0.3f : 0.5f);
        Mix(tick, Glide(s % 2 ? 1800 : 2100, 1700, 0.02, 0.004, 0.0), 0, 0.4f, false);
        Mix(out, tick, Samples(s + 0.25), 0.25f, true);
    }
    NormalizeRms(out, -35.0f);
    return out;
}

Buffer Park() {
    Noise noise(0x71u), rnd(0x72u);
    // Wind in the leaves: a soft rustle that rises and falls.
    Buffer out = Bed(noise, 0.02f, 0.35f, 2, 0.6);
    for (float& v : out) v *= 0.7f;
    // Three kinds of birds: a quick rising tweet in threes, a warbling trill, a two-note call.
    const double tweets[] = {0.4, 3.1, 5.9};
    for (double t : tweets)
        for (int k = 0; k < 3; ++k)
            Mix(out, Tweet(2600, 4200, 0.06, 0, 0), Samples(t + k * 0.11), 0.18f, true);
    const double trills[] = {1.6, 6.8};
    for (double t : trills) Mix(out, Tweet(3100, 2900, 0.45, 28, 350), Samples(t), 0.12f, true);
    const double calls[] = {2.4, 4.6, 7.4};
    for (double t : calls) {
        const double pitch = 1.0 + 0.05 * rnd.Next();
        Mix(out, Tweet(2900 * pitch, 2850 * pitch, 0.22, 6, 20), Samples(t), 0.1f, true);
        Mix(out, Tweet(2300 * pitch, 2250 * pitch, 0.26, 6, 20), Samples(t + 0.3), 0.1f, true);
    }
    NormalizeRms(out, -32.0f);
    return out;
}

}  // namespace GenAudio
