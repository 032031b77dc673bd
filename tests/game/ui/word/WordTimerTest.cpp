// The timer service on the game clock, its display text, and the start-up of its host.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/word/WordGameTool.h"
#include "game/ui/word/WordTimer.h"
#include "support/EngineFixture.h"

using namespace Game;
using Tolq::Engine::GameObject;
using Tolq::Engine::Text;

namespace {

// The members are public because the case lambdas below are not part of the class yet call
// Seconds, and because the tests, which are derived classes, take the address of Done.
class WordTimerTest : public TolqTest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        timer = GameObject::Create("host")->AddComponent<WordTimer>();
        label = GameObject::Create("label")->AddComponent<Text>();
    }
    // Quarter-second steps add up exactly, so "after n seconds" is a frame boundary.
    void Seconds(float s) { Frames(static_cast<int>(s * 4), 0.25f); }

    WordTimer* timer = nullptr;
    Text* label = nullptr;
    int actions = 0;
    void Done() { ++actions; }
};

// A start function may do more than add a timer: it can also run the clock, pause or remove.
// Sampling begins only after it returns, so second 0 of the values is the moment it ends.
struct TimerCase {
    const char* what;
    std::function<void(WordTimerTest&, WordTimer&)> start;
    // GetTime("t") at 0, 0.5, 1, 2, 3, 4 and 6 seconds after the start.
    std::vector<int> values;
};

// Combining the fixture with the parameter interface gives each case its own SetUp, and so a fresh
// WordTimer with no names left from the previous case.
class TimerTable : public WordTimerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, ValuesOnTheGameClock) {
    const TimerCase& c = GetParam();
    c.start(*this, *timer);
    const float at[] = {0, 0.5f, 1, 2, 3, 4, 6};
    float now = 0;
    std::vector<int> seen;
    for (float t : at) {
        // Only the difference from the last sample is run. Going from 0.5 to 1 takes two
        // quarter-second frames, and from 4 to 6 takes eight.
        Seconds(t - now);
        now = t;
        seen.push_back(timer->GetTime("t"));
    }
    EXPECT_EQ(seen, c.values) << c.what;
}

// The sample at 0.5 shows that values change only on whole seconds: a countdown from 3 still reads
// 3 there and drops to 2 at second 1.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTable,
    ::testing::Values(TimerCase{"countdown from 3 stops at 0",
                                [](auto&, WordTimer& w) { w.AddLastTime(3, "t"); },
                                {3, 3, 2, 1, 0, 0, 0}},
                      TimerCase{"count-up to 3 keeps its last count",
                                [](auto&, WordTimer& w) { w.AddCWTime(3, "t"); },
                                {0, 0, 1, 2, 3, 3, 3}},
                      TimerCase{"ranged count-up from 5 to 7",
                                [](auto&, WordTimer& w) { w.AddCWTime(5, 7, "t"); },
                                {5, 5, 6, 7, 7, 7, 7}},
                      TimerCase{"a second add of the name starts it again",
                                [](WordTimerTest& f, WordTimer& w) {
                                    w.AddLastTime(10, "t");
                                    f.Seconds(2);
                                    // The first countdown has 8 left here. The new one replaces it
                                    // at once, unlike the overload with a label, which ignores an
                                    // add while its timer is running.
                                    w.AddLastTime(3, "t");
                                },
                                {3, 3, 2, 1, 0, 0, 0}},
                      TimerCase{"a removed timer reads 0 and stops",
                                [](WordTimerTest& f, WordTimer& w) {
                                    w.AddCWTime(9, "t");
                                    f.Seconds(2);
                                    // The count had reached 2. After removal the name reads 0, the
                                    // same as a name that was never added.
                                    w.RemoveTimer("t");
                                },
                                {0, 0, 0, 0, 0, 0, 0}},
                      TimerCase{"a paused countdown restarts from its remaining value",
                                [](WordTimerTest& f, WordTimer& w) {
                                    w.AddLastTime(9, "t");
                                    f.Seconds(2);  // 7 left
                                    w.PauseTimer("t");
                                    f.Seconds(5);  // paused: nothing runs
                                    // 9 - 2 leaves 7, and the five paused seconds cost nothing, so
                                    // the samples run from 7 down to 1 at second 6.
                                    w.RestartTimer("t");
                                },
                                {7, 7, 6, 5, 4, 3, 1}},
                      TimerCase{"a paused count-up restarts toward its end",
                                [](WordTimerTest& f, WordTimer& w) {
                                    w.AddCWTime(9, "t");
                                    f.Seconds(2);
                                    // The second argument becomes the end of the restarted count:
                                    // it goes on from 2 and stays at 4, not at the original 9.
                                    w.PauseTimer("t", 4);
                                    w.RestartTimer("t");
                                },
                                {2, 2, 3, 4, 4, 4, 4}},
                      TimerCase{"restarting a name never paused does nothing",
                                [](auto&, WordTimer& w) { w.RestartTimer("t"); },
                                {0, 0, 0, 0, 0, 0, 0}}));

TEST_F(WordTimerTest, DisplayedCountdownShowsTimeCallsBackOnceAndIgnoresAddsWhileRunning) {
    auto done = WordTimer::Action::Bind<&WordTimerTest::Done>(this);
    timer->AddLastTime(10, "d", label, done);
    Seconds(6);
    EXPECT_EQ(label->text(), "00:04");
    // 10 - 6 leaves 4, so this add changes neither the value nor the end time. The callback
    // therefore still fires once, four seconds later.
    timer->AddLastTime(10, "d", label, done);  // 4 left: ignored
    EXPECT_EQ(timer->GetTime("d"), 4);
    Seconds(4);
    EXPECT_EQ(label->text(), "00:00");
    EXPECT_EQ(actions, 1);
    // Reaching 0 frees the name, so the same call that was ignored above now starts a full
    // countdown.
    timer->AddLastTime(10, "d", label, done);  // at 0 it starts again
    EXPECT_EQ(timer->GetTime("d"), 10);
    Seconds(1);
    EXPECT_EQ(label->text(), "00:09");
}

TEST_F(WordTimerTest, RestartedCountdownRunsWithoutItsTextAndAction) {
    timer->AddLastTime(9, "d", label, WordTimer::Action::Bind<&WordTimerTest::Done>(this));
    Seconds(2);
    timer->PauseTimer("d");
    // A paused name reads 0, although its remaining 7 seconds are kept for the restart.
    EXPECT_EQ(timer->GetTime("d"), 0);
    timer->RestartTimer("d");
    EXPECT_EQ(timer->GetTime("d"), 7);
    // Eight seconds outlast the 7 that remain, so the countdown surely ends and a callback, if
    // still attached, would have been counted.
    Seconds(8);
    EXPECT_EQ(timer->GetTime("d"), 0);
    // The label keeps the last text written before the pause, because the restarted countdown has
    // no label to update.
    EXPECT_EQ(label->text(), "00:07");
    EXPECT_EQ(actions, 0);
}

TEST_F(WordTimerTest, DisplayedCountUpStartedByTheCaller) {
    // CWTimer only returns the routine; nothing counts until the caller starts it on the host.
    timer->StartRoutine(
        timer->CWTimer("c", 2, label, WordTimer::Action::Bind<&WordTimerTest::Done>(this)));
    Seconds(3);
    EXPECT_EQ(timer->GetTime("c"), 2);
    EXPECT_EQ(label->text(), "00:02");
    EXPECT_EQ(actions, 1);
}

TEST_F(WordTimerTest, TimersFollowGameTimeNotRealTime) {
    timer->AddLastTime(3, "t");
    // With a scale of 0 the frames still run but game time stands still, so five seconds of them
    // leave the countdown at 3.
    Tolq::Engine::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(timer->GetTime("t"), 3);
    // The countdown goes on from 3 as soon as the scale is back. The scale is global, so it must
    // not stay at 0 for later tests.
    Tolq::Engine::Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(timer->GetTime("t"), 2);
}

TEST_F(WordTimerTest, TimeToMS) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Minutes have no upper limit and never turn into hours: 3600 gives 60:00. Whole seconds are
    // padded to two digits but fractional ones are not, so 61.5 leaves 1.5 after one minute and
    // gives 01:1.5.
    const Case cases[] = {
        {0, "00:00"},        {5, "00:05"},    {65, "01:05"},          {599, "09:59"},
        {3599, "59:59"},     {3600, "60:00"}, {6000, "100:00"},       {61.5, "01:1.5"},
        {12.25, "00:12.25"}, {0.1, "00:0.1"}, {6000000, "100000:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(timer->TimeToMS(c.seconds), c.text) << c.seconds;
    // Besides returning the text, the call leaves its two parts in the timer's fields, here 65 = 1
    // * 60 + 5.
    timer->TimeToMS(65);
    EXPECT_EQ(timer->m_Min, "01");
    EXPECT_EQ(timer->m_Second, "05");
}

TEST_F(WordTimerTest, HostBeforeStartUpLogsAndStillWorks) {
    // The start-up hook has not run in this test binary's engine: the first use says so.
    WordGameTool* tool = WordGameTool::SP();
    EXPECT_TRUE(Logged(WordGameTool::kNotStarted));
    ASSERT_TRUE(tool->Timer());
    GameObject* host = tool->Timer()->gameObject();
    EXPECT_EQ(host->name(), "WordTool");
    EXPECT_TRUE(host->hideInHierarchy());
    // Emptying the log lets the check below prove that neither Go nor the next SP reports a
    // missing start-up again.
    logs_.clear();
    WordGameTool::Go();
    // Running the hook late keeps the host made by the first use, so timers already on it are not
    // lost.
    EXPECT_EQ(WordGameTool::SP(), tool);
    EXPECT_TRUE(logs_.empty());
    tool->Timer()->AddLastTime(2, "t");
    Seconds(1);
    EXPECT_EQ(tool->Timer()->GetTime("t"), 1);
}

}  // namespace
