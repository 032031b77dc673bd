// Trigger enter/exit: once per pair per change, between static and moving colliders too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// Handlers append here in the order the engine calls them, so a test can check who heard first as
// well as what was heard. An entry names the receiver, then + for an enter or - for an exit, then
// the other object.
std::vector<std::string> g_log;

// Writes from the receiver's side: two overlapping boxes that both carry one leave two entries,
// "a+b" and "b+a".
struct Recorder : Component, ITriggerHandler2D {
    void OnTriggerEnter2D(Collider2D* other) override {
        g_log.push_back(gameObject()->name() + "+" + (other ? other->gameObject()->name() : "?"));
    }
    void OnTriggerExit2D(Collider2D* other) override {
        g_log.push_back(gameObject()->name() + "-" + (other ? other->gameObject()->name() : "?"));
    }
};

class TriggerTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log outlives the fixture, so entries from the previous test have to go before this
        // one starts.
        g_log.clear();
    }
    // Without `body` the collider has no Rigidbody2D and counts as static. The box keeps its
    // default size, which the tests take as one unit, reaching half a unit to each side of `at`.
    GameObject* Box(const std::string& name, Vector2 at, bool trigger, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetLocalPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetIsTrigger(trigger);
        if (body) go->AddComponent<Rigidbody2D>();
        go->AddComponent<Recorder>();
        return go;
    }
    // Hands over the entries and leaves an empty vector, so a check sees just what came since the
    // last one. The old buffer goes with them.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(TriggerTest, AMovingTriggerOverAStaticColliderEntersAndLeavesOnce) {
    GameObject* item = Box("item", {-5, 0}, true, true);
    Box("door", {0, 0}, false, false);
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    item->transform()->SetLocalPosition({-0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Log{"item+door", "door+item"}));
    Frames(3);  // staying over it says nothing more
    // At 0.3 the item still spans -0.2 to 0.8 over the door's -0.5 to 0.5: moving inside an
    // overlap is no change of the pair.
    item->transform()->SetLocalPosition({0.3f, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    item->transform()->SetLocalPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Log{"item-door", "door-item"}));
}

// A pair is reported when at least one side is a trigger and at least one has a body. Reported
// cases give two entries, one per Recorder, and the second frame would push the count past two if
// enters were repeated.
TEST_F(TriggerTest, WhichPairsCount) {
    struct Case {
        const char* what;
        bool aTrigger, aBody, bTrigger, bBody;
        bool reported;
    } cases[] = {
        {"static trigger, kinematic collider", true, false, false, true, true},
        {"two kinematic triggers", true, true, true, true, true},
        {"two static triggers", true, false, true, false, false},
        {"two solid bodies", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the last case's boxes, which would overlap the new ones. The log is cleared
        // afterwards so that anything written during the reset goes too.
        EngineLoop::Get().Reset();
        g_log.clear();
        Box("a", {0, 0}, c.aTrigger, c.aBody);
        Box("b", {0.5f, 0}, c.bTrigger, c.bBody);
        Frames(2);
        EXPECT_EQ(Take().size(), c.reported ? 2u : 0u);
    }
}

TEST_F(TriggerTest, AStaticBodyOrAnUnsimulatedOneDoesNotMove) {
    GameObject* a = Box("a", {0, 0}, true, true);
    Box("b", {0.5f, 0}, false, false);
    // A static body makes no pair with a static collider, just as if it had no body at all.
    a->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    a->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    a->GetComponent<Rigidbody2D>()->SetSimulated(false);
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    // Nothing has moved since the first frame, yet the enter arrives: switching simulation on is
    // enough to start the pair.
    a->GetComponent<Rigidbody2D>()->SetSimulated(true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a+b", "b+a"}));
}

TEST_F(TriggerTest, VelocityCarriesABodyAcrossATarget) {
    GameObject* item = Box("item", {-3, 0}, true, true);
    item->GetComponent<Rigidbody2D>()->SetVelocity({60, 0});  // one unit per frame at 60 fps
    Box("door", {0, 0}, false, false);
    Log seen;
    // Tagging entries with the frame number pins down the timing. The item's centre is at -2 after
    // frame 0, at -1 after frame 1 (edges touch), at 1 after frame 3 (still touching) and at 2
    // after frame 4.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        for (auto& s : Take()) seen.push_back(std::to_string(i) + ":" + s);
    }
    // Touching edges count: the boxes meet at x = -0.5 in frame 1 and part after x = 0.5.
    EXPECT_EQ(seen, (Log{"1:item+door", "1:door+item", "4:item-door", "4:door-item"}));
    EXPECT_NEAR(item->transform()->position().x, 3.0f, 1e-3f);  // six steps of one unit
}

TEST_F(TriggerTest, DisablingOrDestroyingEndsThePairAtOnce) {
    Box("item", {0, 0}, true, true);
    GameObject* a = Box("a", {0.2f, 0}, false, false);
    GameObject* b = Box("b", {-0.2f, 0}, false, false);
    Frames(1);
    // Two pairs with two listeners each. The overlapping a and b make no pair, having neither a
    // trigger nor a body between them.
    EXPECT_EQ(Take().size(), 4u);
    a->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Read before another frame runs: the exits come from inside SetEnabled, and the disabled side
    // hears first.
    EXPECT_EQ(Take(), (Log{"a-item", "item-a"}));
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    a->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"item+a", "a+item"}));
    // Destroyed: the survivor hears the exit while the other collider can still be read.
    GameObject::Destroy(b);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"item-b"}));
    EXPECT_EQ(Physics2D::TriggerPairCount(), 1u);
}

TEST_F(TriggerTest, AHandlerThatDisablesItsPartnerGetsNoLateEnter) {
    // Disables the other collider in the middle of the enter callbacks, when the item has been
    // told of the pair and the door has not.
    struct Closer : Component, ITriggerHandler2D {
        void OnTriggerEnter2D(Collider2D* other) override {
            g_log.push_back("closer+" + other->gameObject()->name());
            other->SetEnabled(false);
        }
    };
    GameObject* item = Box("item", {0, 0}, true, true);
    // Added after the Recorder that Box put on the same object, which is why "item+door" precedes
    // "closer+door".
    item->AddComponent<Closer>();
    Box("door", {0, 0}, false, false);
    Frames(1);
    // The door's enter would come after its exit; it is dropped.
    EXPECT_EQ(Take(), (Log{"item+door", "closer+door", "door-item", "item-door"}));
    Frames(1);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(TriggerTest, ChildCollidersReportToTheirBodyToo) {
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<Recorder>();
    // The collider sits on the child, the Recorder on the parent with the body. The parent hears
    // the enter, while the wall is given the collider that touched it and so logs "part".
    GameObject* part = GameObject::Create("part", body);
    part->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Box("wall", {0.5f, 0}, false, false);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"body+wall", "wall+part"}));
}

TEST_F(TriggerTest, OverlapsCountAcrossTwoTargetsAndTheStepAllocatesNothing) {
    GameObject* item = Box("item", {-5, 0}, true, true);
    Box("t1", {0, 0}, false, false);
    Box("t2", {0.8f, 0}, false, false);
    for (int i = 0; i < 30; ++i) Box("far" + std::to_string(i), {100.0f + i, 0}, false, false);
    Frames(1);
    item->transform()->SetLocalPosition({0.4f, 0, 0});  // over both
    Frames(1);
    EXPECT_EQ(Physics2D::TriggerPairCount(), 2u);
    Take();
    item->transform()->SetLocalPosition({1.4f, 0, 0});  // only t2
    Frames(1);
    EXPECT_EQ(Take(), (Log{"item-t1", "t1-item"}));

    g_log.reserve(256);  // the recorder's own list; its short names need no heap
    TolqTest::AllocationCounter counter;
    // Even steps go to 1.4, where the item already is at step 0; odd ones go to 0.4. Steps 1 to 9
    // change the t1 pair, with two entries each: 18.
    for (int i = 0; i < 10; ++i) {
        item->transform()->SetLocalPosition({i % 2 ? 0.4f : 1.4f, 0, 0});
        Physics2D::Simulate(1.0f / 60);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(g_log.size(), 18u);  // every step but the first entered or left t1
}

}  // namespace
