/*
 * Turns SDL events into InputEvents and posts them to Input. Attach hands the window two
 * callbacks: one passes each event to Translate, the other tells Input how many touch devices
 * there are. Translate drops the mouse events SDL makes from touches and the touches it makes from
 * the mouse, so one gesture is not posted twice. It maps keys and buttons to the engine's numbers
 * and positions to screen pixels. Focus loss posts no event but releases everything in Input
 * directly. No state is kept here between events.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace Tolq::Engine::SdlInput {

namespace {

using Kind = InputEvent::Kind;

// The three ranges are mapped by offset, so the letters, digits and function keys of KeyCode must
// stay consecutive and in SDL's order: SDLK_c is 2 past SDLK_a and becomes A + 2. A key with no
// counterpart gives None, which Translate drops.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        default:
            return KeyCode::None;
    }
}

// Window points to screen pixels with a bottom-left origin (drawable pixels may be denser).
Vector2 MouseToScreen(std::uint32_t windowId, int x, int y) {
    const auto screen = Platform::Screen();
    float sx = 1, sy = 1;
    // The scale stays 1 when video is not running, the window id is unknown or the window has no
    // size, which also avoids a division by zero.
    if (SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(screen.width) / static_cast<float>(ww);
            sy = static_cast<float>(screen.height) / static_cast<float>(wh);
        }
    }
    // SDL counts rows down from 0, so the last row must land near 0 and the first on height - 1.
    // With a 600-point window on a 1200-pixel screen the scale is 2: y = 0 gives 1199 and y = 599
    // gives 1.
    return {static_cast<float>(x) * sx,
            static_cast<float>(screen.height) - 1.0f - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window from its top left, so no window size is
// needed: y = 0.25 on a screen 1000 pixels high gives 750.
Vector2 FingerToScreen(float x, float y) {
    const auto screen = Platform::Screen();
    return {x * static_cast<float>(screen.width), (1.0f - y) * static_cast<float>(screen.height)};
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Further
// buttons give -1, which Translate drops.
int ButtonFromSdl(std::uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void Translate(const SDL_Event& e) {
    InputEvent r;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made from the mouse
            r.kind = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                     : e.type == SDL_FINGERUP ? Kind::TouchUp
                                              : Kind::TouchMove;
            r.device = e.tfinger.touchId;
            r.finger = e.tfinger.fingerId;
            r.position = FingerToScreen(e.tfinger.x, e.tfinger.y);
            // The device type can only be asked for while the video subsystem runs; without it the
            // touch counts as direct.
            const SDL_TouchDeviceType t = SDL_WasInit(SDL_INIT_VIDEO)
                                              ? SDL_GetTouchDeviceType(e.tfinger.touchId)
                                              : SDL_TOUCH_DEVICE_DIRECT;
            // Only the two indirect kinds are singled out, so a device SDL reports as invalid also
            // counts as direct.
            r.type =
                (t == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || t == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
                    ? TouchType::Indirect
                    : TouchType::Direct;
            Input::Post(r);
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // made from a touch
            r.kind = Kind::MouseMove;
            r.position = MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            Input::Post(r);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            r.code = ButtonFromSdl(e.button.button);
            // Leaving before the move is posted means an unmapped button has no effect at all, not
            // even on the mouse position.
            if (r.code < 0) return;
            // The press happens where the button is, even without a motion event before it.
            r.kind = Kind::MouseMove;
            r.position = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
            Input::Post(r);
            // The record is reused: position and button code stay, only the kind changes.
            r.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
            Input::Post(r);
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its values with the opposite sign; multiplying by -1 undoes
            // that, so scrolling has one sign convention on every system.
            const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            r.kind = Kind::Scroll;
            // For a scroll event the position field holds the wheel's movement, not a place on the
            // screen.
            r.position = {e.wheel.preciseX * dir, e.wheel.preciseY * dir};
            Input::Post(r);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats the key-down event while a key is held. Dropping the repeats leaves one
            // KeyDown per physical press.
            if (e.key.repeat) return;
            const KeyCode k = FromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            r.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            r.code = static_cast<int>(k);
            Input::Post(r);
            return;
        }
        case SDL_WINDOWEVENT:
            // Once focus is gone, the releases of held keys and buttons may go to another window,
            // and without this they would stay down in Input.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAll();
            return;
        default:
            return;
    }
}

namespace {
void Pumped(const SDL_Event& e) {
    Translate(e);
}
// The count is read again at each call, so devices that come or go are noticed; it is 0 while
// video is not running.
void AfterPump() {
    Input::SetPlatformTouchDevices(SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumTouchDevices() : 0);
}
}  // namespace

void Attach() {
    SdlWindow::SetEventListener(&Pumped, &AfterPump);
}

}  // namespace Tolq::Engine::SdlInput
