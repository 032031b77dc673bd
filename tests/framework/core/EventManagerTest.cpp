// Dispatch order, deferred removal and re-subscription rules of the event bus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/TQEventManager.h"

using namespace Tolq;

namespace {

using Names = std::vector<std::string>;

// A recording subscriber. Its own address serves both as the bound callback target and, in most
// tests, as the owner key given to the bus, so a Listener must not move while it is subscribed.
struct Listener {
    std::string name;
    Names* log = nullptr;
    std::function<void(std::string_view, Args)> onEvent;

    // The name is logged before the hook runs, so a hook that publishes again or throws still
    // leaves this call in the log, ahead of whatever the hook causes.
    void On(std::string_view tag, Args args) {
        log->push_back(name);
        if (onEvent) onEvent(tag, args);
    }
    // Logs a distinct name and ignores onEvent, so a test can tell from the log which of an
    // owner's two callbacks the bus kept.
    void Second(std::string_view, Args) { log->push_back(name + ".second"); }
    TQEventHandler H() { return TQEventHandler::Bind<&Listener::On>(this); }
    TQEventHandler H2() { return TQEventHandler::Bind<&Listener::Second>(this); }
};

// Each test gets a fresh bus, a shared call log and the listeners it creates. A typical test
// subscribes, publishes through Publish, and compares the returned names with the expected call
// order; the bus sweeps removed entries when the test calls Update.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TQEventManager::SetSP(&bus); }
    // The bus is a member of the fixture, so the global pointer has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { TQEventManager::SetSP(nullptr); }

    // The returned reference stays valid when more listeners are added: the vector may reallocate
    // its pointers, but the Listener objects stay where they are.
    Listener& listener(std::string name) {
        listeners.push_back(std::make_unique<Listener>());
        listeners.back()->name = std::move(name);
        listeners.back()->log = &log;
        return *listeners.back();
    }
    // A, B, C, D subscribed to "T" in that order.
    void subscribeABCD() {
        for (const char* n : {"A", "B", "C", "D"}) {
            Listener& l = listener(n);
            bus.AddEvent("T", l.H(), &l);
        }
    }
    // Indexes follow creation order, so after subscribeABCD on an empty fixture 0 is A, 1 is B, 2
    // is C and 3 is D.
    Listener& at(std::size_t i) { return *listeners[i]; }
    // Clears the log first and returns a copy, so each result covers one publication. Hooks that
    // publish from inside a listener call the bus directly, because this would wipe the names
    // logged so far.
    Names Publish(std::string_view tag = "T") {
        log.clear();
        bus.ExecuteEvent(tag);
        return log;
    }

    TQEventManager bus;
    Names log;
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(EventManagerTest, NewestFirstAndTheLastSubscriptionTakesARemovedOnesPlace) {
    subscribeABCD();
    EXPECT_EQ(Publish(), (Names{"D", "C", "B", "A"}));
    // Removal marks B at once but leaves its entry in the list until Update. The sweep then moves
    // the last entry, D, into B's slot, turning A, B, C, D into A, D, C.
    bus.RemoveEvent("T", &at(1));
    EXPECT_EQ(Publish(), (Names{"D", "C", "A"})) << "skipped at once";
    bus.Update();
    EXPECT_EQ(bus.ListenerCount("T"), 3u);
    EXPECT_EQ(Publish(), (Names{"C", "D", "A"})) << "list is A, D, C after the swap";
}

TEST_F(EventManagerTest, UnsubscribingDuringAPublicationSkipsListenersNotYetCalled) {
    subscribeABCD();
    // The walk goes D, C, B, A, so when C's hook runs D has already been logged and A has not been
    // reached. Marking both changes this publication for A alone.
    at(2).onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &at(0));  // A: still to come
        bus.RemoveEvent("T", &at(3));  // D: already called
    };
    EXPECT_EQ(Publish(), (Names{"D", "C", "B"}));
    at(2).onEvent = nullptr;
    // No Update has run since the removals, so it is the marks that keep A and D out here.
    EXPECT_EQ(Publish(), (Names{"C", "B"}));
}

TEST_F(EventManagerTest, TheFirstCallbackOfAnOwnerForATagWins) {
    Listener& a = listener("a");
    bus.AddEvent("T", a.H(), &a);
    bus.AddEvent("T", a.H2(), &a);
    EXPECT_EQ(Publish(), (Names{"a"}));

    // Re-subscribing with another callback before the clean-up revives the old one.
    a.onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &a);
        bus.AddEvent("T", a.H2(), &a);
    };
    // The hook removes and re-adds its owner while its entry is still listed. The re-add clears
    // the mark rather than appending H2, so the next publication logs "a" and not "a.second".
    EXPECT_EQ(Publish(), (Names{"a"}));
    a.onEvent = nullptr;
    bus.Update();
    EXPECT_EQ(Publish(), (Names{"a"}));
    EXPECT_EQ(bus.ListenerCount("T"), 1u);
}

TEST_F(EventManagerTest, RemoveAllThenOneAddEventInTheSameFrameKeepsJustThatSubscription) {
    Listener& a = listener("a");
    Listener& other = listener("other");
    for (const char* tag : {"T", "U", "V"}) bus.AddEvent(tag, a.H(), &a);
    bus.AddEvent("U", other.H(), &other);
    bus.RemoveAllEvent(&a);
    bus.AddEvent("U", a.H2(), &a);  // revives the marked "U" entry with its first callback
    bus.Update();
    EXPECT_EQ(Publish("T"), Names{});
    EXPECT_EQ(Publish("V"), Names{});
    // The revived entry keeps its old place ahead of "other" in the list. Had it been appended as
    // a new subscription, "a" would have been called first.
    EXPECT_EQ(Publish("U"), (Names{"other", "a"}));
    EXPECT_TRUE(bus.HasEvent("U", &a));
    EXPECT_FALSE(bus.HasEvent("T", &a));
    EXPECT_EQ(bus.OwnerCount(), 2u);

    bus.RemoveAllEvent(&a);
    bus.Update();
    EXPECT_EQ(bus.OwnerCount(), 1u) << "an owner with nothing left leaves the table";
}

TEST_F(EventManagerTest, NestedPublicationsRunToCompletionFirst) {
    Listener &outer1 = listener("outer1"), &outer2 = listener("outer2");
    Listener &inner1 = listener("inner1"), &inner2 = listener("inner2");
    bus.AddEvent("Outer", outer1.H(), &outer1);
    bus.AddEvent("Outer", outer2.H(), &outer2);
    bus.AddEvent("Inner", inner1.H(), &inner1);
    bus.AddEvent("Inner", inner2.H(), &inner2);
    // outer2 is the newer subscriber, so it runs first and publishes "Inner" from its hook; both
    // inner listeners finish before the outer walk moves on to outer1.
    outer2.onEvent = [&](auto, auto) { bus.ExecuteEvent("Inner"); };
    EXPECT_EQ(Publish("Outer"), (Names{"outer2", "inner2", "inner1", "outer1"}));
}

TEST_F(EventManagerTest, SubscriptionsMadeDuringAPublicationWaitForTheNextOne) {
    Listener &first = listener("first"), &a = listener("a"), &late = listener("late"),
             &other = listener("other");
    bus.AddEvent("T", first.H(), &first);
    bus.AddEvent("T", a.H(), &a);
    std::vector<std::string_view> tags;
    first.onEvent = [&](std::string_view tag, auto) { tags.push_back(tag); };
    // The elements serve just as 64 distinct addresses. An owner can hold one subscription per
    // tag, so the same Listener needs a different owner key for each extra "T" entry.
    std::vector<int> owners(64);
    a.onEvent = [&](auto, auto) {
        bus.AddEvent("T", late.H(), &late);
        for (int i = 0; i < 64; ++i) {
            // Grow the tag table, and the walked list itself, while the walk is under way.
            bus.AddEvent("Tag" + std::to_string(i), other.H(), &other);
            bus.AddEvent("T", other.H(), &owners[static_cast<std::size_t>(i)]);
        }
    };
    // The walk starts at "a", the last entry at that moment, and goes down to "first". The 65
    // entries appended to "T" by the hook lie behind the starting point and are not visited.
    EXPECT_EQ(Publish(), (Names{"a", "first"}));
    EXPECT_EQ(tags, (std::vector<std::string_view>{"T"}));
    a.onEvent = nullptr;
    const Names next = Publish();
    // 2 original entries, 1 for late and 64 for the owners make 67. Newest first, the owners take
    // indexes 0 to 63, late 64, a 65 and first 66.
    ASSERT_EQ(next.size(), 67u);
    EXPECT_EQ(next[64], "late");
    EXPECT_EQ(next[66], "first");
}

TEST_F(EventManagerTest, ListenersGetThePublishedTagAndTheSameArguments) {
    Listener &a = listener("a"), &b = listener("b");
    std::vector<const Variant*> seen;
    auto check = [&](std::string_view tag, Args args) {
        EXPECT_EQ(tag, "TQUIShow");
        // A failed ASSERT returns from this lambda alone, which skips the element reads and the
        // push below; the size check on seen then fails in the test body.
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[0].AsInt(), 3);
        EXPECT_TRUE(args[1].AsBool());
        // Keeps the address of the argument array to compare identity. The array passed as a
        // braced list is gone after the call, so these pointers must not be dereferenced later.
        seen.push_back(args.data());
    };
    a.onEvent = check;
    b.onEvent = check;
    bus.AddEvent("TQUIShow", a.H(), &a);
    bus.AddEvent("TQUIShow", b.H(), &b);
    bus.ExecuteEvent("TQUIShow", {Variant(3), Variant(true)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]) << "one argument array shared by all listeners";

    const Variant stored[] = {Variant(3), Variant(true)};
    bus.ExecuteEvent(std::string("TQUIShow"), Args(stored));
    // The second publication adds two more entries to the two from the first, this time with a
    // std::string tag and a caller-owned array.
    EXPECT_EQ(seen.size(), 4u);
    bus.ExecuteEvent("Nobody");  // no listeners: nothing happens
}

TEST_F(EventManagerTest, AnInternedTagPublishesToTheSameListenersAsItsText) {
    const TQEventTag early("T");  // interned before anybody subscribed
    EXPECT_EQ(early.id(), TQEventTag("T").id());
    EXPECT_NE(early.id(), TQEventTag("T2").id());
    EXPECT_EQ(early.str(), "T");
    log.clear();
    // An id can exist without any subscription on this bus, so publishing it must cope with there
    // being no list.
    bus.ExecuteEvent(early);
    EXPECT_TRUE(log.empty()) << "no list yet";

    subscribeABCD();
    bus.RemoveEvent("T", &at(3));
    log.clear();
    bus.ExecuteEvent(early);
    EXPECT_EQ(log, (Names{"C", "B", "A"})) << "same order and the same removal marks";

    TQEventManager other;  // ids are shared, lists are per bus
    Listener& o = listener("O");
    other.AddEvent("T", o.H(), &o);
    log.clear();
    other.ExecuteEvent(early);
    EXPECT_EQ(log, (Names{"O"}));
    log.clear();
    bus.ExecuteEvent(TQEventTag("Nobody"));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, AThrowingListenerStopsThePublicationAndReachesThePublisher) {
    subscribeABCD();
    at(2).onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &at(3));
        throw std::runtime_error("listener failed");
    };
    log.clear();
    // C is called second and throws, so B and A are never reached and the exception passes through
    // ExecuteEvent to the caller.
    EXPECT_THROW(bus.ExecuteEvent("T"), std::runtime_error);
    EXPECT_EQ(log, (Names{"D", "C"}));
    at(2).onEvent = nullptr;
    // D was marked before the throw. If the aborted walk still counted as running, this Update
    // would put off the sweep and the count would stay at 4.
    bus.Update();  // the bus no longer counts the aborted publication as running
    EXPECT_EQ(bus.ListenerCount("T"), 3u);
}

TEST_F(EventManagerTest, ACleanUpRequestedInsideAPublicationWaitsUntilItEnds) {
    subscribeABCD();
    at(3).onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &at(2));
        bus.RemoveEvent("T", &at(0));
        bus.Update();
    };
    EXPECT_EQ(Publish(), (Names{"D", "B"}));
    // The Update inside D's hook had to wait, so the marked A and C are still counted although the
    // walk skipped them.
    EXPECT_EQ(bus.ListenerCount("T"), 4u);
    at(3).onEvent = nullptr;
    bus.Update();
    EXPECT_EQ(Publish(), (Names{"B", "D"})) << "A's place went to D, then C was last";
    EXPECT_EQ(bus.ListenerCount("T"), 2u);
}

TEST_F(EventManagerTest, ASoleListenerMayRemoveItselfSubscribeAndRepublish) {
    Listener &a = listener("a"), &late = listener("late");
    bus.AddEvent("T", a.H(), &a);
    a.onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &a);
        bus.AddEvent("T", late.H(), &late);
        bus.ExecuteEvent("T");  // a later publication: a is gone, late is in
        bus.Update();
    };
    // The inner publication finds a marked and late subscribed, so it logs "late". The outer walk
    // began when a was the sole entry and does not visit late again.
    EXPECT_EQ(Publish(), (Names{"a", "late"}));
    EXPECT_EQ(bus.ListenerCount("T"), 2u) << "the clean-up waited for the publication";
    bus.Update();
    EXPECT_EQ(bus.ListenerCount("T"), 1u);
    EXPECT_EQ(Publish(), (Names{"late"}));

    int depth = 0;
    late.onEvent = [&](auto, auto) {
        // depth is 0, 1 and 2 on the three calls; the first two publish again and the third stops,
        // giving three log entries.
        if (depth++ < 2) bus.ExecuteEvent("T");
    };
    EXPECT_EQ(Publish(), (Names{"late", "late", "late"}));
}

// Whichever of two nested publications has one listener and whichever has more, the clean-up
// waits for the outer one to end.
TEST_F(EventManagerTest, ACleanUpWaitsForTheOutermostPublicationWhateverTheListCounts) {
    struct Case {
        std::size_t outer, inner;
    };
    for (const Case c : {Case{1, 1}, Case{1, 3}, Case{3, 1}}) {
        // A separate bus for each case keeps the listener counts independent of the previous case.
        TQEventManager nested;
        std::vector<std::unique_ptr<Listener>> owned;
        auto add = [&](const char* tag, std::string name) {
            owned.push_back(std::make_unique<Listener>());
            owned.back()->name = std::move(name);
            owned.back()->log = &log;
            nested.AddEvent(tag, owned.back()->H(), owned.back().get());
            return owned.back().get();
        };
        std::vector<Listener*> outer, inner;
        for (std::size_t i = 0; i < c.outer; ++i) outer.push_back(add("Outer", "o"));
        for (std::size_t i = 0; i < c.inner; ++i) inner.push_back(add("Inner", "i"));
        std::size_t innerAfterCleanUp = 0;
        outer.back()->onEvent = [&](auto, auto) {  // the first one called
            nested.ExecuteEvent("Inner");
            // The inner publication has ended by now but the outer one has not, so the Update that
            // follows must leave this marked entry in place. With 1 outer and 3 inner listeners,
            // the count is 3 here and 2 after the Update outside.
            nested.RemoveEvent("Inner", inner.front());
            nested.Update();
            innerAfterCleanUp = nested.ListenerCount("Inner");
        };
        log.clear();
        nested.ExecuteEvent("Outer");
        const std::string what =
            std::to_string(c.outer) + " outer, " + std::to_string(c.inner) + " inner listeners";
        EXPECT_EQ(log.size(), c.outer + c.inner) << what;
        EXPECT_EQ(innerAfterCleanUp, c.inner) << what << ": swept under the walk";
        nested.Update();
        EXPECT_EQ(nested.ListenerCount("Inner"), c.inner - 1) << what;
    }
}

TEST_F(EventManagerTest, ASoleListenerThatThrowsLeavesTheCleanUpWorking) {
    Listener& a = listener("a");
    bus.AddEvent("T", a.H(), &a);
    a.onEvent = [&](auto, auto) {
        bus.RemoveEvent("T", &a);
        throw std::runtime_error("listener failed");
    };
    // Covers the one-listener list separately: the exception must still end the publication, or
    // the next Update would not sweep the marked entry.
    EXPECT_THROW(bus.ExecuteEvent("T"), std::runtime_error);
    bus.Update();
    EXPECT_EQ(bus.ListenerCount("T"), 0u);
}

TEST_F(EventManagerTest, CallerErrorsAndNoOps) {
    Listener& a = listener("a");
    EXPECT_THROW(bus.AddEvent("T", a.H(), nullptr), std::invalid_argument);
    EXPECT_THROW(bus.AddEvent("T", TQEventHandler(), &a), std::invalid_argument);
    bus.RemoveEvent("T", &a);
    bus.RemoveAllEvent(&a);
    bus.Update();
    // Zero owners shows that the rejected subscriptions left no entry behind and that removing an
    // unknown owner did not create one.
    EXPECT_EQ(bus.OwnerCount(), 0u);
}

}  // namespace
