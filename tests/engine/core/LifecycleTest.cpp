/*
 * Checks when component hooks run and how objects are made, copied, messaged and destroyed. A
 * probe component appends a line to one shared list from each hook, and the tests step whole
 * frames and compare that list with the exact order expected. The list is emptied before each test
 * and again inside some of them, so that only the calls after that point count. Weak references
 * show whether an object's memory is gone, since a raw pointer must not be used for that after a
 * destroy.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {
// All probes write to this one list, so the order between different objects can be compared as
// well as the order within one.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    // AddComponent runs Awake and OnEnable before it returns on an active object, so an id set
    // afterwards shows only in later calls: the first entries still read "p.Awake" and
    // "p.OnEnable".
    std::string id = "p";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    void Ping() { g_calls.push_back(id + ".Ping"); }
    void Say(std::string s) { g_calls.push_back(id + ".Say " + s); }
};
// The registered field lets Instantiate carry the id to a copy, and the message names are what
// SendMessage looks up.
TOLQ_COMPONENT(Probe, "LifecycleProbe") {
    t.Field("id", &Probe::id);
    t.Message("Ping", &Probe::Ping);
    t.Message("Say", &Probe::Say);
}

class LifecycleTest : public TolqTest::EngineTest {
protected:
    // The list is cleared after the base set-up, so nothing logged by an earlier test or during
    // that set-up reaches the test body.
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Two frames are needed to show that Start runs once, while Update and LateUpdate come round
    // again.
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                                 "p.LateUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    // No frame passes between switching on and off, so Start is absent from the expected list
    // although Awake and OnEnable ran at once.
    go->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
}

// Destroy only marks the tree. The hooks run and the references turn false by the end of the next
// frame, with the child's hooks before the parent's.
TEST_F(LifecycleTest, DestroyIsDeferredChildrenFirstAndHandlesEmpty) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* pp = parent->AddComponent<Probe>();
    pp->id = "parent";
    auto* cp = child->AddComponent<Probe>();
    cp->id = "child";
    ObjectRef<GameObject> ref(child);
    ObjectRef<Probe> pref(pp);
    Frames(1);
    g_calls.clear();
    GameObject::Destroy(parent);
    EXPECT_TRUE(ref) << "memory stays until the end of the frame";
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(parent->GetComponent<Probe>(), nullptr) << "a marked component is not found";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                                 "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
    auto* go = GameObject::Create("a");
    ObjectRef<GameObject> ref(go);
    GameObject::Destroy(go, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay. The two frames after the
    // pause bring 31/60, about 0.517 s; stepping past 30/60 keeps the check clear of rounding at
    // exactly 0.5.
    Frames(29, 1.0f / 60);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Frames(100, 1.0f / 60);
    EXPECT_TRUE(ref) << "game time stands still at scale 0";
    Time::SetTimeScale(1);
    Frames(2, 1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this flag the spawner would add another probe every frame and the expected
            // list would never match.
            if (done) return;
            done = true;
            auto* p = gameObject()->AddComponent<Probe>();
            p->id = "late";
        }
    };
    GameObject::Create("a")->AddComponent<Spawner>();
    Frames(1);
    // Not started yet, so no Update or LateUpdate in the frame it was added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.Start",
                                                 "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, GetComponentsOfAnInterface) {
    // The interface is not a Component, so the lookup has to match on the object's real type: A
    // and C fit, B does not.
    struct IThing {
        virtual ~IThing() = default;
    };
    struct A : Component, IThing {};
    struct B : Component {};
    struct C : Component, IThing {};
    auto* go = GameObject::Create("a");
    go->AddComponent<A>();
    go->AddComponent<B>();
    go->AddComponent<C>();
    EXPECT_EQ(go->GetComponents<IThing>().size(), 2u);
    EXPECT_NE(go->GetComponent<B>(), nullptr);
}

TEST_F(LifecycleTest, MessagesByNameReachRegisteredMethods) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>()->id = "x";
    g_calls.clear();
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_TRUE(go->SendMessage("Say", Tolq::Variant("hi")));
    // A name that no component answers gives false, whereas a known name with an argument of the
    // wrong kind throws, as the last line of the test shows.
    EXPECT_FALSE(go->SendMessage("Nobody"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Ping", "x.Say hi"}));
    EXPECT_THROW(go->SendMessage("Say", Tolq::Variant(3)), Tolq::VariantError);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInternalReferences) {
    struct Linker : Component {
        ObjectRef<GameObject> inside, outside;
    };
    // The static initialiser runs once per process, so repeating the test does not register the
    // same name twice.
    static bool registered = [] {
        RegisterComponent<Linker>("LifecycleLinker", [](TypeBuilder<Linker>& t) {
            t.Field("inside", &Linker::inside);
            t.Field("outside", &Linker::outside);
        });
        return true;
    }();
    (void)registered;
    auto* other = GameObject::Create("other");
    auto* root = GameObject::Create("root");
    auto* kid = GameObject::Create("kid", root);
    kid->transform()->SetLocalPosition({1, 2, 3});
    auto* l = root->AddComponent<Linker>();
    // One reference points into the copied tree and one out of it. The copy must point to its own
    // kid for the first and keep the original target for the second.
    l->inside = kid;
    l->outside = other;
    root->AddComponent<Probe>()->id = "copied";
    auto* copy = GameObject::Instantiate(root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name(), "root(Clone)");
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->inside.Get(), copy->Find("kid"));
    EXPECT_EQ(cl->outside.Get(), other);
    EXPECT_EQ(copy->Find("kid")->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetComponent<Probe>()->id, "copied");
}

TEST_F(LifecycleTest, WorldPositionStaysWhenReparenting) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({4, 4, 0});
    // Reparenting without a second argument keeps the world position. With the parent at x 10 and
    // scale 2, world x 4 becomes local (4 - 10) / 2 = -3, and scale 1 becomes 1 / 2 = 0.5.
    b->SetParent(a);
    EXPECT_NEAR(b->transform()->position().x, 4, 1e-4);
    EXPECT_NEAR(b->transform()->localPosition().x, -3, 1e-4);
    EXPECT_NEAR(b->transform()->localScale().x, 0.5f, 1e-4);
}

TEST_F(LifecycleTest, MessageReceiverMayDestroyItsObjectAtOnce) {
    struct Killer : Component {
        void Die() { GameObject::DestroyImmediate(gameObject()); }
    };
    static bool registered = [] {
        RegisterComponent<Killer>("LifecycleKiller",
                                  [](TypeBuilder<Killer>& t) { t.Message("Die", &Killer::Die); });
        return true;
    }();
    (void)registered;
    auto* go = GameObject::Create("a");
    go->AddComponent<Killer>();
    // The probe comes after the killer, so there is still a component left to visit when the
    // receiver has destroyed the object in the middle of the send.
    go->AddComponent<Probe>();
    ObjectRef<GameObject> ref(go);
    EXPECT_TRUE(go->SendMessage("Die"));
    EXPECT_FALSE(ref);
}
