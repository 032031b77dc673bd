// The scroll view driven by synthetic touches: following the finger, edges, inertia, positions.
#include <gtest/gtest.h>

#include "PointerTestSupport.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/ScrollRect.h"

using namespace Tolq::Engine;

namespace {

// A 200 × 200 view over a 600-wide content whose left edge starts at the view's left edge.
class ScrollRectTest : public TolqTest::UiPointerTest<StandaloneInputModule> {
protected:
    void SetUp() override {
        // Must come first: it creates the canvas that MakeImage hangs the view on.
        UiPointerTest::SetUp();
        // The content below has no graphic of its own, so this image is what the presses land on.
        Image* view = MakeImage<void>("view", nullptr, {0, 0}, {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* c = GameObject::CreateWith<RectTransform>("content", view->gameObject());
        content = static_cast<RectTransform*>(c->transform());
        // With anchors and pivot at the left middle, the anchored x is the distance between the
        // two left edges: 0 at the start and 200 - 600 = -400 at the far end.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({600, 200});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        Frames(1);
    }
    // Presses at the view's centre, crosses the drag threshold, then moves by `by` in steps.
    void Drag(float by, int steps = 1, bool release = true) {
        Vector2 at = UiScreen(0, 0);
        SimulatedInput::TouchDown(0, at);
        Frames(1);
        const float sign = by < 0 ? -1.0f : 1.0f;
        at.x += 20 * sign;  // the drag begins here
        SimulatedInput::TouchMove(0, at);
        // The 20 px that start the drag do not scroll: the content moves by `by`, while the finger
        // ends at 20 × sign + by.
        Frames(1);
        // Each step gets its own frame, so the step count sets the speed of the drag.
        for (int i = 0; i < steps; ++i) {
            at.x += by / static_cast<float>(steps);
            SimulatedInput::TouchMove(0, at);
            Frames(1);
        }
        // Without a release the caller can read the position before spring or inertia act, and
        // lifts the finger itself.
        if (release) {
            SimulatedInput::TouchUp(0, at);
            Frames(1);
        }
    }
    float X() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAlongItsAxesOnly) {
    // With inertia off, the position must still be the same some frames after the lift.
    scroll->SetInertia(false);
    SimulatedInput::TouchDown(0, UiScreen(0, 0));
    Frames(1);
    SimulatedInput::TouchMove(0, UiScreen(-20, 0));
    Frames(1);
    // 100 px past the point where the drag began, and 30 px up, which the horizontal-only view
    // must ignore.
    SimulatedInput::TouchMove(0, UiScreen(-120, 30));
    Frames(1);
    EXPECT_NEAR(X(), -100, 0.01f);
    EXPECT_EQ(content->anchoredPosition().y, 0);
    EXPECT_TRUE(scroll->dragging());
    SimulatedInput::TouchUp(0, UiScreen(-120, 30));
    Frames(3);
    EXPECT_FALSE(scroll->dragging());
    EXPECT_NEAR(X(), -100, 0.01f);
}

TEST_F(ScrollRectTest, PastAnEdgeElasticStretchesAndSpringsBackWhileClampedStops) {
    scroll->SetInertia(false);
    Drag(100, 1, false);
    const float stretched = X();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 60);  // the rubber band gives less than the finger's 100
    // Lifts where the finger already is, 20 + 100, so the release adds no movement.
    SimulatedInput::TouchUp(0, UiScreen(120, 0));
    Frames(60);
    EXPECT_NEAR(X(), 0, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(100, 1, false);
    EXPECT_NEAR(X(), 0, 0.01f);
    Drag(-1000, 4);  // cannot pass the right end either
    // The drag asks for -1000 but stops at the far end, 200 - 600 = -400.
    EXPECT_NEAR(X(), -400, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnAndDies) {
    Drag(-150, 5, false);  // 30 px a frame
    const float atRelease = X();
    // Well short of the end at -400, so no edge has slowed the content yet.
    EXPECT_NEAR(atRelease, -150, 0.01f);
    SimulatedInput::TouchUp(0, UiScreen(-170, 0));
    Frames(5);
    const float later = X();
    EXPECT_LT(later, atRelease - 10);
    Frames(240);
    const float rest = X();
    // The half unit leaves room for what is left of an elastic overshoot.
    EXPECT_GE(rest, -400.5f);
    // Exactly zero: the velocity must be cut off at last, not just shrink for ever.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    Frames(5);
    EXPECT_EQ(X(), rest);
}

TEST_F(ScrollRectTest, NormalizedPositionReadsAndMovesTheContent) {
    std::vector<float> seen;
    struct Listener {
        std::vector<float>* out;
        void On(Vector2 v) { out->push_back(v.x); }
    } listener{&seen};
    scroll->onValueChanged().AddListener(
        Tolq::Delegate<void(Vector2)>::Bind<&Listener::On>(&listener));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    // 1 puts the right ends together, and 0.5 is half of the 400 units of travel. The content
    // moves at once, before a frame runs.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -400, 0.01f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -200, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
    Frames(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
    const std::size_t calls = seen.size();
    Frames(3);  // nothing moved: nothing said
    EXPECT_EQ(seen.size(), calls);
}

TEST_F(ScrollRectTest, TheWheelScrollsAHorizontalListSideways) {
    SimulatedInput::DeclareTouchDevice(false);
    scroll->SetScrollSensitivity(10);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // The pointer has to rest over the view before the wheel turns.
    SimulatedInput::MouseMove(UiScreen(0, 0));
    Frames(1);
    SimulatedInput::Scroll({0, 3});  // a horizontal list takes the wheel's turn as its own
    Frames(1);
    // 3 notches × sensitivity 10 move the content 30 to the left.
    EXPECT_NEAR(X(), -30, 0.01f);
    SimulatedInput::Scroll({0, -10});
    Frames(1);
    // Turning back asks for 100 from -30, which would give 70; Clamped holds it at the left edge.
    EXPECT_NEAR(X(), 0, 0.01f);
}

}  // namespace
