// The welcome hub and the four selection scenes as shipped, over the shipped tables: which cards
// and levels each mode shows with their lock state, the card that is centred and clickable, the
// progress pips, and the grade panel of a ZN mode.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/EventData.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/input/TQPageView.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/level/GameTManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/MetaFixture.h"
#include "game/ui/Pinfen.h"
#include "game/ui/stage/StageScene.h"
#include "game/ui/stage/Welcome.h"
#include "game/ui/stage/ZNStageScene.h"
#include "game/ui/word/WordGameTool.h"
#include "support/CountingAllocator.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

// The tint a locked button or item is expected to have; open ones are plain white.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Loads the real scenes and reads them back through their objects. Load brings a scene in, Find
// and the collectors pick out cards, items and buttons, Click and Started follow a press to the
// level it starts, and Pass prepares the player record. The record has to be changed before Load,
// since the scene shows the state it finds.
class StageSceneTest : public TolqTest::MetaTest {
public:
    void SetUp() override {
        MetaTest::SetUp();
        WordGameTool::Go();
    }
    void Load(const char* scene) {
        // The switch happens while frames run, not inside LoadScene, so two frames pass before the
        // name is compared. A failed assertion leaves just this helper; the calling test goes on.
        SceneManager::LoadScene(scene);
        Frames(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name, scene);
    }
    // Resolves a path through the scene's roots: for "Canvas/Safe/List" it looks for the root
    // "Canvas" and asks it for "Safe/List". A path without a slash gives the root itself. The
    // first root with a matching name settles the answer, and the result is null when nothing
    // matches, which most callers use unchecked.
    GameObject* Find(const char* path) {
        std::string p(path);
        const auto slash = p.find('/');
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        for (GameObject* r : roots)
            if (r->name() == p.substr(0, slash))
                return slash == std::string::npos ? r : r->Find(p.substr(slash + 1));
        return nullptr;
    }
    // Searches below the row's Content object, so the card template, which sits directly under
    // Canvas, is not counted.
    std::vector<ChapterStageItem*> Cards() {
        std::vector<ChapterStageItem*> out;
        Find("Canvas/Safe/Chapters/Content")->GetComponentsInChildren(out);
        return out;
    }
    std::vector<ZNStageItem*> ZNItems() {
        std::vector<ZNStageItem*> out;
        Find("Canvas/Safe/List")->GetComponentsInChildren(out);
        return out;
    }
    static std::vector<NumStageItem*> Buttons(ChapterStageItem* card) {
        std::vector<NumStageItem*> out;
        card->gameObject()->GetComponentsInChildren(out);
        return out;
    }
    // The parameter type is written Engine::Text because inside this class the plain name Text
    // means this function.
    static std::string Text(const ObjectRef<Engine::Text>& t) { return t.Get()->text(); }
    // Reached and total pips under a plan box.
    static std::pair<int, int> Pips(RectTransform* box, const std::shared_ptr<Sprite>& reached) {
        // A pip counts as reached when it shows the given sprite object. Three pips of which two
        // carry it give {2, 3}.
        std::vector<Image*> pips;
        box->gameObject()->GetComponentsInChildren(pips);
        int r = 0;
        for (Image* p : pips) r += p->sprite() == reached;
        return {r, static_cast<int>(pips.size())};
    }
    // The interface is not a base of Component, so the handler is found by a cast across the
    // object's type. The component passed in must implement IPointerClickHandler, or the cast
    // yields null.
    void Click(Component* handler) {
        PointerEventData e(nullptr);
        dynamic_cast<IPointerClickHandler*>(handler)->OnPointerClick(e);
    }
    // The level the last click started (its scene is on the way), or "" when none did.
    static std::string Started() {
        // A pending scene load is the sign that a click was accepted, so this has to be asked
        // before frames run and complete the load.
        return SceneManager::LoadPending() ? LevelManager::SP()->CurLevelVo()->ID : "";
    }
    // Opens the level first so that it has a record, then stores the seconds, then marks it as
    // passed.
    void Pass(const std::string& id, double seconds = 0) {
        User().UnLockLevel({id});
        User().ChangeLevelDataPlan(id, 0, seconds);
        User().ChangeLevelDataType(id);
    }
};

// Two scenes are rows of chapter cards with three numbered buttons each, the other two are flat
// lists of levels, so the expectations come in two tables. Both are read from one record in which
// a few levels are open and one is passed.
TEST_F(StageSceneTest, EachModeShowsItsChaptersOrLevelsWithTheirLockState) {
    // A fresh record opens s1 to s3; z1 is opened and x1 passed here.
    User().UnLockLevel({"z1"});
    Pass("x1", 40);
    struct Card {
        std::string id, name;
        std::vector<std::string> numbers;
        std::vector<bool> open;
    };
    struct Case {
        const char* scene;
        std::vector<Card> cards;
    };
    const std::vector<bool> none{false, false, false};
    const Case story[] = {
        {"StageScene",
         {{"c1", "初遇", {"1", "2", "3"}, {true, true, true}},
          {"c2", "秘密", {"4", "5", "6"}, none},
          {"c3", "雨夜", {"7", "8", "9"}, none},
          {"c4", "重逢", {"10", "11", "12"}, none},
          {"c5", "抉择", {"13", "14", "15"}, none},
          {"c6", "真相", {"16", "17", "18"}, none}}},
        {"GSZNanStageScene",
         {{"c7", "", {"19", "20", "21"}, none}, {"c8", "", {"22", "23", "24"}, none}}},
    };
    for (const Case& c : story) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        auto cards = Cards();
        ASSERT_EQ(cards.size(), c.cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const Card& want = c.cards[i];
            EXPECT_EQ(cards[i]->id, want.id);
            // An empty expected name means the name is not compared, as for the two cards of
            // GSZNanStageScene.
            if (!want.name.empty()) EXPECT_EQ(Text(cards[i]->m_ChapterName), want.name);
            // Cards rest one spacing apart and the first is already one spacing from the origin,
            // so with a spacing of 300 they sit at 300, 600, 900 and so on.
            EXPECT_EQ(cards[i]->defaultPos.x,
                      ChapterStageItem::kSpacing * static_cast<float>(i + 1));
            auto buttons = Buttons(cards[i]);
            ASSERT_EQ(buttons.size(), 3u);
            for (std::size_t b = 0; b < 3; ++b) {
                EXPECT_EQ(Text(buttons[b]->m_NumTxt), want.numbers[b]);
                EXPECT_EQ(buttons[b]->m_Img.Get()->color(), want.open[b] ? Color::White() : kGrey)
                    << want.id << " button " << b;
            }
        }
    }

    struct ZNCase {
        const char* scene;
        std::vector<std::string> ids;
        std::string firstName;
        std::vector<std::int32_t> locks;
        std::string firstGrade;
    };
    const ZNCase zn[] = {
        {"ZNStageScene",
         {"z1", "z2", "z3", "z4", "z5", "b1"},
         "消失的项链",
         {1, 0, 0, 0, 0, 0},
         ""},
        {"ZNanStageScene",
         {"x1", "x2", "x3", "x4", "x5"},
         "密室逃脱",
         {2, 1, 0, 0, 0},  // passing x1 opened the level after it
         Pinfen::GetPinfen(40)},
    };
    for (const ZNCase& c : zn) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        auto items = ZNItems();
        ASSERT_EQ(items.size(), c.ids.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->LevelID(), c.ids[i]);
            // The lock value is 0 for a locked level, 1 for an open one and 2 for a passed one.
            // Just 0 turns the picture grey, which is why the colour check below treats the value
            // as a flag.
            EXPECT_EQ(items[i]->LockType(), c.locks[i]);
            EXPECT_EQ(items[i]->m_Img.Get()->color(), c.locks[i] ? Color::White() : kGrey);
        }
        EXPECT_EQ(Text(items[0]->m_NumTxt), c.firstName);
        // A level that is open but not passed has an empty grade, as z1 here, while x1 shows the
        // grade for its 40 seconds.
        EXPECT_EQ(Text(items[0]->m_Time), c.firstGrade);
    }

    // The tables name things in Chinese; an English screen shows the names' translations.
    Platform::SetSystemLanguage("en-US");
    // The scene is loaded again after the language switch so that its cards are built under the
    // new language.
    Load("StageScene");
    EXPECT_EQ(Text(Cards()[0]->m_ChapterName), "First Meeting");
    Load("ZNanStageScene");
    EXPECT_EQ(Text(ZNItems()[0]->m_NumTxt), "Locked Room");
}

// Checks the pose and the click rule first by calling the card directly, then through the page
// view, and last with real clicks that must or must not start a level.
TEST_F(StageSceneTest, OnlyTheCentredCardTakesClicks) {
    Load("StageScene");
    auto cards = Cards();
    ASSERT_GE(cards.size(), 3u);
    // The page view starts on the first chapter.
    EXPECT_TRUE(cards[0]->isCanClick);
    // The pose falls from 1 at the centre to 0 at a distance of 600. With the first card centred,
    // the second is 300 away and gets 0.5, and the third is 600 away and gets 0.
    EXPECT_FLOAT_EQ(cards[0]->posePosition(), 1);
    EXPECT_FALSE(cards[1]->isCanClick);
    EXPECT_FLOAT_EQ(cards[1]->posePosition(), 0.5f);
    EXPECT_FLOAT_EQ(cards[2]->posePosition(), 0);

    // The pose by distance from the centre, for a card resting at 300.
    struct Pose {
        float content;
        float pose;
        bool clickable;
    };
    // The distance is the content position plus 300. At -300 it is 0, giving pose 1; at 0 and -600
    // it is 300, giving 0.5; at 300 and -900 it is 600, giving 0. At -299 a single unit is left,
    // giving 1 - 1/600, and that is already enough to refuse clicks.
    const Pose poses[] = {{0, 0.5f, false}, {-300, 1, true}, {-600, 0.5f, false},
                          {-900, 0, false}, {300, 0, false}, {-299, 1 - 1 / 600.0f, false}};
    for (const Pose& p : poses) {
        cards[0]->UpdatePosition(p.content);
        EXPECT_FLOAT_EQ(cards[0]->posePosition(), p.pose) << p.content;
        EXPECT_EQ(cards[0]->isCanClick, p.clickable) << p.content;
    }
    Frames(1);  // the page view puts the poses back
    auto* anim = cards[0]->m_anim.Get();
    // The pose is written into the animator as its normalised time, with speed 0 so that the clip
    // does not run on by itself.
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
    EXPECT_EQ(anim->speed(), 0);

    // s1..s3 are open: a button of the second card is locked, of the first open but the first
    // card must be centred.
    auto first = Buttons(cards[0]);
    // A glide ends exactly on the page, so the card arrives clickable.
    Find("Canvas/Safe/Chapters")->GetComponent<zedPageView>()->GotoPage(1, true);
    Frames(2);
    EXPECT_FALSE(cards[1]->isCanClick) << "still gliding";
    // Enough frames for the glide to finish. Had it stopped a fraction short of the page, the card
    // would stay unclickable, as the -299 pose above shows.
    Frames(120);
    EXPECT_FALSE(cards[0]->isCanClick);
    EXPECT_TRUE(cards[1]->isCanClick);
    // This is the button of s2, which is open, so the refusal can come from nothing but its card
    // being off centre. The next click is the reverse: a centred card whose level s4 is locked.
    Click(first[1]);
    EXPECT_EQ(Started(), "") << "its card is not centred";
    Click(Buttons(cards[1])[0]);
    EXPECT_EQ(Started(), "") << "locked";
    // Jumps without a glide, so one frame is enough to put the poses right. The same s2 button
    // that was refused before now starts its level.
    Find("Canvas/Safe/Chapters")->GetComponent<zedPageView>()->GotoPage(0, false);
    Frames(1);
    Click(first[1]);
    EXPECT_EQ(Started(), "s2");
}

TEST_F(StageSceneTest, CardPosesAllocateNothing) {
    Load("StageScene");
    auto cards = Cards();
    // Sweeps from the first card's centre at -300 to the sixth's at -1800. The 1500 units in steps
    // of 37.5 make 41 positions, and 37.5 is exact in a float, so the end point is reached.
    auto glide = [&] {
        for (float x = -300; x >= -1800; x -= 37.5f)
            for (ChapterStageItem* card : cards) card->UpdatePosition(x);
    };
    // One unmeasured sweep comes first, so that anything allocated on first use is already in
    // place when the counter starts.
    glide();
    TolqTest::AllocationCounter counter;
    glide();
    EXPECT_EQ(counter.Count(), 0u) << "the page view moves every card every frame";
}

// The chapter's own button picks the last level that is open but not passed, and falls back to the
// first level when there is none. With s1 passed and s2 and s3 open that is s3; with all three
// passed it is s1 again.
TEST_F(StageSceneTest, AChapterStartsItsLastOpenLevelElseItsFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> passed;
        std::string expected;  // "" nothing starts
    };
    const Case cases[] = {
        {"s1 to s3 open (fresh): the later one", {}, "s3"},
        {"s1 passed, s2 and s3 open", {"s1"}, "s3"},
        {"all passed: the first", {"s1", "s2", "s3"}, "s1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MetaTest::TearDown();
        SetUp();
        for (const auto& id : c.passed) Pass(id);
        Load("StageScene");
        auto cards = Cards();
        EXPECT_EQ(cards[0]->levelID(), c.expected);
        Find("Canvas/CardTemplate");  // the template is no card of the row
        cards[0]->ClickGQ();
        EXPECT_EQ(Started(), c.expected);
    }
    // The second chapter is all locked: its first level, which has no record, does not start.
    MetaTest::TearDown();
    SetUp();
    Load("StageScene");
    auto cards = Cards();
    EXPECT_EQ(cards[1]->levelID(), "s4");
    cards[1]->ClickGQ();
    EXPECT_EQ(Started(), "");
}

TEST_F(StageSceneTest, PipsCountTheStoryCheckpointsReached) {
    // s1's checkpoints are the dialogue blocks its chapter record describes.
    const auto chapter = ChapterVoCfgMgr::SP()->GetConfig("s1");
    // The list must have an entry, because the cases below take its first and last elements.
    ASSERT_TRUE(chapter && !chapter->Describe.empty());
    const auto& steps = chapter->Describe;
    const int n = static_cast<int>(steps.size());
    const auto s4chapter = ChapterVoCfgMgr::SP()->GetConfig("s4");
    ASSERT_TRUE(s4chapter);
    const int s4steps = static_cast<int>(s4chapter->Describe.size());
    struct Case {
        const char* what;
        std::int32_t sayId;
        bool passed;
        std::pair<int, int> pips;
    };
    // Reaching the last checkpoint fills all n pips, while 999 matches no checkpoint and fills
    // none. In the last row the saved block is merely the first one, so the full count there comes
    // from the level being passed.
    const Case cases[] = {
        {"not started", 0, false, {0, n}},
        {"at the last checkpoint", steps.back(), false, {n, n}},
        {"at a block that is no checkpoint", 999, false, {0, n}},
        {"passed", steps.front(), true, {n, n}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MetaTest::TearDown();
        SetUp();
        User().ChangeLevelDataPlan("s1", c.sayId, 0);
        if (c.passed) User().ChangeLevelDataType("s1");
        Load("StageScene");
        NumStageItem* s1 = Buttons(Cards()[0])[0];
        EXPECT_EQ(Pips(s1->m_PlanBox.Get(), s1->M_PassImg1), c.pips);
        NumStageItem* s4 = Buttons(Cards()[1])[0];
        // A locked level still shows its full number of pips, none of them reached.
        EXPECT_EQ(Pips(s4->m_PlanBox.Get(), s4->M_PassImg1), std::make_pair(0, s4steps))
            << "locked";
    }
}

TEST_F(StageSceneTest, GradePanelTotalsAFullyPassedMode) {
    struct Case {
        const char* what;
        std::vector<double> times;  // z1.. passed with these seconds
        bool lastPassed;
        const char* total;  // nullptr: not fully passed
        double average;
    };
    // The first row adds up to 270 seconds, so 04:30 and an average of 45 over six levels. The
    // second adds up to 80.5, which keeps its fraction as 01:20.5. The third passes z1, z2 and b1,
    // showing that the final level alone does not make the mode complete.
    const Case cases[] = {
        {"all six passed", {30, 45, 60, 30, 45, 60}, true, "04:30", 45},
        {"all six passed, fractions", {30.5, 10, 10, 10, 10, 10}, true, "01:20.5", 80.5 / 6},
        {"the last passed, the third not", {30, 45}, true, nullptr, 0},
        {"nothing passed", {}, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MetaTest::TearDown();
        SetUp();
        const std::string list[] = {"z1", "z2", "z3", "z4", "z5", "b1"};
        for (std::size_t i = 0; i < c.times.size(); ++i) Pass(list[i], c.times[i]);
        // Passes b1 separately for rows with a shorter list of times. Rows with six times have
        // already passed it in the loop, and doing so again would overwrite its seconds.
        if (c.lastPassed && c.times.size() < 6) Pass(list[5], 20);
        Load("ZNStageScene");
        auto* pf = Find("Canvas/Grade")->GetComponent<ZNpf>();
        EXPECT_FALSE(pf->gameObject()->activeSelf()) << "closed until asked for";
        Find("Canvas/Safe/GradeBtn")->GetComponent<TQButtonScale>()->onClick.Invoke();
        EXPECT_TRUE(pf->gameObject()->activeSelf());
        Frames(1);  // its buttons start
        // An incomplete mode shows the NoPass object and leaves both the total and the grade
        // empty; a complete one hides it and grades the average time, not the total.
        EXPECT_EQ(pf->NoPass.Get()->activeSelf(), c.total == nullptr);
        EXPECT_EQ(Text(pf->time), c.total ? c.total : "");
        EXPECT_EQ(Text(pf->PF), c.total ? Pinfen::GetPinfen(c.average) : "");
        Find("Canvas/Grade/Box/CloseBtn")->GetComponent<TQButtonScale>()->onClick.Invoke();
        EXPECT_FALSE(pf->gameObject()->activeSelf());
    }
}

// A table's picture that is not there is a typo to find in the log, not a blank button.
TEST_F(StageSceneTest, AMissingPictureIsLoggedOnceAndTheButtonKeepsItsLook) {
    Load("ZNStageScene");
    auto items = ZNItems();
    ASSERT_GE(items.size(), 2u);
    const auto first = items[0]->m_Img.Get()->sprite();
    const auto second = items[1]->m_Img.Get()->sprite();
    ASSERT_TRUE(first && second && first != second);
    // Two items ask for the same missing picture, so a message per request would give two log
    // lines where one is expected.
    items[0]->InitData("z1", "zn_z9_typo", "z1", 1);
    items[1]->InitData("z2", "zn_z9_typo", "z2", 1);
    EXPECT_EQ(items[0]->m_Img.Get()->sprite(), first);
    EXPECT_EQ(items[1]->m_Img.Get()->sprite(), second);
    const auto said = std::count_if(logs_.begin(), logs_.end(), [](const std::string& l) {
        return l.find("no picture \"Img/zn_z9_typo\"") != std::string::npos;
    });
    EXPECT_EQ(said, 1) << ::testing::PrintToString(logs_);
    // A picture that is there replaces the authored one.
    items[1]->InitData("z2", "zn_z1", "z2", 1);
    // zn_z1 is the picture the first item was authored with, so the second must now hold the very
    // same sprite object.
    EXPECT_EQ(items[1]->m_Img.Get()->sprite(), first);
}

TEST_F(StageSceneTest, WelcomeButtonsLeadToTheirScenesAndTheSignIn) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        {"TutorialBtn", "Level0"},          {"StoryBtn", "StageScene"},
        {"StoryHeBtn", "GSZNanStageScene"}, {"PuzzleBtn", "ZNStageScene"},
        {"PuzzleHeBtn", "ZNanStageScene"},
    };
    for (const Case& c : cases) {
        Load("Welcome");
        Find((std::string("Canvas/Safe/Modes/") + c.button).c_str())
            ->GetComponent<TQButtonScale>()
            ->onClick.Invoke();
        // The target is read while the load is still pending, which lets the tutorial row be
        // checked without entering Level0. The Load at the start of the next round then replaces
        // that pending scene.
        EXPECT_EQ(SceneManager::PendingScene(), c.scene) << c.button;
        if (std::string(c.scene) == "Level0") continue;  // the tutorial stand-in is the demo's
        Frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene) << c.button;
        Find("Canvas/Safe/HomeBtn")->GetComponent<TQButtonScale>()->onClick.Invoke();
        Frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Welcome") << "home from " << c.scene;
    }
    // Entering the welcome scene shows the sign-in panel; the button shows it again.
    Load("Welcome");
    auto* sign = Controller<TQUIBaseCtrl>(WordGameUIConfig::SignPanel);
    EXPECT_TRUE(sign->IsShow()) << "a fresh record can sign in";
    // The panel is hidden first, so that its being shown afterwards can only come from the button.
    Publish(TQUIEvent::UIHide, WordGameUIConfig::SignPanel);
    Find("Canvas/Safe/SignBtn")->GetComponent<TQButtonScale>()->onClick.Invoke();
    EXPECT_TRUE(sign->IsShow());
}

}  // namespace
