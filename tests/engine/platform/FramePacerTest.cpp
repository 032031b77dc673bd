// Frame pacing: frames one display period apart without vsync or with a vsync that does not
// wait, none of it with a vsync that does or in headless runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

using Tolq::Engine::FramePacer;

namespace {

// Runs `frames` frames that each take `work` seconds, sleeping as told; returns the frame rate.
double Rate(FramePacer& pacer, double work, int frames, double& now) {
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += pacer.Delay(now);
        now += work;
    }
    return frames / (now - start);
}

}  // namespace

TEST(FramePacer, HoldsFramesToTheDisplayRateOnlyWhereNothingElseDoes) {
    struct Case {
        const char* what;
        double hz;
        bool vsync;
        double work;      // seconds a frame takes, swap included
        double expected;  // frames per second after the first two seconds
        bool capping;
    } cases[] = {
        {"no vsync, idle screen", 60, false, 0.0005, 60, true},
        {"vsync that does not wait", 60, true, 0.0005, 60, true},
        {"vsync that waits", 60, true, 1.0 / 60, 60, false},
        {"a slow frame is not held back further", 60, false, 0.025, 40, true},
        {"headless: uncapped", 0, false, 0.0005, 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(c.hz, c.vsync);
        double now = 100;
        Rate(pacer, c.work, static_cast<int>(2 / c.work), now);
        EXPECT_NEAR(Rate(pacer, c.work, 300, now), c.expected, c.expected * 0.02);
        EXPECT_EQ(pacer.Capping(), c.capping);
    }
}

TEST(FramePacer, ALongStallStartsANewScheduleInsteadOfABurst) {
    FramePacer pacer(60, false);
    double now = 0;
    Rate(pacer, 0.001, 30, now);
    now += 0.5;  // the window was dragged, the machine was busy
    std::vector<double> waits;
    for (int i = 0; i < 3; ++i) {
        waits.push_back(pacer.Delay(now));
        now += waits.back() + 0.001;
    }
    EXPECT_DOUBLE_EQ(waits[0], 0);
    EXPECT_NEAR(waits[1], 1.0 / 60 - 0.001, 1e-9);
    EXPECT_NEAR(waits[2], 1.0 / 60 - 0.001, 1e-9);
}
