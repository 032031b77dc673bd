// Tweens and animators per frame. 200 running tweens (moves, scales, shakes and short sequences,
// all looping) against a raw loop that writes the same transforms with the same easing, and
// against the usual alternative: heap-allocated tween objects with virtual steps and
// std::function setters. Counter "allocs/frame": heap allocations made by one frame.
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/alloc/CountingNew.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

using namespace Tolq::Engine;

namespace {

constexpr int kTweens = 200;
constexpr float kDt = 1.0f / 60.0f;

std::vector<Transform*> Objects(int n) {
    EngineLoop::Get().Reset();
    Tweens::KillAll();
    Tolq::Log::SetEcho(false);
    std::vector<Transform*> out;
    for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("T")->transform());
    return out;
}

void MakeMixed(const std::vector<Transform*>& ts) {
    for (std::size_t i = 0; i < ts.size(); ++i) {
        Transform* t = ts[i];
        switch (i % 4) {
            case 0:
                Tweens::Move(t, {1, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 2.0f, 0.7f).SetLoops(-1).SetEase(Ease::OutBack);
                break;
            case 2:
                Tweens::ShakePosition(t, 0.6f, {1, 1, 0}, 30).SetLoops(-1);
                break;
            default:
                Tweens::NewSequence()
                    .Append(Tweens::LocalMove(t, {0, 1, 0}, 0.3f))
                    .Join(Tweens::Scale(t, 1.2f, 0.3f))
                    .AppendInterval(0.2f)
                    .SetLoops(-1);
        }
    }
}

// Floor: the same 200 transforms moved along an eased line by hand.
void BM_RawEasedWrites(benchmark::State& state) {
    auto ts = Objects(kTweens);
    float t = 0;
    for (auto _ : state) {
        t += kDt;
        const float p = EaseValue(Ease::OutQuad, std::fmod(t, 0.5f) / 0.5f);
        for (Transform* tr : ts) tr->SetLocalPosition(Vector3(1, 2, 0) * p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawEasedWrites);

// Our pool: only moves, so it compares with the floor directly.
void BM_TweenMoves(benchmark::State& state) {
    auto ts = Objects(kTweens);
    for (Transform* t : ts) Tweens::LocalMove(t, {1, 2, 0}, 0.5f).SetLoops(-1);
    Tweens::Step(kDt, kDt);
    const std::size_t before = Tolq::ThreadAllocations();
    for (auto _ : state) Tweens::Step(kDt, kDt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Tolq::ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenMoves);

void BM_TweenMixed(benchmark::State& state) {
    auto ts = Objects(kTweens);
    MakeMixed(ts);
    Tweens::Step(kDt, kDt);
    const std::size_t before = Tolq::ThreadAllocations();
    for (auto _ : state) Tweens::Step(kDt, kDt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Tolq::ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenMixed);

// The usual alternative: one heap object per tween, a virtual step and a std::function setter.
struct NaiveTween {
    virtual ~NaiveTween() = default;
    virtual void Step(float dt) = 0;
};
struct NaiveMove : NaiveTween {
    std::function<Vector3()> get;
    std::function<void(const Vector3&)> set;
    Vector3 from{0}, to{0};
    float duration = 0.5f, elapsed = 0;
    bool started = false;
    void Step(float dt) override {
        if (!started) {
            from = get();
            started = true;
        }
        elapsed = std::fmod(elapsed + dt, duration);
        set(from + (to - from) * EaseValue(Ease::OutQuad, elapsed / duration));
    }
};
// kTweens heap-allocated moves of type Move, stepped each iteration.
template <class Move>
void RunNaiveMoves(benchmark::State& state) {
    auto ts = Objects(kTweens);
    std::vector<std::unique_ptr<NaiveTween>> tweens;
    for (Transform* t : ts) {
        auto m = std::make_unique<Move>();
        if constexpr (requires { m->target; }) m->target = t;
        m->get = [t] { return t->localPosition(); };
        m->set = [t](const Vector3& v) { t->SetLocalPosition(v); };
        m->to = {1, 2, 0};
        tweens.push_back(std::move(m));
    }
    for (auto _ : state)
        for (auto& tw : tweens) tw->Step(kDt);
}
void BM_NaiveMoves(benchmark::State& state) {
    RunNaiveMoves<NaiveMove>(state);
}
BENCHMARK(BM_NaiveMoves);

// The same, with the check our tweens make every step: is the target still there?
struct NaiveCheckedMove : NaiveMove {
    ObjectRef<Transform> target;
    void Step(float dt) override {
        if (Transform* t = target.Get(); t && !t->IsDestroying()) NaiveMove::Step(dt);
    }
};
void BM_NaiveCheckedMoves(benchmark::State& state) {
    RunNaiveMoves<NaiveCheckedMove>(state);
}
BENCHMARK(BM_NaiveCheckedMoves);

// Making and finishing 200 tweens a frame: the pool reuses its records.
void BM_TweenChurn(benchmark::State& state) {
    auto ts = Objects(kTweens);
    for (Transform* t : ts) Tweens::LocalMove(t, {1, 0, 0}, 0.1f);
    Tweens::KillAll();
    const std::size_t before = Tolq::ThreadAllocations();
    for (auto _ : state) {
        for (Transform* t : ts) Tweens::LocalMove(t, {1, 0, 0}, 0.0f);
        Tweens::Step(kDt, kDt);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Tolq::ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenChurn);

// Whole engine frames over 200 objects, without and with 200 mixed tweens.
void BM_EngineFrame(benchmark::State& state) {
    auto ts = Objects(kTweens);
    if (state.range(0)) MakeMixed(ts);
    EngineLoop::Get().Frame(kDt);
    const std::size_t before = Tolq::ThreadAllocations();
    for (auto _ : state) EngineLoop::Get().Frame(kDt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Tolq::ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1);

// Receives the bounce clip's end-of-pass event, as the game's animator wrapper does.
struct PassCounter : Component {
    int passes = 0;
    void onTQAnimateComplete() { ++passes; }
};

// 100 animators playing the demo's looping bounce (scale curve and position line).
void BM_Animators(benchmark::State& state) {
    auto ts = Objects(100);
    auto ctl = AnimatorController::LoadResource("Anim/Item");
    for (Transform* t : ts) {
        t->gameObject()->AddComponent<SpriteRenderer>();
        t->gameObject()->AddComponent<PassCounter>();
        auto* a = t->gameObject()->AddComponent<Animator>();
        a->SetController(ctl);
        a->Play("Bounce");
    }
    Animator::AdvanceAll(kDt, kDt);
    const std::size_t before = Tolq::ThreadAllocations();
    for (auto _ : state) Animator::AdvanceAll(kDt, kDt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Tolq::ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Animators);

}  // namespace

TOLQ_COMPONENT(PassCounter, "BenchPassCounter") {
    t.Message("onTQAnimateComplete", &PassCounter::onTQAnimateComplete);
}

int main(int argc, char** argv) {
    const char* assets = std::getenv("TOLQ_ASSETS");
    Resources::SetRoot(std::string(assets ? assets : "assets") + "/Resources");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
