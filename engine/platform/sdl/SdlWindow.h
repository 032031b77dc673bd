#pragma once
// Desktop window backend: an SDL window with a GL ES 3 context ("offscreen" driver when
// headless). Pumping SDL's events ends the run on a quit event, reports focus and minimising to
// EngineLoop, and hands every event to the listener (the SDL input backend attaches there).
#include "engine/platform/Window.h"

union SDL_Event;
struct SDL_Window;

namespace Tolq::Engine {

class SdlWindow final : public Window {
public:
    using EventListener = void (*)(const ::SDL_Event&);
    using PumpListener = void (*)();
    // onEvent sees every polled event; afterPump runs once after each pump. One listener.
    static void SetEventListener(EventListener onEvent, PumpListener afterPump);

    ~SdlWindow() override;
    bool Open(const WindowConfig& config, std::string* error) override;
    const WindowInfo& Info() const override { return info_; }
    bool PumpEvents() override;
    void Present() override;
    void Close() override;
    const char* Name() const override { return "sdl"; }

private:
    ::SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    void (*finish_)() = nullptr;  // glFinish, headless only
    bool sdl_ = false;
    WindowInfo info_;
};

}  // namespace Tolq::Engine
