// Pointer events through the real event system: synthetic touches and mouse, 2D hits.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PointerTestSupport.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/CountingAllocator.h"

using namespace Tolq::Engine;
using TolqTest::DragRecorder;
using TolqTest::EventRecorder;
using Log = std::vector<std::string>;

namespace {

// Each test places targets in world units, feeds simulated input at the matching screen points and
// runs frames so that the module handles it. TakeLog hands over the entries since the last call,
// so consecutive checks each see only their own step.
class EventSystemTest : public TolqTest::PointerTest<StandaloneInputModule> {};

TEST_F(EventSystemTest, ATapClicksWhatItPressed) {
    Target("button", 0, 0);
    Tap(Screen(0, 0));
    // A lifted finger is no longer over anything, so a touch closes with an exit after the click.
    // The mouse test further down gets no such exit.
    EXPECT_EQ(TakeLog(),
              (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(EventSystemTest, PressAndReleaseOverDifferentObjectsIsNoClick) {
    Target("a", 0, 0);
    Target("b", 3, 0);
    SimulatedInput::TouchDown(0, Screen(0, 0));
    Frames(1);
    SimulatedInput::TouchMove(0, Screen(3, 0));
    Frames(1);
    SimulatedInput::TouchUp(0, Screen(3, 0));
    Frames(1);
    // The up goes to "a", which took the down, although the finger is over "b" by then. The exit
    // belongs to "b", the object last under the finger. The click is missing because press and
    // release met different objects.
    EXPECT_EQ(TakeLog(), (Log{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheParentChain) {
    GameObject* panel = Target("panel", 0, 0);
    // At z = -1 the icon lies nearer than the panel at 0 and takes the hit. Having no handler of
    // its own, it makes the events climb to its parent.
    GameObject* icon = Target<void>("icon", 0, 0, -1, panel);  // in front, no handler
    (void)icon;
    Tap(Screen(0, 0));
    // Enter goes to every object from the hit one up; down and click to the nearest handler.
    EXPECT_EQ(TakeLog(),
              (Log{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
}

TEST_F(EventSystemTest, DraggingPastTheThresholdIsADragNotAClick) {
    GameObject* card = Target<DragRecorder>("card", 0, 0);
    Target<DragRecorder>("slot", 3, 0);
    (void)card;
    const Vector2 start = Screen(0, 0);
    SimulatedInput::TouchDown(0, start);
    Frames(1);
    SimulatedInput::TouchMove(0, start + Vector2(9, 0));  // under the 10-pixel threshold
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"card:enter", "card:down", "card:init"}));
    // This step is only 3 pixels from the previous position but 12 from the press point. The drag
    // that follows shows that the threshold is measured from where the finger went down.
    SimulatedInput::TouchMove(0, start + Vector2(12, 0));
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"card:begin", "card:drag"}));
    SimulatedInput::TouchMove(0, Screen(3, 0));
    Frames(1);
    SimulatedInput::TouchUp(0, Screen(3, 0));
    Frames(1);
    // Released over the slot: the press target lets go, the slot takes the drop, the drag ends.
    EXPECT_EQ(TakeLog(), (Log{"card:exit", "slot:enter", "card:drag", "card:up", "slot:drop",
                              "card:end", "slot:exit"}));
}

TEST_F(EventSystemTest, DraggingAParentTakesThePressFromTheChild) {
    GameObject* list = Target<DragRecorder>("list", 0, 0);
    Target("item", 0, 0, -1, list);
    const Vector2 start = Screen(0, 0);
    SimulatedInput::TouchDown(0, start);
    Frames(1);
    // One move of 30 pixels crosses the threshold at once, so begin and the first drag fall in the
    // same frame. The item gets its up between them, before the finger is lifted, because the list
    // takes over the press there.
    SimulatedInput::TouchMove(0, start + Vector2(0, 30));
    Frames(1);
    SimulatedInput::TouchUp(0, start + Vector2(0, 30));
    Frames(1);
    // The item is no click; the drop goes up the chain from the item to the list.
    EXPECT_EQ(TakeLog(),
              (Log{"item:enter", "list:enter", "item:down", "list:init", "list:begin", "item:up",
                   "list:drag", "list:drop", "list:end", "item:exit", "list:exit"}));
}

TEST_F(EventSystemTest, ClickCountsDependOnTheGapBetweenTaps) {
    struct Case {
        int gapFrames;
        int expected;
    } cases[] = {{15, 2}, {21, 1}};  // 0.25 s and 0.35 s from press to press at 60 fps
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapFrames);
        GameObject* b = Target("button", 0, 0);
        auto* rec = b->GetComponent<EventRecorder>();
        SimulatedInput::TouchDown(0, Screen(0, 0));
        Frames(1);
        SimulatedInput::TouchUp(0, Screen(0, 0));
        // The press already used one frame, so gapFrames - 1 more put the second press exactly
        // gapFrames after the first: 1 + 14 = 15 frames, or 0.25 s.
        Frames(c.gapFrames - 1);
        SimulatedInput::TouchDown(0, Screen(0, 0));
        Frames(1);
        SimulatedInput::TouchUp(0, Screen(0, 0));
        Frames(1);
        EXPECT_EQ(rec->lastClickCount, c.expected);
        GameObject::DestroyImmediate(b);
        // Half a second passes before the next case. That is longer than the 0.35 s gap that
        // restarts the count, so the last taps cannot add to the next case's clicks.
        Frames(30);
    }
}

TEST_F(EventSystemTest, HitsSortBySortingLayerThenOrderThenDistance) {
    // The order of this list ranks the layers: "Front" comes after "Default" and so is drawn and
    // hit above it.
    SortingLayer::SetLayers({"Default", "Front"});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        const char* winner;
    } cases[] = {
        {"nearer wins at equal sorting", "Default", 0, 1, "Default", 0, 0, "b"},
        {"higher order beats nearer", "Default", 1, 1, "Default", 0, 0, "a"},
        {"later layer beats higher order", "Front", 0, 1, "Default", 5, 0, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both targets share one spot, so only depth and sorting can decide. In the last two cases
        // "a" is the farther one, at z = 1 against 0, and wins by its sorting alone.
        GameObject* a = Target("a", 0, 0, c.zA);
        GameObject* b = Target("b", 0, 0, c.zB);
        auto* ra = a->AddComponent<SpriteRenderer>();
        ra->SetSortingLayerName(c.layerA);
        ra->SetSortingOrder(c.orderA);
        auto* rb = b->AddComponent<SpriteRenderer>();
        rb->SetSortingLayerName(c.layerB);
        rb->SetSortingOrder(c.orderB);
        Tap(Screen(0, 0));
        Log log = TakeLog();
        ASSERT_FALSE(log.empty());
        // Entry 0 is the enter and entry 1 the down, whose name tells which target won the hit.
        EXPECT_EQ(log[1], std::string(c.winner) + ":down");
        // Targets left in place would compete with those of the next case at the same spot.
        GameObject::DestroyImmediate(a);
        GameObject::DestroyImmediate(b);
    }
}

TEST_F(EventSystemTest, TheMouseIsUsedWhereTheDeviceHasNoTouchScreen) {
    SimulatedInput::DeclareTouchDevice(false);
    Target<DragRecorder>("a", 0, 0);
    SimulatedInput::MouseMove(Screen(0, 0));
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"a:enter"}));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    SimulatedInput::MouseDown(MouseButton::Left);
    Frames(1);
    SimulatedInput::MouseUp(MouseButton::Left);
    // The scroll shares a frame with the release, and the expected log puts it after the up and
    // the click.
    SimulatedInput::Scroll({0, 1});
    Frames(1);
    // The mouse stays over the object after the click: no exit.
    EXPECT_EQ(TakeLog(), (Log{"a:down", "a:init", "a:up", "a:click", "a:scroll"}));
    SimulatedInput::MouseMove(Screen(4, 0));
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"a:exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    EXPECT_EQ(module->GetCurrentFocusedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AStillPointerIsTestedAgainOnlyNowAndThen) {
    // Adds no results, so it leaves the hits of the other raycasters as they are and just counts
    // how often the event system tests the scene.
    struct CountingRaycaster : BaseRaycaster {
        int calls = 0;
        void Raycast(const PointerEventData&, std::vector<RaycastResult>&) override { ++calls; }
        Camera* eventCamera() const override { return nullptr; }
    };
    auto* counter = GameObject::Create("counter")->AddComponent<CountingRaycaster>();
    constexpr int kRecheck = StandaloneInputModule::kIdleRecheckFrames;
    struct Case {
        const char* what;
        bool touch;
    } cases[] = {{"mouse", false}, {"held finger", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedInput::DeclareTouchDevice(c.touch);
        GameObject* a = Target("a", 0, 0);
        if (c.touch)
            SimulatedInput::TouchDown(0, Screen(0, 0));
        else
            SimulatedInput::MouseMove(Screen(0, 0));
        Frames(1);
        // A held finger also logs a down here while the mouse logs the enter alone, so only the
        // first entry is compared.
        EXPECT_EQ(TakeLog().front(), "a:enter");
        // What lies under the still pointer goes away: its exit comes by the next recheck, and
        // the frames between test nothing.
        counter->calls = 0;
        a->transform()->SetPosition({4, 0, 0});
        // Neither pointer moves during these frames. The single raycast counted in them is the
        // periodic recheck, and it is what brings the exit.
        Frames(kRecheck);
        EXPECT_EQ(TakeLog(), (Log{"a:exit"}));
        EXPECT_EQ(counter->calls, 1);
        if (c.touch) SimulatedInput::TouchUp(0, Screen(0, 0));
        Frames(1);
        GameObject::DestroyImmediate(a);
        // Drops what the release and the destruction logged, such as the finger's up, so that the
        // next case starts with an empty log.
        TakeLog();
    }
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    struct Thrower : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override {
            throw std::runtime_error("broken handler");
        }
    };
    GameObject* go = Target("button", 0, 0);
    // The target already carries one recorder, and the thrower sits between it and the second one
    // added below. Two downs and two clicks in the log therefore mean that the exception stopped
    // neither recorder nor the click that follows.
    go->AddComponent<Thrower>();
    go->AddComponent<EventRecorder>();
    Tap(Screen(0, 0));
    EXPECT_TRUE(Logged("broken handler"));
    Log log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:down"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:click"), 2);
}

TEST_F(EventSystemTest, HoldingADirectionMovesAtOnceThenAfterTheDelayThenAtTheRate) {
    struct Mover : Component, IMoveHandler {
        std::vector<float> times;
        void OnMove(AxisEventData& e) override {
            if (e.moveDir == MoveDirection::Right)
                times.push_back(static_cast<float>(Time::unscaledTime()));
        }
    };
    GameObject* sel = GameObject::Create("selected");
    auto* mover = sel->AddComponent<Mover>();
    // Moves go to the selected object, not to one under the pointer, so this target needs no
    // position on the screen.
    eventSystem->SetSelectedGameObject(sel);
    SimulatedInput::DeclareTouchDevice(false);
    SimulatedInput::KeyDown(KeyCode::RightArrow);
    Frames(1);
    // Taken after the first frame, so it equals the time at which the first move was delivered.
    const float t0 = static_cast<float>(Time::unscaledTime());
    Frames(60);
    ASSERT_GE(mover->times.size(), 3u);
    EXPECT_FLOAT_EQ(mover->times[0], t0);
    // Repeats can only happen on a frame, so each may come up to one frame, 1/60 s, off its
    // nominal time. The small extra term covers float rounding.
    EXPECT_NEAR(mover->times[1] - t0, 0.5f, 1.0f / 60 + 1e-4f);
    EXPECT_NEAR(mover->times[2] - mover->times[1], 0.1f, 1.0f / 60 + 1e-4f);
    // Six repeats at 0.1 s fill the second that follows the delay.
    EXPECT_NEAR(static_cast<float>(mover->times.size()), 6.0f, 1.0f);
}

TEST_F(EventSystemTest, SubmitAndCancelGoToTheSelection) {
    struct Form : Component, ISubmitHandler, ICancelHandler {
        int submits = 0, cancels = 0;
        void OnSubmit(BaseEventData&) override { ++submits; }
        void OnCancel(BaseEventData&) override { ++cancels; }
    };
    GameObject* sel = GameObject::Create("form");
    auto* form = sel->AddComponent<Form>();
    eventSystem->SetSelectedGameObject(sel);
    SimulatedInput::KeyDown(KeyCode::Return);
    SimulatedInput::KeyDown(KeyCode::Escape);
    // Both keys stay down through two frames, yet each count must be 1: holding a key does not
    // submit or cancel again.
    Frames(2);
    EXPECT_EQ(form->submits, 1);
    EXPECT_EQ(form->cancels, 1);
}

// Only raises a shared number, because a recorder that builds log strings would itself allocate
// and spoil the measurement. The number is static, so it sums the calls of all targets, including
// those from the warm-up until it is reset.
struct Counting : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler {
    static inline int calls = 0;
    void OnPointerDown(PointerEventData&) override { ++calls; }
    void OnPointerUp(PointerEventData&) override { ++calls; }
    void OnPointerClick(PointerEventData&) override { ++calls; }
    void OnPointerEnter(PointerEventData&) override { ++calls; }
    void OnPointerExit(PointerEventData&) override { ++calls; }
    void OnBeginDrag(PointerEventData&) override { ++calls; }
    void OnDrag(PointerEventData&) override { ++calls; }
};

TEST_F(EventSystemTest, AFrameOfFiveTouchesAllocatesNothing) {
    // Twenty targets 0.4 apart form a row from x = -4 to 3.6, which spans the five fingers at -3,
    // -1.5, 0, 1.5 and 3.
    for (int i = 0; i < 20; ++i) Target<Counting>("t" + std::to_string(i), -4.0f + i * 0.4f, 0);
    auto touchAll = [&](bool down) {
        for (int f = 0; f < 5; ++f) {
            const Vector2 at = Screen(-3.0f + f * 1.5f, 0);
            if (down)
                SimulatedInput::TouchDown(f, at);
            else
                SimulatedInput::TouchUp(f, at);
        }
    };
    // Warm up: every pointer record (five fingers and, between touches, the mouse) exists once.
    for (int round = 0; round < 2; ++round) {
        touchAll(true);
        Frames(2);
        touchAll(false);
        Frames(2);
    }
    Counting::calls = 0;
    // Counts from its construction on, so it has to come after the targets are built and the
    // warm-up rounds are over.
    TolqTest::AllocationCounter counter;
    touchAll(true);
    Frames(1);
    // All five fingers rise together by 0.1 units a frame, from 0 to 0.4, so moves are measured as
    // well as presses and releases.
    for (int k = 0; k < 5; ++k) {
        for (int f = 0; f < 5; ++f)
            SimulatedInput::TouchMove(f, Screen(-3.0f + f * 1.5f, 0.1f * k));
        Frames(1);
    }
    touchAll(false);
    Frames(2);
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against an empty success: zero allocations would mean nothing if no handler had run.
    // One enter, down, up and exit for each of the five fingers make 20, so the count must go
    // beyond that.
    EXPECT_GT(Counting::calls, 20);
}

}  // namespace
