/*
 * Advances the frame clocks from the delta given to BeginFrame and reads real and wall-clock time
 * directly, so the time scale touches only the frame values.
 */
#include "engine/core/Time.h"

#include <ctime>

namespace Tolq::Engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
std::chrono::system_clock::time_point (*g_clock)() = nullptr;
}  // namespace

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

std::chrono::system_clock::time_point Time::UtcNow() {
    return g_clock ? g_clock() : std::chrono::system_clock::now();
}

std::int64_t Time::LocalOffsetSeconds(std::chrono::system_clock::time_point utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    // Positive east of UTC: 3600 for UTC+1.
    return local.tm_gmtoff;
}

void Time::SetClockOverride(std::chrono::system_clock::time_point (*clock)()) {
    g_clock = clock;
}

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta_ = unscaledDelta;
    // The scale is read here, so a change made mid-frame counts from the next frame: 0.02 s at
    // scale 0.5 adds 0.01.
    delta_ = unscaledDelta * scale_;
    time_ += delta_;
    unscaledTime_ += unscaledDelta;
    ++frames_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    scale_ = 1;
    time_ = unscaledTime_ = 0;
    frames_ = 0;
    g_clock = nullptr;
}

}  // namespace Tolq::Engine
