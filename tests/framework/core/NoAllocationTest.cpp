// Publishing and scheduler passes allocate nothing once warmed up, churn and removals included.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "support/CountingAllocator.h"

using namespace Tolq;

namespace {

struct Sink {
    int calls = 0;
    int sum = 0;
    void On(std::string_view, Args args) {
        ++calls;
        for (const Variant& v : args)
            if (v.GetKind() == Variant::Kind::Int32) sum += v.AsInt();
    }
    void Tick(float) { ++calls; }
};

// Every "allocates nothing" below is only as good as the counter: it must see each form of new
// made on this thread, and none made on another.
TEST(NoAllocation, TheCounterSeesEveryAllocationOfThisThread) {
    TolqTest::AllocationCounter c;
    auto one = std::make_unique<int>(1);
    auto many = std::make_unique<int[]>(64);
    std::vector<double> v(100);
    EXPECT_EQ(c.Count(), 3u);
    std::thread([] { auto elsewhere = std::make_unique<int>(2); }).join();
    EXPECT_LE(c.Count(), 4u)
        << "the thread object itself may allocate, its body's new does not count";
}

TEST(NoAllocation, APublicationAllocatesNothing) {
    TQEventManager bus;
    std::vector<Sink> sinks(16);
    for (Sink& s : sinks) {
        bus.AddEvent("TQUIShow", TQEventHandler::Bind<&Sink::On>(&s), &s);
        bus.AddEvent("Other", TQEventHandler::Bind<&Sink::On>(&s), &s);
    }
    bus.AddEvent("Solo", TQEventHandler::Bind<&Sink::On>(&sinks[1]), &sinks[1]);
    const std::string_view tag = "TQUIShow";
    const TQEventTag solo("Solo");

    TolqTest::AllocationCounter counter;
    bus.ExecuteEvent(tag, {Variant(3), Variant(true)});
    bus.ExecuteEvent("TQUIShow");
    bus.ExecuteEvent("NobodyListens", {Variant(1)});
    bus.ExecuteEvent(solo);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(sinks[0].calls, 2);
    EXPECT_EQ(sinks[1].calls, 3);
    EXPECT_EQ(sinks[0].sum, 3);
}

TEST(NoAllocation, SubscriptionChurnAllocatesNothingInSteadyState) {
    TQEventManager bus;
    std::vector<Sink> sinks(32);
    auto cycle = [&] {
        for (Sink& s : sinks) bus.AddEvent("Churn", TQEventHandler::Bind<&Sink::On>(&s), &s);
        bus.ExecuteEvent("Churn");
        for (Sink& s : sinks) bus.RemoveAllEvent(&s);
        bus.Update();
    };
    cycle();  // warm-up: entries, owner nodes and lists are made once
    TolqTest::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(bus.OwnerCount(), 0u);
}

TEST(NoAllocation, SchedulerPassesAllocateNothingInSteadyState) {
    TQSchedule schedule;
    TQSchedule::SetSP(&schedule);
    std::vector<Sink> entries(64), timers(64), everyPass(16), oneShots(16);
    for (Sink& s : entries) schedule.AddScheduleEntry(TQLoopHandler::Bind<&Sink::Tick>(&s), &s);
    for (Sink& s : timers)
        schedule.AddScheduleTimer(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, 0.05f, 0.02f, 0, 900);
    for (Sink& s : everyPass)
        schedule.AddScheduleTimer(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, 0.0f);
    auto frame = [&] {
        // One-shot timers that fire and are swept in the same pass, then come back next frame:
        // the removal step and re-adding both run every frame.
        for (Sink& s : oneShots)
            schedule.AddScheduleTimer(TQLoopHandler::Bind<&Sink::Tick>(&s), &s, 0.0f, 0.0f, 1,
                                      1200);
        schedule.Update(1.0f / 60);
    };
    for (int i = 0; i < 3; ++i) frame();

    TolqTest::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(entries[0].calls, 63);
    EXPECT_EQ(oneShots[0].calls, 63);
    EXPECT_EQ(everyPass[0].calls, 63);
    EXPECT_GT(timers[0].calls, 15);
    TQSchedule::SetSP(nullptr);
}

}  // namespace
