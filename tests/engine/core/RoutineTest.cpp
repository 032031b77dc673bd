/*
 * Checks in which part of a frame a routine resumes and what ends it. The routines are coroutines
 * of a host component and append to the host's log, while a second component logs Update and
 * LateUpdate into the same list, so the position of each entry shows the phase. Tests step frames
 * with chosen lengths and compare the list, its size or the number of routines still running.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {
struct Host : Component {
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("begin");
        co_await WaitForFrame{};
        log.push_back("frame");
        co_await WaitForSeconds{0.1f};
        log.push_back("seconds");
        co_await WaitForEndOfFrame{};
        log.push_back("end");
    }
    // It never returns, so the routine ends only when it is stopped or its host is deactivated or
    // destroyed.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await WaitForFrame{};
        }
    }
    struct Probe : Component {
        // It must be set before the first frame, because Update and LateUpdate use it without a
        // null check.
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
};
class RoutineTest : public TolqTest::EngineTest {};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenByFramePhases) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    go->AddComponent<Host::Probe>()->log = &h->log;
    h->StartRoutine(h->Steps(), "Steps");
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    Frames(1, 0.05f);  // after Update: "frame"; 0.05 < 0.1
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "update", "frame", "late"}));
    Frames(1, 0.05f);  // the wait began at 0.05 s: not due at 0.1 s
    EXPECT_EQ(h->log.size(), 6u);
    // Drops the "update" and "late" of the second frame. The next frame brings the clock to 0.16
    // s, past the due time of 0.05 + 0.1 = 0.15 s.
    h->log.resize(4);
    Frames(1, 0.06f);  // due: resumes after Update, then waits for the end of this frame
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "update", "frame", "late", "update",
                                                "seconds", "late", "end"}));
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopByNameByHandleAndWithHost) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    auto id = h->StartRoutine(h->Forever(), "Forever");
    h->StartRoutine(h->Forever(), "Other");
    Frames(1);
    // Each routine ticks once when started and once in the frame: 2 * 2 = 4. After one is stopped,
    // a frame adds a single tick.
    EXPECT_EQ(h->log.size(), 4u);
    h->StopRoutine(id);
    Frames(1);
    EXPECT_EQ(h->log.size(), 5u);
    h->StopRoutine("Other");
    Frames(1);
    EXPECT_EQ(h->log.size(), 5u);
    EXPECT_EQ(RunningRoutineCount(), 0u);

    h->StartRoutine(h->Forever(), "Forever");
    go->SetActive(false);  // deactivating the host ends its routines
    go->SetActive(true);
    Frames(2);
    // Only the tick made by StartRoutine itself is new. Activating the host again does not bring
    // the routine back.
    EXPECT_EQ(h->log.size(), 6u);
    h->StartRoutine(h->Forever(), "Forever");
    GameObject::Destroy(go);
    Frames(2);
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveHostDoesNotStart) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    // An id of 0 means not started, and the empty log shows that not even the part before the
    // first wait ran.
    EXPECT_EQ(h->StartRoutine(h->Forever(), "Forever"), 0);
    EXPECT_TRUE(h->log.empty());
}

TEST_F(RoutineTest, WaitsBegunDuringUpdateOrStartResumeInALaterFrame) {
    struct Starter : Component {
        std::vector<std::int64_t> resumed;
        Routine OneFrame() {
            co_await WaitForFrame{};
            resumed.push_back(Time::frameCount());
        }
        Routine ZeroSeconds() {
            co_await WaitForSeconds{0};
            resumed.push_back(Time::frameCount());
        }
        void Start() override { StartRoutine(OneFrame(), "OneFrame"); }
        bool once = false;
        void Update() override {
            if (once) return;
            once = true;
            StartRoutine(ZeroSeconds(), "ZeroSeconds");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    Frames(1);
    EXPECT_TRUE(s->resumed.empty()) << "nothing resumes in the frame its wait began";
    Frames(1);
    // Both waits began in frame 1, one in Start and one in Update, and both end in frame 2, even
    // the one of zero seconds.
    EXPECT_EQ(s->resumed, (std::vector<std::int64_t>{2, 2}));
}
