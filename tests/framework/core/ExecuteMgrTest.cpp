// Coalescing and ordering of the tagged execution registry, driven by a real scheduler.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"

using namespace Tolq;

namespace {

// Drives a registry of three tagged handlers through real scheduler frames and compares the tags
// that ran. A request marks its tag, and the next schedule.Update runs what is marked; each Work
// object then appends its tag to the shared vector ran and may call back into the registry from
// inside its handler. The scheduler has to be installed with SetSP before the registry is
// initialised, and TearDown destroys the registry before it takes the scheduler away.
struct Work {
    int tag = 0;
    std::vector<int>* log = nullptr;
    std::function<void()> then;
    void Run() {
        log->push_back(tag);
        if (then) then();
    }
    TQExecuteMgr::SExecuteHandler H() {
        return TQExecuteMgr::SExecuteHandler::Bind<&Work::Run>(this);
    }
};

// Stands for game code that runs in the same late step as the registry, before or after it.
struct Requester {
    std::function<void()> what;
    void Tick(float) {
        if (what) what();
    }
};

class ExecuteMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        TQSchedule::SetSP(&schedule);
        mgr.emplace();
        mgr->Init(3);
        for (int i = 0; i < 3; ++i) {
            work[i].tag = i;
            work[i].log = &ran;
            mgr->RegisterHandler(i, work[i].H());
        }
    }
    void TearDown() override {
        mgr.reset();
        TQSchedule::SetSP(nullptr);
    }
    std::vector<int> Frame() {
        ran.clear();
        schedule.Update(1.0f / 60);
        return ran;
    }

    TQSchedule schedule;
    // Optional so that SetUp builds it after the scheduler is installed and a test can destroy it
    // early; the reset in TearDown then does nothing.
    std::optional<TQExecuteMgr> mgr;
    Work work[3];
    std::vector<int> ran;
};

using Tags = std::vector<int>;

TEST_F(ExecuteMgrTest, ManyRequestsInAFrameRunOnceInThatFramesPass) {
    for (int i = 0; i < 3; ++i) mgr->ExecuteHandler(0);
    mgr->ExecuteHandler(2);
    EXPECT_EQ(Frame(), (Tags{0, 2}));
    EXPECT_EQ(Frame(), Tags{});
}

TEST_F(ExecuteMgrTest, CancelImmediateAndUnhandledRequests) {
    mgr->ExecuteHandler(0);
    mgr->CancelHandler(0);
    mgr->CancelHandler(0);
    EXPECT_EQ(Frame(), Tags{}) << "cancelled";

    mgr->ExecuteHandler(1);
    mgr->ExecuteImmediateHandler(1);
    // Reads ran directly, because Frame would clear it before the comparison.
    EXPECT_EQ(ran, Tags{1}) << "run at once";
    EXPECT_EQ(Frame(), Tags{}) << "and not again by the pass";

    mgr->RemoveHandler(2);
    mgr->ExecuteHandler(2);  // no handler: the request is dropped, not remembered
    mgr->RegisterHandler(2, work[2].H());
    EXPECT_EQ(Frame(), Tags{});
    mgr->ExecuteHandler(2);
    EXPECT_EQ(Frame(), Tags{2});
}

TEST_F(ExecuteMgrTest, RequestsFromHandlersRunByTagOrder) {
    work[1].then = [&] {
        mgr->ExecuteHandler(2);  // higher: same pass
        mgr->ExecuteHandler(0);  // lower: next pass
        mgr->ExecuteHandler(1);  // its own: lost, its flag is cleared after it returns
    };
    mgr->ExecuteHandler(1);
    EXPECT_EQ(Frame(), (Tags{1, 2}));
    work[1].then = nullptr;
    EXPECT_EQ(Frame(), Tags{0});
    EXPECT_EQ(Frame(), Tags{});
}

TEST_F(ExecuteMgrTest, ThePassSitsAtPriority500InTheSchedulerPass) {
    Requester before, after;
    before.what = [&] { mgr->ExecuteHandler(0); };
    after.what = [&] { mgr->ExecuteHandler(1); };
    // 499 and 501 bracket the registry's own entry at 500, so both requesters run in the same
    // Update, one on each side of it.
    schedule.AddScheduleEntry(TQLoopHandler::Bind<&Requester::Tick>(&before), &before, 499);
    schedule.AddScheduleEntry(TQLoopHandler::Bind<&Requester::Tick>(&after), &after, 501);
    EXPECT_EQ(Frame(), Tags{0});
    before.what = after.what = nullptr;
    EXPECT_EQ(Frame(), Tags{1}) << "requested after the pass: next frame";
}

TEST_F(ExecuteMgrTest, TagsOutsideTheRangeAndUseBeforeInitThrow) {
    EXPECT_THROW(mgr->ExecuteHandler(3), std::out_of_range);
    EXPECT_THROW(mgr->RegisterHandler(-1, work[0].H()), std::out_of_range);
    // Never initialised, so it has no tags and even tag 0 is out of range.
    TQExecuteMgr fresh;
    EXPECT_THROW(fresh.ExecuteHandler(0), std::out_of_range);
    TQSchedule::SetSP(nullptr);
    EXPECT_THROW(fresh.Init(1), std::logic_error);
    TQSchedule::SetSP(&schedule);
}

TEST_F(ExecuteMgrTest, AFailingHandlerDoesNotStrandTheOtherPendingTags) {
    work[0].then = [] { throw std::runtime_error("disk full"); };
    mgr->ExecuteHandler(0);
    mgr->ExecuteHandler(2);
    EXPECT_THROW(Frame(), std::runtime_error);
    work[0].then = nullptr;
    // Tag 0 threw before tag 2 was reached. Tag 2 is still marked and runs now, while the failed
    // run used up the request for tag 0.
    EXPECT_EQ(Frame(), Tags{2});
    mgr->ExecuteHandler(0);
    EXPECT_EQ(Frame(), Tags{0}) << "the failed tag can be requested again";
}

TEST_F(ExecuteMgrTest, DestroyingTheRegistryLeavesTheScheduler) {
    EXPECT_EQ(schedule.Count(), 1u);
    mgr.reset();
    // The registry's entry may stay listed until a pass sweeps it, so one frame runs before the
    // count is read.
    Frame();
    EXPECT_EQ(schedule.Count(), 0u);
}

}  // namespace
