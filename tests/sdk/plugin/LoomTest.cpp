// The main-thread queue inside the engine: items from other threads run in the next frame in
// queue order, delayed items on the game clock, a throwing action does not drop the rest of its
// batch, and a ninth background job waits for a free slot.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "sdk/plugin/Loom.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

namespace {

using Tolq::Loom;
using Tolq::Variant;

// Exercises Loom through the engine's frame loop. Actions are queued from the main thread or
// another one, and Frames lets the engine run them; record() makes an action that appends its
// argument to ran, so the vector gives the order of execution. The last test leaves the queue
// aside and checks the limit on background jobs started with RunAsync.
class LoomTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Loom::Initialize();
    }
    std::vector<std::string> ran;
    Tolq::LoomAction record() {
        return [this](const Variant& v) { ran.push_back(v.AsString()); };
    }
};

TEST_F(LoomTest, ItemsFromAnotherThreadRunInQueueOrderInTheNextFrame) {
    std::thread t([&] {
        for (const char* s : {"a", "b", "c"}) Loom::QueueOnMainThread(record(), Variant(s));
    });
    t.join();
    // Queueing runs nothing by itself, even after the other thread has ended; the main thread must
    // run a frame first.
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_NE(Loom::Current(), nullptr);
    EXPECT_EQ(Loom::Current()->gameObject()->name(), "Loom");
}

// One throwing action sits among the immediate items and one among the delayed items, so both
// paths must catch, log and carry on.
TEST_F(LoomTest, AThrowingActionIsLoggedAndTheRestOfTheBatchStillRuns) {
    Loom::QueueOnMainThread(record(), Variant("before"));
    Loom::QueueOnMainThread([](const Variant&) { throw std::runtime_error("boom"); });
    Loom::QueueOnMainThread(record(), Variant("after"));
    Loom::QueueOnMainThread(record(), Variant("delayed"), 0.01f);
    Loom::QueueOnMainThread([](const Variant&) { throw std::runtime_error("late boom"); }, {},
                            0.01f);
    Loom::QueueOnMainThread(record(), Variant("delayed after"), 0.01f);
    Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after", "delayed", "delayed after"}));
    EXPECT_TRUE(Logged("Loom: a queued action failed: boom"));
    EXPECT_TRUE(Logged("late boom"));
}

TEST_F(LoomTest, DelayedItemsRunInTheFirstFrameTheirDueTimeIsReachedOnTheGameClock) {
    // The clock is first moved to about 10 s, so a due time counted from zero would show up as
    // running too early. The 1e-6 absorbs rounding in the summed steps.
    const float dt = 0.1f;
    while (Tolq::Engine::Time::time() < 10.0 - 1e-6) Frames(1, dt);
    const double queuedAt = Tolq::Engine::Time::time();
    Loom::QueueOnMainThread(record(), Variant("due"), 0.5f);
    Loom::QueueOnMainThread(record(), Variant("now"), 0.0f);
    std::vector<double> seenAt;
    while (ran.size() < 2) {
        Frames(1, dt);
        if (ran.size() == 1 && seenAt.empty()) seenAt.push_back(Tolq::Engine::Time::time());
        // Ends the loop with a failure if the delayed item never runs.
        ASSERT_LT(Tolq::Engine::Time::time(), 20.0);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "due"}));
    const double ranAt = Tolq::Engine::Time::time();
    EXPECT_GE(ranAt, queuedAt + 0.5 - 1e-4);
    // With steps of 0.1 s, an item queued at 10.0 with a delay of 0.5 must run at about 10.5 and
    // before 10.6, so not a frame late.
    EXPECT_LT(ranAt, queuedAt + 0.5 + dt);
    // Game time stops with the time scale; so do delayed items.
    Tolq::Engine::Time::SetTimeScale(0);
    Loom::QueueOnMainThread(record(), Variant("paused"), 0.5f);
    Frames(60);
    Tolq::Engine::Time::SetTimeScale(1);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(LoomTest, TheFrameDrainAllocatesNothingOnceWarm) {
    int ran = 0;
    auto batch = [&] {
        for (int i = 0; i < 64; ++i) {
            Loom::QueueOnMainThread([&ran](const Variant&) { ++ran; });
            Loom::QueueOnMainThread([&ran](const Variant&) { ++ran; }, {}, 0.001f);
        }
    };
    // Two rounds let the queue's storage grow to the size of a batch before anything is counted.
    for (int warm = 0; warm < 2; ++warm) {
        batch();
        Frames(1);
    }
    batch();
    Frames(1);  // the delayed half waits a frame
    batch();
    TolqTest::AllocationCounter count;
    // Called directly so that the count covers the drain alone, not the rest of a frame or the
    // queueing done above.
    Loom::Current()->Update();
    EXPECT_EQ(count.Count(), 0u);
    // Four batches were queued: their four immediate halves and three delayed halves have run, 7
    // times 64 or 448 actions, and the last delayed half is still pending.
    EXPECT_EQ(ran, 64 * 7) << Loom::Current();
}

TEST_F(LoomTest, TheNinthBackgroundJobWaitsForAFreeSlot) {
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    for (int i = 0; i < Loom::maxThreads; ++i)
        Loom::RunAsync([&] {
            ++started;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    while (started < Loom::maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Loom::NumThreads(), Loom::maxThreads);

    std::atomic<bool> ninthQueued{false}, ninthRan{false};
    // RunAsync blocks its caller while all slots are taken. It needs a thread of its own here,
    // because the main thread must stay free to set release.
    std::thread caller([&] {
        Loom::RunAsync([&] {
            ninthRan = true;
            throw std::runtime_error("dropped");
        });
        ninthQueued = true;
    });
    // Gives the caller time to get through if the limit did not hold; ninthQueued is set only
    // after RunAsync returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(ninthQueued);
    release = true;
    caller.join();
    while (Loom::NumThreads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Read after the thread count is back to 0, so the job that threw has given up its slot too.
    // That wait also keeps the locals captured by reference alive until the jobs are done.
    EXPECT_TRUE(ninthRan);
}

}  // namespace
