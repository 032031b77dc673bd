/*
 * Turns DOM callbacks on the canvas and the window into InputEvents for Input::Post. Attach
 * registers the handlers; after that the browser calls them, and the touch, mouse, wheel and key
 * handlers fill an InputEvent, converting positions through ToScreen and key names through
 * FromDom. A handler's return value decides whether the browser still runs its default action:
 * EM_TRUE suppresses it, EM_FALSE lets it go on. The touch and mouse handlers also count their
 * posts in g_posted, which PostedSoFar exposes by reference, so a caller holding it sees the
 * counts grow.
 */
#include "engine/input/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace Tolq::Engine::WebInput {

namespace {

using Kind = InputEvent::Kind;
constexpr const char* kCanvas = "#canvas";
constexpr std::int64_t kTouchScreen = 1;
bool g_sawTouch = false;
Posted g_posted;

// CSS pixels on the canvas to screen pixels, bottom-left origin.
Vector2 ToScreen(long x, long y) {
    // The canvas's CSS size and its size in screen pixels can differ, so each axis has its own
    // scale. With an 800x600 screen shown at 400x300 CSS pixels, (10, 20) becomes (20, 600 - 1 -
    // 40) = (20, 559); the - 1 puts the top row at 599, not 600. A CSS size of 0 falls back to
    // scale 1 instead of dividing by zero.
    const auto screen = Platform::Screen();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const float sx = cssW > 0 ? static_cast<float>(screen.width / cssW) : 1.0f;
    const float sy = cssH > 0 ? static_cast<float>(screen.height / cssH) : 1.0f;
    return {static_cast<float>(x) * sx,
            static_cast<float>(screen.height) - 1.0f - static_cast<float>(y) * sy};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    // The touch device is reported at the first touch, not in Attach, so a page that is never
    // touched does not announce one.
    if (!g_sawTouch) {
        g_sawTouch = true;
        Input::SetPlatformTouchDevices(1);
    }
    const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::TouchDown
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Kind::TouchUp
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::TouchMove
                                                           : Kind::TouchCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that rest unchanged on the screen; without this test each of
        // them would repeat the event of the finger that did change.
        if (!t.isChanged) continue;
        InputEvent r;
        r.kind = kind;
        r.device = kTouchScreen;
        r.finger = t.identifier;
        r.position = ToScreen(t.targetX, t.targetY);
        r.type = TouchType::Direct;
        Input::Post(r);
        ++g_posted.touches;
    }
    return EM_TRUE;  // no mouse events made from this touch
}

// The DOM orders the buttons left, middle, right and the engine left, right, middle, so 1 and 2
// swap. Other buttons give -1, and OnMouse then posts just the move.
int ButtonFromDom(unsigned short b) {
    switch (b) {
        case 0:
            return 0;  // left
        case 2:
            return 1;  // right
        case 1:
            return 2;  // middle
        default:
            return -1;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    InputEvent r;
    r.kind = Kind::MouseMove;
    r.position = ToScreen(e->targetX, e->targetY);
    Input::Post(r);
    ++g_posted.mouseMoves;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // r still holds the position of the move, so the button event carries the same place.
    r.code = ButtonFromDom(e->button);
    if (r.code < 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    r.kind = down ? Kind::MouseDown : Kind::MouseUp;
    Input::Post(r);
    ++(down ? g_posted.mouseDowns : g_posted.mouseUps);
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    InputEvent r;
    r.kind = Kind::Scroll;
    // One notch of a wheel is about 100 CSS pixels (deltaMode 0) or 3 lines (deltaMode 1).
    const double unit = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                        : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                         : 1.0;
    // The scroll amount travels in position. DOM deltas grow downwards and to the right and are
    // negated here: deltaY 200 in pixel mode gives y = -2.
    r.position = {static_cast<float>(-e->deltaX / unit), static_cast<float>(-e->deltaY / unit)};
    Input::Post(r);
    return EM_TRUE;
}

KeyCode FromDom(const char* code) {
    // The code names a physical key, whatever the keyboard layout. The terminator test keeps
    // longer names out, and the arithmetic needs KeyCode's letters, and below its digits and
    // function keys, to be consecutive.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        // "F5" gives 5 and "F12" gives 1 * 10 + 2 = 12; "F13" gives 13 and is turned away by the
        // range test.
        const int n = code[2] ? (code[1] - '0') * 10 + (code[2] - '0') : code[1] - '0';
        if (n >= 1 && n <= 12 && (!code[2] || !code[3]))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
    }
    // Exact, case-sensitive names. BrowserBack shares Escape, so a back key acts as Escape.
    static const struct {
        const char* dom;
        KeyCode key;
    } kKeys[] = {
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Escape},
        {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"NumpadEnter", KeyCode::KeypadEnter},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},
    };
    for (const auto& k : kKeys)
        if (std::strcmp(code, k.dom) == 0) return k.key;
    return KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    // Auto-repeat is dropped, so a held key posts one KeyDown until it is lifted.
    if (e->repeat) return EM_FALSE;
    const KeyCode k = FromDom(e->code);
    if (k == KeyCode::None) return EM_FALSE;
    InputEvent r;
    r.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
    r.code = static_cast<int>(k);
    Input::Post(r);
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    Input::ReleaseAll();  // lifts while away never arrive
    return EM_FALSE;
}

}  // namespace

const Posted& PostedSoFar() {
    return g_posted;
}

void Attach() {
    // A second call returns at once.
    static bool attached = false;
    if (attached) return;
    attached = true;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    // focusout, not blur: the window backend owns the blur handler.
    emscripten_set_focusout_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
}

}  // namespace Tolq::Engine::WebInput
