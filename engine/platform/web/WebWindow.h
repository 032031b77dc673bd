#pragma once
// Browser window backend: the page's <canvas id="canvas"> with a WebGL 2 context (GL ES 3 to the
// renderer), sized in drawable pixels as configured. Presenting yields to the browser until its
// next animation frame, so the game's own loop runs unchanged at the display's rate. Focus and
// hiding the tab reach EngineLoop; pointer events go to the web input backend.
#include "engine/platform/Clock.h"
#include "engine/platform/Window.h"

namespace Tolq::Engine {

class WebWindow final : public Window {
public:
    ~WebWindow() override;
    bool Open(const WindowConfig& config, std::string* error) override;
    const WindowInfo& Info() const override { return info_; }
    bool PumpEvents() override;
    void Present() override;
    void Close() override;
    const char* Name() const override { return "html5"; }

private:
    long context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    WindowInfo info_;
};

// performance.now(), in seconds.
class WebClock final : public Clock {
public:
    double Now() const override;
    const char* Name() const override { return "performance.now"; }
};

}  // namespace Tolq::Engine
