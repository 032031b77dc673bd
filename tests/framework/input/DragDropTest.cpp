// Drag and drop through real touches: the entry follows the finger, the drop is judged on the
// hit object only, and a list item hands the press over from scrolling to dragging at 55 px.
#include <gtest/gtest.h>

#include "FrameworkInputSupport.h"
#include "engine/ui/ScrollRect.h"
#include "framework/input/DragComponents.h"
#include "framework/input/DragManager.h"

using namespace Tolq;
using namespace Tolq::Engine;
using Lines = std::vector<std::string>;

namespace {

// Entries and targets both append here, so the vector keeps the order across objects. Tests
// compare it whole: an extra, missing or misplaced callback fails them.
Lines g_drag;

// The two endings leave different lines: a resolved drag logs "entry:drop", one cut off by the
// manager logs "entry:gone". Either way the entry destroys its own object.
struct Entry : UIDragEntry {
    void OnDrop(bool isDrop, const std::shared_ptr<DragDataInfo>& info) override {
        g_drag.push_back(std::string("entry:drop ") + (isDrop ? "true" : "false") + " " +
                         info->Data.AsString());
        GameObject::Destroy(gameObject());
    }
    void ForceDestroy() override {
        g_drag.push_back("entry:gone");
        GameObject::Destroy(gameObject());
    }
};

struct DropTarget : DropComponent {
    // Being true by default, it makes a wrongly asked target show up as an accepted drop.
    bool accept = true;
    bool endsTheDrag = false;  // as a win or a loss does
    bool DropJudge(const std::shared_ptr<DragDataInfo>& info) override {
        g_drag.push_back(gameObject()->name() + ":judge");
        return accept;
    }
    void OnDrop(const std::shared_ptr<DragDataInfo>&) override {
        g_drag.push_back(gameObject()->name() + ":drop");
        // Calls back into the manager while it is still resolving this very drop.
        if (endsTheDrag) DragManager::SP()->ForceDestroy();
    }
};

// A drag source that makes its entry on the canvas.
struct Source : Component, IDrag {
    // Must be set before StartDrag, which makes the entry as its child.
    GameObject* layer = nullptr;
    int started = 0;
    std::shared_ptr<DragDataInfo> StartDrag() override {
        ++started;
        GameObject* go = GameObject::CreateWith<RectTransform>("entry", layer);
        auto info = std::make_shared<DragDataInfo>();
        info->DragEntry = go->AddComponent<Entry>();
        info->Data = Variant("key");
        return info;
    }
};

class DragDropTest : public TolqTest::FrameworkPointerTest {
protected:
    // The base fixture goes first because canvas is read below. The source is no target on the
    // canvas: tests start its drag by hand.
    void SetUp() override {
        FrameworkPointerTest::SetUp();
        g_drag.clear();
        DragManager::SP()->Init();
        source = GameObject::Create("source")->AddComponent<Source>();
        source->layer = canvas->gameObject();
        source->gameObject()->AddComponent<DragComponent>();
        Frames(1);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave a drag active, and the manager is shared
        // between tests. It is ended while the scene and the scheduler still exist.
        DragManager::SP()->ForceDestroy();
        FrameworkPointerTest::TearDown();
    }
    // Calls startDrag on the component directly, so the press need not hit the source. The frame
    // in between lets the input module see the finger before the drag asks for it.
    void BeginAt(Vector2 at, int finger = 0) {
        SimulatedInput::TouchDown(finger, at);
        Frames(1);
        source->gameObject()->GetComponent<DragComponent>()->startDrag();
    }
    // Without a touch screen: the left button goes down at from, the drag starts, the mouse
    // moves to to.
    void MouseDragTo(Vector2 from, Vector2 to) {
        SimulatedInput::MouseMove(from);
        SimulatedInput::MouseDown(MouseButton::Left);
        Frames(1);
        source->gameObject()->GetComponent<DragComponent>()->startDrag();
        SimulatedInput::MouseMove(to);
        Frames(1);
    }
    // Null when no drag is active. The cast holds because Source::StartDrag puts nothing but an
    // Entry into the info.
    Entry* ActiveEntry() const {
        auto& info = DragManager::SP()->ActiveDrag();
        return info ? static_cast<Entry*>(info->DragEntry.Get()) : nullptr;
    }
    Source* source = nullptr;
};

TEST_F(DragDropTest, TheEntryFollowsTheFingerAndATargetThatAcceptsTakesTheDropFirst) {
    GameObject* door = Target<void>("door", 2, 0);
    door->AddComponent<DropTarget>();
    BeginAt(Screen(0, 0));
    SimulatedInput::TouchMove(0, UiScreen(100, 50));
    Frames(1);
    ASSERT_NE(ActiveEntry(), nullptr);
    EXPECT_NEAR(ActiveEntry()->position().x, 100, 0.01f);  // canvas units are pixels here
    EXPECT_NEAR(ActiveEntry()->position().y, 50, 0.01f);
    SimulatedInput::TouchMove(0, Screen(2, 0));
    Frames(1);
    SimulatedInput::TouchUp(0, Screen(2, 0));
    Frames(1);
    // The target's OnDrop runs while the entry still exists, since the entry destroys itself in
    // its own OnDrop, which comes last.
    EXPECT_EQ(g_drag, (Lines{"door:judge", "door:drop", "entry:drop true key"}));
    EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
}

TEST_F(DragDropTest, ARefusedOrMissedDropOnlyTellsTheEntry) {
    struct Case {
        const char* what;
        bool accept;
        Vector2 at;
        Lines expected;
    } cases[] = {
        {"target says no", false, {2, 0}, {"door:judge", "entry:drop false key"}},
        {"over nothing", true, {-2, -2}, {"entry:drop false key"}},
    };
    GameObject* door = Target<void>("door", 2, 0);
    auto* t = door->AddComponent<DropTarget>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_drag.clear();
        // In the second case the door would accept, so the missing "door:judge" can only come from
        // the finger lifting away from it.
        t->accept = c.accept;
        BeginAt(Screen(0, 0));
        SimulatedInput::TouchMove(0, Screen(c.at.x, c.at.y));
        Frames(1);
        SimulatedInput::TouchUp(0, Screen(c.at.x, c.at.y));
        Frames(2);
        EXPECT_EQ(g_drag, c.expected);
    }
}

TEST_F(DragDropTest, OnlyTheHitObjectIsAskedNotItsParent) {
    GameObject* shelf = Target<void>("shelf", 5, 5);
    // The shelf accepts by default and is kept away from the drop point. A lookup that climbed
    // from the book to its parent would log "shelf:judge" and "shelf:drop" and hand the entry
    // true.
    shelf->AddComponent<DropTarget>();
    Target<void>("book", 2, 0, -1, shelf);
    BeginAt(Screen(0, 0));
    SimulatedInput::TouchUp(0, Screen(2, 0));
    Frames(1);
    EXPECT_EQ(g_drag, (Lines{"entry:drop false key"}));
}

TEST_F(DragDropTest, WithTwoFingersOnlyTouchZeroEndsTheDrag) {
    BeginAt(Screen(0, 0), 0);
    SimulatedInput::TouchDown(1, Screen(1, 1));
    Frames(1);
    // Finger 1 lifts while finger 0 still holds the drag. The two frames after it give a wrong
    // ending time to show.
    SimulatedInput::TouchUp(1, Screen(1, 1));
    Frames(2);
    EXPECT_NE(DragManager::SP()->ActiveDrag(), nullptr);
    SimulatedInput::TouchUp(0, Screen(0, 0));
    Frames(1);
    EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
    EXPECT_EQ(g_drag, (Lines{"entry:drop false key"}));
}

TEST_F(DragDropTest, ForceDestroyRemovesTheEntryWithoutADrop) {
    // The door lies right under the finger, so if the drag outlived ForceDestroy, the later lift
    // would log "door:judge".
    GameObject* door = Target<void>("door", 0, 0);
    door->AddComponent<DropTarget>();
    BeginAt(Screen(0, 0));
    DragManager::SP()->ForceDestroy();
    DragManager::SP()->ForceDestroy();  // nothing active: nothing happens
    SimulatedInput::TouchUp(0, Screen(0, 0));
    Frames(2);
    EXPECT_EQ(g_drag, (Lines{"entry:gone"}));
}

TEST_F(DragDropTest, ATargetThatEndsTheDragLeavesTheEntryNoDrop) {
    GameObject* door = Target<void>("door", 2, 0);
    // The door accepts and then ends the drag from inside its OnDrop. The manager has to notice on
    // return that the drag is gone: the entry has already heard ForceDestroy and must not get
    // OnDrop as well.
    door->AddComponent<DropTarget>()->endsTheDrag = true;
    BeginAt(Screen(0, 0));
    SimulatedInput::TouchUp(0, Screen(2, 0));
    Frames(2);
    EXPECT_EQ(g_drag, (Lines{"door:judge", "door:drop", "entry:gone"}));
    EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
    // The next drag is resolved as usual.
    g_drag.clear();
    door->GetComponent<DropTarget>()->endsTheDrag = false;
    // Shows that being ended in mid-drop leaves no state behind in the manager that would spoil a
    // later drop.
    BeginAt(Screen(0, 0));
    SimulatedInput::TouchUp(0, Screen(2, 0));
    Frames(2);
    EXPECT_EQ(g_drag, (Lines{"door:judge", "door:drop", "entry:drop true key"}));
}

TEST_F(DragDropTest, ADragCutShortByAFocusLossIsNoDrop) {
    GameObject* door = Target<void>("door", 2, 0);
    // The pointer rests on a door that would accept, so treating the focus loss as an ordinary
    // lift would log "door:judge".
    door->AddComponent<DropTarget>();
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "finger" : "mouse");
        g_drag.clear();
        SimulatedInput::DeclareTouchDevice(touch);
        if (touch) {
            BeginAt(Screen(0, 0));
            SimulatedInput::TouchMove(0, Screen(2, 0));
            Frames(1);
        } else {
            MouseDragTo(Screen(0, 0), Screen(2, 0));
        }
        WindowFocus(false);
        Frames(2);
        WindowFocus(true);
        Frames(2);
        // The entry still hears OnDrop with false, not ForceDestroy: losing focus resolves the
        // drag as a failed drop.
        EXPECT_EQ(g_drag, (Lines{"entry:drop false key"}));
        EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
    }
}

TEST_F(DragDropTest, WithoutATouchScreenTheLeftButtonDragsAndDrops) {
    // Has to come before the mouse events, because the module ignores the mouse on a touch device.
    SimulatedInput::DeclareTouchDevice(false);
    GameObject* door = Target<void>("door", 2, 0);
    door->AddComponent<DropTarget>();
    MouseDragTo(Screen(0, 0), Screen(2, 0));
    SimulatedInput::MouseUp(MouseButton::Left);
    Frames(1);
    EXPECT_EQ(g_drag, (Lines{"door:judge", "door:drop", "entry:drop true key"}));
}

// A horizontal list of items; each item hands a press over to a drag out of the list.
class ListHandOverTest : public DragDropTest {
protected:
    // The item has its own Source, so the one from the base fixture stays idle here. The content
    // is 900 px wide in a 300 px view, which leaves 600 px to scroll.
    void SetUp() override {
        DragDropTest::SetUp();
        Image* view = MakeImage<void>("list", nullptr, {0, 0}, {300, 100});
        list = view->gameObject()->AddComponent<ScrollRect>();
        // With vertical scrolling off, upward movement is free to mean dragging the item out.
        list->SetVertical(false);
        // Without inertia the content stops as soon as the list loses the drag, so its position
        // can be compared to 0.01 px afterwards.
        list->SetInertia(false);
        GameObject* c = GameObject::CreateWith<RectTransform>("content", view->gameObject());
        content = static_cast<RectTransform*>(c->transform());
        content->SetSizeDelta({900, 100});
        list->SetContent(content);
        Image* item = MakeImage<void>("item", c, {0, 0}, {100, 100});
        item->gameObject()->AddComponent<Source>()->layer = canvas->gameObject();
        item->gameObject()->AddComponent<ScrollRectDragComponent>();
        Frames(1);
    }
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ListHandOverTest, SidewaysScrollsTheListAndFiftyFivePixelsUpDragsTheItemOut) {
    const float x0 = content->anchoredPosition().x;
    Vector2 at = UiScreen(0, 0);
    SimulatedInput::TouchDown(0, at);
    Frames(1);
    // Counted from the drag's start at 10 px up, the finger has risen only 40 - 10 = 30 px after
    // the loop, short of the 55 that hand over.
    for (int i = 0; i < 4; ++i) {  // 80 px sideways and 40 up: still the list's drag
        at += Vector2(-20, 10);
        SimulatedInput::TouchMove(0, at);
        Frames(1);
    }
    EXPECT_LT(content->anchoredPosition().x, x0 - 40);
    EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
    // Read before the move that crosses the limit. That move also goes 10 px sideways, so the
    // later comparison proves that the list did not scroll in the hand-over frame either.
    const float xAtHandOver = content->anchoredPosition().x;
    at += Vector2(-10, 25);  // 55 px up since the drag began (at the first move, 10 px up)
    SimulatedInput::TouchMove(0, at);
    Frames(1);
    ASSERT_NE(DragManager::SP()->ActiveDrag(), nullptr);
    // From now on the list stays put and the entry follows the finger.
    for (int i = 0; i < 3; ++i) {
        // Adds 90 px sideways in all, which would visibly scroll a list that still followed the
        // finger.
        at += Vector2(-30, 20);
        SimulatedInput::TouchMove(0, at);
        Frames(1);
    }
    EXPECT_NEAR(content->anchoredPosition().x, xAtHandOver, 0.01f);
    // The list's own drag must have been ended, not merely left without further moves.
    EXPECT_FALSE(list->dragging());
    SimulatedInput::TouchUp(0, at);
    Frames(1);
    // This scene has no drop target, hence false and no judge line.
    EXPECT_EQ(g_drag, (Lines{"entry:drop false key"}));
    // Gives a second drag time to start by mistake after the lift.
    Frames(30);
    EXPECT_EQ(DragManager::SP()->ActiveDrag(), nullptr);
}

}  // namespace
