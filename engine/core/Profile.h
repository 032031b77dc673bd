#pragma once
// Where the time goes: code that does a known kind of costly work (compiling shaders, decoding
// pictures, loading tables, opening fonts or the sound device) marks it with a Profile::Scope,
// and the app's --stats report and overlay read the totals per phase. A scope costs two clock
// reads and allocates nothing; phases are literals, at most kMaxPhases of them.
#include <cstddef>
#include <span>

namespace Tolq::Engine::Profile {

constexpr std::size_t kMaxPhases = 16;

struct Phase {
    const char* name = nullptr;
    double seconds = 0;  // wall time, summed over every scope of the phase
    int count = 0;
};

// Monotonic wall clock and the calling thread's CPU time, in seconds.
double Seconds();
double ThreadCpuSeconds();

// Adds wall time to a phase (created on first use; past kMaxPhases the time is dropped).
void Add(const char* phase, double seconds);
// The phases in the order they first appeared (main thread only).
std::span<const Phase> Phases();
void Reset();

class Scope {
public:
    explicit Scope(const char* phase) : phase_(phase), start_(Seconds()) {}
    ~Scope() { Add(phase_, Seconds() - start_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const char* phase_;
    double start_;
};

}  // namespace Tolq::Engine::Profile
