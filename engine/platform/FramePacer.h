#pragma once
// Holds a windowed game to the display rate. Presenting with vsync paces frames already; where
// the driver cannot (no vsync) or only pretends to (a swap that returns at once), frames are
// spaced one display period apart by sleeping, so an idle screen does not spin the processor.
// Headless runs are not paced.
namespace Tolq::Engine {

class FramePacer {
public:
    // hz <= 0: never waits. vsync: the swap interval was accepted; it is trusted until the first
    // second shows frames coming faster than the display refreshes.
    FramePacer(double hz, bool vsync);

    // Called once per frame, before it, with the time now in seconds; returns how long to sleep
    // first.
    double Delay(double now);
    bool Capping() const { return capping_; }

private:
    double period_;
    bool capping_;
    double next_ = 0;
    bool started_ = false;
    double trialStart_ = 0;
    int trialFrames_ = 0;
};

}  // namespace Tolq::Engine
