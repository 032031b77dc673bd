// The main-thread queue's frame drain: batches moved out under the lock and run outside it, beside
// the obvious alternative (run each item while holding the lock, popping from the front) and a raw
// loop over the same callbacks.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

#include "sdk/plugin/LoomQueue.h"

namespace {

using Action = std::function<void(const int&)>;
constexpr int kItems = 256;

void BM_LoomDrain(benchmark::State& state) {
    Tolq::LoomQueue<Action, int> q;
    int sum = 0;
    Action a = [&sum](const int& v) { sum += v; };
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) q.Queue(a, i);
        q.Drain(0, [](std::exception_ptr) {});
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_LockHeldWhileRunning(benchmark::State& state) {
    std::mutex m;
    std::deque<std::pair<Action, int>> q;
    int sum = 0;
    Action a = [&sum](const int& v) { sum += v; };
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            std::lock_guard l(m);
            q.emplace_back(a, i);
        }
        std::lock_guard l(m);
        while (!q.empty()) {
            q.front().first(q.front().second);
            q.pop_front();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_RawLoop(benchmark::State& state) {
    std::vector<std::pair<Action, int>> v;
    int sum = 0;
    Action a = [&sum](const int& x) { sum += x; };
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) v.emplace_back(a, i);
        for (auto& [f, x] : v) f(x);
        v.clear();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_LoomDrain);
BENCHMARK(BM_LockHeldWhileRunning);
BENCHMARK(BM_RawLoop);

}  // namespace

BENCHMARK_MAIN();
