// Ordering, timers and the deferral rules of the scheduler.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/TQSchedule.h"

using namespace Tolq;

namespace {

// A callback target that records its calls into a shared log and can act from inside its call.
struct Probe {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onCall;
    // Gets one element per Tick, so its size doubles as a call count for probes that have no log.
    std::vector<float> values;

    void Tick(float dlt) {
        values.push_back(dlt);
        if (log) log->push_back(name);
        // Comes last, so a call that throws or removes its own record is already in the log.
        if (onCall) onCall();
    }
    void Other(float) {
        if (log) log->push_back(name + ".other");
    }
    TQLoopHandler H() { return TQLoopHandler::Bind<&Probe::Tick>(this); }
};

// Installs one scheduler for the length of a test. All probes made by probe() write to the same
// log, which Pass clears before its single Update, so the names it returns are the order of calls
// across all records in that pass alone.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { TQSchedule::SetSP(&s); }
    void TearDown() override { TQSchedule::SetSP(nullptr); }
    Probe& probe(std::string name) {
        probes.push_back(std::make_unique<Probe>());
        probes.back()->name = std::move(name);
        probes.back()->log = &log;
        return *probes.back();
    }
    std::vector<std::string> Pass(float dt = 0.1f) {
        log.clear();
        s.Update(dt);
        return log;
    }

    TQSchedule s;
    std::vector<std::string> log;
    // Held by pointer because a probe's address serves as both bound object and owner; it must not
    // move when this vector grows.
    std::vector<std::unique_ptr<Probe>> probes;
};

using Names = std::vector<std::string>;

struct TimerCase {
    const char* what;
    float interval, delay;
    // Above 0 it is the total number of calls, a delayed one included; 0 and -1 both go on without
    // end.
    int repeat;
    float dt;
    int frames;
    // Frames are counted from 1, and a frame appears once even when it is longer than several
    // intervals.
    std::vector<int> callFrames;
    int goneAfter;  // 0: still registered after the last frame
    // GoogleTest finds this by argument lookup and prints the description in place of the raw
    // bytes of the struct.
    friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.what; }
};

class TimerTable : public ScheduleTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, CallsOnTheExpectedFramesAndRemovesItself) {
    const TimerCase& c = GetParam();
    Probe& p = probe("t");
    s.AddScheduleTimer(p.H(), &p, c.interval, c.delay, c.repeat, 1000);
    std::vector<int> calls;
    int gone = 0;
    for (int frame = 1; frame <= c.frames; ++frame) {
        if (!Pass(c.dt).empty()) calls.push_back(frame);
        // Checked after the pass, so it records the frame whose sweep removed the timer; the test
        // on gone keeps the first such frame.
        if (!gone && !s.Find(p.H(), &p)) gone = frame;
    }
    EXPECT_EQ(calls, c.callFrames) << c.what;
    EXPECT_EQ(gone, c.goneAfter) << c.what;
    for (float v : p.values) EXPECT_EQ(v, 0.0f) << "timers are called with 0";
    if (c.goneAfter) {
        EXPECT_EQ(s.Count(), 0u) << "swept at the end of the pass";
    }
}

// First row: the clock reads 0.4, 0.8, then 1.2 on frame 3, which fires and restarts it from 0,
// hence 6 and 9; carrying the extra 0.2 over would make the second call due around frame 5. Second
// row: the delay of 2 is reached on frame 4, the 1.5 s before that frame stay on the clock, and
// frame 5 makes it 2.0, past the interval of 1. Cases are named by index because test names may
// not hold the spaces and punctuation of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(
        TimerCase{"interval 1, 3 times, 0.4 s frames", 1, 0, 3, 0.4f, 12, {3, 6, 9}, 9},
        TimerCase{"delay 2 then interval 1, 2 times, 0.5 s frames", 1, 2, 2, 0.5f, 8, {4, 5}, 5},
        TimerCase{"interval 0 fires every frame", 0, 0, -1, 0.1f, 4, {1, 2, 3, 4}, 0},
        // The delayed call carries the time before its frame (0.5) into the first interval.
        TimerCase{"delay counts toward the first interval", 1, 1, 0, 0.5f, 5, {2, 3, 5}, 0},
        TimerCase{"one call per frame however long the frame", 1, 0, 2, 5.0f, 4, {1, 2}, 2},
        TimerCase{"repeat 1 with a delay is the delayed call alone", 1, 1, 1, 0.5f, 5, {2}, 2},
        TimerCase{"interval 0 after a delay fires every frame from then on",
                  0,
                  0.25f,
                  0,
                  0.1f,
                  6,
                  {3, 4, 5, 6},
                  0},
        TimerCase{
            "interval 0 after a delay shorter than a frame", 0, 0.05f, 0, 0.1f, 3, {1, 2, 3}, 0},
        TimerCase{"a negative interval fires every frame", -1, 0, -1, 0.1f, 3, {1, 2, 3}, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ScheduleTest, RunsInAscendingPriorityWithRenderAfterEverythingBelow5000) {
    Probe &render = probe("render"), &timer = probe("timer"), &entry = probe("entry"),
          &early = probe("early"), &late = probe("late"), &same = probe("entry2");
    // The records are added in an order unlike the expected one, so the result can only come from
    // sorting. The defaults in play are 500 for entries, 1000 for timers and 5000 for render.
    s.AddScheduleRender(render.H(), &render);
    s.AddScheduleTimer(timer.H(), &timer, 0.0f);  // priority 1000
    s.AddScheduleEntry(entry.H(), &entry);        // priority 500
    s.AddScheduleEntry(late.H(), &late, 6000);
    s.AddScheduleEntry(early.H(), &early, -10);
    s.AddScheduleEntry(same.H(), &same);  // equal priority: in the order added
    EXPECT_EQ(Pass(), (Names{"early", "entry", "entry2", "timer", "render", "late"}));
    EXPECT_EQ(Pass(), (Names{"early", "entry", "entry2", "timer", "render", "late"}));
}

TEST_F(ScheduleTest, RemovalInsideAPassSkipsRecordsNotYetRunAndSweepsAfterThePass) {
    Probe &a = probe("a"), &b = probe("b"), &c = probe("c");
    s.AddScheduleEntry(a.H(), &a, 1);
    s.AddScheduleEntry(b.H(), &b, 2);
    s.AddScheduleEntry(c.H(), &c, 3);
    // b is the middle record: c is still ahead of the walk and a is behind it. Both are only
    // marked here, so the count stays at 3 until the sweep leaves b alone.
    b.onCall = [&] {
        s.RemoveSchedule(c.H(), &c);  // not run yet: skipped
        s.RemoveSchedule(a.H(), &a);  // already ran in this pass
        EXPECT_EQ(s.Count(), 3u) << "nothing leaves the list during the pass";
    };
    EXPECT_EQ(Pass(), (Names{"a", "b"}));
    EXPECT_EQ(s.Count(), 1u);
    EXPECT_EQ(s.Find(a.H(), &a), nullptr);
    EXPECT_EQ(s.OwnerCount(), 1u) << "owners without records leave the table";
    b.onCall = nullptr;
    EXPECT_EQ(Pass(), (Names{"b"}));
}

TEST_F(ScheduleTest, RemovingAndReAddingInTheSameFrameKeepsTheRecord) {
    Probe &a = probe("a"), &b = probe("b");
    s.AddScheduleEntry(a.H(), &a, 10);
    s.AddScheduleEntry(b.H(), &b, 20);
    Pass();
    // The ID tells a kept record from a new registration, which would get a higher number even if
    // it reused the same storage.
    const int id = s.Find(a.H(), &a)->ID();

    // Outside a pass, with a new paused flag.
    s.RemoveSchedule(a.H(), &a);
    s.AddScheduleEntry(a.H(), &a, 99, true);
    ASSERT_NE(s.Find(a.H(), &a), nullptr);
    EXPECT_EQ(s.Find(a.H(), &a)->ID(), id);
    EXPECT_EQ(s.Find(a.H(), &a)->priority(), 10) << "an existing entry keeps its priority";
    EXPECT_EQ(Pass(), (Names{"b"})) << "paused by the re-add";
    s.ResumeShcedule(a.H(), &a);

    // Inside a pass, from a later record: the record survives the removal step.
    b.onCall = [&] {
        s.RemoveSchedule(a.H(), &a);
        s.AddScheduleEntry(a.H(), &a);
    };
    EXPECT_EQ(Pass(), (Names{"a", "b"}));
    b.onCall = nullptr;
    // a had already run when b removed and re-added it, so only this further pass shows that the
    // sweep spared it.
    EXPECT_EQ(Pass(), (Names{"a", "b"}));
    EXPECT_EQ(s.Find(a.H(), &a)->ID(), id);
    EXPECT_EQ(s.Count(), 2u);
}

TEST_F(ScheduleTest, RecordsAddedDuringAPassRunFromTheNextPassInSortedPlace) {
    Probe &a = probe("a"), &added = probe("added");
    s.AddScheduleEntry(a.H(), &a, 10);
    // Priority 1 sorts ahead of the record now running. Inserted straight into the list being
    // walked, it would shift a by one place and could make it run twice.
    a.onCall = [&] { s.AddScheduleEntry(added.H(), &added, 1); };
    EXPECT_EQ(Pass(), (Names{"a"}));
    a.onCall = nullptr;
    EXPECT_EQ(Pass(), (Names{"added", "a"}));
}

TEST_F(ScheduleTest, CallbacksMayAddManyRecordsAndRestartTheirOwnTimer) {
    Probe &low = probe("low"), &adder = probe("adder"), &timer = probe("timer");
    s.AddScheduleEntry(low.H(), &low, 1);
    s.AddScheduleEntry(adder.H(), &adder, 2);
    s.AddScheduleTimer(timer.H(), &timer, 0.0f, 0.0f, 1, 3);
    std::vector<std::unique_ptr<Probe>> added;
    adder.onCall = [&] {
        for (int i = 0; i < 100; ++i) {  // grows the run order under the walk
            // These probes have no log, so the 100 extra records run without appearing in the
            // names; their values are counted instead.
            added.push_back(std::make_unique<Probe>());
            s.AddScheduleEntry(added.back()->H(), added.back().get(), 10);
        }
    };
    // The last of its repeats restarts the timer: the restart wins over the removal.
    int restarts = 0;
    // The first call uses up the single repeat and restarts the timer with two more. Passes 2 and
    // 3 spend those, so the third pass ends with the record swept, after three calls in all.
    timer.onCall = [&] {
        if (restarts++ == 0) s.AddScheduleTimer(timer.H(), &timer, 0.0f, 0.0f, 2, 3);
    };
    EXPECT_EQ(Pass(), (Names{"low", "adder", "timer"}));
    adder.onCall = nullptr;
    // The three named records plus the 100 added ones, which are registered at once although they
    // have not run yet.
    EXPECT_EQ(s.Count(), 103u);
    EXPECT_EQ(Pass(), (Names{"low", "adder", "timer"}));
    for (auto& p : added) EXPECT_EQ(p->values.size(), 1u) << "added ones run from the next pass";
    EXPECT_EQ(Pass(), (Names{"low", "adder", "timer"}));
    EXPECT_EQ(s.Find(timer.H(), &timer), nullptr) << "two more calls, then gone";
    EXPECT_EQ(Pass(), (Names{"low", "adder"}));
}

TEST_F(ScheduleTest, ReAddingATimerRestartsItWithTheNewSettings) {
    Probe& t = probe("t");
    Probe& entry = probe("e");
    // 1500 lies between the timer's old priority of 2000 and its new one of 1000, so the order of
    // the names shows whether it was re-sorted.
    s.AddScheduleEntry(entry.H(), &entry, 1500);
    s.AddScheduleTimer(t.H(), &t, 1.0f, 0.0f, 0, 2000);
    Pass(0.8f);
    // The cast holds because this record was added as a timer. The pointer stays good across the
    // restart below, which changes the same record.
    auto* timer = static_cast<const TQScheduleTimer*>(s.Find(t.H(), &t));
    EXPECT_FLOAT_EQ(timer->elapsed(), 0.8f);

    s.AddScheduleTimer(t.H(), &t, 0.5f, 0.0f, 1, 1000);
    EXPECT_EQ(timer->elapsed(), 0.0f);
    EXPECT_EQ(timer->priority(), 1000);
    // 0.3 is short of the new interval of 0.5 and the next pass makes it 0.6. Had the old 0.8 s
    // been kept, the timer would fire here already.
    EXPECT_EQ(Pass(0.3f), (Names{"e"}));
    EXPECT_EQ(Pass(0.3f), (Names{"t", "e"})) << "new interval, and re-sorted to its new priority";
    EXPECT_EQ(s.Find(t.H(), &t), nullptr) << "new repeat count";
}

TEST_F(ScheduleTest, TheShortAddFormsFillInTheirDefaults) {
    Probe &t1 = probe("t1"), &t2 = probe("t2"), &e = probe("e"), &r = probe("r");
    // In this short form 700 is a priority and not a delay: the checks below expect priority 700
    // and a delay of 0.
    s.AddScheduleTimer(t1.H(), &t1, 0.5f, 700, true);
    // A bool in fourth place picks the form without a priority, which falls back to 1000.
    s.AddScheduleTimer(t2.H(), &t2, 0.25f, false);
    s.AddScheduleEntry(e.H(), &e, true);
    s.AddScheduleRender(r.H(), &r);
    struct Want {
        Probe* p;
        int priority;
        bool pasued;
    };
    for (const Want& w : {Want{&t1, 700, true}, Want{&t2, 1000, false}, Want{&e, 500, true},
                          Want{&r, 5000, false}}) {
        const TQBasicSchedule* rec = s.Find(w.p->H(), w.p);
        ASSERT_NE(rec, nullptr) << w.p->name;
        EXPECT_EQ(rec->priority(), w.priority) << w.p->name;
        EXPECT_EQ(rec->pasued(), w.pasued) << w.p->name;
    }
    for (Probe* p : {&t1, &t2}) {
        auto* timer = static_cast<const TQScheduleTimer*>(s.Find(p->H(), p));
        EXPECT_EQ(timer->delay(), 0.0f) << p->name;
        // -1 stands for no limit on the calls, and forever() has to agree with it.
        EXPECT_EQ(timer->repeat(), -1) << p->name;
        EXPECT_TRUE(timer->forever()) << p->name;
    }
    EXPECT_FLOAT_EQ(static_cast<const TQScheduleTimer*>(s.Find(t1.H(), &t1))->interval(), 0.5f);
}

TEST_F(ScheduleTest, APausedTimerAccumulatesNothingAndResumesFromItsElapsedTime) {
    Probe& t = probe("t");
    s.AddScheduleTimer(t.H(), &t, 1.0f);
    Pass(0.6f);
    s.PauseShcedule(t.H(), &t);
    // Five paused passes add up to 3.0 s, enough to fire a 1 s timer if paused time counted.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Pass(0.6f).empty());
    s.ResumeShcedule(t.H(), &t);
    EXPECT_EQ(Pass(0.6f), (Names{"t"})) << "0.6 stored + 0.6";
}

TEST_F(ScheduleTest, AnIntervalZeroTimerFollowsPauseRestartAndRemovalLikeAnyTimer) {
    Probe &t = probe("t"), &victim = probe("victim");
    // Priority 1 puts t ahead of victim at 2, so that t can later cancel it within the same pass.
    s.AddScheduleTimer(t.H(), &t, 0.0f, 0.0f, -1, 1);
    s.AddScheduleTimer(victim.H(), &victim, 0.0f, 0.0f, -1, 2);
    auto* timer = static_cast<const TQScheduleTimer*>(s.Find(t.H(), &t));
    EXPECT_EQ(Pass(0.4f), (Names{"t", "victim"}));
    EXPECT_EQ(timer->elapsed(), 0.0f);
    s.PauseShcedule(t.H(), &t);
    EXPECT_EQ(Pass(0.4f), (Names{"victim"}));
    s.ResumeShcedule(t.H(), &t);
    t.onCall = [&] { s.RemoveSchedule(victim.H(), &victim); };
    EXPECT_EQ(Pass(0.4f), (Names{"t"})) << "cancelled by a timer that ran before it";
    t.onCall = nullptr;

    // Moves the same record from interval 0 to 1. Counting starts from 0: 0.4 and 0.8 fall short,
    // and the third pass fires at 1.2.
    s.AddScheduleTimer(t.H(), &t, 1.0f, 0.0f, -1, 1);
    EXPECT_TRUE(Pass(0.4f).empty());
    EXPECT_FLOAT_EQ(timer->elapsed(), 0.4f);
    EXPECT_TRUE(Pass(0.4f).empty());
    EXPECT_EQ(Pass(0.4f), (Names{"t"}));
    Pass(0.4f);
    s.AddScheduleTimer(t.H(), &t, 0.0f, 0.0f, -1, 1);  // back to 0, with 0.4 s on the clock
    EXPECT_EQ(timer->elapsed(), 0.0f);
    EXPECT_EQ(Pass(0.4f), (Names{"t"}));
    // A timer that removes itself still shows in this pass, since its call has begun; only later
    // passes lose it.
    t.onCall = [&] { s.RemoveSchedule(t.H(), &t); };
    EXPECT_EQ(Pass(0.4f), (Names{"t"}));
    EXPECT_TRUE(Pass(0.4f).empty()) << "removed itself";
    EXPECT_EQ(s.Count(), 0u);

    t.onCall = nullptr;
    s.AddScheduleTimer(t.H(), &t, 0.0f, 0.25f, 0, 1);
    // The earlier record was swept, so the pointer is fetched again for this new registration.
    timer = static_cast<const TQScheduleTimer*>(s.Find(t.H(), &t));
    // 0.1 and 0.2 stay below the delay of 0.25, and 0.3 passes it on the third pass. That call
    // leaves 0.2 on the clock, and the ordinary call after it brings the clock to 0.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Pass(0.1f).empty());
    EXPECT_EQ(Pass(0.1f), (Names{"t"}));
    EXPECT_FLOAT_EQ(timer->elapsed(), 0.2f) << "the delayed call keeps the time before it";
    EXPECT_EQ(Pass(0.1f), (Names{"t"}));
    EXPECT_EQ(timer->elapsed(), 0.0f);
}

TEST_F(ScheduleTest, TimeGoingBackwardsLeavesAnIntervalZeroTimerOwingTime) {
    Probe& t = probe("t");
    s.AddScheduleTimer(t.H(), &t, 0.0f);
    auto* timer = static_cast<const TQScheduleTimer*>(s.Find(t.H(), &t));
    // The clock after each frame: 0.1 fires and resets to 0; -0.1 and then -0.05 are below the
    // interval of 0, so nothing runs; adding 0.1 gives 0.05, which fires and resets; the last
    // frame fires as usual.
    const float dts[] = {0.1f, -0.1f, 0.05f, 0.1f, 0.1f};
    std::vector<int> calls;
    for (int frame = 1; frame <= 5; ++frame) {
        if (!Pass(dts[frame - 1]).empty()) calls.push_back(frame);
        if (frame == 3) EXPECT_FLOAT_EQ(timer->elapsed(), -0.05f);
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(timer->elapsed(), 0.0f);
}

TEST_F(ScheduleTest, TheOwnerAndTheHandlerTogetherIdentifyARecord) {
    Probe &a = probe("a"), &b = probe("b");
    // Owners are compared by address alone here, so plain integers will do.
    int owner1 = 0, owner2 = 0;
    s.AddScheduleEntry(a.H(), &owner1, 1);
    s.AddScheduleEntry(a.H(), &owner2, 2);  // same handler, another owner
    s.AddScheduleEntry(TQLoopHandler::Bind<&Probe::Other>(&a), &owner1, 3);
    s.AddScheduleEntry(b.H(), &owner1, 4);
    s.AddScheduleEntry(b.H(), &owner1, 5);  // a fresh, equal handler: no second record
    EXPECT_EQ(s.Count(), 4u);
    EXPECT_EQ(Pass(), (Names{"a", "a", "a.other", "b"}));

    s.RemoveAllSchedule(&owner1);
    // The second call finds nothing left for this owner and must change nothing.
    s.RemoveAllSchedule(&owner1);
    s.RemoveSchedule(a.H(), &b);  // never registered: nothing
    // b was registered under owner1 only, so this pair matches no record and the pause has no
    // effect.
    s.PauseShcedule(b.H(), &owner2);
    EXPECT_EQ(Pass(), (Names{"a"}));
    EXPECT_EQ(s.OwnerCount(), 1u);
}

TEST_F(ScheduleTest, CallerErrorsAreReportedAtTheCall) {
    Probe& a = probe("a");
    EXPECT_THROW(s.AddScheduleEntry(a.H(), nullptr), std::invalid_argument);
    EXPECT_THROW(s.AddScheduleEntry(TQLoopHandler(), &a), std::invalid_argument);
    s.AddScheduleEntry(a.H(), &a);
    // The same owner and handler already name an entry, and an entry cannot turn into a timer. The
    // call is refused and leaves the entry as it was.
    EXPECT_THROW(s.AddScheduleTimer(a.H(), &a, 1.0f), std::logic_error);
    EXPECT_EQ(s.Find(a.H(), &a)->type(), TQScheduleType::SCHEDULE);
    // The inner Update throws, and the exception travels through the callback and out of the outer
    // Update to the check below.
    a.onCall = [&] { s.Update(0); };
    EXPECT_THROW(s.Update(0), std::logic_error) << "no pass inside a pass";
}

TEST_F(ScheduleTest, AnEntryOrRenderRequestOverATimerOnlySetsItsPausedFlag) {
    Probe& t = probe("t");
    s.AddScheduleTimer(t.H(), &t, 1.0f, 0.0f, 0, 700);
    // The record keeps its type and its priority of 700 instead of taking the render default of
    // 5000.
    s.AddScheduleRender(t.H(), &t, true);
    const TQBasicSchedule* r = s.Find(t.H(), &t);
    EXPECT_EQ(r->type(), TQScheduleType::TIMER);
    EXPECT_EQ(r->priority(), 700);
    EXPECT_TRUE(r->pasued());
}

TEST_F(ScheduleTest, AThrowingCallbackLeavesTheSchedulerUsable) {
    Probe &a = probe("a"), &b = probe("b");
    s.AddScheduleEntry(a.H(), &a, 1);
    s.AddScheduleEntry(b.H(), &b, 2);
    a.onCall = [&] {
        // Marked before the throw, so the removal is still pending when the exception cuts the
        // pass short.
        s.RemoveSchedule(b.H(), &b);
        throw std::runtime_error("boom");
    };
    EXPECT_THROW(s.Update(0.1f), std::runtime_error);
    a.onCall = nullptr;
    // That this Update runs at all also shows the failed pass was closed; otherwise it would be
    // rejected as a pass inside a pass.
    EXPECT_EQ(Pass(), (Names{"a"})) << "the pending removal still applies";
    EXPECT_EQ(s.Count(), 1u);
}

TEST_F(ScheduleTest, SweptRecordsAreReusedWithFreshIds) {
    Probe& a = probe("a");
    s.AddScheduleTimer(a.H(), &a, 0.0f, 0.0f, 1, 1000);
    const TQBasicSchedule* first = s.Find(a.H(), &a);
    const int id = first->ID();
    Pass();
    // Reading through the old pointer works because the scheduler keeps a swept record for reuse
    // instead of freeing it.
    EXPECT_EQ(first->target(), nullptr) << "a swept record forgets its owner and handler";
    EXPECT_FALSE(first->loopHandler());
    s.AddScheduleTimer(a.H(), &a, 0.0f, 0.0f, 1, 1000);
    EXPECT_EQ(s.Find(a.H(), &a), first);
    // Same address but a higher ID: a held pointer cannot tell two registrations apart, the ID
    // can.
    EXPECT_GT(first->ID(), id);
    EXPECT_EQ(Pass(), (Names{"a"}));
}

}  // namespace
