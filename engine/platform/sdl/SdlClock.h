#pragma once
// Desktop clock backend: SDL's performance counter.
#include "engine/platform/Clock.h"

namespace Tolq::Engine {

class SdlClock final : public Clock {
public:
    SdlClock();
    double Now() const override;
    const char* Name() const override { return "sdl"; }

private:
    double frequency_;
};

}  // namespace Tolq::Engine
