#pragma once
// Desktop input backend: SDL events become InputEvents in Input's queue. Finger positions are
// relative to the window, mouse positions in window points; both become screen pixels with a
// bottom-left origin (Platform::Screen, which may be denser than the window's points).
union SDL_Event;

namespace Tolq::Engine::SdlInput {

// Posts what one SDL event means for Input; everything else is ignored.
void Translate(const ::SDL_Event& e);
// Connects Translate to the SDL window's event pump (SdlWindow::PumpEvents).
void Attach();

}  // namespace Tolq::Engine::SdlInput
