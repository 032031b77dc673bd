// The game's input module: the ban, touch-or-mouse by device, records kept through the lifting
// frame, click counts, and taps that are never delivered twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include "FrameworkInputSupport.h"
#include "engine/input/sdl/SdlInput.h"
#include "framework/input/TQEventTriggerListener.h"

using namespace Tolq;
using namespace Tolq::Engine;
using TolqTest::DragRecorder;
using TolqTest::EventRecorder;
using Lines = std::vector<std::string>;

namespace {

class InputModuleTest : public TolqTest::FrameworkPointerTest {};

TEST_F(InputModuleTest, TheBanStopsEverythingUntilItIsCleared) {
    Target<DragRecorder>("card", 0, 0);
    struct Form : Component, ISubmitHandler {
        int submits = 0;
        void OnSubmit(BaseEventData&) override { ++submits; }
    };
    GameObject* sel = GameObject::Create("form");
    auto* form = sel->AddComponent<Form>();
    eventSystem->SetSelectedGameObject(sel);

    module->SetBan(true);
    Tap(Screen(0, 0));
    SimulatedInput::TouchDown(0, Screen(0, 0));
    Frames(1);
    SimulatedInput::TouchMove(0, Screen(1, 0));
    Frames(1);
    SimulatedInput::TouchUp(0, Screen(1, 0));
    SimulatedInput::KeyDown(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(form->submits, 0);
    EXPECT_EQ(module->PointerDataCount(), 0u);  // records are not even made

    SimulatedInput::KeyUp(KeyCode::Return);
    Frames(1);
    module->SetBan(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(TakeLog(), (Lines{"card:enter", "card:down", "card:init", "card:up", "card:click",
                                "card:exit"}));
}

TEST_F(InputModuleTest, OnATouchDeviceTheMouseIsIgnored) {
    Target("button", 0, 0);
    SimulatedInput::MouseMove(Screen(0, 0));
    SimulatedInput::MouseDown(MouseButton::Left);
    Frames(1);
    SimulatedInput::MouseUp(MouseButton::Left);
    Frames(2);
    EXPECT_EQ(TakeLog(), Lines{});
    // Without a touch screen the same mouse clicks.
    SimulatedInput::DeclareTouchDevice(false);
    SimulatedInput::MouseDown(MouseButton::Left);
    Frames(1);
    SimulatedInput::MouseUp(MouseButton::Left);
    Frames(1);
    // The press step runs before the move step that enters.
    EXPECT_EQ(TakeLog(), (Lines{"button:down", "button:enter", "button:up", "button:click"}));
    EXPECT_EQ(module->GetFocusedGameObject()->name(), "button");
}

TEST_F(InputModuleTest, ATouchRecordOutlivesItsFingerUntilTheScreenIsEmpty) {
    Target("a", 0, 0);
    Target("b", 3, 0);
    SimulatedInput::TouchDown(0, Screen(0, 0));
    SimulatedInput::TouchDown(1, Screen(3, 0));
    Frames(1);
    SimulatedInput::TouchUp(0, Screen(0, 0));
    Frames(1);
    // The lifting frame: the record still names what was under the finger.
    PointerEventData* lifted = module->GetCurPointerData(0);
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->pointerCurrentRaycast().gameObject->name(), "a");
    EXPECT_EQ(lifted->pointerEnter(), nullptr);  // but the finger has left it
    Frames(1);
    EXPECT_NE(module->GetCurPointerData(0), nullptr);  // another finger is still down
    SimulatedInput::TouchUp(1, Screen(3, 0));
    Frames(1);
    EXPECT_NE(module->GetCurPointerData(1), nullptr);
    Frames(1);
    EXPECT_EQ(module->GetCurPointerData(0), nullptr);
    EXPECT_EQ(module->GetCurPointerData(1), nullptr);
    EXPECT_EQ(module->GetCurPointerData(7), nullptr);  // asking never makes one
    EXPECT_EQ(module->PointerDataCount(), 0u);
}

TEST_F(InputModuleTest, LosingFocusReleasesEachHeldPointerOnce) {
    struct Case {
        const char* what;
        bool touch;
        bool dragged;
        int framesUnfocused;  // 0: focus comes back before the next frame
        Lines expected;
    } cases[] = {
        {"held finger", true, false, 5, {"card:up", "card:exit"}},
        {"dragging finger", true, true, 5, {"card:up", "card:end", "card:exit"}},
        // The mouse is still over the card when the focus is back.
        {"held button", false, false, 5, {"card:up", "card:exit", "card:enter"}},
        {"dragging mouse", false, true, 5, {"card:up", "card:end", "card:exit", "card:enter"}},
        {"focus back at once", true, true, 0, {"card:up", "card:end", "card:exit"}},
    };
    Target<DragRecorder>("card", 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedInput::DeclareTouchDevice(c.touch);
        auto press = [&](Vector2 at) {
            if (c.touch) return SimulatedInput::TouchDown(0, at);
            SimulatedInput::MouseMove(at);
            SimulatedInput::MouseDown(MouseButton::Left);
        };
        auto move = [&](Vector2 at) {
            if (c.touch) return SimulatedInput::TouchMove(0, at);
            SimulatedInput::MouseMove(at);
        };
        press(Screen(0, 0));
        Frames(1);
        if (c.dragged) {
            move(Screen(0.3f, 0));
            Frames(1);
        }
        TakeLog();
        WindowFocus(false);
        Frames(c.framesUnfocused);
        WindowFocus(true);
        Frames(2);
        // The lift that comes later (or never) adds nothing, and no click or drop is made.
        if (c.touch)
            SimulatedInput::TouchUp(0, Screen(0.3f, 0));
        else
            SimulatedInput::MouseUp(MouseButton::Left);
        Frames(2);
        EXPECT_EQ(TakeLog(), c.expected);
        if (!c.touch) {
            SimulatedInput::MouseMove(Screen(-3, -3));
            Frames(1);
            TakeLog();
        }
    }
}

TEST_F(InputModuleTest, TwoTapsCountAsADoubleClickOnlyWhenQuick) {
    struct Case {
        int framesBetweenPresses;
        int clickCount;
    } cases[] = {{15, 2}, {21, 1}};  // 0.25 s and 0.35 s
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBetweenPresses);
        GameObject* b = Target("button", 0, 0);
        SimulatedInput::TouchDown(0, Screen(0, 0));
        Frames(1);
        SimulatedInput::TouchUp(0, Screen(0, 0));
        Frames(c.framesBetweenPresses - 1);
        SimulatedInput::TouchDown(0, Screen(0, 0));
        Frames(1);
        SimulatedInput::TouchUp(0, Screen(0, 0));
        Frames(1);
        EXPECT_EQ(b->GetComponent<EventRecorder>()->lastClickCount, c.clickCount);
        GameObject::DestroyImmediate(b);
        Frames(30);
    }
}

TEST_F(InputModuleTest, ATouchThatEndsLeavesWhatItWasOver) {
    GameObject* panel = Target("panel", 0, 0);
    Target("icon", 0, 0, -1, panel);
    Tap(Screen(0, 0));
    // Every object entered hears the exit.
    EXPECT_EQ(TakeLog(), (Lines{"icon:enter", "panel:enter", "icon:down", "icon:up", "icon:click",
                                "icon:exit", "panel:exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
}

TEST_F(InputModuleTest, NoTapIsDeliveredTwice) {
    // The platform may report a touch and the mouse events it made from it; only the touch
    // counts, and a click on a touch device comes from the touch alone.
    GameObject* b = Target("button", 0, 0);
    int clicks = 0;
    struct Counter {
        int* n;
        void On(GameObject*, PointerEventData&) { ++*n; }
    } counter{&clicks};
    TQEventTriggerListener::Get(b)->OnClick.Add(VoidDelegate1::Bind<&Counter::On>(&counter));
    const Vector2 at = Screen(0, 0);
    auto finger = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = 11;
        e.tfinger.x = at.x / 640.0f;
        e.tfinger.y = 1.0f - at.y / 960.0f;
        SdlInput::Translate(e);
    };
    auto mouse = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(960 - at.y);
        SdlInput::Translate(e);
    };
    finger(SDL_FINGERDOWN);
    mouse(SDL_MOUSEBUTTONDOWN);
    finger(SDL_FINGERUP);
    mouse(SDL_MOUSEBUTTONUP);
    Frames(3);
    EXPECT_EQ(clicks, 1);
    // A real mouse click as well, on this touch device: still one click per tap.
    SimulatedInput::MouseMove(at);
    SimulatedInput::MouseDown(MouseButton::Left);
    finger(SDL_FINGERDOWN);
    Frames(1);
    SimulatedInput::MouseUp(MouseButton::Left);
    finger(SDL_FINGERUP);
    Frames(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputModuleTest, FramesOfFiveTouchesOverThreeHundredGraphicsAllocateNothing) {
    for (int p = 0; p < 15; ++p) {
        Image* panel = MakeImage<void>("panel" + std::to_string(p), nullptr, {0, 0}, {600, 900});
        for (int i = 0; i < 19; ++i) {
            Image* img = MakeImage<void>(
                "g" + std::to_string(i), panel->gameObject(),
                {(i % 5) * 110.0f - 220, (i / 5) * 200.0f - 300 + p * 3.0f}, {100, 100});
            if (i % 3 == 0) TQEventTriggerListener::Get(img->gameObject());
        }
    }
    auto cycle = [&] {
        for (int f = 0; f < 5; ++f) SimulatedInput::TouchDown(f, UiScreen(-220.0f + f * 110, -300));
        Frames(1);
        for (int k = 1; k <= 6; ++k) {
            for (int f = 0; f < 5; ++f)
                SimulatedInput::TouchMove(f, UiScreen(-220.0f + f * 110, -300.0f + 40 * k));
            Frames(1);
        }
        for (int f = 0; f < 5; ++f) SimulatedInput::TouchUp(f, UiScreen(-220.0f + f * 110, -60));
        Frames(3);
    };
    cycle();  // pointer records, handler lists and the draw list reach their size
    cycle();
    TolqTest::AllocationCounter counter;
    cycle();
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
