/*
 * Turns queued input events into state that the rest of the program polls during a frame. Post and
 * the simulated calls only queue; BeginFrame, run in the Input phase, ages the old state, applies
 * the queue, then works out touch deltas and smoothed axes. A finger, button or key that has just
 * changed is blocked for the rest of the frame and its later events stay queued, so a quick press
 * and release is seen over two frames. Everything is held in one State without locking, so callers
 * must not use it from several threads at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

namespace {

constexpr int kMaxTouches = 16;
// Deferred events keep their places, so they use up part of the next frame's room.
constexpr int kQueueSize = 512;
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;
constexpr std::int64_t kSimulatedDevice = InputEvent::kScriptDevice;
// Taps within this time and distance of the previous one count up tapCount.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 60.0f;
constexpr float kAxisSpeed = 3.0f;  // units per second, towards and back from the raw value

#if defined(__ANDROID__)
constexpr bool kMouseByDefault = false;
#else
constexpr bool kMouseByDefault = true;
#endif

using RawKind = InputEvent::Kind;

// Identifies a finger by device and number together, so finger 0 on two devices makes two touches.
// Buttons and keys are told apart by RawEvent::code instead.
struct Source {
    std::int64_t device = 0, finger = 0;
    bool operator==(const Source&) const = default;
};

struct RawEvent {
    RawKind kind = RawKind::MouseMove;
    Source src;
    int code = 0;  // button or key
    // Holds the delta, not a position, for a Scroll event.
    Vector2 pos{0, 0};
    TouchType type = TouchType::Direct;
};

struct TouchSlot {
    Source src;
    Touch touch;
    // Position at the start of the frame, from which deltaPosition is measured.
    Vector2 framePos{0, 0};
    // Time of the last reported change, from which deltaTime is measured.
    double lastChange = 0;
};

struct State {
    RawEvent queue[kQueueSize];
    int queued = 0;
    bool overflowWarned = false;

    TouchSlot touches[kMaxTouches];  // active touches in the order they began
    int touchCount = 0;
    Source ignored[kMaxTouches];  // fingers dropped while multi-touch is off
    int ignoredCount = 0;
    Source blocked[kMaxTouches * 2];  // touch sources that already changed phase this frame
    int blockedCount = 0;

    bool multiTouch = true;
    bool declaredTouch = false;
    int platformTouchDevices = 0;
    bool mousePresent = kMouseByDefault;

    Vector2 mouse{0, 0};
    Vector2 scroll{0, 0};
    bool mouseHeld[kButtons] = {}, mouseDown[kButtons] = {}, mouseUp[kButtons] = {};
    bool mouseBlocked[kButtons] = {};
    std::bitset<kKeyCount> keyHeld, keyDown, keyUp, keyBlocked;

    float axisH = 0, axisV = 0;
    // Far in the past, so the first touch starts at tapCount 1.
    double lastTapTime = -1e9;
    Vector2 lastTapPos{0, 0};
    int lastTapCount = 0;
};

State& S() {
    static State s;
    return s;
}

void InputPhase() {
    Input::BeginFrame();
}

// The phase is joined by the first pushed event or DeclareTouchDevice call, not at startup.
void JoinFrame() {
    EngineLoop::Get().AddPhase(FramePhase::Input, Delegate<void()>::From<&InputPhase>());
}

void Push(const RawEvent& e) {
    JoinFrame();
    State& s = S();
    // A full queue drops the new event and keeps the older ones. The warning appears once until
    // BeginFrame clears the flag.
    if (s.queued >= kQueueSize) {
        if (!s.overflowWarned)
            Log::Warning("Input: more than 512 events in one frame; dropping the rest");
        s.overflowWarned = true;
        return;
    }
    s.queue[s.queued++] = e;
}

bool IsBlocked(const Source& src) {
    State& s = S();
    for (int i = 0; i < s.blockedCount; ++i)
        if (s.blocked[i] == src) return true;
    return false;
}

void Block(const Source& src) {
    State& s = S();
    if (!IsBlocked(src) && s.blockedCount < kMaxTouches * 2) s.blocked[s.blockedCount++] = src;
}

TouchSlot* FindTouch(const Source& src) {
    State& s = S();
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[i].src == src) return &s.touches[i];
    return nullptr;
}

int IgnoredIndex(const Source& src) {
    State& s = S();
    for (int i = 0; i < s.ignoredCount; ++i)
        if (s.ignored[i] == src) return i;
    return -1;
}

// Touches that ended this frame still hold their slots, so their ids are not handed out again
// until the next frame.
bool FingerIdInUse(int id) {
    State& s = S();
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[i].touch.fingerId == id) return true;
    return false;
}

bool Ending(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Applies one queued event; false defers it (and everything after it from the same source) to
// the next frame, because its source already changed phase in this one.
bool Apply(const RawEvent& e) {
    State& s = S();
    const double now = Time::unscaledTime();
    switch (e.kind) {
        case RawKind::TouchDown: {
            if (IsBlocked(e.src)) return false;
            if (TouchSlot* t = FindTouch(e.src)) {
                if (Ending(t->touch.phase)) {
                    Block(e.src);
                    return false;
                }
                return true;  // a second down of a finger already down
            }
            // Lifted fingers are not counted, so with multi-touch off a new finger may land in the
            // frame in which the previous one left. They do still count towards the kMaxTouches
            // slots.
            int onScreen = 0;
            for (int i = 0; i < s.touchCount; ++i)
                onScreen += Ending(s.touches[i].touch.phase) ? 0 : 1;
            if ((!s.multiTouch && onScreen > 0) || s.touchCount >= kMaxTouches) {
                if (IgnoredIndex(e.src) < 0 && s.ignoredCount < kMaxTouches)
                    s.ignored[s.ignoredCount++] = e.src;
                return true;
            }
            // Simulated fingers keep the number the script gave them. Others get the lowest free
            // id: with 0 and 2 in use, the new touch gets 1.
            int id = 0;
            if (e.src.device == kSimulatedDevice) {
                id = static_cast<int>(e.src.finger);
                if (FingerIdInUse(id)) {
                    Log::Warning(Cat("Input: simulated finger ", id,
                                     " is already down; ignoring the second down"));
                    return true;
                }
            } else {
                while (FingerIdInUse(id)) ++id;
            }
            TouchSlot& slot = s.touches[s.touchCount++];
            slot.src = e.src;
            slot.touch = Touch{};
            slot.touch.fingerId = id;
            slot.touch.position = e.pos;
            slot.touch.type = e.type;
            slot.touch.phase = TouchPhase::Began;
            // The last tap is recorded when BeginFrame retires an ended touch, so the time runs
            // from that frame. After a single tap, a down 0.3 s later and 20 pixels away gives
            // tapCount 2; one 0.6 s later gives 1.
            const bool again = now - s.lastTapTime <= kMultiTapSeconds &&
                               glm::length(e.pos - s.lastTapPos) <= kMultiTapPixels;
            slot.touch.tapCount = again ? s.lastTapCount + 1 : 1;
            slot.framePos = e.pos;
            slot.lastChange = now;
            // Keeps Began visible for a whole frame, as moves and the release now have to wait.
            Block(e.src);
            return true;
        }
        case RawKind::TouchMove:
        case RawKind::TouchUp:
        case RawKind::TouchCancel: {
            // Moves wait as well, which keeps a finger's events in order. A down, move and up
            // queued together show Began in this frame; in the next, the move and up both apply
            // and the touch is Ended, with the whole distance in its delta.
            if (IsBlocked(e.src)) return false;
            if (const int ig = IgnoredIndex(e.src); ig >= 0) {
                // Lifting or cancelling frees the entry. The last entry fills the gap, as order
                // does not matter in this list.
                if (e.kind != RawKind::TouchMove) s.ignored[ig] = s.ignored[--s.ignoredCount];
                return true;
            }
            TouchSlot* t = FindTouch(e.src);
            if (!t || Ending(t->touch.phase)) return true;
            if (t->touch.phase == TouchPhase::Began) {
                Block(e.src);
                return false;
            }
            // A cancel has no useful position, so the touch keeps its last one.
            if (e.kind != RawKind::TouchCancel) t->touch.position = e.pos;
            if (e.kind == RawKind::TouchMove) {
                // A move does not block its finger, so several moves and a final up can merge into
                // one frame.
                t->touch.phase = TouchPhase::Moved;
            } else {
                t->touch.phase =
                    e.kind == RawKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                Block(e.src);
            }
            return true;
        }
        case RawKind::MouseMove:
            s.mouse = e.pos;
            return true;
        case RawKind::Scroll:
            // Scrolls add up within a frame, and BeginFrame starts again from zero.
            s.scroll += e.pos;
            return true;
        case RawKind::MouseDown:
        case RawKind::MouseUp: {
            const int b = e.code;
            if (b < 0 || b >= kButtons) return true;
            // A press and release queued together give mouseDown in this frame and mouseUp in the
            // next.
            if (s.mouseBlocked[b]) return false;
            const bool down = e.kind == RawKind::MouseDown;
            // An event that repeats the present state sets no edge and blocks nothing.
            if (s.mouseHeld[b] == down) return true;
            s.mouseHeld[b] = down;
            (down ? s.mouseDown : s.mouseUp)[b] = true;
            s.mouseBlocked[b] = true;
            return true;
        }
        case RawKind::KeyDown:
        case RawKind::KeyUp: {
            const int k = e.code;
            // Codes from 1 to kKeyCount - 1 are accepted; others are consumed without effect.
            if (k <= 0 || k >= kKeyCount) return true;
            if (s.keyBlocked[static_cast<std::size_t>(k)]) return false;
            const bool down = e.kind == RawKind::KeyDown;
            // Repeated downs of a held key do not set keyDown again.
            if (s.keyHeld[static_cast<std::size_t>(k)] == down) return true;
            s.keyHeld[static_cast<std::size_t>(k)] = down;
            (down ? s.keyDown : s.keyUp)[static_cast<std::size_t>(k)] = true;
            s.keyBlocked[static_cast<std::size_t>(k)] = true;
            return true;
        }
    }
    return true;
}

// Tells BeginFrame that an event must wait because its finger, button or key is blocked. Mouse
// moves and scrolls never wait, and out-of-range codes go on to Apply, which discards them.
bool DeferredSource(const RawEvent& e) {
    switch (e.kind) {
        case RawKind::TouchDown:
        case RawKind::TouchMove:
        case RawKind::TouchUp:
        case RawKind::TouchCancel:
            return IsBlocked(e.src);
        case RawKind::MouseDown:
        case RawKind::MouseUp:
            return e.code >= 0 && e.code < kButtons && S().mouseBlocked[e.code];
        case RawKind::KeyDown:
        case RawKind::KeyUp:
            return e.code > 0 && e.code < kKeyCount &&
                   S().keyBlocked[static_cast<std::size_t>(e.code)];
        default:
            return false;
    }
}

// Navigation axes and buttons: the keys that drive each name.
struct Binding {
    std::string_view name;
    KeyCode positive[3];
    KeyCode negative[2];
};
// BeginFrame and GetAxis use entries 0 and 1 by position, so Horizontal and Vertical must stay
// first. Unused key places hold KeyCode::None, which the readers skip.
constexpr Binding kBindings[] = {
    {"Horizontal",
     {KeyCode::RightArrow, KeyCode::D, KeyCode::None},
     {KeyCode::LeftArrow, KeyCode::A}},
    {"Vertical", {KeyCode::UpArrow, KeyCode::W, KeyCode::None}, {KeyCode::DownArrow, KeyCode::S}},
    {"Submit",
     {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space},
     {KeyCode::None, KeyCode::None}},
    {"Cancel", {KeyCode::Escape, KeyCode::None, KeyCode::None}, {KeyCode::None, KeyCode::None}},
};

const Binding* FindBinding(std::string_view name) {
    for (const Binding& b : kBindings)
        if (b.name == name) return &b;
    // Remembers the names already reported, so polling a wrong name every frame logs a single
    // error.
    static std::set<std::string, std::less<>> warned;
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Log::Error(Cat("Input: no axis or button named \"", name,
                       "\" (known: Horizontal, Vertical, Submit, Cancel)"));
    }
    return nullptr;
}

// Looks at both key lists, so the Left arrow alone makes GetButton("Horizontal") true.
template <class Pred>
bool AnyKey(const Binding& b, Pred pred) {
    for (KeyCode k : b.positive)
        if (k != KeyCode::None && pred(k)) return true;
    for (KeyCode k : b.negative)
        if (k != KeyCode::None && pred(k)) return true;
    return false;
}

// Each side counts once however many of its keys are held: Right and D give 1, and adding Left
// gives 0.
float Raw(const Binding& b) {
    float v = 0;
    for (KeyCode k : b.positive)
        if (k != KeyCode::None && Input::GetKey(k)) {
            v += 1;
            break;
        }
    for (KeyCode k : b.negative)
        if (k != KeyCode::None && Input::GetKey(k)) {
            v -= 1;
            break;
        }
    return v;
}

// Moves value towards target by at most kAxisSpeed * dt without overshooting. With dt 0.1 and
// target 1, 0 becomes 0.3, 0.6, 0.9, then 1. A reversal restarts from zero, so 0.6 with target -1
// becomes -0.3 in one call.
float Smooth(float value, float target, float dt) {
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;  // reversal snaps
    const float step = kAxisSpeed * dt;
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

}  // namespace

void Input::Post(const InputEvent& e) {
    Push({e.kind, {e.device, e.finger}, e.code, e.position, e.type});
}

// Queues ordinary cancels and releases instead of clearing the state, so pollers see the usual up
// edges. The getters still report everything as held until BeginFrame applies them.
void Input::ReleaseAll() {
    State& s = S();
    for (int i = 0; i < s.touchCount; ++i)
        Push({RawKind::TouchCancel, s.touches[i].src, 0, {}, TouchType::Direct});
    for (int b = 0; b < kButtons; ++b)
        if (s.mouseHeld[b]) Push({RawKind::MouseUp, {}, b, s.mouse, TouchType::Direct});
    for (int k = 1; k < kKeyCount; ++k)
        if (s.keyHeld[static_cast<std::size_t>(k)])
            Push({RawKind::KeyUp, {}, k, {}, TouchType::Direct});
}

void Input::SetPlatformTouchDevices(int count) {
    S().platformTouchDevices = count;
}

// Ageing comes before the queue: blocks left from the last frame would defer its events again, and
// old edges would be reported twice.
void Input::BeginFrame() {
    State& s = S();
    const double now = Time::unscaledTime();

    // Touches that ended last frame go; the rest stand still until an event moves them.
    int w = 0;
    // Compacts the array in place and keeps the survivors in the order they began.
    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot& t = s.touches[i];
        if (Ending(t.touch.phase)) {
            // A cancelled touch is not a tap, so it leaves the multi-tap record alone.
            if (t.touch.phase == TouchPhase::Ended) {
                s.lastTapTime = now;
                s.lastTapPos = t.touch.position;
                s.lastTapCount = t.touch.tapCount;
            }
            continue;
        }
        t.touch.phase = TouchPhase::Stationary;
        t.framePos = t.touch.position;
        if (w != i) s.touches[w] = t;
        ++w;
    }
    s.touchCount = w;
    s.blockedCount = 0;
    s.scroll = {0, 0};
    // Only the one-frame edges and blocks are cleared; mouseHeld carries over until a release
    // arrives.
    for (int b = 0; b < kButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = s.mouseBlocked[b] = false;
    s.keyDown.reset();
    s.keyUp.reset();
    s.keyBlocked.reset();
    s.overflowWarned = false;

    int kept = 0;
    for (int i = 0; i < s.queued; ++i) {
        const RawEvent& e = s.queue[i];
        // Waiting events move to the front in their original order. kept never passes i, so no
        // unread event is overwritten.
        if (DeferredSource(e) || !Apply(e)) s.queue[kept++] = e;
    }
    s.queued = kept;

    // Deltas are taken after the whole queue, so moves merge: a finger at x 10 that goes to 14 and
    // then 20 reports 10.
    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot& t = s.touches[i];
        if (t.touch.phase == TouchPhase::Began) {
            t.touch.deltaPosition = {0, 0};
            t.touch.deltaTime = 0;
        } else if (t.touch.phase != TouchPhase::Stationary) {
            t.touch.deltaPosition = t.touch.position - t.framePos;
            // Measured from the last reported change, so a finger that rested for several frames
            // reports that whole time, not one frame's.
            t.touch.deltaTime = static_cast<float>(now - t.lastChange);
            t.lastChange = now;
        } else {
            t.touch.deltaPosition = {0, 0};
        }
    }

    const float dt = Time::unscaledDeltaTime();
    // Runs after the queue, so keys pressed in this frame already move the axes.
    s.axisH = Smooth(s.axisH, Raw(kBindings[0]), dt);
    s.axisV = Smooth(s.axisV, Raw(kBindings[1]), dt);
}

int Input::touchCount() {
    return S().touchCount;
}

// The reference points into the live slot, which BeginFrame rewrites; copy the Touch to keep it
// beyond the frame.
const Touch& Input::GetTouch(int index) {
    const State& s = S();
    if (index < 0 || index >= s.touchCount)
        throw std::out_of_range(Cat("Input::GetTouch: index ", index,
                                    " is out of range (touchCount ", s.touchCount, ")"));
    return s.touches[index].touch;
}

bool Input::touchSupported() {
    return S().declaredTouch || S().platformTouchDevices > 0;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
// Affects later downs only; fingers already on screen go on as they are.
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}
bool Input::mousePresent() {
    return S().mousePresent;
}
Vector2 Input::mousePosition() {
    return S().mouse;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

// A button outside 0 to 2 reads as not pressed, here and in the Down and Up versions.
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().mouseUp[b];
}

bool Input::GetKey(KeyCode k) {
    return S().keyHeld[static_cast<std::size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keyDown[static_cast<std::size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keyUp[static_cast<std::size_t>(k)];
}
bool Input::anyKey() {
    const State& s = S();
    return s.keyHeld.any() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}
bool Input::anyKeyDown() {
    const State& s = S();
    return s.keyDown.any() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

float Input::GetAxisRaw(std::string_view name) {
    const Binding* b = FindBinding(name);
    return b ? Raw(*b) : 0.0f;
}

// Only Horizontal and Vertical are smoothed. Submit and Cancel give 0 or 1 at once, and an unknown
// name gives 0 with an error logged.
float Input::GetAxis(std::string_view name) {
    if (name == kBindings[0].name) return S().axisH;
    if (name == kBindings[1].name) return S().axisV;
    return GetAxisRaw(name);
}

bool Input::GetButton(std::string_view name) {
    const Binding* b = FindBinding(name);
    return b && AnyKey(*b, [](KeyCode k) { return GetKey(k); });
}

// Edges are tested key by key, so pressing Space while Return is held reports Submit as down
// again.
bool Input::GetButtonDown(std::string_view name) {
    const Binding* b = FindBinding(name);
    return b && AnyKey(*b, [](KeyCode k) { return GetKeyDown(k); });
}

bool Input::GetButtonUp(std::string_view name) {
    const Binding* b = FindBinding(name);
    return b && AnyKey(*b, [](KeyCode k) { return GetKeyUp(k); });
}

// Searches without FindBinding, so asking about an unknown name logs nothing.
bool Input::HasAxisOrButton(std::string_view name) {
    for (const Binding& b : kBindings)
        if (b.name == name) return true;
    return false;
}

namespace {
// Back to no touches, keys or buttons, default settings, nothing pending.
void ResetInput() {
    State& s = S();
    // Rebuilding in the same storage takes every field back to its initialiser in State, so a new
    // field needs no code here.
    s.~State();
    new (&s) State();
}
}  // namespace

TOLQ_SUBSYSTEM("Input", nullptr, &ResetInput, nullptr);

// ---- scripted input ----

void SimulatedInput::DeclareTouchDevice(bool present) {
    // Joins the frame phase even when no event has been sent yet.
    JoinFrame();
    S().declaredTouch = present;
}

void SimulatedInput::SetMousePresent(bool present) {
    S().mousePresent = present;
}

// fingerId becomes the touch's own id; a second finger using a number already down is refused in
// Apply.
void SimulatedInput::TouchDown(int fingerId, Vector2 position, TouchType type) {
    Push({RawKind::TouchDown, {kSimulatedDevice, fingerId}, 0, position, type});
}

void SimulatedInput::TouchMove(int fingerId, Vector2 position) {
    Push({RawKind::TouchMove, {kSimulatedDevice, fingerId}, 0, position, TouchType::Direct});
}

void SimulatedInput::TouchUp(int fingerId, Vector2 position) {
    Push({RawKind::TouchUp, {kSimulatedDevice, fingerId}, 0, position, TouchType::Direct});
}

// Needs no position, since Apply leaves a cancelled touch where it was.
void SimulatedInput::TouchCancel(int fingerId) {
    Push({RawKind::TouchCancel, {kSimulatedDevice, fingerId}, 0, {}, TouchType::Direct});
}

void SimulatedInput::MouseMove(Vector2 position) {
    Push({RawKind::MouseMove, {}, 0, position, TouchType::Direct});
}

void SimulatedInput::MouseDown(MouseButton button) {
    Push({RawKind::MouseDown, {}, static_cast<int>(button), {}, TouchType::Direct});
}

void SimulatedInput::MouseUp(MouseButton button) {
    Push({RawKind::MouseUp, {}, static_cast<int>(button), {}, TouchType::Direct});
}

// Several calls before one BeginFrame are summed into a single mouseScrollDelta.
void SimulatedInput::Scroll(Vector2 delta) {
    Push({RawKind::Scroll, {}, 0, delta, TouchType::Direct});
}

// Only queued here: GetKeyDown turns true once BeginFrame has applied it, and for that frame
// alone.
void SimulatedInput::KeyDown(KeyCode key) {
    Push({RawKind::KeyDown, {}, static_cast<int>(key), {}, TouchType::Direct});
}

void SimulatedInput::KeyUp(KeyCode key) {
    Push({RawKind::KeyUp, {}, static_cast<int>(key), {}, TouchType::Direct});
}

}  // namespace Tolq::Engine
