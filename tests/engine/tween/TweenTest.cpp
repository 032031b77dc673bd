/*
 * Drives the tween engine frame by frame, or by one large step, and checks values, callbacks and
 * lifetimes at chosen moments. A test makes tweens through Tweens, keeps light handles to them,
 * advances time and then reads the target and its counters. Frames last 1/60 s, so 30 frames are
 * half a second, and most expected values follow from that. The pool of tweens is shared by the
 * process, so the fixture empties it around each test. Callbacks refer to locals of the test,
 * which must outlive the tweens that call them.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;
using Tolq::Delegate;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Gives each test an empty tween pool and one object, go, with its transform tr. Both pointers are
// borrowed from the engine and dangle once a test destroys the object.
class TweenTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::KillAll();
        // A fixed seed makes the shakes take the same path in every run, so their bounds can be
        // checked reliably.
        Tweens::SetRandomSeed(12345);
        go = GameObject::Create("Box");
        tr = go->transform();
    }
    void TearDown() override {
        // Counters bound as callbacks were locals of the test body and are gone by now, so the
        // tweens must end before anything can advance them again.
        Tweens::KillAll();
        EngineTest::TearDown();
    }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};

// Counts calls and notes the game time of the latest one; at stays -1 until the first. It is bound
// by address, so it has to stay in place while its tween lives.
struct Counter {
    int n = 0;
    double at = -1;
    void Hit() {
        ++n;
        at = Time::time();
    }
};

// ---- easing ------------------------------------------------------------------------------------

TEST(EaseTest, KnownValues) {
    struct Row {
        Ease ease;
        float t, expected;
    };
    // The values follow from the curve formulas. OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, InOutQuad
    // at 0.25 is 2 * 0.25^2 = 0.125, and OutExpo at 0.5 is 1 - 2^-5 = 0.96875. InBack mirrors
    // OutBack: 1 - 1.0876975 = -0.0876975.
    const Row rows[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        // OutBack with overshoot 1.70158: u = t - 1; u^2 * ((s + 1) u + s) + 1
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.t), r.expected, 1e-5f) << EaseName(r.ease) << " at " << r.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndParsesByName) {
    // The loop relies on the enumerators being consecutive from 0 with InOutBounce last. A curve
    // added after it would go untested until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, -2), 0) << "clamped below";
        EXPECT_FLOAT_EQ(EaseValue(e, 3), 1) << "clamped above";
        // Stops here if the name does not parse, since the next line dereferences the optional.
        ASSERT_TRUE(ParseEase(EaseName(e)).has_value());
        EXPECT_EQ(*ParseEase(EaseName(e)), e);
    }
    // Names are matched with their exact case.
    EXPECT_FALSE(ParseEase("outquad").has_value());
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    // A larger overshoot goes further.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f), EaseValue(Ease::OutBack, 0.6f));
}

// ---- timing ------------------------------------------------------------------------------------

TEST_F(TweenTest, MoveFollowsItsEaseAndCompletesOnTheLastFrame) {
    // setEase = false leaves the tween on its default curve. The 0.75 at halfway shows that this
    // default is OutQuad.
    struct Row {
        Ease ease;
        bool setEase;
        float halfway;
    };
    for (Row r : {Row{Ease::Linear, true, 0.5f}, Row{Ease::OutQuad, false, 0.75f},
                  Row{Ease::InQuad, true, 0.25f}}) {
        tr->SetPosition({0, 0, 0});
        Counter done;
        Tween t = Tweens::Move(tr, {2, 0, 0}, 1.0f).OnComplete<&Counter::Hit>(&done);
        if (r.setEase) t.SetEase(r.ease);
        Frames(30);
        EXPECT_NEAR(tr->position().x, 2 * r.halfway, 1e-4f) << EaseName(r.ease);
        // 59 of 60 frames have passed, so the tween must still be running. The next frame ends it,
        // lands exactly on the goal and calls back once.
        Frames(29);
        EXPECT_EQ(done.n, 0);
        EXPECT_TRUE(t.IsActive());
        Frames(1);
        EXPECT_EQ(done.n, 1);
        EXPECT_FLOAT_EQ(tr->position().x, 2);
        EXPECT_FALSE(t.IsActive());
        // Frames after the end must not call back again.
        Frames(5);
        EXPECT_EQ(done.n, 1);
    }
}

TEST_F(TweenTest, WorldAndLocalMovesScaleAndRotate) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // With false the child keeps its local position and moves along with its parent, so local x =
    // 1 later means world x = 11.
    go->SetParent(parent, false);
    Tweens::LocalMove(tr, {1, 1, 0}, 0.5f);
    Frames(30);
    EXPECT_NEAR(tr->localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(tr->position().x, 11, 1e-5f);
    // The goal is in world space. Under a parent at x = 10 the tween has to bring the local x to
    // -10. Move, scale and rotation run on one transform together without disturbing each other.
    Tweens::Move(tr, {0, 0, 0}, 0.5f);
    Tweens::Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::RotateZ(tr, 90, 0.5f);
    Frames(15);
    // Scale goes from 1 to 2, so half the time gives 1.5.
    EXPECT_NEAR(tr->localScale().y, 1.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(tr->position().x, 0, 1e-4f) << "world goal under a moved parent";
    EXPECT_NEAR(tr->localScale().z, 2, 1e-5f);
    EXPECT_NEAR(ToEulerDegrees(tr->localRotation()).z, 90, 1e-3f);
}

TEST_F(TweenTest, StartsInTheFrameAfterItIsMadeAndTakesItsStartAfterTheDelay) {
    tr->SetPosition({0, 0, 0});
    Tween t = Tweens::Move(tr, {0, 4, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    tr->SetPosition({0, 2, 0});  // moved during the delay: the tween starts from here
    Frames(15);
    // 30 frames use up the 0.5 s delay, and the tween has only just taken y = 2 as its start.
    EXPECT_NEAR(tr->position().y, 2, 1e-5f);
    Frames(30);
    // Halfway from 2 to 4 is 3. Had the start been taken when the tween was made, at y = 0, this
    // would read 2.
    EXPECT_NEAR(tr->position().y, 3, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(tr->position().y, 4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeGoalIsAnOffset) {
    tr->SetLocalPosition({1, 1, 0});
    // The goal counts from the start value: (1, 1) plus (0, -1) is (1, 0). As an absolute goal it
    // would have pulled x to 0 as well.
    Tweens::LocalMove(tr, {0, -1, 0}, 0.1f).SetRelative();
    Frames(10);
    EXPECT_NEAR(tr->localPosition().y, 0, 1e-5f);
    EXPECT_NEAR(tr->localPosition().x, 1, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Row {
        LoopType type;
        float at1_5, end;
    };
    // Both kinds agree at 1.5 passes, as 0.5 is the middle in either direction, and at the end, as
    // the third Yoyo pass runs forwards again. An even number of passes would leave Yoyo at 0.
    for (Row r : {Row{LoopType::Restart, 0.5f, 1.0f}, Row{LoopType::Yoyo, 0.5f, 1.0f}}) {
        tr->SetLocalPosition({0, 0, 0});
        Counter steps, done;
        Tween t = Tweens::LocalMove(tr, {1, 0, 0}, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3, r.type)
                      .OnStepComplete(Delegate<void()>::Bind<&Counter::Hit>(&steps))
                      .OnComplete<&Counter::Hit>(&done);
        Frames(90);
        EXPECT_NEAR(tr->localPosition().x, r.at1_5, 1e-3f);
        Frames(29);
        // After 119 frames the second pass is 59/60 done: Restart is at about 0.983 and Yoyo, on
        // its way back, at about 0.017.
        EXPECT_NEAR(tr->localPosition().x, r.type == LoopType::Yoyo ? 0.0f : 1.0f, 0.02f)
            << "near the end of the second pass";
        Frames(1);
        // Two passes have ended. Both kinds are at 0 now, Restart because it jumped back and Yoyo
        // because it returned there.
        EXPECT_EQ(steps.n, 2);
        EXPECT_NEAR(tr->localPosition().x, 0, 1e-3f) << "third pass begins";
        Frames(60);
        // The last pass counts as a step too, while OnComplete waits for the whole tween and fires
        // once.
        EXPECT_EQ(steps.n, 3);
        EXPECT_EQ(done.n, 1);
        EXPECT_FLOAT_EQ(tr->localPosition().x, r.end);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheirLoop) {
    Counter done;
    Tween t = Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetLoops(-1).OnComplete<&Counter::Hit>(&done);
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    // A negative duration stands for one without end.
    EXPECT_LT(t.Duration(), 0);
    Frames(10);
    // An endless tween has no last pass, so Complete finishes the current one: 610 frames at 30
    // per pass is a third of the way into a pass, and x jumps to 1.
    t.Complete();
    EXPECT_EQ(done.n, 1);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, GameTimeStopsWithTheTimeScaleUnlessIndependent) {
    GameObject* other = GameObject::Create("Other");
    Tween scaled = Tweens::LocalMove(tr, {1, 0, 0}, 0.5f);
    // SetUpdate(true) lets the tween follow real time, so it runs its full 0.5 s while the game
    // stands still.
    Tween real = Tweens::LocalMove(other->transform(), {1, 0, 0}, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    // The time scale is global, so it is set back before the checks.
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 0);
    EXPECT_FALSE(real.IsActive());
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 1);
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    Counter done;
    Tween a = Tweens::LocalMove(tr, {1, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete<&Counter::Hit>(&done);
    Frames(30);
    // A plain Kill leaves the value where it was and does not report completion.
    a.Kill();
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(done.n, 0);
    Tween b = Tweens::LocalMove(tr, {3, 0, 0}, 1.0f).OnComplete<&Counter::Hit>(&done);
    // Kill(true) applies the goal and calls OnComplete, even though this tween has not had a
    // single frame.
    b.Kill(true);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 3);
    EXPECT_EQ(done.n, 1);
    // By target.
    Tweens::Scale(tr, 2.0f, 1.0f);
    Tweens::LocalMove(tr, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // The result is the number of tweens ended on this target, here the scale and the move. Both
    // jump to their goals.
    EXPECT_EQ(Tweens::Kill(tr, true), 2);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_FLOAT_EQ(tr->localScale().x, 2);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
    Tween old = Tweens::LocalMove(tr, {1, 0, 0}, 0.1f);
    Frames(10);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Tweens::LocalMove(tr, {5, 0, 0}, 0.1f);
    // Both handles carry the same id, so the id alone cannot tell them apart. A handle must also
    // know which use of the record it was made for.
    EXPECT_EQ(old.Id(), fresh.Id()) << "the record is reused";
    // Calls on a handle whose tween is gone do nothing and can still be chained. If either one got
    // through, fresh would be stopped or paused.
    old.Kill();
    old.SetEase(Ease::InQuad).Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(10);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 5);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    t.Pause();
    Frames(60);
    // The pause lasts longer than the whole tween, yet the time is not made up later: 15 more
    // frames finish the remaining half.
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-3f);
    t.Play();
    Frames(15);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1);
}

// ---- death with the target ---------------------------------------------------------------------

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutCallbacks) {
    Counter done, updates;
    Tween t = Tweens::Move(tr, {1, 0, 0}, 1.0f)
                  .OnComplete<&Counter::Hit>(&done)
                  .OnUpdate(Delegate<void()>::Bind<&Counter::Hit>(&updates));
    Frames(10);
    // Taken before Destroy, so even one update in the frame that follows would show up.
    const int before = updates.n;
    GameObject::Destroy(go);
    Frames(1);  // marked this frame: not touched any more, memory goes at the frame's end
    EXPECT_FALSE(t.IsActive());
    Frames(60);
    EXPECT_EQ(updates.n, before);
    EXPECT_EQ(done.n, 0);
}

TEST_F(TweenTest, ATargetDestroyedAtOnceByAnotherTweensCallbackIsNotTouched) {
    // Under the address sanitizer a write to the freed transform would fail this test.
    Counter done;
    // The target disappears while the tweens are being stepped, at 0.5 s, with its own move
    // halfway through. The stepping has to check the target again after callbacks have run. The
    // empty setter makes this value tween a mere timer.
    Tweens::Value(0, 1, 0.5f, {}).OnComplete([this] { GameObject::DestroyImmediate(go); });
    Tween t = Tweens::Move(tr, {1, 0, 0}, 1.0f).OnComplete<&Counter::Hit>(&done);
    Frames(40);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done.n, 0);
}

TEST_F(TweenTest, AValueTweenTiedToAnObjectDiesWithIt) {
    float seen = -1;
    Tween t = Tweens::Value(0, 10, 1.0f,
                            Delegate<void(float)>::FromCallable([&seen](float v) { seen = v; }))
                  .SetTarget(go);
    Frames(30);
    EXPECT_GT(seen, 0);
    GameObject::Destroy(go);
    // Taken after Destroy and before the next frame, so the setter must not run again even once.
    const float last = seen;
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(seen, last);
}

TEST_F(TweenTest, ATweenWithoutTransformEndsAtOnce) {
    // A null target is accepted here and the tween is dropped on its first frame, so callers need
    // no check of their own.
    Tween t = Tweens::Move(nullptr, {1, 0, 0}, 1.0f);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
}

// ---- sequences ---------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceRunsItsPartsInOrderAndCallsBackOnTime) {
    Counter cb, done;
    const double t0 = Time::time();
    Sequence s = Tweens::NewSequence();
    // On the time line the first move takes 0 to 0.5 s, and the second move and the joined scale
    // share 0.5 to 1 s. The interval fills 1 to 2 s and the callback sits at 2 s. Join adds no
    // length, so the total is 2 s.
    s.Append(Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(tr, {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(tr, 3.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.0f)
        .AppendCallback(Delegate<void()>::Bind<&Counter::Hit>(&cb));
    s.OnComplete<&Counter::Hit>(&done);
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    // 45 frames are 0.75 s, halfway through the second part: y is 0.5 and the scale, going from 1
    // to 3, is 2.
    Frames(45);
    // The second move took its start where the first ended.
    EXPECT_NEAR(tr->localPosition().x, 1, 1e-4f);
    EXPECT_NEAR(tr->localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(tr->localScale().x, 2, 1e-3f);
    // 119 frames in, one short of 2 s. The callback at the very end must not come early, nor be
    // lost when the sequence completes in the same frame.
    Frames(74);
    EXPECT_EQ(cb.n, 0);
    Frames(1);
    EXPECT_EQ(cb.n, 1);
    EXPECT_EQ(done.n, 1);
    EXPECT_NEAR(cb.at - t0, 2.0, 1e-4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ShakeThenPauseThenCallbackCallsBackOneAndAHalfSecondsLater) {
    tr->SetPosition({3, 2, -10});
    Counter cb;
    const double t0 = Time::time();
    Tweens::NewSequence()
        .Append(Tweens::ShakePosition(tr, 0.5f, {1, 0, 0}, 50, 90, true))
        .AppendInterval(1)
        .AppendCallback(Delegate<void()>::Bind<&Counter::Hit>(&cb));
    float maxDx = 0;
    // One frame at a time, because the offset swings and its largest value has to be caught
    // between checks.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The shake moves around the position it started from, so offsets are measured from x = 3.
        maxDx = std::max(maxDx, std::fabs(tr->position().x - 3));
        EXPECT_FLOAT_EQ(tr->position().y, 2) << "horizontal only";
        EXPECT_FLOAT_EQ(tr->position().z, -10);
    }
    // The lower bound shows that the shake really moves the object, the upper one that it keeps to
    // its strength of 1.
    EXPECT_GT(maxDx, 0.3f);
    EXPECT_LE(maxDx, 1.0f);
    EXPECT_EQ(tr->position(), Vector3(3, 2, -10)) << "back where it was";
    Frames(60);
    EXPECT_EQ(cb.n, 1);
    // 0.5 s of shaking plus the 1 s interval.
    EXPECT_NEAR(cb.at - t0, 1.5, 1e-4);
}

TEST_F(TweenTest, FramesThatJumpOverPartsStillRunTheirCallbacksOnceAndEndInPlace) {
    Counter a, b, done;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Delegate<void()>::Bind<&Counter::Hit>(&a))
        .Append(Tweens::LocalMove(tr, {1, 0, 0}, 0.2f))
        .InsertCallback(0.1f, Delegate<void()>::Bind<&Counter::Hit>(&b))
        .Append(Tweens::Scale(tr, 2.0f, 0.2f))
        .OnComplete<&Counter::Hit>(&done);
    // One step of 5 s crosses the entire 0.4 s sequence. Callback a sits at 0 and b at 0.1 s
    // inside the move. Each must run once, and both parts must reach their goals although no frame
    // fell within them.
    Tweens::Step(5.0f, 5.0f);
    EXPECT_EQ(a.n, 1);
    EXPECT_EQ(b.n, 1);
    EXPECT_EQ(done.n, 1);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1);
    EXPECT_FLOAT_EQ(tr->localScale().x, 2);
}

TEST_F(TweenTest, SequenceLoopsRestartFromTheFirstStartValues) {
    Counter cb;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Delegate<void()>::Bind<&Counter::Hit>(&cb))
        .SetLoops(3);
    // 0.75 s is halfway through the second pass. x = 0.5 shows that the pass began again at 0; had
    // it taken its start anew from x = 1, it would have stayed at 1.
    Frames(45);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(cb.n, 1);
    // The jump ends the second pass and skips the third, which adds the two calls still owed.
    Tweens::Step(10, 10);
    EXPECT_EQ(cb.n, 3) << "once per pass, also for passes jumped over";
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ASequenceDiesWithAnyOfItsTargets) {
    GameObject* other = GameObject::Create("Other");
    Counter cb, done;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(tr, {1, 0, 0}, 0.5f))
        .Append(Tweens::LocalMove(other->transform(), {1, 0, 0}, 0.5f))
        .AppendCallback(Delegate<void()>::Bind<&Counter::Hit>(&cb))
        .OnComplete<&Counter::Hit>(&done);
    // 40 frames are 10 into the second move, so the first target has finished its part and is
    // still alive when the other one dies.
    Frames(40);
    GameObject::Destroy(other);
    Frames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(cb.n, 0);
    EXPECT_EQ(done.n, 0);
    // The parts belong to the sequence and go with it; none may be left behind to run on its own.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    Tween second;
    Tween first = Tweens::LocalMove(tr, {1, 0, 0}, 0.1f);
    // The callback changes the set of tweens while it is being stepped, ending one and adding
    // another, so the stepping must not hold on to references across the call.
    first.OnComplete([&] {
        first.Kill();  // already ending: harmless
        second = Tweens::LocalMove(tr, {2, 0, 0}, 0.1f).SetEase(Ease::Linear);
    });
    Tween self;
    int selfCalls = 0;
    // Killing itself from its own update must stop the tween there, without a second update.
    self = Tweens::Value(0, 1, 1.0f, {}).OnUpdate([&] {
        ++selfCalls;
        self.Kill();
    });
    Frames(6);
    // 6 frames are 0.1 s, so first has just ended. second exists but has not advanced, which keeps
    // x at 1 in this frame.
    EXPECT_TRUE(second.IsActive());
    EXPECT_NEAR(tr->localPosition().x, 1, 1e-5f) << "a tween made in a callback starts next frame";
    Frames(6);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 2);
    EXPECT_EQ(selfCalls, 1);
}

TEST_F(TweenTest, ATweenAlreadyRunningIsNotTakenIntoASequence) {
    Tween running = Tweens::LocalMove(tr, {1, 0, 0}, 1.0f);
    Frames(2);
    Sequence s = Tweens::NewSequence();
    // The sequence refuses a tween that is already running and logs it. Its own length stays 0 and
    // the tween carries on by itself.
    s.Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    EXPECT_TRUE(running.IsActive());
    EXPECT_TRUE(Logged("already started"));
}

// ---- cameras, texts, colours ------------------------------------------------------------------

TEST_F(TweenTest, CameraSizeAndPositionTweenTogether) {
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    tr->SetPosition({0, 0, -10});
    Counter done;
    Tweens::OrthoSize(cam, 2.5f, 0.5f).SetEase(Ease::Linear).OnComplete<&Counter::Hit>(&done);
    Tweens::Move(tr, {1, 2, -10}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // Halfway from 5 to 2.5 is 3.75.
    EXPECT_NEAR(cam->orthographicSize(), 3.75f, 1e-3f);
    EXPECT_NEAR(tr->position().y, 1, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 2.5f);
    EXPECT_EQ(done.n, 1);
    // The camera's object goes away mid-zoom: the tween ends without touching it.
    Tween z = Tweens::OrthoSize(cam, 10, 1.0f);
    Frames(5);
    GameObject::Destroy(go);
    Frames(2);
    EXPECT_FALSE(z.IsActive());
}

TEST_F(TweenTest, TypingRevealsWholeCodePointsAndKeepsColourTags) {
    GameObject* label = GameObject::CreateWith<RectTransform>("Label");
    auto* text = label->AddComponent<Text>();
    text->SetText("old");
    // Six code points: two Chinese in a colour tag, then "ab!" and one more Chinese character.
    const std::string full = "<color=#FF0000>你好</color>ab!吗";
    Tween t = Tweens::Typing(text, full, 0.6f).SetEase(Ease::Linear).SetDelay(0.1f);
    // 3 frames are 0.05 s, still inside the 0.1 s delay. 4 more take it past the end of the delay,
    // and the full text is set in one go with the visible count held back.
    Frames(3);
    EXPECT_EQ(text->text(), "old") << "set when the tween starts, after its delay";
    Frames(4);
    EXPECT_EQ(text->text(), full);
    // Tags do not count as characters, so the visible count runs from 0 to 6 whatever the markup.
    EXPECT_EQ(text->characterCount(), 6);
    // 0.1 s per code point; the frame that ended the delay was the first 1/60 s of typing.
    struct Row {
        int frames, visible;  // frames since the text was set
    };
    int done = 0;
    for (Row r :
         {Row{2, 0}, Row{8, 1}, Row{14, 2}, Row{20, 3}, Row{26, 4}, Row{32, 5}, Row{35, -1}}) {
        // The rows hold totals, so just the difference is advanced. Each sample falls in the
        // middle of a character's 0.1 s: row 8 is 9 frames or 0.15 s of typing, so one character
        // shows. Row 35 is 36 frames, the full 0.6 s, and the count becomes -1, meaning no limit.
        Frames(r.frames - done);
        done = r.frames;
        EXPECT_EQ(text->visibleCharacters(), r.visible) << "after " << r.frames << " frames";
    }
    EXPECT_EQ(text->visibleCharacters(), -1) << "all shown at the end";
    EXPECT_FALSE(t.IsActive());
    // Skipping ahead shows everything at once.
    Tween again = Tweens::Typing(text, "第二句", 1.0f);
    Frames(2);
    // A count of 0 or more means the typing is still in progress.
    EXPECT_GE(text->visibleCharacters(), 0);
    again.Complete();
    EXPECT_EQ(text->visibleCharacters(), -1);
    EXPECT_EQ(text->text(), "第二句");
}

TEST_F(TweenTest, ColoursAndFadesOfSpritesAndGraphics) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetColor({1, 0, 0, 1});
    GameObject* ui = GameObject::CreateWith<RectTransform>("Img");
    auto* img = ui->AddComponent<Image>();
    img->SetColor({0, 0, 1, 0});
    Tweens::Fade(sr, 0, 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(img, 1, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // A fade changes alpha alone, so the red here and the blue of the image stay as they were set.
    EXPECT_EQ(sr->color(), Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(img->color().a, 0.5f, 1e-4f);
    EXPECT_EQ(img->color().b, 1);
    Frames(15);
    // ColorTo moves all four channels; the sprite starts from the faded (1, 0, 0, 0).
    Tweens::ColorTo(sr, {0, 1, 0, 1}, 0.5f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(sr->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(img->color(), Color(0, 0, 1, 1));
}

TEST_F(TweenTest, AnEngineResetEndsTheTweensOfTheOldWorld) {
    Counter done;
    Tween t = Tweens::Value(0, 1, 10.0f, {}).OnComplete<&Counter::Hit>(&done);
    Frames(5);
    // The handle t outlives the world its tween belonged to. It must read as ended, and Complete
    // on it must neither call back nor touch the tween made after the reset.
    Tolq::Engine::EngineLoop::Get().Reset();
    Tween fresh = Tweens::Value(0, 1, 0.1f, {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    t.Complete();
    EXPECT_EQ(done.n, 0);
}

// ---- shake -------------------------------------------------------------------------------------

TEST_F(TweenTest, ShakeFadesOutAndStaysWithinItsStrength) {
    tr->SetLocalPosition({0, 0, 0});
    Tweens::ShakePosition(tr, 1.0f, {2, 1, 0}, 20, 90, true);
    float early = 0, late = 0;
    for (int i = 1; i <= 60; ++i) {
        Frames(1);
        const Vector3 p = tr->localPosition();
        EXPECT_LE(std::fabs(p.x), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 1.0f + 1e-4f);
        // Compares the peak of the first third with that of the last quarter. Single frames would
        // not do, since a shake passes near zero at any strength.
        if (i <= 20) early = std::max(early, glm::length(p));
        if (i > 45) late = std::max(late, glm::length(p));
    }
    EXPECT_GT(early, late * 2);
    // Compared exactly: the end restores the start value instead of leaving a small remainder.
    EXPECT_EQ(tr->localPosition(), Vector3(0));
}

// ---- steady state ------------------------------------------------------------------------------

TEST_F(TweenTest, TwoHundredRunningTweensAllocateNothingPerFrame) {
    std::vector<GameObject*> objs;
    // The objects are made beforehand, so that creating them does not count as an allocation of
    // the tweens.
    for (int i = 0; i < 200; ++i) objs.push_back(GameObject::Create("T"));
    auto makeAll = [&] {
        for (int i = 0; i < 200; ++i) {
            Transform* t = objs[static_cast<std::size_t>(i)]->transform();
            // A quarter each of moves, scales, shakes and sequences. All loop without end, so none
            // finishes while allocations are being counted.
            if (i % 4 == 0)
                Tweens::Move(t, {1, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
            else if (i % 4 == 1)
                Tweens::Scale(t, 2.0f, 0.7f).SetLoops(-1);
            else if (i % 4 == 2)
                Tweens::ShakePosition(t, 0.6f, {1, 1, 0}, 30).SetLoops(-1);
            else
                Tweens::NewSequence()
                    .Append(Tweens::LocalMove(t, {0, 1, 0}, 0.3f))
                    .AppendInterval(0.2f)
                    .SetLoops(-1);
        }
    };
    makeAll();
    // Tweens take their start values in their first frames, so these pass before the count begins.
    Frames(3);
    {
        TolqTest::AllocationCounter c;
        Frames(120);
        EXPECT_EQ(c.Count(), 0u);
    }
    // Killing and remaking reuses the pooled records.
    const std::size_t pool = Tweens::PoolSize();
    Tweens::KillAll();
    {
        // Remaking the same set must fit into the records and buffers kept from the first round,
        // for sequences with their parts as well.
        TolqTest::AllocationCounter c;
        makeAll();
        EXPECT_EQ(c.Count(), 0u);
    }
    EXPECT_EQ(Tweens::PoolSize(), pool);
    // A sequence counts as one here although it holds a move of its own: 150 single tweens and 50
    // sequences make 200.
    EXPECT_EQ(Tweens::ActiveCount(), 200u);
}

}  // namespace
