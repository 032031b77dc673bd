// The 2D raycaster's filters and the pointer listener, through real taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkInputSupport.h"
#include "framework/input/TQEventTriggerListener.h"

using namespace Tolq;
using namespace Tolq::Engine;
using TolqTest::EventRecorder;

namespace {

// Stacks sprites at one point, taps there through the event system and checks which object takes
// the tap. Clicked reduces the fixture's event log to one name, while the listener tests bind
// delegates that write into local lists. A Filter answers the raycaster through its accept flag,
// so a test can make a sprite transparent to taps without moving it. Two tests also call Raycast
// directly, one to count the results per sprite and one to count memory allocations.
class RaycasterTest : public TolqTest::FrameworkPointerTest {
protected:
    // Returns the part before ":click" of the first such entry, so "front:click" less its last 6
    // characters gives "front". An empty string means that no logging object was clicked.
    std::string Clicked(Vector2 at) {
        Tap(at);
        // Only the first click is used, so repeated calls rely on TakeLog not handing out the
        // entries of an earlier tap again.
        for (const auto& l : TakeLog())
            if (l.ends_with(":click")) return l.substr(0, l.size() - 6);
        return "";
    }
};

// Accepts by default; a test sets accept to false to make the raycaster pass over the object that
// carries it.
struct Filter : Component, ITQRaycastFilter {
    bool accept = true;
    int asked = 0;
    bool IsRaycastValid() override {
        ++asked;
        return accept;
    }
};

// A hit stands if the object has no filter or if at least one of its filters accepts. So {false,
// true} still hits the front sprite, and {false, false} lets the tap fall to the back one.
TEST_F(RaycasterTest, FiltersDecideWhetherAHitStands) {
    // The smaller z is nearer to the camera: front at -1 covers back at 0.
    GameObject* front = Target("front", 0, 0, -1);
    Target("back", 0, 0, 0);
    struct Case {
        const char* what;
        std::vector<bool> filters;
        const char* clicked;
        std::size_t frontHits;  // results naming the front sprite in one raycast
    } cases[] = {
        {"no filter: always hit", {}, "front", 1},
        {"one refusing filter: the tap goes through", {false}, "back", 0},
        {"one refusing, one accepting: hit", {false, true}, "front", 1},
        {"two accepting: still one hit", {true, true}, "front", 1},
        {"all refuse", {false, false}, "back", 0},
    };
    PointerEventData data(eventSystem);
    data.SetPosition(Screen(0, 0));
    std::vector<RaycastResult> results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Filter*> made;
        for (bool accept : c.filters) {
            made.push_back(front->AddComponent<Filter>());
            made.back()->accept = accept;
        }
        EXPECT_EQ(Clicked(Screen(0, 0)), c.clicked);
        results.clear();
        raycaster->Raycast(data, results);
        // Counts the front sprite by name of object, because with two accepting filters it must
        // still be reported once, not once per filter.
        EXPECT_EQ(
            std::count_if(results.begin(), results.end(),
                          [&](const RaycastResult& r) { return r.gameObject.Get() == front; }),
            static_cast<std::ptrdiff_t>(c.frontHits));
        EXPECT_EQ(results.size(), c.frontHits + 1);  // and the back sprite, always
        // The sprite is reused by the next case, so the filters must be gone at once. An accepting
        // one left over would make the last case, where all refuse, hit the front.
        for (Filter* f : made) GameObject::DestroyImmediate(f);
    }
}

// Only filters on the hit object itself are asked. The parent refuses, yet its child takes the
// click ahead of the sprite behind.
TEST_F(RaycasterTest, TheFilterOfAParentDoesNotCount) {
    GameObject* parent = Target("parent", 5, 5);
    parent->AddComponent<Filter>()->accept = false;
    Target("child", 0, 0, -1, parent);
    Target("back", 0, 0, 0);
    EXPECT_EQ(Clicked(Screen(0, 0)), "child");
}

TEST_F(RaycasterTest, AListenerThatIsNotValidLetsTheTapReachTheSpriteBehind) {
    GameObject* item = Target<void>("item", 0, 0, -1);
    GameObject* table = Target<void>("table", 0, 0, 0);
    std::vector<std::string> got;
    // The delegates are bound to the address of sink, so it has to outlive the taps. Both objects
    // write to one list, which shows who was reached and in what order.
    struct Sink {
        std::vector<std::string>* out;
        void Click(GameObject* go, PointerEventData&) { out->push_back(go->name() + ":click"); }
        void Down(GameObject* go, PointerEventData&) { out->push_back(go->name() + ":down"); }
    } sink{&got};
    TQEventTriggerListener* l = TQEventTriggerListener::Get(item);
    EXPECT_EQ(TQEventTriggerListener::Get(item), l);  // no second listener
    EXPECT_EQ(item->GetComponents<TQEventTriggerListener>().size(), 1u);
    l->OnClick.Add(VoidDelegate1::Bind<&Sink::Click>(&sink));
    l->OnDown.Add(VoidDelegate1::Bind<&Sink::Down>(&sink));
    TQEventTriggerListener::Get(table)->OnClick.Add(VoidDelegate1::Bind<&Sink::Click>(&sink));
    Tap(Screen(0, 0));
    EXPECT_EQ(got, (std::vector<std::string>{"item:down", "item:click"}));
    got.clear();
    // The listener is itself a filter; with this off the item is skipped. The table then records
    // only a click, because no down delegate was bound to it.
    l->RaycasetValid = false;
    Tap(Screen(0, 0));
    EXPECT_EQ(got, (std::vector<std::string>{"table:click"}));
}

TEST_F(RaycasterTest, AListenerWithoutCallbacksStillTakesThePress) {
    GameObject* panel = Target("panel", 5, 5);
    // The icon is a child of the panel, so an event it did not take would go up to the panel and
    // appear in the log.
    GameObject* icon = Target<void>("icon", 0, 0, 0, panel);
    TQEventTriggerListener::Get(icon);
    Tap(Screen(0, 0));
    // The hover chain reaches the panel, but the press and the click stop at the icon.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"panel:enter", "panel:exit"}));
}

TEST_F(RaycasterTest, ListenerCallbacksRunInOrderAndARemovalCountsFromTheNextEvent) {
    GameObject* b = Target<void>("b", 0, 0);
    TQEventTriggerListener* l = TQEventTriggerListener::Get(b);
    std::vector<int> calls;
    // Writes its id and then, if victim is set, removes one matching entry from the click list
    // while that list is being run. An empty victim tests false and removes nothing.
    struct Step {
        std::vector<int>* out;
        int id;
        TQEventTriggerListener* owner;
        VoidDelegate1 victim;
        void On(GameObject*, PointerEventData&) {
            out->push_back(id);
            if (victim) owner->OnClick.Remove(victim);
        }
    };
    // second comes before first because the victim of first is bound to its address.
    Step second{&calls, 2, l, {}};
    Step first{&calls, 1, l, VoidDelegate1::Bind<&Step::On>(&second)};
    l->OnClick.Add(VoidDelegate1::Bind<&Step::On>(&first));
    l->OnClick.Add(VoidDelegate1::Bind<&Step::On>(&second));
    l->OnClick.Add(VoidDelegate1::Bind<&Step::On>(&second));  // twice: called twice
    Tap(Screen(0, 0));
    // The first removes one "second", yet this click still reaches all three.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    calls.clear();
    // Without this the next tap would remove the remaining "second" as well. The list now holds
    // one of each, hence 1, 2.
    first.victim = {};
    Tap(Screen(0, 0));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    l->OnClick.Remove(VoidDelegate1::Bind<&Step::On>(&first));
    l->OnClick.Remove(VoidDelegate1::Bind<&Step::On>(&first));  // not there: nothing happens
    calls.clear();
    Tap(Screen(0, 0));
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(RaycasterTest, WithTheCameraRaycasterOffTapsReachUiOnly) {
    Target("sprite", 0, 0);
    MakeImage("button", nullptr, {0, 200}, {100, 100});
    Frames(1);
    raycaster->SetEnabled(false);
    EXPECT_EQ(Clicked(Screen(0, 0)), "");
    EXPECT_EQ(Clicked(UiScreen(0, 200)), "button");
}

TEST_F(RaycasterTest, RaycastsAllocateNothing) {
    for (int i = 0; i < 40; ++i) {
        GameObject* go = Target<void>("s" + std::to_string(i), 0, 0, static_cast<float>(i) * 0.1f);
        // Even numbers accept. Of the 32 neighbouring sprites the raycaster meets, every other one
        // passes, which leaves 16.
        go->AddComponent<Filter>()->accept = i % 2 == 0;
    }
    PointerEventData data(eventSystem);
    data.SetPosition(Screen(0, 0));
    std::vector<RaycastResult> results;
    // Room for more than the 16 results, so that the vector itself never grows during the counted
    // cast.
    results.reserve(64);
    // Runs once before counting, so that memory taken on first use is not held against the second
    // cast. The clear below keeps the vector's capacity.
    raycaster->Raycast(data, results);
    ASSERT_EQ(results.size(), 16u);  // 32 met, half of them refused
    results.clear();
    TolqTest::AllocationCounter counter;
    raycaster->Raycast(data, results);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
