#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/QuietStderr.h"

namespace Tolq::Engine {

namespace {
SdlWindow::EventListener g_onEvent = nullptr;
SdlWindow::PumpListener g_afterPump = nullptr;

void HandleWindowEvent(const SDL_WindowEvent& e) {
    auto& loop = EngineLoop::Get();
    switch (e.event) {
        // Focus changes come first, so the pause hook sees the new focus.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loop.NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            loop.NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            loop.NotifyFocus(false);
            loop.NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            loop.NotifyFocus(true);
            loop.NotifyPause(false);
            break;
        default:
            break;
    }
}
}  // namespace

void SdlWindow::SetEventListener(EventListener onEvent, PumpListener afterPump) {
    g_onEvent = onEvent;
    g_afterPump = afterPump;
}

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const WindowConfig& config, std::string* error) {
    // A hint rather than the environment, which threads started before the window (the font's
    // preload) read meanwhile.
    if (config.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // One tap must never arrive twice: no touch events made from the mouse or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int rc = 0;
    {
        // A missing display is said once, by the caller, not in the display libraries' lines.
        std::optional<Tolq::QuietStderr> quiet;
        if (!config.headless) quiet.emplace();
        rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    const auto noDisplay = [&](const std::string& why) {
        if (error) *error = "no display (" + why + "); set DISPLAY or run with --headless";
        return false;
    };
    if (rc != 0) {
        if (!config.headless) return noDisplay(SDL_GetError());
        if (error) *error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    info_.driver = driver ? driver : "none";
    // Without a display SDL may fall back to a driver that shows nothing: a windowed run would
    // go on invisibly.
    if (!config.headless &&
        (info_.driver == "offscreen" || info_.driver == "dummy" || info_.driver == "evdev")) {
        Close();
        return noDisplay("SDL video driver '" + info_.driver + "'");
    }
    // The GL driver stays loaded until the process ends: drivers keep allocations for the life
    // of the process, and once unloaded the leak check could no longer tell them from ours.
    SDL_GL_LoadLibrary(nullptr);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int ww = config.width, wh = config.height;
    if (!config.headless && config.fitDesktop) {
        // A phone-shaped window that fits the desktop.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && wh > mode.h - 80) {
            wh = mode.h - 80;
            ww = wh * 9 / 16;
        }
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ww, wh, flags);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (gl_) {
        if (config.headless) {
            SDL_GL_SetSwapInterval(0);
            finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        } else
            info_.vsync = SDL_GL_SetSwapInterval(1) == 0;
        SDL_GL_GetDrawableSize(window_, &info_.width, &info_.height);
    } else if (error) {
        *error = std::string("OpenGL ES 3 context: ") + SDL_GetError();
    }
    info_.gpu = gl_ != nullptr;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        info_.refreshHz = mode.refresh_rate;
    if (info_.width == 0) SDL_GetWindowSize(window_, &info_.width, &info_.height);
    return true;
}

bool SdlWindow::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            open = false;
        else if (e.type == SDL_WINDOWEVENT)
            HandleWindowEvent(e.window);
        if (g_onEvent) g_onEvent(e);
    }
    if (g_afterPump) g_afterPump();
    return open;
}

void SdlWindow::Present() {
    if (!gl_) return;
    SDL_GL_SwapWindow(window_);
    // Swapping an offscreen surface neither shows nor waits for anything: a software rasteriser
    // would queue dozens of frames and then stall on them all at once. Each frame waits for its
    // own pixels, as a window's swap does.
    if (finish_) finish_();
}

void SdlWindow::Close() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    finish_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    info_.gpu = false;
    if (sdl_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        // The last part of SDL to go frees what SDL keeps for itself (hints, the driver list).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    sdl_ = false;
}

}  // namespace Tolq::Engine
