#pragma once
// A subject timed beside its floor in alternating rounds. On a shared machine the load swings
// between two benchmarks run one after the other by more than the difference being measured;
// within one round both sides see the same machine, so the median of the rounds' ratios holds
// where a ratio of two separate runs does not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TolqBench {

namespace Detail {
template <class Fn>
double TimeCalls(Fn& fn, std::size_t calls) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls; ++i) {
        fn();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
}  // namespace Detail

// Register with ->UseManualTime(). Each benchmark iteration is one round: `floor` and `subject`
// each called enough times to last about 100 µs, the order flipping every round so neither
// side always runs on the other's warm caches. The reported time is the subject's per round;
// the counters are per call: `ratio` (median of subject ÷ floor over the rounds), `floor_ns` and
// `subject_ns` (medians). `items` is what one call processes, for the items-per-second figure.
template <class Floor, class Subject>
void PairedRatio(benchmark::State& state, Floor floor, Subject subject, std::int64_t items = 1) {
    std::size_t calls = 1;
    floor();
    subject();
    while (calls < (std::size_t{1} << 24) && Detail::TimeCalls(floor, calls) < 100e-6) calls *= 2;

    std::vector<double> ratios, floors, subjects;
    ratios.reserve(8192);
    floors.reserve(8192);
    subjects.reserve(8192);
    bool subjectFirst = false;
    for (auto _ : state) {
        double f = 0, s = 0;
        if (subjectFirst) {
            s = Detail::TimeCalls(subject, calls);
            f = Detail::TimeCalls(floor, calls);
        } else {
            f = Detail::TimeCalls(floor, calls);
            s = Detail::TimeCalls(subject, calls);
        }
        subjectFirst = !subjectFirst;
        state.SetIterationTime(s);
        if (ratios.size() < ratios.capacity() && f > 0) {
            ratios.push_back(s / f);
            floors.push_back(f / static_cast<double>(calls) * 1e9);
            subjects.push_back(s / static_cast<double>(calls) * 1e9);
        }
    }
    state.counters["ratio"] = Detail::Median(ratios);
    state.counters["floor_ns"] = Detail::Median(floors);
    state.counters["subject_ns"] = Detail::Median(subjects);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls) * items);
}

}  // namespace TolqBench
