#include "engine/platform/web/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tolq::Engine {

namespace {
constexpr const char* kCanvas = "#canvas";

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    EngineLoop::Get().NotifyFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // A hidden tab is a minimised app: paused until it shows again.
    auto& loop = EngineLoop::Get();
    loop.NotifyFocus(!e->hidden);
    loop.NotifyPause(e->hidden != 0);
    return EM_FALSE;
}

// Resolves on the browser's next animation frame (the page's loop keeps running meanwhile).
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
}  // namespace

WebWindow::~WebWindow() {
    Close();
}

bool WebWindow::Open(const WindowConfig& config, std::string* error) {
    emscripten_set_canvas_element_size(kCanvas, config.width, config.height);
    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;  // WebGL 2 is OpenGL ES 3.0
    attr.minorVersion = 0;
    attr.alpha = EM_FALSE;
    attr.antialias = EM_FALSE;
    attr.depth = EM_TRUE;
    attr.stencil = EM_TRUE;
    // The page's own screenshot (and a test's) reads the canvas after presenting.
    attr.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attr);
    int w = config.width, h = config.height;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    info_.width = w;
    info_.height = h;
    info_.driver = "html5";
    info_.vsync = true;  // presenting waits for the next animation frame
    info_.refreshHz = 60;
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "the browser gives this page no WebGL 2 context";
        info_.gpu = false;
    } else {
        context_ = ctx;
        info_.gpu = true;
    }
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    return true;
}

bool WebWindow::PumpEvents() {
    // The browser delivers its events while the page waits in Present; they are queued already.
    return true;
}

void WebWindow::Present() {
    WaitForAnimationFrame();
}

void WebWindow::Close() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    context_ = 0;
    info_.gpu = false;
}

double WebClock::Now() const {
    return emscripten_get_now() / 1000.0;
}

}  // namespace Tolq::Engine
