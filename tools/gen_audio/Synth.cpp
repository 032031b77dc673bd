/*
 * Turns noise, sines and delay lines into mono float buffers and writes them out as 16-bit WAV.
 * The instruments take seconds and hertz, size their buffer through Samples and, NoiseBand apart,
 * shape it with Envelope. Callers layer the results with Mix, add room from Reverb, which returns
 * the wet signal alone, and set the level with Normalize or NormalizeRms before WriteWav, which
 * clips what still exceeds full scale. The random state lives in the Noise object passed by
 * reference, so the order of calls on one generator decides the samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace GenAudio {

namespace {
// A sound of `length` seconds, sample by sample from a function of the time.
template <class F>
Buffer Render(double length, F at) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(at(static_cast<double>(i) / kRate));
    return b;
}
}  // namespace

// Rounds to the nearest sample, also below zero: a note placed 4 ms before the loop's start gives
// -88, which a wrapping Mix puts near the end.
int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double Hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

float Noise::Next() {
    // Unsigned overflow is the modulus here, 2^32. The low 8 bits, the least random ones of such a
    // generator, are dropped; the other 24 fit a float exactly, so 0 maps to -1 and 16777215 to
    // just under 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

float Envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    double a = t < attack ? t / attack : 1.0;
    // The decay counts from the end of the attack, so the attack still climbs to a full 1 before
    // the level falls.
    double d = std::exp(-(t - std::min(t, attack)) / decay);
    // A straight ramp over the last 10 ms: 5 ms before the end the factor is 0.5. It reaches zero
    // at `length` whatever the decay has left.
    double release = std::min(1.0, (length - t) / 0.01);
    return static_cast<float>(a * d * release);
}

void Mix(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap) {
    const int n = static_cast<int>(dst.size());
    if (n == 0) return;
    for (int i = 0; i < static_cast<int>(src.size()); ++i) {
        // With wrap, the double modulo also brings negative positions into range: -3 in a buffer
        // of 10 becomes 7. Without it, samples before the start or past the end are dropped; dst
        // is not resized, so callers make room first.
        int j = offset + i;
        if (wrap)
            j = ((j % n) + n) % n;
        else if (j >= n)
            break;
        else if (j < 0)
            continue;
        dst[static_cast<std::size_t>(j)] += src[static_cast<std::size_t>(i)] * gain;
    }
}

void Normalize(Buffer& b, float peakDb) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::abs(v));
    // Silence and an empty buffer stay as they are; there is no peak to divide by.
    if (peak <= 0) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& v : b) v *= gain;
}

void NormalizeRms(Buffer& b, float rmsDb) {
    double sum = 0;
    float peak = 0;
    for (float v : b) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(v));
    }
    if (sum <= 0) return;
    const double rms = std::sqrt(sum / static_cast<double>(b.size()));
    float gain = static_cast<float>(std::pow(10.0, rmsDb / 20.0) / rms);
    // The cap wins over the requested loudness: a buffer with one sharp peak ends up quieter than
    // rmsDb rather than going above about 0.891.
    gain = std::min(gain, std::pow(10.0f, -1.0f / 20.0f) / peak);
    for (float& v : b) v *= gain;
}

Buffer Bell(double freq, double length, double decay) {
    return Render(length, [&](double t) {
        // The overtones' own decays multiply with the envelope's, so after the attack the octave
        // fades 3.5 times as fast as the fundamental and the twelfth 5 times.
        double v = std::sin(2 * kPi * freq * t) +
                   0.35 * std::sin(2 * kPi * 2 * freq * t) * std::exp(-t / (decay * 0.4)) +
                   0.12 * std::sin(2 * kPi * 3 * freq * t) * std::exp(-t / (decay * 0.25));
        return static_cast<float>(v) * Envelope(t, length, 0.004, decay);
    });
}

Buffer Glide(double f0, double f1, double length, double decay, double harmonics) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / length);
        // Phase is summed step by step because the pitch moves; sin(2 * pi * f * t) with a
        // changing f would land on the wrong pitch. Halfway, a glide from 2200 to 1400 Hz passes
        // their geometric mean, about 1755 Hz. Both ends must be above zero for the ratio.
        phase += 2 * kPi * f / kRate;
        double v = std::sin(phase) + harmonics * std::sin(3 * phase) / 3 +
                   harmonics * std::sin(5 * phase) / 5;
        b[i] = static_cast<float>(v) * Envelope(t, length, 0.003, decay);
    }
    return b;
}

Buffer Tick(Noise& noise, double length, double decay, float brightness) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    float lp = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.Next();
        lp += brightness * (n - lp);
        // What the low-pass did not follow is the highs. A larger brightness tracks the noise more
        // closely and so leaves a thinner, quieter rest.
        b[i] = (n - lp) * Envelope(t, length, 0.0005, decay);
    }
    return b;
}

Buffer Pluck(Noise& noise, double freq, double length, double brightness, double sustain) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    // A ring buffer read `period` samples behind the write head; the fraction is interpolated,
    // so high notes stay in tune.
    const double period = kRate / freq;
    // Rounded up so that the first read falls inside the burst: for 440 Hz the period is 50.11
    // samples and the burst 51.
    const int burst = static_cast<int>(std::ceil(period));
    // The burst must fit into the ring, so freq has to stay above about 5.4 Hz at this rate.
    constexpr int kLine = 4096;
    std::vector<double> line(kLine, 0.0);
    double lp = 0, mean = 0;
    const double colour = 0.15 + 0.8 * brightness;
    for (int i = 0; i < burst; ++i) {
        lp += colour * (noise.Next() - lp);
        line[static_cast<std::size_t>(i)] = lp;
        mean += lp;
    }
    // Without the burst's offset the string does not start with a thump.
    mean /= burst;
    double peak = 0;
    for (int i = 0; i < burst; ++i) {
        line[static_cast<std::size_t>(i)] -= mean;
        peak = std::max(peak, std::abs(line[static_cast<std::size_t>(i)]));
    }
    // Every string is plucked equally hard, whatever colour the burst came out.
    if (peak > 0)
        for (int i = 0; i < burst; ++i) line[static_cast<std::size_t>(i)] /= peak;
    double prev = 0;
    // The damping filter (weight `soft` on the previous sample) delays by `soft` samples: read
    // that much later to stay in tune. High notes get less of it, or they would only click.
    const double soft = std::clamp(0.5 * std::pow(330.0 / freq, 1.5), 0.04, 0.5);
    // The read distance plus the filter's delay makes one period. At 440 Hz, soft is about 0.325,
    // so the line is read 49.79 samples back.
    const double delay = period - soft;
    // Loss per pass scaled so that every note rings about as long as an A4 would.
    const double loss = std::pow(sustain, 440.0 / freq);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const long w = burst + static_cast<long>(i);
        // At 440 Hz the first write goes to index 51 and the read to 1.21: 79 % of sample 1 and 21
        // % of sample 2, both already filled by the burst.
        const double at = static_cast<double>(w) - delay;
        const long r0 = static_cast<long>(std::floor(at));
        const double frac = at - static_cast<double>(r0);
        const double out = line[static_cast<std::size_t>(r0 % kLine)] * (1 - frac) +
                           line[static_cast<std::size_t>((r0 + 1) % kLine)] * frac;
        // The filter damps the highs faster than the fundamental, as a string does.
        line[static_cast<std::size_t>(w % kLine)] = loss * ((1 - soft) * out + soft * prev);
        // The unfiltered output is kept, since the damping filter averages two successive reads
        // and not its own results.
        prev = out;
        const double t = static_cast<double>(i) / kRate;
        // The huge decay constant switches the envelope's decay off: the loss in the delay line
        // does the fading, and only the 1 ms attack and the release at the end remain.
        b[i] = static_cast<float>(out) * Envelope(t, length, 0.001, 1e9);
    }
    // The burst's low end would otherwise ring on as a slow offset.
    HighPass(b, 0.003f);
    return b;
}

Buffer EPiano(double freq, double length, double decay) {
    Buffer b = Render(length, [&](double t) {
        // The modulation index drops from 1.8 to about 0.2, so the note opens bright and settles
        // close to a plain sine.
        const double index = 0.2 + 1.6 * std::exp(-t / 0.25);
        const double mod = index * std::sin(2 * kPi * freq * t);
        // A faint tine an octave and a fifth up, gone in a moment: the attack's bite.
        const double tine = 0.12 * std::sin(2 * kPi * freq * 3 * t) * std::exp(-t / 0.05);
        double v = std::sin(2 * kPi * freq * t + mod) + tine;
        return static_cast<float>(v) * Envelope(t, length, 0.003, decay);
    });
    // Equal carrier and modulator make a sideband at 0 Hz: take that offset out again.
    HighPass(b, 0.003f);
    return b;
}

Buffer Bass(double freq, double length, double decay) {
    return Render(length, [&](double t) {
        double v = std::sin(2 * kPi * freq * t) +
                   0.25 * std::sin(4 * kPi * freq * t) * std::exp(-t / 0.15);
        // tanh rounds the peaks off, which adds overtones and keeps the value within -1 to 1
        // before the envelope.
        return static_cast<float>(std::tanh(1.3 * v)) * Envelope(t, length, 0.006, decay);
    });
}

Buffer Kick(double length) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 45 + 65 * std::exp(-t / 0.03);
        phase += 2 * kPi * f / kRate;
        b[i] = static_cast<float>(std::sin(phase)) * Envelope(t, length, 0.002, 0.12);
    }
    return b;
}

Buffer Brush(Noise& noise, double length, double decay, float lowCut, float highCut) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.Next();
        lp += highCut * (n - lp);    // lets through up to the high cut
        lp2 += lowCut * (lp - lp2);  // what lies below the low cut, removed
        b[i] = (lp - lp2) * Envelope(t, length, 0.004, decay);
    }
    return b;
}

void LowPass(Buffer& b, float cut, bool loop) {
    float y = 0;
    // A dry run over the untouched samples, only to bring y to the state it has at the loop's end.
    // The second pass then writes.
    if (loop)
        for (float v : b) y += cut * (v - y);
    for (float& v : b) {
        y += cut * (v - y);
        v = y;
    }
}

void HighPass(Buffer& b, float cut, bool loop) {
    float low = 0;
    if (loop)
        for (float v : b) low += cut * (v - low);
    for (float& v : b) {
        low += cut * (v - low);
        v -= low;
    }
}

Buffer NoiseBand(Noise& noise, double length, float lowCut, float highCut) {
    Buffer b(static_cast<std::size_t>(Samples(length)));
    float lp = 0, low = 0;
    for (float& v : b) {
        lp += highCut * (noise.Next() - lp);
        low += lowCut * (lp - low);
        v = lp - low;
    }
    return b;
}

namespace {

struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0;
    float Run(float in, float feedback, float damping) {
        float out = line[at];
        // A one-pole low-pass inside the feedback path: the highs of an echo die sooner than its
        // lows. The feedback has to stay below 1, or the echoes would not fade.
        store = out * (1 - damping) + store * damping;
        line[at] = in + store * feedback;
        at = (at + 1) % line.size();
        return out;
    }
};

struct AllPass {
    std::vector<float> line;
    std::size_t at = 0;
    float Run(float in) {
        float buffered = line[at];
        // A single 1 fed in comes out as -1 at once, then 1, 0.5, 0.25 and so on, one line length
        // apart, which thickens the combs' echoes.
        float out = buffered - in;
        line[at] = in + buffered * 0.5f;
        at = (at + 1) % line.size();
        return out;
    }
};

}  // namespace

Buffer Reverb(const Buffer& dry, float roomSize, float damping, bool loop) {
    // Delay lengths (in samples at 22.05 kHz) with no common factors, so the echoes blur.
    static const int combs[4] = {743, 797, 863, 929};
    static const int passes[2] = {277, 113};
    std::vector<Comb> c;
    for (int n : combs) c.push_back({std::vector<float>(static_cast<std::size_t>(n), 0.0f)});
    std::vector<AllPass> a;
    for (int n : passes) a.push_back({std::vector<float>(static_cast<std::size_t>(n), 0.0f)});
    const std::size_t n = dry.size();
    // Room for a one-shot's tail: at roomSize 0.8 each trip loses 1.94 dB, so the slowest comb, 42
    // ms long, is down by about 69 dB after 1.5 s.
    const std::size_t tail = loop ? 0 : static_cast<std::size_t>(Samples(1.5));
    Buffer wet(n + tail, 0.0f);
    const int rounds = loop ? 2 : 1;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < n + tail; ++i) {
            // Scaled by a quarter because four combs are added up. Past the end of dry, silence
            // goes in and the tail rings out.
            const float in = i < n ? dry[i] * 0.25f : 0.0f;
            float s = 0;
            for (Comb& comb : c) s += comb.Run(in, roomSize, damping);
            for (AllPass& pass : a) s = pass.Run(s);
            // On a loop only the second time round counts: by then the tails of the end have
            // reached the start.
            if (round == rounds - 1) wet[i] = s;
        }
    }
    return wet;
}

Buffer SeamlessLoop(const Buffer& b, int loopLength) {
    // b must hold at least loopLength samples; with no tail beyond them the head is returned
    // unchanged.
    const int fade = static_cast<int>(b.size()) - loopLength;
    Buffer out(b.begin(), b.begin() + loopLength);
    for (int i = 0; i < fade && i < loopLength; ++i) {
        // At the start of the fade the tail is heard almost alone. Its first sample directly
        // follows the last one of the loop, so the jump back continues the sound. The squares of
        // the two gains add up to 1.
        const double t = (i + 0.5) / fade;
        const auto k = static_cast<std::size_t>(i);
        out[k] =
            static_cast<float>(b[k] * std::sin(t * kPi / 2) +
                               b[static_cast<std::size_t>(loopLength + i)] * std::cos(t * kPi / 2));
    }
    return out;
}

void TrimTail(Buffer& b, float thresholdDb) {
    const float threshold = std::pow(10.0f, thresholdDb / 20.0f);
    std::size_t last = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (std::abs(b[i]) > threshold) last = i;
    const std::size_t fade = static_cast<std::size_t>(Samples(0.03));
    // The 30 ms fade starts at the last loud sample, which keeps nearly its full level. If that
    // sample is closer to the end than this, the fade reaches into louder material. A buffer
    // wholly below the threshold shrinks to at most 30 ms.
    b.resize(std::min(b.size(), last + fade));
    for (std::size_t i = 0; i < fade && i < b.size(); ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

bool WriteWav(const std::filesystem::path& file, const Buffer& b) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    // Bytes go out lowest first by shifting, as WAV needs, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples.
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
        // Clamped first, since a value above 1 would overflow 16 bits and turn into a loud click
        // of the opposite sign.
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return static_cast<bool>(out);
}

}  // namespace GenAudio
