#pragma once
// Where real time comes from, behind one interface: SdlClock (the performance counter) on the
// desktop, performance.now() in a browser, ManualClock in tests, which moves only when told.
namespace Tolq::Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds from an arbitrary start.
    virtual double Now() const = 0;
    virtual const char* Name() const = 0;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    const char* Name() const override { return "manual"; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace Tolq::Engine
