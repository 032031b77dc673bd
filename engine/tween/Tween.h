#pragma once
// Tweens: values that move from where they are to a goal over time, with easing, delays, loops
// and callbacks. A tween is a pooled record reached through a small handle; a handle outlives its
// tween safely (every call on a finished tween does nothing).
//   Tweens::Move(tr, {1, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete<&Foo::Done>(this);
// Tweens advance in FramePhase::PostUpdate by game time (or real time with SetUpdate(true)). A
// tween made during a frame first advances in the next one. A tween with a target (the
// transform, camera or object it changes) ends silently when its target is destroyed.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace Tolq::Engine {

class Camera;
class Graphic;
class SpriteRenderer;
class Text;
class Transform;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    using Callback = Delegate<void()>;

    Tween() = default;

    // Running or waiting (not completed, not killed).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;  // false once the handle's tween has gone

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Seconds before the tween starts; its start value is taken when the delay is over.
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever; 0 and 1 play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The goal is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // true: advance by real time, ignoring the time scale.
    Tween& SetUpdate(bool independentUpdate);
    // Ties the tween's life to an object (value tweens and sequences have none of their own).
    Tween& SetTarget(Object* target);

    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);  // end of each loop
    Tween& OnComplete(Callback cb);
    template <auto Method, class C>
    Tween& OnComplete(C* receiver) {
        return OnComplete(Callback::Bind<Method>(receiver));
    }
    template <class F>
    requires(std::invocable<F&> &&
             !std::is_same_v<std::decay_t<F>, Callback>) Tween& OnComplete(F&& f) {
        return OnComplete(Callback::FromCallable(std::forward<F>(f)));
    }
    template <class F>
    requires(std::invocable<F&> &&
             !std::is_same_v<std::decay_t<F>, Callback>) Tween& OnUpdate(F&& f) {
        return OnUpdate(Callback::FromCallable(std::forward<F>(f)));
    }

    void Pause();
    void Play();
    // Ends the tween. complete: jump to the end first (end values, callbacks passed, OnComplete).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Seconds of one loop, and of all loops (negative for infinite loops); excludes the delay.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;

    std::uint32_t Id() const { return index_; }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.gen_ == b.gen_;
    }

protected:
    friend class TweenPool;
    Tween(std::uint32_t index, std::uint32_t gen) : index_(index), gen_(gen) {}
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;  // 0: never a tween
};

// A timeline of tweens, pauses and callbacks. Tweens placed in a sequence are driven by it: they
// take their start values when the sequence first reaches them.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(Tween t);  // after everything so far
    Sequence& Join(Tween t);    // with the last appended or joined tween
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atSeconds, Callback cb);
    template <class F>
    requires(std::invocable<F&> &&
             !std::is_same_v<std::decay_t<F>, Callback>) Sequence& AppendCallback(F&& f) {
        return AppendCallback(Callback::FromCallable(std::forward<F>(f)));
    }

private:
    friend class TweenPool;
    using Tween::Tween;
};

namespace Tweens {
// Transforms: world or local position, local scale, local rotation about the depth axis.
Tween Move(Transform* target, Vector3 to, float duration);
Tween LocalMove(Transform* target, Vector3 to, float duration);
Tween Scale(Transform* target, Vector3 to, float duration);
Tween Scale(Transform* target, float to, float duration);
Tween RotateZ(Transform* target, float toDegrees, float duration);
// Shakes the local position about where it was and puts it back at the end. vibrato: swings per
// second; randomness: degrees (0..180) by which each swing may turn from the opposite of the last.
Tween ShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// A camera's orthographic size.
Tween OrthoSize(Camera* camera, float to, float duration);
// Types fullText into the text: it is set when the tween starts, shown from no characters, and
// code points appear one by one until all are shown at the end. Colour tags are never cut.
Tween Typing(Text* text, std::string fullText, float duration);
// Colours of sprites and UI graphics; Fade changes the alpha only.
Tween ColorTo(SpriteRenderer* target, Color to, float duration);
Tween ColorTo(Graphic* target, Color to, float duration);
Tween Fade(SpriteRenderer* target, float alpha, float duration);
Tween Fade(Graphic* target, float alpha, float duration);

// Any value reached through a getter and a setter of target.
Tween To(Object* target, Delegate<float()> get, Delegate<void(float)> set, float to,
         float duration);
Tween To(Object* target, Delegate<Vector3()> get, Delegate<void(Vector3)> set, Vector3 to,
         float duration);
Tween To(Object* target, Delegate<Color()> get, Delegate<void(Color)> set, Color to,
         float duration);
// A value from one number to another, reported to onValue every step.
Tween Value(float from, float to, float duration, Delegate<void(float)> onValue);

Sequence NewSequence();

// Kills the tweens whose target is obj; returns how many.
int Kill(const Object* target, bool complete = false);
bool IsTweening(const Object* target);
void KillAll(bool complete = false);
// Top-level tweens and sequences alive.
std::size_t ActiveCount();
// Pool slots ever made (records are reused; tests and benchmarks read this).
std::size_t PoolSize();
// Seeds the shakes' random swings (tests).
void SetRandomSeed(std::uint32_t seed);
// One advance of every tween by the given game and real deltas; the frame calls it itself.
void Step(float deltaTime, float unscaledDeltaTime);
}  // namespace Tweens

}  // namespace Tolq::Engine
