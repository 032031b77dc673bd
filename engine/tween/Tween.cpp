/*
 * Runs tweens and sequences from a pool of reusable records. A handle holds an index and a
 * generation, and stops matching once its record is released. Factories call Make and then fill in
 * the record; the setters adjust it, several of them only before the first step. Each frame Step
 * calls Advance, which uses up the delay and calls Goto; that captures the start value once, works
 * out loop and progress, writes the value through Apply and fires callbacks. For a sequence, Goto
 * calls SeqMove, which drives the children through Goto in turn. Callbacks may kill tweens, so
 * liveness is checked after each one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tolq::Engine {

namespace {

// Stands for no parent in a Slot and no child in a SeqItem.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Float frame steps may sum to a hair under the end; this close counts as there.
constexpr float kEndSlack = 1e-5f;
// A frame that jumps over many loops reports at most this many loop ends.
constexpr int kMaxStepCallbacks = 64;

// Selects what Capture reads at the start and what Apply writes at each step.
enum class Kind : std::uint8_t {
    Move,
    LocalMove,
    Scale,
    RotateZ,
    Shake,
    Float,
    Vec3,
    Colour,
    Fade,
    Typing,
    Value,
    Sequence
};
// Step walks Active records only. A Nested one is driven by its sequence and released along with
// it, and a Free one waits on the free list.
enum class State : std::uint8_t { Free, Active, Nested };

// One entry of a sequence's timeline: a child tween, a callback, or neither. The last is an
// interval, which only holds its length open.
struct SeqItem {
    float start = 0;
    float length = 0;  // child delay + child duration over its loops
    std::uint32_t child = kNone;
    std::uint32_t childGen = 0;
    Tween::Callback callback;  // when child is kNone and this is set
};

// The fields one frame's step reads come first, so that a step touches few cache lines.
struct Slot {
    // Starts at 1 because a handle with generation 0 refers to nothing.
    std::uint32_t gen = 1;
    State state = State::Free;
    Kind kind = Kind::Value;
    // started closes the setup: delay, loops, relative mode and sequence parts cannot change after
    // it. independent selects unscaled time.
    bool playing = true, started = false, relative = false, independent = false;
    // hasTarget is kept apart from target so that a tween made without an object differs from one
    // whose object has died. Set with an empty target, it ends the tween at its first step.
    bool hasTarget = false, completeFired = false;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    float overshoot = kDefaultOvershoot;
    float duration = 0, delay = 0;
    float invDuration = 0;  // 1 / duration, 0 for none
    int loops = 1;
    int lastLoop = 0;
    double loopStart = 0;  // lastLoop * duration: steps inside that loop need no division
    std::uint32_t parent = kNone;
    double delayLeft = 0, elapsed = 0;  // double: sums of many frame steps
    Transform* transform = nullptr;     // valid while target is alive
    ObjectRef<Object> target;
    // Both ends are in the property's own units; Capture fills them for most kinds. goal is the
    // value asked for, which becomes to directly or, in relative mode, as an offset from the
    // start.
    Vector4 from{0}, to{0};
    Tween::Callback onUpdate;
    // Less often read.
    Vector4 goal{0};
    Delegate<float()> getF;
    Delegate<void(float)> setF;
    Delegate<Vector3()> getV;
    Delegate<void(Vector3)> setV;
    Delegate<Color()> getC;
    Delegate<void(Color)> setC;
    Text* text = nullptr;  // valid while target is alive
    std::string fullText;
    int characters = 0;
    Tween::Callback onStart, onStep, onComplete;
    // Shake: the swing path is generated forward from a seed, so it needs no storage.
    Vector3 strength{0};
    int segments = 2;
    float randomness = 90;
    bool fadeOut = true;
    std::uint32_t seed = 1, rng = 1;
    int segIndex = 0;  // the path point segB is point segIndex
    float angle = 0;
    Vector3 segA{0}, segB{0};
    // Sequence
    std::vector<SeqItem> items;
    float seqTime = -1;   // local time last applied; -1 before the first step
    float lastStart = 0;  // start of the last appended or joined tween
};

// Records in fixed chunks: contiguous for the per-frame walk, and never moved, so a record stays
// where it is while callbacks make new tweens.
class SlotStore {
public:
    // Record 130 is entry 2 of chunk 2. Only the outer vector of pointers grows, so references to
    // records stay valid.
    static constexpr std::size_t kChunk = 64;
    Slot& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Slot& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    std::size_t size() const { return size_; }
    Slot& emplace_back() {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        return (*this)[size_++];
    }

private:
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t size_ = 0;
};

Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0};
}
Vector4 V4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Vector3 V3(const Vector4& v) {
    return {v.x, v.y, v.z};
}

// A state of 0 would stay 0 for good, so seeds must not be zero; SetSeed and NextSeed see to that.
std::uint32_t XorShift(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
// Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and cannot round
// up to 1.
float Random01(std::uint32_t& s) {
    return static_cast<float>(XorShift(s) >> 8) / 16777216.0f;
}

}  // namespace

class TweenPool {
public:
    static TweenPool& Get() {
        static TweenPool pool;
        return pool;
    }

    // The engine was reset: tweens of the old world must not run in the new one.
    void ReleaseAll() {
        // Releasing the top-level tweens is enough, as each sequence releases its children. The
        // records and their generations remain, so handles from the old world stay dead.
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].state == State::Active) Release(i);
        active_.clear();
    }

    // Null for an empty handle, an index out of range, a free record or one since reused. Nested
    // tweens are found too.
    Slot* Find(const Tween& h) {
        if (h.gen_ == 0 || h.index_ >= slots_.size()) return nullptr;
        Slot& s = slots_[h.index_];
        return (s.gen == h.gen_ && s.state != State::Free) ? &s : nullptr;
    }
    Slot& At(std::uint32_t i) { return slots_[i]; }
    bool Alive(std::uint32_t i, std::uint32_t gen) const {
        return i < slots_.size() && slots_[i].gen == gen && slots_[i].state != State::Free;
    }

    template <class H = Tween>
    H Make(Kind kind, Object* target, float duration) {
        std::uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots_.size());
            // Room for a sequence's parts, so that any reused record can hold one without
            // allocating.
            slots_.emplace_back().items.reserve(8);
            // Both lists get room in step with the pool. free_ holds a record at most once, so
            // Release can push to it without allocating.
            if (active_.capacity() < slots_.size()) active_.reserve(slots_.size() * 2);
            if (free_.capacity() < slots_.size()) free_.reserve(slots_.size() * 2);
        }
        Slot& s = slots_[i];
        s.state = State::Active;
        s.kind = kind;
        SetDuration(s, duration);
        // A shake's path is already spread over its duration, so it runs evenly unless SetEase
        // says otherwise.
        s.ease = (kind == Kind::Shake) ? Ease::Linear : kDefaultEase;
        if (target) {
            s.target = target;
            s.hasTarget = true;
        }
        // Goes at the end of the list. A tween made by a callback during Step lies past the count
        // taken there and first moves on the next frame.
        active_.push_back({i, s.gen});
        Hook();
        return H(i, s.gen);
    }

    // Frees the record and, for a sequence, its children first, without firing any callback. The
    // entry in active_ is left behind; its generation no longer matches, so Step skips it and
    // Sweep drops it.
    void Release(std::uint32_t i) {
        Slot& s = slots_[i];
        if (s.state == State::Free) return;
        for (auto& it : s.items)
            if (it.child != kNone && Alive(it.child, it.childGen)) Release(it.child);
        const std::uint32_t gen = s.gen + 1;
        std::vector<SeqItem> items = std::move(s.items);
        items.clear();  // keeps its capacity for the next sequence in this slot
        s = Slot{};
        s.items = std::move(items);
        // Generation 0 is skipped on wrap-around because Find takes it for an empty handle.
        s.gen = gen == 0 ? 1 : gen;
        free_.push_back(i);
    }

    // Detaches a top-level tween so that a sequence drives it.
    bool Adopt(std::uint32_t seq, Tween t, float start, SeqItem& out) {
        // Refuses a tween that is gone, nested, started, or the sequence itself. The caller then
        // adds nothing.
        Slot* c = Find(t);
        if (!c || c->state != State::Active || t.index_ == seq || c->started) {
            Log::Warning(c ? "Sequence: a tween that already started or is nested cannot be added"
                           : "Sequence: the tween to add has gone");
            return false;
        }
        c->state = State::Nested;
        c->parent = seq;
        if (c->loops < 0) c->loops = 1;  // an endless tween would never let the sequence go on
        out.start = start;
        out.child = t.index_;
        out.childGen = t.gen_;
        const float body = c->loops < 0 ? c->duration : c->duration * std::max(1, c->loops);
        // The child's own delay is part of its length: delay 0.5, duration 1 and 2 loops take 2.5
        // seconds of the timeline.
        out.length = c->delay + body;
        return true;
    }

    void AddItem(Slot& seq, SeqItem item) {
        // Inserting after entries with the same start keeps them in the order they were added.
        auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                                    [](float v, const SeqItem& e) { return v < e.start; });
        seq.items.insert(pos, std::move(item));
        // The sequence lasts until its latest end: one part at 0 for 1 second and another at 0.5
        // for 2 seconds give 2.5.
        float end = 0;
        for (auto& e : seq.items) end = std::max(end, e.start + e.length);
        SetDuration(seq, end);
    }

    // Negative and NaN durations become 0. Duration and inverse must change together, since Goto
    // tests one and multiplies by the other.
    static void SetDuration(Slot& s, float d) {
        s.duration = d > 0 ? d : 0.0f;
        s.invDuration = s.duration > 0 ? 1.0f / s.duration : 0.0f;
    }
    static void SetLoop(Slot& s, int loop) {
        s.lastLoop = loop;
        s.loopStart = static_cast<double>(loop) * s.duration;
    }

    void Step(float dt, float udt) {
        inStep_ = true;
        // The count is fixed up front and each entry is copied, because a callback may add tweens
        // and make active_ reallocate.
        const std::size_t n = active_.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Entry e = active_[k];
            if (!Alive(e.index, e.gen) || slots_[e.index].state != State::Active) continue;
            Slot& s = slots_[e.index];
            if (!s.playing) continue;
            // The sequence's own flag picks the clock for all of its children.
            Advance(e.index, e.gen, s.independent ? udt : dt);
        }
        inStep_ = false;
        Sweep();
    }

    void Advance(std::uint32_t i, std::uint32_t gen, float dt) {
        Slot& s = slots_[i];
        // With the target gone the tween ends silently: no OnComplete, no last value.
        if (TargetGone(i)) {
            Release(i);
            return;
        }
        if (s.delayLeft > 0) {
            s.delayLeft -= dt;
            if (s.delayLeft > 0) return;
            // The part of the frame past the delay is not lost: 0.010 left and a 0.016 step start
            // the tween 0.006 in.
            dt = -s.delayLeft;
            s.delayLeft = 0;
        }
        s.elapsed += dt;
        const bool done = Goto(i, gen, s.elapsed);
        // A callback may have released the record, which another tween may already be using, hence
        // the generation check before releasing it here.
        if (Alive(i, gen) && (done || Gone(slots_[i]))) Release(i);
    }

    // Kill(complete): jump to the end, passing callbacks, then release.
    void Finish(std::uint32_t i, std::uint32_t gen) {
        // A tween not yet started still captures its start and fires OnStart on the way to the
        // end. For an endless one the current loop becomes the last: with duration 2 and elapsed 5
        // it gets 3 loops and ends at 6.
        Slot& s = slots_[i];
        if (!TargetGone(i)) {
            s.delayLeft = 0;
            // An endless tween completes at the end of the loop it is in.
            if (s.loops < 0)
                s.loops =
                    s.duration > 0 ? static_cast<int>(std::floor(s.elapsed / s.duration)) + 1 : 1;
            s.elapsed = std::max(s.elapsed, static_cast<double>(FullDuration(s)));
            Goto(i, gen, s.elapsed);
        }
        if (Alive(i, gen)) Release(i);
    }

    // Matches top-level tweens by their own target. A nested tween on this target is left to its
    // sequence, and a sequence matches only if SetTarget gave it one.
    int KillTarget(const Object* target, bool complete) {
        int n = 0;
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.state != State::Active || !s.hasTarget || s.target.Get() != target) continue;
            ++n;
            if (complete)
                Finish(i, s.gen);
            else
                Release(i);
        }
        return n;
    }

    // Unlike KillTarget this also counts nested tweens, and paused or delayed ones as well.
    bool Tweening(const Object* target) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (s.state != State::Free && s.hasTarget && s.target.Get() == target) return true;
        }
        return false;
    }

    void KillAll(bool complete) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.state != State::Active) continue;
            if (complete)
                Finish(i, s.gen);
            else
                Release(i);
        }
        // Step is walking active_ by position, so compacting it from inside a callback would shift
        // entries under the loop. Step sweeps when it is done.
        if (!inStep_) Sweep();
    }

    // Counts records rather than active_, which may still list released tweens. Children of a
    // sequence are not counted.
    std::size_t ActiveCount() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) n += slots_[i].state == State::Active;
        return n;
    }
    std::size_t PoolSize() const { return slots_.size(); }
    // Gives each shake its own seed; after SetSeed with the same value the same order of calls
    // yields the same shakes.
    std::uint32_t NextSeed() {
        std::uint32_t v = XorShift(seedState_);
        return v ? v : 0x9E3779B9u;
    }
    void SetSeed(std::uint32_t s) { seedState_ = s ? s : 1; }

    // Zero loops count as one pass. The delay is not included.
    static float FullDuration(const Slot& s) {
        return s.loops < 0 ? std::numeric_limits<float>::infinity()
                           : s.duration * static_cast<float>(std::max(1, s.loops));
    }

private:
    struct Entry {
        std::uint32_t index, gen;
    };

    static void OnFrame() { Get().Step(Time::deltaTime(), Time::unscaledDeltaTime()); }
    void Hook() {
        EngineLoop::Get().AddPhase(FramePhase::PostUpdate,
                                   Delegate<void()>::From<&TweenPool::OnFrame>());
    }

    // Compacts in place and keeps the order. Adopted tweens drop out here too, as their state is
    // Nested.
    void Sweep() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < active_.size(); ++r) {
            const Entry e = active_[r];
            if (Alive(e.index, e.gen) && slots_[e.index].state == State::Active) active_[w++] = e;
        }
        active_.resize(w);
    }

    // An object already marked for destruction counts as gone. A tween without a target never
    // does.
    static bool Gone(const Slot& s) {
        if (!s.hasTarget) return false;
        Object* o = s.target.Get();
        return !o || o->IsDestroying();
    }

    // One lost target among a sequence's live children, at any depth, ends the whole sequence.
    bool TargetGone(std::uint32_t i) {
        const Slot& s = slots_[i];
        if (Gone(s)) return true;
        if (s.kind == Kind::Sequence)
            for (auto& it : s.items)
                if (it.child != kNone && Alive(it.child, it.childGen) && TargetGone(it.child))
                    return true;
        return false;
    }

    // Calls cb (a copy: the slot may be released inside it); false when slot i died meanwhile.
    bool Fire(const Tween::Callback& cb, std::uint32_t top, std::uint32_t topGen) {
        if (!cb) return true;
        Tween::Callback copy = cb;
        copy();
        return Alive(top, topGen);
    }

    // Callbacks can kill the outermost sequence, and that releases everything inside it, so
    // liveness is judged at the top.
    std::uint32_t Top(std::uint32_t i) const {
        while (slots_[i].parent != kNone) i = slots_[i].parent;
        return i;
    }

    // Runs once, at the first step after the delay, so the start value is where the target is
    // then, not where it was when the tween was made. Chained tweens rely on this to carry on from
    // each other.
    void Capture(Slot& s) {
        switch (s.kind) {
            case Kind::Move:
                s.from = V4(s.transform->position());
                break;
            case Kind::LocalMove:
            case Kind::Shake:
                s.from = V4(s.transform->localPosition());
                break;
            case Kind::Scale:
                s.from = V4(s.transform->localScale());
                break;
            case Kind::RotateZ:
                s.from.x = ToEulerDegrees(s.transform->localRotation()).z;
                break;
            case Kind::Float:
                s.from.x = s.getF ? s.getF() : 0.0f;
                break;
            case Kind::Vec3:
                s.from = s.getV ? V4(s.getV()) : Vector4(0);
                break;
            case Kind::Colour:
                s.from = s.getC ? V4(s.getC()) : Vector4(1);
                break;
            case Kind::Fade:
                s.from = s.getC ? V4(s.getC()) : Vector4(1);
                // Only alpha may move. In absolute mode red, green and blue aim at their starting
                // values, in relative mode they get an offset of 0. Each step writes the whole
                // colour, so a hue set elsewhere during a fade is overwritten.
                s.goal = Vector4(s.relative ? 0 : s.from.x, s.relative ? 0 : s.from.y,
                                 s.relative ? 0 : s.from.z, s.goal.w);
                break;
            case Kind::Typing:
                // The text must be set before the count is taken, since the count refers to the
                // full text.
                s.text->SetText(s.fullText);
                s.text->SetVisibleCharacters(0);
                s.characters = s.text->characterCount();
                break;
            case Kind::Value:
            case Kind::Sequence:
                break;
        }
        // These kinds skip the computed end: Value had both ends set by its factory, Shake needs
        // only its resting position, and Sequence and Typing have no value to blend.
        if (s.kind == Kind::Value || s.kind == Kind::Shake || s.kind == Kind::Sequence ||
            s.kind == Kind::Typing)
            return;
        s.to = s.relative ? s.from + s.goal : s.goal;
        if (s.kind == Kind::RotateZ && !s.relative) {
            // The short way round, as a rotation would be read back.
            float d = std::remainder(s.goal.x - s.from.x, 360.0f);
            // From 350 to 10 the difference of -340 becomes 20, so the turn runs to 370 and not
            // back through 180. A relative turn keeps its full angle, so 720 makes two rounds.
            s.to.x = s.from.x + d;
        }
    }

    // Starting again from the same seed recreates the same path, which is why its points need not
    // be stored.
    void ShakeReset(Slot& s) {
        s.rng = s.seed;
        s.segIndex = 0;
        s.segA = s.segB = Vector3(0);
        s.angle = Random01(s.rng) * 360.0f;
    }
    void ShakeNextPoint(Slot& s) {
        s.segA = s.segB;
        ++s.segIndex;
        // The last point is the resting position, so the shake ends without a jump.
        if (s.segIndex >= s.segments) {
            s.segB = Vector3(0);
            return;
        }
        // Each swing goes roughly to the opposite side: randomness 90 turns by 90 to 270 degrees,
        // 0 by exactly 180.
        const float turn =
            180.0f + (Random01(s.rng) * 2 - 1) * std::clamp(s.randomness, 0.0f, 180.0f);
        s.angle = std::fmod(s.angle + turn, 360.0f);
        const float a = s.angle * kDeg2Rad;
        // The swings shrink evenly: point 3 of 10 has 0.7 of the strength.
        const float fade =
            s.fadeOut ? static_cast<float>(s.segments - s.segIndex) / s.segments : 1.0f;
        const float z = Random01(s.rng) * 2 - 1;
        s.segB = Vector3(std::cos(a) * s.strength.x, std::sin(a) * s.strength.y, z * s.strength.z) *
                 fade;
    }
    Vector3 ShakeOffset(Slot& s, float p) {
        // With 10 segments, p = 0.35 gives position 3.5, halfway from point 3 to point 4. segB
        // must then be point 4.
        const float pos = p * s.segments;
        const int seg = std::min(static_cast<int>(pos), s.segments - 1);
        // Points can only be generated forwards, so a move to an earlier segment, as in a yoyo
        // loop, starts the path over.
        if (seg + 1 < s.segIndex || s.segIndex == 0) {
            ShakeReset(s);
            ShakeNextPoint(s);
        }
        while (s.segIndex < seg + 1) ShakeNextPoint(s);
        const float f = std::clamp(pos - static_cast<float>(seg), 0.0f, 1.0f);
        return s.segA + (s.segB - s.segA) * f;
    }

    void Apply(Slot& s, float p) {
        const float e = EaseValue(s.ease, p, s.overshoot);
        // The blend is not clamped, so Back and Elastic curves really do pass the goal.
        const Vector4 v = s.from + (s.to - s.from) * e;
        switch (s.kind) {
            case Kind::Move:
                s.transform->SetPosition(V3(v));
                break;
            case Kind::LocalMove:
                s.transform->SetLocalPosition(V3(v));
                break;
            case Kind::Scale:
                s.transform->SetLocalScale(V3(v));
                break;
            case Kind::RotateZ:
                s.transform->SetLocalRotation(AngleAxisDegrees(v.x, {0, 0, 1}));
                break;
            case Kind::Shake: {
                // At the end the offset is exactly zero, which puts the target back where Capture
                // found it.
                Vector3 off = p >= 1 ? Vector3(0) : ShakeOffset(s, e);
                s.transform->SetLocalPosition(V3(s.from) + off);
                break;
            }
            case Kind::Float:
                if (s.setF) s.setF(v.x);
                break;
            case Kind::Vec3:
                if (s.setV) s.setV(V3(v));
                break;
            case Kind::Colour:
            case Kind::Fade:
                if (s.setC) s.setC(Color(v.x, v.y, v.z, v.w));
                break;
            case Kind::Typing: {
                // Whole code points only; the last one appears at the very end.
                const int shown =
                    p >= 1 ? -1
                           : static_cast<int>(std::floor(e * static_cast<float>(s.characters)));
                // Writes only when the count changes, so most frames leave the text alone. The min
                // caps a curve that overshoots and lets the -1 of the end through.
                if (s.text->visibleCharacters() != shown)
                    s.text->SetVisibleCharacters(std::min(shown, s.characters));
                break;
            }
            case Kind::Value: {
                // Reads goal because Capture does not fill in to for this kind.
                const float val = s.from.x + (s.goal.x - s.from.x) * e;
                if (s.setF) s.setF(val);
                break;
            }
            case Kind::Sequence:
                break;
        }
    }

    // Moves sequence i from its last local time to t; false when the top tween died meanwhile.
    bool SeqMove(std::uint32_t i, float t, bool inclusiveStart, std::uint32_t top,
                 std::uint32_t topGen) {
        Slot* s = &slots_[i];
        // Before the first step the sequence counts as standing at 0, and first lets a callback
        // placed exactly at 0 fire.
        const float from = s->seqTime < 0 ? 0.0f : s->seqTime;
        const bool first = s->seqTime < 0 || inclusiveStart;
        s->seqTime = t;
        const bool forward = t >= from;
        const float lo = std::min(from, t), hi = std::max(from, t);
        for (std::size_t k = 0; k < slots_[i].items.size(); ++k) {
            s = &slots_[i];
            const SeqItem& it = s->items[k];
            if (it.child == kNone) {
                const float c = it.start;
                // Each callback fires once per crossing because the old time is excluded and the
                // new one included: moving from 0.9 to 1.1 fires one at 1.0, and the next step,
                // starting at 1.1, does not.
                bool hit =
                    forward ? ((c > from || (first && c == from)) && c <= t) : (c < from && c >= t);
                if (hit && !Fire(it.callback, top, topGen)) return false;
                continue;
            }
            // Skips children whose span was not touched by this move. One that ended within it
            // still gets a step, and so reaches its final value.
            if (it.start > hi || it.start + it.length < lo) continue;
            if (!Alive(it.child, it.childGen)) continue;
            Slot& c = slots_[it.child];
            // Time within the child after its own delay: start 2, delay 0.5 and sequence time 3
            // give 0.5.
            const float local = t - it.start - c.delay;
            // A child still in its delay must not start, or it would capture its start value too
            // early.
            if (local < 0 && !c.started) continue;
            // A long frame that jumps past the child's end lands it on the end, and a move back
            // before its start lands it on 0.
            const float clamped = std::clamp(local, 0.0f, it.length - c.delay);
            c.elapsed = clamped;
            // The result is ignored on purpose: a finished child keeps its record until the
            // sequence is released, so that later loops can run it again.
            Goto(it.child, it.childGen, clamped);
            if (!Alive(top, topGen)) return false;
        }
        return true;
    }

    // Puts tween i at time t since its start (over all loops). True when it has completed.
    bool Goto(std::uint32_t i, std::uint32_t gen, double t) {
        const std::uint32_t top = Top(i);
        const std::uint32_t topGen = slots_[top].gen;
        Slot* s = &slots_[i];
        // A target destroyed during this step (even at once) is never touched again.
        if (Gone(*s)) return false;
        // Set before any callback runs, so setup calls made from OnStart are already refused.
        if (!s->started) {
            s->started = true;
            if (s->kind == Kind::Shake) ShakeReset(*s);
            Capture(*s);
            if (!Fire(s->onStart, top, topGen) || !Alive(i, gen)) return false;
            s = &slots_[i];
        }
        const float full = FullDuration(*s);
        const bool finite = s->loops >= 0;
        const int loopCount = finite ? std::max(1, s->loops) : 0;
        int loop;
        float local;
        bool done = false;
        // Without a duration there is no progress to compute: a finite tween completes at once, an
        // endless one stays in loop 0, and p below becomes 1 for both.
        if (s->duration <= 0) {
            loop = finite ? loopCount - 1 : 0;
            local = 0;
            done = finite;
        } else if (finite && t >= full - kEndSlack) {
            // The end belongs to the last loop. With duration 1 and 3 loops, t = 3 must be the end
            // of loop 2; a plain division would give the start of loop 3 and snap the value back.
            loop = loopCount - 1;
            local = s->duration;
            done = true;
        } else {
            const double tt = t > 0 ? t : 0.0;
            if (tt >= s->loopStart && tt < s->loopStart + s->duration) {
                loop = s->lastLoop;  // the usual frame: still in the same loop
            } else {
                loop = static_cast<int>(std::floor(tt / s->duration));
            }
            local = static_cast<float>(tt - static_cast<double>(loop) * s->duration);
            if (local > s->duration) local = s->duration;
        }
        // Loop ends passed since the last step.
        if (loop != s->lastLoop) {
            // Counts loop ends between steps; the end of the final loop is reported on completion
            // instead. Three loops thus fire OnStepComplete twice here and once below. Moving
            // backwards fires none.
            const int passed = std::min(std::abs(loop - s->lastLoop), kMaxStepCallbacks);
            const bool back = loop < s->lastLoop;
            if (s->kind == Kind::Sequence && !back) {
                // Finish the pass that ended, then start the next one from its beginning.
                for (int k = 0; k < passed; ++k) {
                    // An odd pass of a yoyo runs from the end to the beginning, so it finishes at
                    // time 0.
                    const bool wasYoyoBack =
                        s->loopType == LoopType::Yoyo && (s->lastLoop + k) % 2 == 1;
                    if (!SeqMove(i, wasYoyoBack ? 0.0f : s->duration, false, top, topGen))
                        return false;
                    s = &slots_[i];
                    // Restart plays the children afresh, and -1 makes callbacks at time 0 fire
                    // again. A yoyo keeps its time, since the next pass runs back from there.
                    if (s->loopType == LoopType::Restart) {
                        ResetChildren(*s);
                        s->seqTime = -1;
                    }
                    if (!Fire(s->onStep, top, topGen) || !Alive(i, gen)) return false;
                    s = &slots_[i];
                }
            } else {
                for (int k = 0; k < passed && !back; ++k) {
                    if (!Fire(s->onStep, top, topGen) || !Alive(i, gen)) return false;
                    s = &slots_[i];
                }
            }
            SetLoop(*s, loop);
        }
        float p = s->duration > 0 ? local * s->invDuration : 1.0f;
        // With two yoyo loops the tween completes at progress 0, back at its start value.
        if (s->loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
        if (s->kind == Kind::Sequence) {
            // Time within a sequence runs evenly; its own ease is not applied, only those of its
            // children.
            const float lt = p * s->duration;
            if (!SeqMove(i, lt, false, top, topGen)) return false;
        } else {
            Apply(*s, p);
        }
        s = &slots_[i];
        if (!Fire(s->onUpdate, top, topGen) || !Alive(i, gen)) return false;
        s = &slots_[i];
        // A nested tween can be put at its end by several steps, so the flag keeps completion to
        // once per pass. The last loop's OnStepComplete comes before OnComplete.
        if (done && !s->completeFired) {
            s->completeFired = true;
            if (!Fire(s->onStep, top, topGen) || !Alive(i, gen)) return false;
            s = &slots_[i];
            if (!Fire(s->onComplete, top, topGen) || !Alive(i, gen)) return false;
        }
        return done;
    }

    // Lets the children complete again in the next pass. started stays set, so they reuse the
    // start values first captured and do not fire OnStart again.
    void ResetChildren(Slot& seq) {
        for (auto& it : seq.items) {
            if (it.child == kNone || !Alive(it.child, it.childGen)) continue;
            Slot& c = slots_[it.child];
            c.completeFired = false;
            SetLoop(c, 0);
            c.elapsed = 0;
            if (c.kind == Kind::Sequence) {
                c.seqTime = -1;
                ResetChildren(c);
            }
        }
    }

    SlotStore slots_;
    std::vector<std::uint32_t> free_;
    // In order of creation, and may hold entries of released or adopted tweens until the next
    // Sweep.
    std::vector<Entry> active_;
    bool inStep_ = false;
    std::uint32_t seedState_ = 0x2545F491u;
};

// ---- handle ------------------------------------------------------------------------------------

namespace {
// Null once the tween has ended, which turns the handle's setters and controls into no-ops and
// lets callers keep old handles.
Slot* S(const Tween& t) {
    return TweenPool::Get().Find(t);
}
}  // namespace

bool Tween::IsActive() const {
    return S(*this) != nullptr;
}
bool Tween::IsPlaying() const {
    Slot* s = S(*this);
    return s && s->playing;
}
// True only while the record lives: inside the completion callbacks, or for a finished child whose
// sequence still runs. A top-level tween is released right after completing and then reports
// false.
bool Tween::IsComplete() const {
    Slot* s = S(*this);
    return s && s->completeFired;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Slot* s = S(*this)) {
        s->ease = ease;
        s->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Slot* s = S(*this); s && !s->started) {
        s->delay = std::max(0.0f, seconds);
        // Advance counts this down for top-level tweens; for a nested one SeqMove subtracts the
        // delay itself.
        if (s->state == State::Active) s->delayLeft = s->delay;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Slot* s = S(*this); s && !s->started) {
        // Any negative count means endless, and 0 runs one pass.
        s->loops = loops < 0 ? -1 : loops;
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (Slot* s = S(*this); s && !s->started) s->relative = relative;
    return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
    if (Slot* s = S(*this)) s->independent = independentUpdate;
    return *this;
}
// Changes whose lifetime the tween follows and which Kill finds it, not what it animates. Null
// cuts the tie.
Tween& Tween::SetTarget(Object* target) {
    if (Slot* s = S(*this)) {
        s->target = target;
        s->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::OnStart(Callback cb) {
    if (Slot* s = S(*this)) s->onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    if (Slot* s = S(*this)) s->onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    if (Slot* s = S(*this)) s->onStep = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    if (Slot* s = S(*this)) s->onComplete = std::move(cb);
    return *this;
}
// Step looks at the flag of top-level tweens only, so pausing a child does not hold up its
// sequence.
void Tween::Pause() {
    if (Slot* s = S(*this)) s->playing = false;
}
void Tween::Play() {
    if (Slot* s = S(*this)) s->playing = true;
}
void Tween::Kill(bool complete) {
    Slot* s = S(*this);
    if (!s) return;
    auto& pool = TweenPool::Get();
    // A nested tween is part of its sequence's timeline: killing it kills the sequence.
    std::uint32_t i = index_;
    while (pool.At(i).parent != kNone) i = pool.At(i).parent;
    if (complete)
        pool.Finish(i, pool.At(i).gen);
    else
        pool.Release(i);
}
// Leaves out the delay. Gives -1 for an endless tween when loops are included, and 0 for one that
// has ended.
float Tween::Duration(bool includeLoops) const {
    Slot* s = S(*this);
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? -1.0f : TweenPool::FullDuration(*s);
}
float Tween::Elapsed() const {
    Slot* s = S(*this);
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

// ---- sequence ----------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
    if (Slot* s = S(*this); s && !s->started) {
        SeqItem it;
        // Read before AddItem moves the end. Remembering it lets Join line up: after a 1-second
        // tween, an appended one starts at 1, and so does the one joined to it.
        const float at = s->duration;
        if (TweenPool::Get().Adopt(index_, t, at, it)) {
            s->lastStart = at;
            TweenPool::Get().AddItem(*s, std::move(it));
        }
    }
    return *this;
}
// Starts with the last appended or inserted tween, or at 0 in an empty sequence.
Sequence& Sequence::Join(Tween t) {
    if (Slot* s = S(*this); s && !s->started) {
        SeqItem it;
        if (TweenPool::Get().Adopt(index_, t, s->lastStart, it))
            TweenPool::Get().AddItem(*s, std::move(it));
    }
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
    if (Slot* s = S(*this); s && !s->started) {
        SeqItem it;
        const float at = std::max(0.0f, atSeconds);
        if (TweenPool::Get().Adopt(index_, t, at, it)) {
            s->lastStart = at;
            TweenPool::Get().AddItem(*s, std::move(it));
        }
    }
    return *this;
}
// Moves the end but not lastStart, so a Join after an interval still lines up with the tween
// before it.
Sequence& Sequence::AppendInterval(float seconds) {
    if (Slot* s = S(*this); s && !s->started) {
        SeqItem it;
        it.start = s->duration;
        it.length = std::max(0.0f, seconds);
        TweenPool::Get().AddItem(*s, std::move(it));
    }
    return *this;
}
Sequence& Sequence::AppendCallback(Callback cb) {
    if (Slot* s = S(*this); s && !s->started) return InsertCallback(s->duration, std::move(cb));
    return *this;
}
// A callback has no length of its own, but one placed past the end stretches the sequence: at 5 in
// a 2-second sequence it makes it 5 seconds long.
Sequence& Sequence::InsertCallback(float atSeconds, Callback cb) {
    if (Slot* s = S(*this); s && !s->started && cb) {
        SeqItem it;
        it.start = std::max(0.0f, atSeconds);
        it.callback = std::move(cb);
        TweenPool::Get().AddItem(*s, std::move(it));
    }
    return *this;
}

// ---- factories ---------------------------------------------------------------------------------

namespace {
Tween TransformTween(Kind kind, Transform* tr, Vector4 goal, float duration) {
    Tween h = TweenPool::Get().Make(kind, tr, duration);
    if (Slot* s = S(h)) {
        s->transform = tr;
        s->goal = goal;
        if (!tr) s->hasTarget = true;  // no target: ends at its first step
    }
    return h;
}
}  // namespace

namespace Tweens {

Tween Move(Transform* target, Vector3 to, float duration) {
    return TransformTween(Kind::Move, target, V4(to), duration);
}
Tween LocalMove(Transform* target, Vector3 to, float duration) {
    return TransformTween(Kind::LocalMove, target, V4(to), duration);
}
Tween Scale(Transform* target, Vector3 to, float duration) {
    return TransformTween(Kind::Scale, target, V4(to), duration);
}
Tween Scale(Transform* target, float to, float duration) {
    return TransformTween(Kind::Scale, target, Vector4(to, to, to, 0), duration);
}
Tween RotateZ(Transform* target, float toDegrees, float duration) {
    return TransformTween(Kind::RotateZ, target, Vector4(toDegrees, 0, 0, 0), duration);
}
Tween ShakePosition(Transform* target, float duration, Vector3 strength, int vibrato,
                    float randomness, bool fadeOut) {
    Tween h = TransformTween(Kind::Shake, target, Vector4(0), duration);
    if (Slot* s = S(h)) {
        s->strength = strength;
        // vibrato counts swings per second: 10 over 0.5 seconds give 5 segments. At least two are
        // needed, one out and one back to rest.
        s->segments =
            std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * s->duration));
        s->randomness = randomness;
        s->fadeOut = fadeOut;
        s->seed = TweenPool::Get().NextSeed();
    }
    return h;
}

Tween OrthoSize(Camera* camera, float to, float duration) {
    // A null camera cannot be bound, so this returns a tween that ends at its first step, as the
    // other factories do.
    if (!camera) return TransformTween(Kind::Float, nullptr, Vector4(0), duration);
    return To(camera, Delegate<float()>::Bind<&Camera::orthographicSize>(camera),
              Delegate<void(float)>::Bind<&Camera::SetOrthographicSize>(camera), to, duration);
}

Tween Typing(Text* text, std::string fullText, float duration) {
    Tween h = TweenPool::Get().Make(Kind::Typing, text, duration);
    if (Slot* s = S(h)) {
        s->text = text;
        s->fullText = std::move(fullText);
        s->hasTarget = true;  // without a text it ends at its first step
    }
    return h;
}

namespace {
// A template because it only needs color and SetColor on the target. They are bound only when
// there is one; without it the tween ends before either would be called.
template <class C>
Tween ColourTween(Kind kind, C* target, Vector4 goal, float duration) {
    Tween h = TweenPool::Get().Make(kind, target, duration);
    if (Slot* s = S(h)) {
        if (target) {
            s->getC = Delegate<Color()>::Bind<&C::color>(target);
            s->setC = Delegate<void(Color)>::Bind<&C::SetColor>(target);
        }
        s->hasTarget = true;
        s->goal = goal;
    }
    return h;
}
}  // namespace

Tween ColorTo(SpriteRenderer* target, Color to, float duration) {
    return ColourTween(Kind::Colour, target, V4(to), duration);
}
Tween ColorTo(Graphic* target, Color to, float duration) {
    return ColourTween(Kind::Colour, target, V4(to), duration);
}
// Passes alpha alone; Capture fills in the other channels from the target's colour at the start.
Tween Fade(SpriteRenderer* target, float alpha, float duration) {
    return ColourTween(Kind::Fade, target, Vector4(0, 0, 0, alpha), duration);
}
Tween Fade(Graphic* target, float alpha, float duration) {
    return ColourTween(Kind::Fade, target, Vector4(0, 0, 0, alpha), duration);
}

// With a null target the tween runs to its end with no object's lifetime to stop it, so whatever
// the delegates use must outlast it.
Tween To(Object* target, Delegate<float()> get, Delegate<void(float)> set, float to,
         float duration) {
    Tween h = TweenPool::Get().Make(Kind::Float, target, duration);
    if (Slot* s = S(h)) {
        s->getF = get;
        s->setF = set;
        s->goal = Vector4(to, 0, 0, 0);
    }
    return h;
}
Tween To(Object* target, Delegate<Vector3()> get, Delegate<void(Vector3)> set, Vector3 to,
         float duration) {
    Tween h = TweenPool::Get().Make(Kind::Vec3, target, duration);
    if (Slot* s = S(h)) {
        s->getV = get;
        s->setV = set;
        s->goal = V4(to);
    }
    return h;
}
Tween To(Object* target, Delegate<Color()> get, Delegate<void(Color)> set, Color to,
         float duration) {
    Tween h = TweenPool::Get().Make(Kind::Colour, target, duration);
    if (Slot* s = S(h)) {
        s->getC = get;
        s->setC = set;
        s->goal = V4(to);
    }
    return h;
}
// Both ends are given, so nothing is read at the start and SetRelative has no effect.
Tween Value(float from, float to, float duration, Delegate<void(float)> onValue) {
    Tween h = TweenPool::Get().Make(Kind::Value, nullptr, duration);
    if (Slot* s = S(h)) {
        s->from = Vector4(from, 0, 0, 0);
        s->goal = Vector4(to, 0, 0, 0);
        s->setF = onValue;
    }
    return h;
}

// Starts with no length and grows with each part; left empty, it completes at its first step.
Sequence NewSequence() {
    return TweenPool::Get().Make<Sequence>(Kind::Sequence, nullptr, 0);
}

int Kill(const Object* target, bool complete) {
    return target ? TweenPool::Get().KillTarget(target, complete) : 0;
}
bool IsTweening(const Object* target) {
    return target && TweenPool::Get().Tweening(target);
}
void KillAll(bool complete) {
    TweenPool::Get().KillAll(complete);
}
std::size_t ActiveCount() {
    return TweenPool::Get().ActiveCount();
}
std::size_t PoolSize() {
    return TweenPool::Get().PoolSize();
}
void SetRandomSeed(std::uint32_t seed) {
    TweenPool::Get().SetSeed(seed);
}
// Goes the same way as the frame hook, so time can also be advanced by hand.
void Step(float deltaTime, float unscaledDeltaTime) {
    TweenPool::Get().Step(deltaTime, unscaledDeltaTime);
}

}  // namespace Tweens

namespace {
void ReleaseTweens() {
    TweenPool::Get().ReleaseAll();
}
}  // namespace
// The same function fills both places; a second call finds no active tweens and does nothing.
TOLQ_SUBSYSTEM("Tween", nullptr, &ReleaseTweens, &ReleaseTweens);

}  // namespace Tolq::Engine
