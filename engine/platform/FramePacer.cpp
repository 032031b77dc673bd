#include "engine/platform/FramePacer.h"

namespace Tolq::Engine {

namespace {
// Frames faster than this many times the display rate mean the swap does not wait for it.
constexpr double kVsyncTolerance = 1.5;
}  // namespace

FramePacer::FramePacer(double hz, bool vsync)
    : period_(hz > 0 ? 1.0 / hz : 0), capping_(hz > 0 && !vsync) {}

double FramePacer::Delay(double now) {
    if (period_ <= 0) return 0;
    if (!started_) {
        started_ = true;
        trialStart_ = now;
        next_ = now;
    }
    if (!capping_) {
        // Trust vsync for one second, then check it held the frames back.
        ++trialFrames_;
        if (now - trialStart_ < 1.0) return 0;
        if (trialFrames_ <= kVsyncTolerance * (now - trialStart_) / period_) {
            period_ = 0;  // it did: vsync paces every frame from now on
            return 0;
        }
        capping_ = true;
        next_ = now;
    }
    // A frame that ran late by more than a period starts a new schedule instead of a burst of
    // frames that catch up.
    if (now - next_ > period_) next_ = now;
    const double wait = next_ - now;
    next_ += period_;
    return wait > 0 ? wait : 0;
}

}  // namespace Tolq::Engine
