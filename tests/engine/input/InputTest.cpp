// Input state: one phase change per frame, multi-touch switch, keys, axes, platform events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/platform/Platform.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// Events are queued through SimulatedInput or SdlInput::Translate and read back through Input once
// Frames has run, so the number of frames between the two is part of what these tests check.
class InputTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The SDL test's pixel values rest on this size.
        Platform::SetScreen(640, 960);
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Takes an index into the current touch list, not a finger id.
    static TouchPhase Phase(int i) { return Input::GetTouch(i).phase; }
};

TEST_F(InputTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    SimulatedInput::TouchDown(3, {100, 200});
    SimulatedInput::TouchMove(3, {110, 200});
    // All three events wait before the first frame. That frame shows the press alone, still at
    // (100, 200), so a quick tap cannot be lost.
    SimulatedInput::TouchUp(3, {120, 200});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Phase(0), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // The move and the lift that arrived after the press merge into the next frame.
    EXPECT_EQ(Phase(0), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 200));
    // The delta runs from the last reported position, so it spans both the move and the lift: 120
    // - 100 = 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    // An ended touch stays listed for one frame and then drops out.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesMoveStandStillAndCancel) {
    SimulatedInput::TouchDown(0, {10, 10});
    Frames(1);
    SimulatedInput::TouchMove(0, {15, 12});
    // Moves within one frame merge: from the reported (10, 10) to (20, 14) gives a delta of (10,
    // 4).
    SimulatedInput::TouchMove(0, {20, 14});
    Frames(1);
    EXPECT_EQ(Phase(0), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 4));
    // With no new event the touch stays listed, but turns Stationary and its delta goes back to
    // zero.
    Frames(1);
    EXPECT_EQ(Phase(0), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    SimulatedInput::TouchCancel(0);
    Frames(1);
    EXPECT_EQ(Phase(0), TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // An index past the count throws; it does not return an empty touch.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    SimulatedInput::TouchDown(0, {10, 10});
    Frames(1);
    SimulatedInput::TouchDown(1, {50, 50});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    // The first lifts; the second stays ignored until it lifts too.
    SimulatedInput::TouchUp(0, {10, 10});
    // One frame reports the lift and the next clears it. A count of 0 then shows that the finger
    // still down has not taken the first one's place.
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    SimulatedInput::TouchMove(1, {60, 60});
    SimulatedInput::TouchUp(1, {60, 60});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    Input::SetMultiTouchEnabled(true);
    // Presses of different fingers do not wait for each other: both begin in the same frame.
    SimulatedInput::TouchDown(0, {10, 10});
    SimulatedInput::TouchDown(1, {50, 50});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, QuickTapsAtOneSpotCountUp) {
    // A round lasts three frames, about 0.05 s at 60 frames a second, so the presses are close
    // enough to count as one series.
    for (int expected = 1; expected <= 3; ++expected) {
        SimulatedInput::TouchDown(0, {100, 100});
        Frames(1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, expected);
        SimulatedInput::TouchUp(0, {100, 100});
        // The first frame ends the touch and the second removes it, so the next press is alone at
        // index 0.
        Frames(2);
    }
    Frames(60);  // a second later it starts over
    SimulatedInput::TouchDown(0, {100, 100});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, KeysAndButtonsChangeOncePerFrame) {
    SimulatedInput::KeyDown(KeyCode::Escape);
    // The release waits for the second frame; applied at once, it would hide the press from anyone
    // polling once a frame.
    SimulatedInput::KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The named button "Cancel" is answered by the Escape key.
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    SimulatedInput::MouseMove({30, 40});
    SimulatedInput::MouseDown(MouseButton::Left);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    // Only the down edge ends after a frame; the button itself stays held.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    SimulatedInput::Scroll({0, 2});
    // Wheel turns within one frame add up, 2 + 1 = 3, and the next frame starts from zero again.
    SimulatedInput::Scroll({0, 1});
    Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, AxesFromArrowsAndLetters) {
    SimulatedInput::KeyDown(KeyCode::D);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The raw axis jumps to 1 at once, while the smoothed one climbs by 3 a second: 3 / 60 = 0.05
    // in the first frame.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-5f);
    EXPECT_TRUE(Input::GetButtonDown("Horizontal"));
    // At 0.05 a frame the top is reached after 20 frames; the exact 1 after 30 shows that the
    // value stops there.
    Frames(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Reversing snaps through zero.
    SimulatedInput::KeyUp(KeyCode::D);
    SimulatedInput::KeyDown(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Without the snap one step back from 1 would read 0.95; starting from zero it reads -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60, 1e-5f);
    SimulatedInput::KeyDown(KeyCode::W);
    SimulatedInput::KeyDown(KeyCode::DownArrow);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);  // both ways at once cancel out
    SimulatedInput::KeyDown(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    // An unknown name reads as not pressed and is logged; it does not throw.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Logged("no axis or button named \"Jump\""));
}

// Builds a touch event as SDL would send it: x and y are fractions of the window, with y growing
// downwards. The device matters too, since SDL_MOUSE_TOUCHID marks a touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, PlatformEventsArriveInScreenPixelsAndSynthesisedOnesAreDropped) {
    // A touch made from the mouse, and mouse events made from a touch, are never seen.
    SdlInput::Translate(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f));
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    // This id marks the click as made from a touch; the real click further down carries 0.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    SdlInput::Translate(fake);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Finger coordinates are fractions of the window from its top-left corner.
    SdlInput::Translate(Finger(SDL_FINGERDOWN, 7, 1234567, 0.25f, 0.75f));
    SdlInput::Translate(Finger(SDL_FINGERDOWN, 7, 99, 0.5f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // platform finger ids become small numbers
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // x is 0.25 × 640 = 160. y is flipped to count from the bottom: (1 - 0.75) × 960 = 240.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 240));
    SdlInput::Translate(Finger(SDL_FINGERUP, 7, 1234567, 0.25f, 0.75f));
    // The lift is reported, then the touch leaves the list. Finger 99 keeps id 1 but moves up to
    // index 0, so the next press lands at index 1: list order and ids are independent.
    Frames(2);
    SdlInput::Translate(Finger(SDL_FINGERDOWN, 7, 555, 0.1f, 0.1f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id comes back

    // Mouse rows count up from the bottom; the phone's back key reads as Escape.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.which = 0;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 0;
    SdlInput::Translate(click);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    SdlInput::Translate(back);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Row 0 is the top one: 960 - 1 - 0 = 959.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 959));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    // Losing focus lets go of everything held.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::Translate(lost);
    Frames(1);
    // Index 0 is finger 99, which never lifted, so its touch is Canceled and not Ended. The mouse
    // button and Escape are released although no release event came for them.
    EXPECT_EQ(Phase(0), TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TouchSupportIsDeclaredOrReported) {
    EXPECT_FALSE(Input::touchSupported());
    // Takes effect at once, with no frame in between.
    SimulatedInput::DeclareTouchDevice(true);
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_TRUE(Input::mousePresent());
    // Mouse presence is a separate switch, which declaring a touch device leaves alone.
    SimulatedInput::SetMousePresent(false);
    EXPECT_FALSE(Input::mousePresent());
}

}  // namespace
