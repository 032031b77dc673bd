#pragma once
// The window and its GL ES 3 context, behind one interface so each platform brings its own:
// SdlWindow (engine/platform/sdl) on the desktop, a browser canvas on the web, NullWindow for
// tests and tools. A window hands its platform events on while pumping (input to Input's queue,
// focus and minimising to EngineLoop) and presents what the renderer drew.
#include <memory>
#include <string>

namespace Tolq::Engine {

struct WindowConfig {
    std::string title = "Tolq";
    int width = 720, height = 1280;  // pixels asked for
    bool headless = false;           // hidden, offscreen, no vsync
    bool fitDesktop = false;         // shrink to fit the desktop, keeping a phone's 9:16
};

struct WindowInfo {
    int width = 0, height = 0;  // drawable pixels
    bool gpu = false;           // a GL ES 3 context is current on this thread
    bool vsync = false;         // presenting waits for the display
    int refreshHz = 60;         // the display's rate, 60 when it does not say
    std::string driver;         // the platform's video driver ("x11", "offscreen", "null")
};

class Window {
public:
    virtual ~Window() = default;
    // Opens the window (and, where it can, its GL ES 3 context, made current). False with a
    // message the player can act on when there is no window at all; a window without a GL
    // context opens and says so in Info().gpu.
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    virtual const WindowInfo& Info() const = 0;
    // Hands on every pending platform event; false once the player closed the window.
    virtual bool PumpEvents() = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    // Destroys the context and the window (the renderer is shut down first).
    virtual void Close() = 0;
    virtual const char* Name() const = 0;
};

// A window that shows nothing and has no GL context: the renderer runs its null backend. Its
// size is the configured one; PumpEvents reports open until Close.
std::unique_ptr<Window> CreateNullWindow();

}  // namespace Tolq::Engine
