#pragma once
// Frame time: scaled and unscaled deltas, the game clock, real time, wall-clock time.
#include <chrono>
#include <cstdint>

namespace Tolq::Engine {

class Time {
public:
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    // Game clock: seconds of scaled time since start; stops while the scale is 0.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    // Seconds of real time since the process started, read now.
    static double realtimeSinceStartup();
    static std::int64_t frameCount() { return frames_; }

    // Wall-clock time. Tests may pin it.
    static std::chrono::system_clock::time_point UtcNow();
    // Offset of local time from UTC in seconds, for the given UTC instant.
    static std::int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point utc);
    static void SetClockOverride(std::chrono::system_clock::time_point (*clock)());

    // Engine internals: start a frame with its unscaled delta.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline std::int64_t frames_ = 0;
};

}  // namespace Tolq::Engine
