// The background tune "BGM": 16 bars in F major at 100 beats a minute (38.4 s), a plucked
// melody over electric-piano chords, a round bass and soft brushed drums in a 3-3-2 lilt, in a
// small room. Everything is mixed around the loop, so its end runs into its start.
#include <cmath>

#include "Music.h"
#include "Synth.h"

namespace GenAudio {

namespace {

constexpr double kBeat = 0.6;        // 100 beats a minute
constexpr double kSlot = kBeat / 2;  // an eighth note
constexpr int kBars = 16;

struct Note {
    int slot, midi, length;  // in eighths
};

struct Bar {
    int root;        // the bass's root (MIDI)
    int chord[4];    // the piano's voicing
    Note melody[6];  // up to six notes; midi 0 ends the list
};

// Chord tones: Fmaj7 F A C E, Am7 A C E G, Bbmaj7 Bb D F A, C7 C E G Bb, Dm7 D F A C,
// Gm7 G Bb D F, C7sus C F G Bb, Bbm6 Bb Db F G. The second half answers the first a step higher
// and turns minor on bar 12 before leading home.
const Bar kSong[kBars] = {
    {41, {53, 57, 60, 64}, {{0, 72, 2}, {2, 76, 1}, {3, 77, 1}, {4, 76, 2}, {6, 72, 2}}},
    {45, {52, 55, 57, 60}, {{0, 69, 3}, {3, 72, 1}, {4, 76, 3}, {7, 74, 1}}},
    {46, {53, 57, 58, 62}, {{0, 74, 2}, {2, 70, 1}, {3, 72, 1}, {4, 74, 2}, {6, 77, 2}}},
    {48, {52, 55, 58, 60}, {{0, 76, 4}, {5, 72, 1}, {6, 74, 1}, {7, 76, 1}}},
    {38, {53, 57, 60, 62}, {{0, 77, 2}, {2, 76, 1}, {3, 74, 1}, {4, 72, 2}, {6, 69, 2}}},
    {45, {52, 55, 57, 60}, {{0, 72, 3}, {3, 76, 1}, {4, 79, 4}}},
    {43, {53, 55, 58, 62}, {{0, 77, 2}, {2, 74, 2}, {4, 70, 2}, {6, 74, 2}}},
    {48, {53, 55, 58, 60}, {{0, 72, 6}, {6, 67, 1}, {7, 69, 1}}},
    {41, {53, 57, 60, 64}, {{0, 72, 2}, {2, 76, 1}, {3, 77, 1}, {4, 79, 2}, {6, 81, 2}}},
    {45, {52, 55, 57, 60}, {{0, 84, 3}, {3, 81, 1}, {4, 79, 2}, {6, 76, 2}}},
    {46, {53, 57, 58, 62}, {{0, 77, 2}, {2, 74, 1}, {3, 77, 1}, {4, 81, 4}}},
    {46, {53, 55, 58, 61}, {{0, 79, 3}, {3, 77, 1}, {4, 73, 4}}},
    {45, {52, 55, 57, 60}, {{0, 72, 2}, {2, 76, 2}, {4, 72, 1}, {5, 69, 1}, {6, 72, 2}}},
    {38, {53, 57, 60, 62}, {{0, 74, 3}, {3, 77, 1}, {4, 81, 2}, {6, 79, 2}}},
    {43, {53, 55, 58, 62}, {{0, 77, 2}, {2, 74, 2}, {4, 70, 2}, {6, 72, 2}}},
    {48, {52, 55, 58, 60}, {{0, 76, 4}, {4, 72, 2}, {6, 70, 1}, {7, 69, 1}}},
};

// The 3-3-2 pattern (eighths) the piano, the bass and the kick share.
const int kHits[3] = {0, 3, 6};
const int kHitLength[3] = {3, 3, 2};

}  // namespace

Buffer Bgm() {
    const int total = Samples(kBars * 4 * kBeat);
    Buffer dry(static_cast<std::size_t>(total), 0.0f), room(dry.size(), 0.0f);
    Noise noise(0xB6A1u), human(0x5EEDu);
    // A few milliseconds early or late and a little softer or louder: played, not sequenced.
    auto at = [&](int bar, double slot) {
        return Samples(bar * 4 * kBeat + slot * kSlot + 0.004 * human.Next());
    };
    auto vel = [&](float base) { return base * (1.0f + 0.12f * human.Next()); };
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = kSong[bar];
        for (int h = 0; h < 3; ++h) {
            const double len = kHitLength[h] * kSlot;
            const float accent = h == 0 ? 1.0f : 0.75f;
            for (int i = 0; i < 4; ++i) {
                // Strummed a touch, low to high.
                Buffer ep = EPiano(Hz(b.chord[i]), len + 0.25, 0.5);
                const int start = at(bar, kHits[h]) + Samples(0.008 * i);
                Mix(dry, ep, start, vel(0.04f * accent), true);
                Mix(room, ep, start, 0.03f * accent, true);
            }
            // Root, fifth, then the octave (or the root again on the short hit).
            const int bassNote = h == 0 ? b.root : (h == 1 ? b.root + 7 : b.root + 12);
            Mix(dry, Bass(Hz(bassNote), len, 0.35), at(bar, kHits[h]), vel(0.3f * accent), true);
            Mix(dry, Kick(0.3), at(bar, kHits[h]), vel(h == 0 ? 0.25f : 0.16f), true);
        }
        // Brush on every eighth, leaning on the off-beats; a rim on beats 2 and 4.
        for (int e = 0; e < 8; ++e) {
            Buffer brush = Brush(noise, 0.09, e % 2 ? 0.03 : 0.018, 0.25f, 0.9f);
            Mix(dry, brush, at(bar, e), vel(e % 2 ? 0.09f : 0.055f), true);
        }
        for (int e : {2, 6}) {
            Buffer rim = Brush(noise, 0.06, 0.012, 0.05f, 0.7f);
            Mix(rim, Glide(1500, 1300, 0.04, 0.01, 0.0), 0, 0.3f, false);
            Mix(dry, rim, at(bar, e), vel(0.07f), true);
            Mix(room, rim, at(bar, e), 0.05f, true);
        }
        for (const Note& n : b.melody) {
            if (n.midi == 0) break;
            Buffer p = Pluck(noise, Hz(n.midi), n.length * kSlot + 0.9, 0.55, 0.9965);
            Mix(dry, p, at(bar, n.slot), vel(1.2f), true);
            Mix(room, p, at(bar, n.slot), 1.0f, true);
            // The same line an octave down and very soft: body without a second instrument.
            Buffer low = Pluck(noise, Hz(n.midi - 12), n.length * kSlot + 0.5, 0.3, 0.995);
            Mix(dry, low, at(bar, n.slot), vel(0.3f), true);
        }
    }
    Buffer wet = Reverb(room, 0.84f, 0.35f, true);
    Buffer out(dry.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = dry[i] + 0.6f * wet[i];
    // Tames the top a little: at this rate the brushes and plucks would otherwise fizz.
    LowPass(out, 0.75f);
    Normalize(out, -3.0f);
    return out;
}

}  // namespace GenAudio
