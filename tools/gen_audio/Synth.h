#pragma once
// The sound generator's instruments and tools: mono float buffers at 22.05 kHz, deterministic
// noise, envelopes, a plucked string, an electric piano, drums, filters, a room reverb and
// seamless loops. Every sound of the game is built from these, so they share one voice.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace GenAudio {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds);
// Equal temperament, A4 = MIDI 69 = 440 Hz.
double Hz(double midi);

// A small linear-congruential generator: the same noise on every machine.
struct Noise {
    std::uint32_t state = 0x12345678u;
    explicit Noise(std::uint32_t seed = 0x12345678u) : state(seed) {}
    // Uniform in [-1, 1).
    float Next();
    // Uniform in [0, 1).
    double Unit() { return (Next() + 1.0) * 0.5; }
};

// Attack, then exponential decay with the given time constant; a short release at the end keeps
// the note from clicking.
float Envelope(double t, double length, double attack, double decay);

// Adds src at offset; samples past the end wrap to the start when wrap is set (seamless loops).
void Mix(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap);
void Normalize(Buffer& b, float peakDb);
// Sets the loudness (RMS) instead of the peak, the peak kept below -1 dB: for ambiences, whose
// level should not depend on one loud drop.
void NormalizeRms(Buffer& b, float rmsDb);

// A bell-like tone: a sine with a quieter, faster-decaying octave and twelfth.
Buffer Bell(double freq, double length, double decay);
// A sine whose pitch glides from f0 to f1 (exponentially) over the sound; harmonics adds odd
// partials (0 a pure sine, 1 a soft square).
Buffer Glide(double f0, double f1, double length, double decay, double harmonics);
// A short filtered-noise tick (hi-hat, clock, the click's edge).
Buffer Tick(Noise& noise, double length, double decay, float brightness);
// A plucked string (Karplus-Strong): a soft noise burst in a tuned, slightly lossy delay line.
// brightness 0..1 sets the burst's colour; sustain 0.99..0.9995 how long the string rings (the
// loss per pass of an A4; other notes ring about as long).
Buffer Pluck(Noise& noise, double freq, double length, double brightness, double sustain);
// A warm electric piano: two-operator FM whose modulation fades as the note decays.
Buffer EPiano(double freq, double length, double decay);
// A soft round bass: sine plus a little second harmonic, plucked envelope.
Buffer Bass(double freq, double length, double decay);
// A soft kick: a sine falling from 110 to 45 Hz.
Buffer Kick(double length);
// A brushed shaker / rim: band-limited noise with a short envelope.
Buffer Brush(Noise& noise, double length, double decay, float lowCut, float highCut);

// One-pole filters in place; cut is the coefficient 0..1 (higher lets more through). On a loop
// the filter starts in the state the end leaves it in, so the loop point does not click.
void LowPass(Buffer& b, float cut, bool loop = false);
void HighPass(Buffer& b, float cut, bool loop = false);
// Band-limited noise: white noise between two one-pole corners.
Buffer NoiseBand(Noise& noise, double length, float lowCut, float highCut);

// A small room: four combs and two all-passes. The signal is run around the loop twice so that
// tails at the end ring on into the start (for loops); for one-shots, loop is false.
Buffer Reverb(const Buffer& dry, float roomSize, float damping, bool loop);

// A loop from a buffer holding `loopLength` samples plus a tail: the tail is cross-faded over the
// head (equal power, for noise-like material), so the end runs into the start without a seam.
Buffer SeamlessLoop(const Buffer& b, int loopLength);

// Cuts a one-shot after its last sample louder than thresholdDb (from full scale), with a short
// fade, so a reverb's inaudible tail does not make a sound read as playing for seconds.
void TrimTail(Buffer& b, float thresholdDb);

bool WriteWav(const std::filesystem::path& file, const Buffer& b);

}  // namespace GenAudio
