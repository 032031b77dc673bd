// The story manager's step choice and judgement, and the camera close-up of story levels.
#include <gtest/gtest.h>

#include "StoryTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/FsmVariables.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/CameraCtrl.h"
#include "game/level/GameTManager.h"

using namespace Game;
using namespace Tolq::Engine;

namespace {

// Runs the story manager on a clock the test sets by hand, so the seconds saved with a level are
// exact numbers. The recorded tags cover the panels and the end of a level.
class StoryManagerTest : public TolqTest::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        for (const char* tag : {"TQUIUserData", "TQUIShow", "TQUIHide", "GameOver", "LevelWin"})
            Record(tag);
        GameTManager::SetClock(Tolq::Delegate<double()>::Bind<&StoryManagerTest::Now>(this));
    }
    void TearDown() override {
        // The clock delegate points into this fixture, which is gone after the test, so it must
        // not stay in the manager.
        GameTManager::SetClock({});
        StoryTest::TearDown();
    }
    double Now() { return now; }
    std::int32_t SavedSayId(const std::string& id) {
        return EXUserDataManager::SP()->GetLevelData(id)->SayId;
    }
    double SavedTime(const std::string& id) {
        return EXUserDataManager::SP()->GetLevelData(id)->Time;
    }

    double now = 1000;
};

// The saved number is the last block finished, and the story goes on with the one after it. With
// blocks 101, 102, 103, a saved 102 sits at index 1, so step 2 with block 103 comes next.
TEST_F(StoryManagerTest, StepChoiceFromTheSavedProgress) {
    struct Case {
        std::int32_t saved;
        std::int32_t step;
        std::int32_t block;
        std::int32_t savedAfter;
    };
    const Case cases[] = {
        {0, 0, 101, 0},  // no progress
        {101, 1, 102, 101}, {102, 2, 103, 102},
        {103, 0, 101, 0},    // played through: again from the start, progress back to 0
        {777, 0, 101, 777},  // a block the chapter does not have
    };
    OpenLevel("c3");
    for (const Case& c : cases) {
        EXUserDataManager::SP()->ChangeLevelDataPlan("c3", c.saved);
        // Cleared after the progress is written, so the check below sees what StartStory
        // publishes.
        published.clear();
        StartStory("c3");
        EXPECT_EQ(GameTManager::SP()->Index(), c.step) << c.saved;
        EXPECT_EQ(GameTManager::SP()->SayId(), c.block) << c.saved;
        // The right choice comes from the chapter's NextId list at the same index: 201, 202, 203
        // for steps 0, 1, 2.
        EXPECT_EQ(GameTManager::SP()->CurSayID(), 201 + c.step) << c.saved;
        EXPECT_EQ(SavedSayId("c3"), c.savedAfter) << c.saved;
        // The scene's machines pick what a tap opens by this global.
        EXPECT_EQ(FsmGlobals::Find(GameTManager::kStepGlobal, FsmVarType::Int)->Int(), c.step + 1);
        // The panel's data goes out before the message that shows the panel.
        EXPECT_EQ(Published(), "TQUIUserData[11,say:" + std::to_string(c.block) + "] TQUIShow[11]")
            << c.saved;
    }
}

// The choice is compared with the right one for the current step, which follows from the saved
// progress. Saved 101 means step 1, where 202 is right, so 201 is wrong there although it is right
// at step 0. Win and lose texts are taken at the same index, hence the second text of each list in
// the first and last cases.
TEST_F(StoryManagerTest, JudgesTheChoice) {
    struct Case {
        const char* what;
        const char* level;
        bool passed;
        std::int32_t saved;  // progress before
        std::int32_t choice;
        const char* published;
        std::int32_t savedAfter;
        double timeAfter;
    };
    const Case cases[] = {
        {"right, first pass: the step and the seconds since the start", "c3", false, 101, 202,
         "TQUIUserData[3,又对了] TQUIShow[17]", 102, 42},
        {"right on a passed level: the step without a time", "c3", true, 0, 201,
         "TQUIUserData[3,选对了] TQUIShow[17]", 101, 0},
        {"an 's' level shows the win panel at once", "s9", false, 0, 201,
         "TQUIUserData[3,选对了] TQUIHide[10] TQUIShow[3]", 101, 42},
        {"wrong: the lose panel and the end of the level", "c3", false, 101, 201,
         "TQUIHide[10] TQUIUserData[4,又错了] TQUIShow[4] GameOver[]", 101, 0},
    };
    for (const Case& c : cases) {
        // Wipes the progress, time and passed mark of the case before, since three of the cases
        // use the same level.
        FreshPlayer();
        OpenLevel(c.level, c.passed);
        EXUserDataManager::SP()->ChangeLevelDataPlan(c.level, c.saved);
        // Rounds to 1000 as the starting second. With 1042 at the end the saved time is 1042 -
        // 1000 = 42; rounding the half up would give 43.
        now = 1000.4;
        StartStory(c.level);
        published.clear();
        now = 1042.5;  // 1042 to the nearest, halves to even
        GameTManager::SP()->EndChange(c.choice);
        EXPECT_EQ(Published(), c.published) << c.what;
        EXPECT_EQ(SavedSayId(c.level), c.savedAfter) << c.what;
        EXPECT_EQ(SavedTime(c.level), c.timeAfter) << c.what;
    }
}

TEST_F(StoryManagerTest, ChapterGapsLogOnceAndNeverCrash) {
    OpenLevel("nochap");
    StartStory("nochap");
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(Logged("'nochap'"));
    EXPECT_EQ(Published(), "");
    // A choice on a level without a chapter is ignored: no panel, no GameOver.
    GameTManager::SP()->EndChange(201);
    EXPECT_EQ(Published(), "");

    // Step 1 of "short" has a story block but no right choice or panel texts.
    OpenLevel("short");
    // Progress 101 leads to step 1, the index at which the chapter's three other lists have
    // already ended.
    EXUserDataManager::SP()->ChangeLevelDataPlan("short", 101);
    logs_.clear();
    StartStory("short");
    // The three missing entries are reported together in one log line.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(Logged("NextId, WinText, LoseText"));
    EXPECT_EQ(GameTManager::SP()->CurSayID(), 0);
    published.clear();
    // CurSayID is 0 here, and so is the choice, yet the match must not count as a win. The lose
    // panel opens with an empty text.
    GameTManager::SP()->EndChange(0);  // no choice is right
    EXPECT_EQ(Published(), "TQUIHide[10] TQUIUserData[4,] TQUIShow[4] GameOver[]");
    // Judging the choice adds no second log line for the same gap.
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(StoryManagerTest, SecondsSince1970RoundHalvesToEven) {
    // 10.5 goes down to 10 and 11.5 up to 12, the even neighbour each time, while 11.49 is no half
    // and simply goes to the nearest.
    for (auto [t, want] : {std::pair{10.5, 10}, {11.5, 12}, {11.49, 11}, {0.0, 0}}) {
        now = t;
        EXPECT_EQ(GameTManager::GetSJC(), want) << t;
    }
}

// Input state is shared by the whole test binary, so it is reset on both sides of each test; a
// touch left down by one test would otherwise reach the next.
class CameraCloseUpTest : public TolqTest::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        Input::ResetForTests();
    }
    void TearDown() override {
        Input::ResetForTests();
        StoryTest::TearDown();
    }
    // The camera of the story levels is bound once per scene camera; a test scene is a new one.
    CameraCtrl& Ctrl() {
        CameraCtrl::SP()->CameraReturn();  // binds this test's camera
        // Lets the return movement finish, so a test starts from the resting view.
        Seconds(1);
        return *CameraCtrl::SP();
    }
};

TEST_F(CameraCloseUpTest, ZoomsToTheClampedPointAndBack) {
    // 720x1280, resting size 6.4, picture 4.8 x 7.2 half-sizes: maxX 4.8 - 3.2*0.5625 = 3,
    // maxY 7.2 - 3.2 = 4; y may go 0.25 lower (half the dialogue bar) and 1 higher.
    CameraCtrl& ctrl = Ctrl();
    EXPECT_FLOAT_EQ(ctrl.MaxX(), 3.0f);
    EXPECT_FLOAT_EQ(ctrl.MaxY(), 4.0f);
    struct Case {
        Vector3 point;
        Vector3 rests;
    };
    // With limits of 3 and 4, the point (-9, -9) rests at x = -3 and y = -(4 + 0.25) = -4.25, and
    // (0, 9) rests at y = 4 + 1 = 5. The z of the point is not taken over; the camera stays at
    // -10.
    const Case cases[] = {
        {{1, 2, 0}, {1, 2, -10}},
        {{9, 0, 0}, {3, 0, -10}},  // the far right edge: maxX, not beyond
        {{-9, -9, 0}, {-3, -4.25f, -10}},
        {{0, 9, 0}, {0, 5, -10}},
    };
    for (const Case& c : cases) {
        ctrl.CameraMoving(c.point);
        // At 0.25 of 0.6 s the size has gone 0.4167 of the way from 6.4 to 3.2, about 5.07.
        Seconds(0.25f);  // linear over the 0.6 s of WordConfig.Speed
        EXPECT_NEAR(camera->orthographicSize(), 6.4f - 3.2f * 0.25f / 0.6f, 1e-3);
        // Now 0.75 s in, past the end of the zoom, so position and size are at rest.
        Seconds(0.5f);
        EXPECT_NEAR(camera->transform()->position().x, c.rests.x, 1e-4) << c.point.x;
        EXPECT_NEAR(camera->transform()->position().y, c.rests.y, 1e-4) << c.point.y;
        EXPECT_FLOAT_EQ(camera->transform()->position().z, -10);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.2f);
        ASSERT_TRUE(ctrl.Ring());
        EXPECT_TRUE(ctrl.Ring()->activeSelf());
        // The ring takes the point as given, not the clamped one: for x = 9 the camera rests at 3
        // and the ring stands at 9.
        EXPECT_FLOAT_EQ(ctrl.Ring()->transform()->position().x, c.point.x);  // marks the tap
        ctrl.CameraReturn();
        // The way back takes 0.3 s, so at 0.25 s the view is still smaller than at rest, and at
        // 0.5 s it has arrived.
        Seconds(0.25f);
        EXPECT_LT(camera->orthographicSize(), 6.4f);
        Seconds(0.25f);  // back in half the time
        EXPECT_NEAR(camera->transform()->position().x, 0, 1e-4);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.4f);
        EXPECT_FALSE(ctrl.Ring()->activeSelf());
    }
}

TEST_F(CameraCloseUpTest, TouchZoomKeepsTheClampedTarget) {
    CameraCtrl& ctrl = Ctrl();
    SimulatedInput::DeclareTouchDevice();
    // At rest the view is 3.6 wide to each side, so pixel 719 of 720 lies at about x = 3.59,
    // beyond the limit of 3.
    SimulatedInput::TouchDown(0, {719, 640});  // the right edge, mid-height
    // The touch is seen by the input code in the next frame, and CameraMoving without a point
    // relies on it.
    Frames(1);
    ctrl.CameraMoving();
    EXPECT_FLOAT_EQ(ctrl.ClickPoint().x, 3.0f);
    // The tolerance leaves room for a pixel's offset; one pixel is 12.8 / 1280 = 0.01 units high.
    EXPECT_NEAR(ctrl.ClickPoint().y, 0, 0.02f);
    Seconds(1);
    EXPECT_NEAR(camera->transform()->position().x, 3.0f, 1e-4);
}

// The times add up to 0.25, 1.25 and 1.5 s. At 1.25 s the camera is back at x = 0 but the callback
// has not come yet, so the end of the visible shaking and the call are separate moments.
TEST_F(CameraCloseUpTest, ShakeCallsBackAfterOneAndAHalfSeconds) {
    CameraCtrl& ctrl = Ctrl();
    int calls = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&calls};
    // The delegate keeps a pointer to the local counter, so the counter has to live until the call
    // has come.
    ctrl.CameraShake(Tolq::Delegate<void()>::Bind<&Counter::Hit>(&counter));
    Seconds(0.25f);
    EXPECT_NE(camera->transform()->position().x, 0);  // shaking sideways
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 0);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 0);
    EXPECT_EQ(calls, 0);
    Seconds(0.25f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
