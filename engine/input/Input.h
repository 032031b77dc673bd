#pragma once
// Touches, mouse, keys and the named axes and buttons, as they stand in the current frame.
// A platform input backend (engine/input/sdl, or the browser's) translates its events into
// InputEvents and posts them; BeginFrame (FramePhase::Input) turns what arrived since the last
// frame into this frame's state. Positions are pixels from the bottom-left corner of the screen.
// Scripted input (SimulatedInput) enters the same queue.
//
// Each touch, button and key changes phase at most once per frame: a tap whose down and up
// arrive between two frames begins in one frame and ends in the next, so nothing is missed and
// nothing is seen twice.
#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since the previous frame
    float deltaTime = 0;          // seconds since the touch last changed
    int tapCount = 1;             // quick taps at nearly the same spot count up
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
};

// One platform event in the engine's terms. Backends drop what the platform synthesised (touches
// made from the mouse, mouse events made from touches), so one tap is never seen twice.
struct InputEvent {
    enum class Kind : std::uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        KeyDown,
        KeyUp
    };
    // Scripted fingers keep the finger number they were given as Touch::fingerId; platform
    // fingers get the lowest free id.
    static constexpr std::int64_t kScriptDevice = INT64_MIN;

    Kind kind = Kind::MouseMove;
    std::int64_t device = 0, finger = 0;  // touches: which screen and which finger on it
    int code = 0;                         // MouseButton or KeyCode
    Vector2 position{0, 0};               // pixels; Scroll: the wheel delta (+y up)
    TouchType type = TouchType::Direct;
};

class Input {
public:
    // Platform side: queues one event for the next BeginFrame (at most 512 a frame; the rest
    // are dropped with a warning). Allocates nothing.
    static void Post(const InputEvent& e);
    // The window lost focus: lifts that happen meanwhile never arrive, so every touch is
    // cancelled and every held button and key released, in the next frame.
    static void ReleaseAll();
    // Touch screens the platform reports (touchSupported).
    static void SetPlatformTouchDevices(int count);
    // Applies the events that arrived since the last frame. Runs at FramePhase::Input.
    static void BeginFrame();

    // Touches on the screen this frame, in the order they began; ended and cancelled ones are
    // still listed in the frame they end.
    static int touchCount();
    // The touch at index (0 ≤ index < touchCount()); throws std::out_of_range otherwise.
    static const Touch& GetTouch(int index);
    // Whether the device has a touch screen (the platform reports one, or a script declared one).
    static bool touchSupported();
    // Off: only the first finger on the screen is tracked; others are ignored until they lift.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool mousePresent();
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();  // this frame; +y scrolls up
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows, W/S): raw values are
    // −1, 0 or 1; smoothed ones move towards the raw value at 3 units per second and snap to 0
    // when the direction reverses.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // "Submit" (Return, keypad Enter, Space), "Cancel" (Escape: also the back key), and the two
    // axes read as buttons. An unknown name logs an error once and reads as not pressed.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool HasAxisOrButton(std::string_view name);
};

// Scripted input for tests and input scripts: a declared touch device and injected touches,
// mouse and keys. Injected events queue up like platform events and take effect at the next
// frame's BeginFrame, frame by frame.
class SimulatedInput {
public:
    static void DeclareTouchDevice(bool present = true);
    static void SetMousePresent(bool present);

    static void TouchDown(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    static void MouseMove(Vector2 position);
    static void MouseDown(MouseButton button);
    static void MouseUp(MouseButton button);
    static void Scroll(Vector2 delta);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
};

}  // namespace Tolq::Engine
