/*
 * Gives the time in seconds: counter ticks divided by a rate read once at construction.
 */
#include "engine/platform/sdl/SdlClock.h"

#include <SDL.h>

namespace Tolq::Engine {

SdlClock::SdlClock() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlClock::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
}

}  // namespace Tolq::Engine
