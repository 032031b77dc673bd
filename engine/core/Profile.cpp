/*
 * Sums wall time and call counts per named phase in a fixed table, filled in order of first use.
 */
#include "engine/core/Profile.h"

#include <array>
#include <cstring>
#include <ctime>

namespace Tolq::Engine::Profile {

namespace {
std::array<Phase, kMaxPhases> g_phases;
std::size_t g_count = 0;

double Clock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    // 2 s and 500000000 ns give 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

double Seconds() {
    return Clock(CLOCK_MONOTONIC);
}

double ThreadCpuSeconds() {
    return Clock(CLOCK_THREAD_CPUTIME_ID);
}

void Add(const char* phase, double seconds) {
    // The pointer test is the quick path; strcmp catches equal names stored at different
    // addresses.
    for (std::size_t i = 0; i < g_count; ++i)
        if (g_phases[i].name == phase || std::strcmp(g_phases[i].name, phase) == 0) {
            g_phases[i].seconds += seconds;
            ++g_phases[i].count;
            return;
        }
    // A full table still adds to known phases and drops new ones.
    if (g_count == kMaxPhases) return;
    g_phases[g_count++] = Phase{phase, seconds, 1};
}

std::span<const Phase> Phases() {
    return {g_phases.data(), g_count};
}

void Reset() {
    g_count = 0;
}

}  // namespace Tolq::Engine::Profile
