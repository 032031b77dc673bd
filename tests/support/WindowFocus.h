#pragma once
// The window gains or loses focus as the app passes it on: the engine loop hears it first, then
// input (which cancels touches and lets go of held buttons on a loss).
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace TolqTest {

inline void WindowFocus(bool focused) {
    Tolq::Engine::EngineLoop::Get().NotifyFocus(focused);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Tolq::Engine::Input::HandleSdlEvent(e);
}

}  // namespace TolqTest
