#pragma once
// The window gains or loses focus as a window backend passes it on: the engine loop hears it
// first, then input (which cancels touches and lets go of held buttons on a loss).
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace TolqTest {

inline void WindowFocus(bool focused) {
    Tolq::Engine::EngineLoop::Get().NotifyFocus(focused);
    if (!focused) Tolq::Engine::Input::ReleaseAll();
}

}  // namespace TolqTest
