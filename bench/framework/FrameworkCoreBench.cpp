// The event bus and the scheduler against their floor (a raw loop over the same number of
// delegate calls) and, for publishing, against Boost.Signals2 emitting to as many slots.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

#include "PairedRatio.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"

using namespace Tolq;

namespace {

// A listener doing the least work the optimiser cannot drop.
struct Sink {
    // Running total that the calls add to. The benchmarks never read it back; ClobberMemory after
    // each pass is what makes the compiler treat the writes as needed.
    std::int64_t hits = 0;
    // Both arguments feed the sum, so the callee really uses the tag and the argument list. With
    // kTag (8 characters) and kArgs (2 values), each call adds 10.
    void On(std::string_view tag, Args args) {
        hits += static_cast<std::int64_t>(tag.size() + args.size());
    }
    // The sign test makes the result depend on the step: 1 for a positive one, 2 for zero or less.
    void Tick(float dlt) { hits += dlt > 0 ? 1 : 2; }
};

// Built once at start-up, so constructing the two Variants is not part of any timed loop.
const Variant kArgs[] = {Variant(3), Variant(true)};
constexpr std::string_view kTag = "TQUIShow";

// ---- publishing one tag to N listeners ----

void BM_Publish_RawLoop(benchmark::State& state) {
    // Sized once and never resized, because each handler keeps the address of its element; growing
    // the vector would leave them dangling.
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::vector<TQEventHandler> handlers;
    for (Sink& s : sinks) handlers.push_back(TQEventHandler::Bind<&Sink::On>(&s));
    for (auto _ : state) {
        // The test runs before the decrement, so the body sees N-1 down to 0 and the unsigned
        // index never reaches the body wrapped. With 10 handlers it visits 9 to 0; with none it
        // does not run.
        for (std::size_t i = handlers.size(); i-- > 0;) handlers[i](kTag, Args(kArgs));
        benchmark::ClobberMemory();
    }
    // One item is one listener call, so rates at different listener counts can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Publish_TQEventManager(benchmark::State& state) {
    TQEventManager bus;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (Sink& s : sinks) bus.AddEvent(kTag, TQEventHandler::Bind<&Sink::On>(&s), &s);
    // The same sinks again under a tag that is never published: at 1000 sinks the bus holds 2000
    // registrations, of which a publication should reach 1000. The item count covers only those.
    for (Sink& s : sinks) bus.AddEvent("Other", TQEventHandler::Bind<&Sink::On>(&s), &s);
    for (auto _ : state) {
        bus.ExecuteEvent(kTag, Args(kArgs));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same publication through a tag interned once (no hashing of the text).
void BM_Publish_TQEventManagerTag(benchmark::State& state) {
    TQEventManager bus;
    const TQEventTag tag(kTag);
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (Sink& s : sinks) bus.AddEvent(kTag, TQEventHandler::Bind<&Sink::On>(&s), &s);
    for (Sink& s : sinks) bus.AddEvent("Other", TQEventHandler::Bind<&Sink::On>(&s), &s);
    for (auto _ : state) {
        bus.ExecuteEvent(tag, Args(kArgs));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Publish_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(std::string_view, Args)> signal;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    // The capture refers to the vector's element, not to the loop variable, so it stays valid
    // after the loop for as long as the vector keeps its storage.
    for (Sink& s : sinks) signal.connect([&s](std::string_view t, Args a) { s.On(t, a); });
    for (auto _ : state) {
        signal(kTag, Args(kArgs));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- one scheduler pass over N records ----

void BM_Pass_RawLoop(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::vector<TQLoopHandler> handlers;
    for (Sink& s : sinks) handlers.push_back(TQLoopHandler::Bind<&Sink::Tick>(&s));
    for (auto _ : state) {
        for (std::size_t i = handlers.size(); i-- > 0;) handlers[i](1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Pass_Entries(benchmark::State& state) {
    TQSchedule schedule;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    int i = 0;
    // Priorities cycle through 0 to 6, so the order of adding is not the order of priority: ten
    // sinks get 0 1 2 3 4 5 6 0 1 2.
    for (Sink& s : sinks)
        schedule.AddScheduleEntry(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, i++ % 7);
    schedule.Update(0);  // sorted once
    for (auto _ : state) {
        schedule.Update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Pass_Timers(benchmark::State& state) {
    TQSchedule schedule;
    TQSchedule::SetSP(&schedule);
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    // Interval 0: every timer fires every pass, so the calls match the floor's.
    for (Sink& s : sinks) schedule.AddScheduleTimer(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, 0.0f);
    // A first pass outside the timed loop keeps one-off work after the adds out of the
    // measurement.
    schedule.Update(0);
    for (auto _ : state) {
        schedule.Update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The schedule is a local, so the shared pointer has to be cleared before it goes out of
    // scope.
    TQSchedule::SetSP(nullptr);
}

// ---- churn: N owners add, run once and remove ----

void BM_Churn_Schedule(benchmark::State& state) {
    TQSchedule schedule;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (Sink& s : sinks) schedule.AddScheduleEntry(TQLoopHandler::Bind<&Sink::Tick>(&s), &s);
        schedule.Update(1.0f / 60);  // sorts, runs N
        for (Sink& s : sinks) schedule.RemoveAllSchedule(&s);
        schedule.Update(1.0f / 60);  // sweeps N
    }
    // One item here is an owner's whole round of add, one call, remove and sweep, so this rate
    // does not compare with that of a plain pass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Churn_TQEventManager(benchmark::State& state) {
    TQEventManager bus;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (Sink& s : sinks) bus.AddEvent(kTag, TQEventHandler::Bind<&Sink::On>(&s), &s);
        bus.ExecuteEvent(kTag, Args(kArgs));
        for (Sink& s : sinks) bus.RemoveAllEvent(&s);
        // Inside the timed loop, so any work the bus leaves for its update is charged to the round
        // that caused it.
        bus.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Churn_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(std::string_view, Args)> signal;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    // Sized up front so that storing a connection never grows the vector while the clock runs.
    std::vector<boost::signals2::connection> connections(sinks.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sinks.size(); ++i) {
            Sink* s = &sinks[i];
            connections[i] = signal.connect([s](std::string_view t, Args a) { s->On(t, a); });
        }
        signal(kTag, Args(kArgs));
        // Dropping or overwriting a connection does not disconnect its slot. Without this call the
        // slots would pile up, and round k would emit to k times N of them.
        for (auto& c : connections) c.disconnect();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- each path beside its floor, in alternating rounds (the ratio the goals are read from) ----

struct PublishFloor {
    // The handlers point into this vector, so it must not be resized, and a copy of the struct
    // would still call the original's sinks.
    std::vector<Sink> sinks;
    std::vector<TQEventHandler> handlers;
    explicit PublishFloor(std::size_t n) : sinks(n) {
        for (Sink& s : sinks) handlers.push_back(TQEventHandler::Bind<&Sink::On>(&s));
    }
    void operator()() {
        for (std::size_t i = handlers.size(); i-- > 0;) handlers[i](kTag, Args(kArgs));
    }
};

void BM_Paired_PublishTag(benchmark::State& state) {
    PublishFloor floor(static_cast<std::size_t>(state.range(0)));
    TQEventManager bus;
    const TQEventTag tag(kTag);
    // The bus calls the floor's own sinks, so both sides write to the same memory and differ only
    // in how the calls are dispatched.
    for (Sink& s : floor.sinks) bus.AddEvent(kTag, TQEventHandler::Bind<&Sink::On>(&s), &s);
    for (Sink& s : floor.sinks) bus.AddEvent("Other", TQEventHandler::Bind<&Sink::On>(&s), &s);
    // The callables are passed by value, so they capture by reference and the copies still work on
    // this floor and bus. The batch size doubles until the floor takes 100 µs: a floor of 10 ns
    // per call stops at 16384 calls, since 8192 last only about 82 µs.
    TolqBench::PairedRatio(
        state, [&] { floor(); }, [&] { bus.ExecuteEvent(tag, Args(kArgs)); }, state.range(0));
}

void BM_Paired_PublishText(benchmark::State& state) {
    PublishFloor floor(static_cast<std::size_t>(state.range(0)));
    TQEventManager bus;
    for (Sink& s : floor.sinks) bus.AddEvent(kTag, TQEventHandler::Bind<&Sink::On>(&s), &s);
    for (Sink& s : floor.sinks) bus.AddEvent("Other", TQEventHandler::Bind<&Sink::On>(&s), &s);
    // Differs from the tag case only in passing the text, so the gap between the two ratios is the
    // cost of finding the tag from its text.
    TolqBench::PairedRatio(
        state, [&] { floor(); }, [&] { bus.ExecuteEvent(kTag, Args(kArgs)); }, state.range(0));
}

// `timers`: every record a timer firing every pass, of interval 0 or, with `interval`, of half a
// frame (its clock runs, as a timer of a real period does); otherwise per-frame entries at mixed
// priorities. The floor calls the same listeners in the scheduler's order (ascending priority,
// then the order they were added in), so both walk memory alike.
void PairedPass(benchmark::State& state, bool timers, float interval = 0.0f) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    TQSchedule schedule;
    TQSchedule::SetSP(&schedule);
    constexpr int kPriorities = 7;
    std::vector<TQLoopHandler> handlers;
    // Lists the handlers by priority, then by index. Ten entries give sinks 0 7 1 8 2 9 3 4 5 6;
    // timers take a single pass with step 1, giving 0 to 9.
    for (int priority = 0; priority < (timers ? 1 : kPriorities); ++priority)
        for (std::size_t i = priority; i < sinks.size(); i += timers ? 1 : kPriorities)
            handlers.push_back(TQLoopHandler::Bind<&Sink::Tick>(&sinks[i]));
    // Advances once per sink, so a sink's priority is its index modulo kPriorities, which the
    // floor's order above relies on. Change one and the other must follow.
    int i = 0;
    for (Sink& s : sinks) {
        if (timers)
            schedule.AddScheduleTimer(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, interval);
        else
            schedule.AddScheduleEntry(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, i++ % kPriorities);
    }
    schedule.Update(0);  // sorted once
    TolqBench::PairedRatio(
        state,
        [&] {
            // Runs forwards, unlike the raw loops above, because the handlers are already in the
            // order wanted.
            for (const TQLoopHandler& h : handlers) h(1.0f / 60);
        },
        [&] { schedule.Update(1.0f / 60); }, state.range(0));
    TQSchedule::SetSP(nullptr);
}

void BM_Paired_Entries(benchmark::State& state) {
    PairedPass(state, false);
}
void BM_Paired_Timers(benchmark::State& state) {
    PairedPass(state, true);
}
void BM_Paired_TimersWithClock(benchmark::State& state) {
    PairedPass(state, true, 1.0f / 120);
}

}  // namespace

BENCHMARK(BM_Publish_RawLoop)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_Publish_TQEventManager)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_Publish_TQEventManagerTag)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_Publish_Signals2)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_Pass_RawLoop)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass_Entries)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass_Timers)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Churn_Schedule)->Arg(10)->Arg(1000);
BENCHMARK(BM_Churn_TQEventManager)->Arg(10)->Arg(1000);
BENCHMARK(BM_Churn_Signals2)->Arg(10)->Arg(1000);

// The rounds report their own time, that of the subject alone; without manual timing the reported
// time would include the floor's batch as well.
BENCHMARK(BM_Paired_PublishTag)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Paired_PublishText)->Arg(1)->Arg(10)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Paired_Entries)->Arg(10)->Arg(1000)->Arg(10000)->UseManualTime();
BENCHMARK(BM_Paired_Timers)->Arg(10)->Arg(1000)->Arg(10000)->UseManualTime();
BENCHMARK(BM_Paired_TimersWithClock)->Arg(10)->Arg(1000)->Arg(10000)->UseManualTime();

BENCHMARK_MAIN();
