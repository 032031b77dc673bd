// The HUD over a three-stage level: stage buttons and the reasons that hide them, the touch ban,
// adopting panels, the drag layer, and what it leaves behind when it goes.
#include <optional>

#include <gtest/gtest.h>

#include "../level/LevelTestSupport.h"
#include "ReadyAds.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQSchedule.h"
#include "framework/data/TQTable.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "framework/ui/TQUIVo.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/canvas/TQUICanvas.h"
#include "framework/ui/lang/TQLang.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/level/CameraCtrl.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/EXStageTransitionBase.h"
#include "game/level/LevelManager.h"
#include "game/level/SayInit.h"
#include "game/level/StageEventRelay.h"
#include "game/level/bag/BagItem.h"
#include "game/level/bag/BagPanel.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "game/ui/panels/AnswerPanel.h"
#include "game/ui/panels/GameUI.h"
#include "game/ui/panels/GuidePanel.h"
#include "game/ui/panels/StoryAnswer.h"
#include "game/ui/panels/TipGuidPanel.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"
#include "sdk/analytics/EXAnalysis.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

// The level's stage machine: a short wait, the view jumps, another wait, the end.
constexpr const char* kStageFsm = R"({"name": "Stage", "states": [
    {"name": "Idle"},
    {"name": "StartStageTransform", "actions": [{"type": "Wait", "time": 0.2}],
     "transitions": {"FINISHED": "Middle"}},
    {"name": "Middle", "actions": [{"type": "CallMethod", "method": "TransformMiddle"},
                                   {"type": "Wait", "time": 0.2}],
     "transitions": {"FINISHED": "End"}},
    {"name": "End", "actions": [{"type": "CallMethod", "method": "TransformEnd"}],
     "transitions": {"FINISHED": "Idle"}}]})";

// Each test starts with the HUD shown through the event bus and a level of three stages standing
// at its first one. The tests press buttons or publish events, then read the button flags, the
// inherited list of recorded events and the log.
class GameUITest : public TolqTest::LevelTest {
protected:
    // The order matters: the scheduler and the sorting layers are set before the canvas is made,
    // and the panel records and controllers before GameUI is asked for. The HUD is shown before
    // the level's components exist, so it is already listening when their first frame runs.
    void SetUp() override {
        LevelTest::SetUp();
        TQSchedule::SetSP(&schedule);
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        GameObject* go = Prefab::LoadResource("TQUICanvas")->Instantiate(nullptr);
        GameObject::DontDestroyOnLoad(go);
        go->GetComponent<TQUICanvas>()->init();
        go->GetComponent<TQUICanvas>()->SetCamera(camera);
        TQUIMananger::ResetSP();
        UIConfig::Init();
        RegisterPanelControllers();
        Record(TQUIEvent::UIHide);
        Record(EXEvent::ChangeStage);

        // The event is handled inside this call: the controller and its view are checked on the
        // next lines with no frame in between.
        bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GameUI)});
        ctrl = TQUIMananger::SP()->GetUICtrl<GameUICtrl>(EXUIConfig::GameUI);
        ASSERT_TRUE(ctrl && ctrl->View());
        hud = ctrl->View();
        level = Make(kStageFsm, "Level");
        level->gameObject()->AddComponent<EXStageTransitionFsm>();
        // The stage count is set before the first frame, so the relay already knows it when it
        // starts.
        level->gameObject()->AddComponent<StageEventRelay>()->m_StageCount = 3;
        Frames(1);
    }
    void TearDown() override {
        // The views go first, while their controllers and the bus exist.
        EngineLoop::Get().Reset();
        // The controllers go while the scheduler is still set. From here on the ctrl and hud
        // pointers must not be followed.
        TQUIMananger::ResetSP();
        TQSchedule::SetSP(nullptr);
        LevelTest::TearDown();
    }
    // Which of the box and the two buttons show, as "box pre next" with "-" for hidden.
    std::string Buttons() const {
        // The box is read through the hierarchy, but the two buttons by their own flags. Their
        // state can therefore be read while the box is hidden: "- pre next" means that both would
        // show as soon as the box comes back.
        auto shown = [](GameObject* g) { return g && g->activeInHierarchy(); };
        std::string s = shown(hud->StageBtnBox.Get()) ? "box" : "-";
        s += hud->PreStageBtn.Get()->gameObject()->activeSelf() ? " pre" : " -";
        s += hud->NextStageBtn.Get()->gameObject()->activeSelf() ? " next" : " -";
        return s;
    }
    // Invokes the click event directly, without a pointer. A disabled button would not stop this
    // call, which is why the touch ban test reads enabled() and does not press.
    void Press(const ObjectRef<TQButtonScale>& b) { b.Get()->onClick.Invoke(); }
    // Makes a level of the shipped tables the current one (its scene is not loaded here).
    void PlayLevel(const std::string& id) {
        // The tables live in shared managers and stay loaded between tests, so each is read only
        // when it is missing. The level table is tested by the wanted id, the other two by being
        // empty.
        if (!LevelVoCfgMgr::SP()->GetConfig(id))
            LevelVoCfgMgr::SP()->Init(TQTextAsset::Load(LevelVoCfgMgr::kResource));
        if (ChapterVoCfgMgr::SP()->ItemTable().empty())
            ChapterVoCfgMgr::SP()->Init(TQTextAsset::Load(ChapterVoCfgMgr::kResource));
        if (AnswerVoCfgMgr::SP()->ItemTable().empty())
            AnswerVoCfgMgr::SP()->Init(TQTextAsset::Load(AnswerVoCfgMgr::kResource));
        // A command that loads nothing: the HUD is tested without the level's scene.
        struct StayCommand : LevelBaseCommand {
            void CreateLevel() override {}
        };
        // The command is handed over before CreateLevel, so that making the level current runs
        // StayCommand and not a command that loads a scene.
        LevelManager::SP()->Init(std::make_shared<StayCommand>());
        LevelManager::SP()->CreateLevel(id);
    }
    // The mask names the reason that is switched on or off. Each reason has a bit of its own in
    // VisbleTag, and the box shows only when no bit is left.
    void Visible(bool v, int mask) {
        bus.ExecuteEvent(EXEvent::EXUI_GameUI_VisbleStageBtnBox, {Variant(v), Variant(mask)});
    }

    TQSchedule schedule;
    // Plain pointers filled by SetUp; they own nothing. A test that destroys GameUI has to fetch
    // the view again, since hud still points at the old one.
    GameUICtrl* ctrl = nullptr;
    GameUI* hud = nullptr;
    StateMachine* level = nullptr;
};

TEST_F(GameUITest, StageButtonsFollowTheStageAndHideWhileTheCameraMoves) {
    EXPECT_EQ(Buttons(), "box - next");
    // The box hides at once, in the same call as the press, while the buttons keep the flags of
    // the stage being left.
    Press(hud->NextStageBtn);
    EXPECT_EQ(Published(), "ChangeStage[1]");
    EXPECT_EQ(Buttons(), "- - next");
    Frames(6);  // waiting before the jump
    EXPECT_EQ(Buttons(), "- - next");
    // This has to outlast both waits of the stage machine, 0.2 seconds each. Only then has the end
    // of the transition brought the box back.
    Frames(40);
    EXPECT_EQ(Buttons(), "box pre next");
    Press(hud->NextStageBtn);
    Frames(40);
    // The second press reaches the last of the three stages, so only the way back is offered.
    EXPECT_EQ(Buttons(), "box pre -");
    Press(hud->PreStageBtn);
    // The recorded list is not cleared between presses, so it shows the whole walk: one forward,
    // one forward, one back, which ends on the middle stage.
    EXPECT_EQ(Published(), "ChangeStage[1] ChangeStage[1] ChangeStage[-1]");
    Frames(40);
    EXPECT_EQ(Buttons(), "box pre next");
}

TEST_F(GameUITest, AMachineKeepsTheBoxHiddenAcrossASwitchUntilItShowsItAgain) {
    Visible(false, EXHelpUtils::StageVisbleBox_Camera_Mask);
    // The tag is a set of bits: the camera reason is 2 and a running stage switch adds 1, which
    // gives 3 below. When the switch ends it removes only its own bit, so 2 remains and the box
    // stays hidden.
    EXPECT_EQ(ctrl->VisbleTag(), 2);
    Press(hud->NextStageBtn);
    EXPECT_EQ(ctrl->VisbleTag(), 3);
    Frames(40);
    EXPECT_EQ(ctrl->VisbleTag(), 2);
    // The buttons have followed the stage although the box is hidden, so they are right the moment
    // it shows again.
    EXPECT_EQ(Buttons(), "- pre next");
    Visible(true, EXHelpUtils::StageVisbleBox_Camera_Mask);
    EXPECT_EQ(Buttons(), "box pre next");
    // Every code of the stage transition.
    struct Case {
        int code;
        const char* buttons;
    };
    // Code 2 stands for the last stage, 1 for a middle one and 0 for the first. Any other value
    // tried here, -1 or 7, hides both buttons but leaves the box alone.
    for (const Case& c : {Case{2, "box pre -"}, Case{1, "box pre next"}, Case{0, "box - next"},
                          Case{-1, "box - -"}, Case{7, "box - -"}}) {
        bus.ExecuteEvent(EXEvent::EXUI_GameUI_UpdateStageBtn, {Variant(c.code)});
        EXPECT_EQ(Buttons(), c.buttons) << c.code;
    }
}

TEST_F(GameUITest, TouchBanLeavesTheStageButtonsVisibleButDead) {
    Press(hud->NextStageBtn);
    Frames(40);
    // The event carries whether touch is allowed, so false is the ban and true lifts it. The ban
    // comes first, so that the second round proves the buttons come alive again.
    for (bool allowed : {false, true}) {
        bus.ExecuteEvent(EXEvent::GameTouchBan, {Variant(allowed)});
        EXPECT_EQ(Buttons(), "box pre next");
        EXPECT_EQ(hud->PreStageBtn.Get()->enabled(), allowed);
        EXPECT_EQ(hud->NextStageBtn.Get()->enabled(), allowed);
    }
}

// The language source is bound to a plain function, which cannot capture anything, so the language
// of the current case has to live at namespace scope.
std::string g_hudLang;
std::string HudLang() {
    return g_hudLang;
}

TEST_F(GameUITest, TheTopBarNamesTheLevelInThePlayersLanguageAndHidesWithoutAName) {
    ZhanvLevelNameCfgMgr::SP()->Init(TQTextAsset::Load(ZhanvLevelNameCfgMgr::kResource));
    TQLang::SetLanguageSource(Delegate<std::string()>::From<&HudLang>());
    struct Case {
        const char* level;
        const char* lang;
        const char* shown;  // "": the plate is hidden
    } cases[] = {
        {"x5", "en", "Midnight Train"},
        {"x5", "zh-cn", "午夜列车"},
        {"s1", "en", ""},  // story levels have no name record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.lang);
        g_hudLang = c.lang;
        // The language and the level both have to be current before the HUD is built again.
        // Destroying it, rather than hiding it, forces a new view that reads both anew.
        TQLang::Reload();
        PlayLevel(c.level);
        bus.ExecuteEvent(TQUIEvent::UIDestory, {Variant(EXUIConfig::GameUI)});
        bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GameUI)});
        Frames(1);
        GameUI* view = TQUIMananger::SP()->GetUICtrl<GameUICtrl>(EXUIConfig::GameUI)->View();
        ASSERT_TRUE(view && view->LevelTxt.Get());
        EXPECT_EQ(view->LevelTxt.Get()->text(), c.shown);
        // The plate is the parent of the text, so an empty name hides the background along with
        // the words.
        EXPECT_EQ(view->LevelTxt.Get()->transform()->parent()->gameObject()->activeSelf(),
                  *c.shown != 0);
    }
    // The source and the loaded texts are shared by the whole process; without this, later tests
    // would go on reading g_hudLang.
    TQLang::SetLanguageSource({});
    TQLang::Reload();
}

TEST_F(GameUITest, AdoptsViewsLendsItsLayerAndCleansUpWhenDestroyed) {
    EXPECT_EQ(EXHelpUtils::ItemDragLayer.Get(), hud->transform());
    bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GuidePanel)});
    auto* guide = TQUIMananger::SP()->GetUICtrl<GuidePanelCtrl>(EXUIConfig::GuidePanel)->View();
    ASSERT_NE(guide, nullptr);
    // The view is passed as a plain Object pointer, the type the event's argument carries, and the
    // HUD has to find out for itself that it is a UI view.
    bus.ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(static_cast<Object*>(guide))});
    EXPECT_EQ(guide->gameObject()->parent(), hud->gameObject());
    // A number is no view: the HUD logs it and goes on, so the test can continue with the same
    // HUD.
    bus.ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(3)});
    EXPECT_TRUE(Logged("needs a UI view"));

    // Clearing the list here means that the one hide event below can come only from the
    // destruction.
    published.clear();
    bus.ExecuteEvent(TQUIEvent::UIDestory, {Variant(EXUIConfig::GameUI)});
    EXPECT_EQ(Published(), "TQUIHide[13]");
    EXPECT_EQ(EXHelpUtils::ItemDragLayer.Get(), nullptr);
    // The controller's address serves only as the listener's key here; the test does not follow
    // the pointer after the destruction.
    EXPECT_FALSE(bus.HasEvent(EXEvent::EXUI_GameUI_UpdateStageBtn, ctrl));
    EXPECT_FALSE(bus.HasEvent(EXEvent::GameTouchBan, ctrl));
}

}  // namespace

namespace {

using TolqTest::ReadyAds;

TEST_F(GameUITest, AWatchedTipVideoPlaysTheAnswerOfTheCurrentStep) {
    PlayLevel("s1");  // nothing saved: the first step's answer
    auto ads = std::make_shared<ReadyAds>();
    EXADSManager::Init(ads);
    struct Reports : IAnalysisAdapter {
        std::vector<std::string> events;
        // Keeps a copy of the id, because the string_view is only lent for the call. The
        // parameters are not looked at.
        void CustomEvent(std::string_view id, const AnalysisParameters&) override {
            events.emplace_back(id);
        }
    };
    auto reports = std::make_shared<Reports>();
    EXAnalysis::Init(reports);
    Record(TQUIEvent::UIUserData);
    Record(TQUIEvent::UIShow);
    Record(EXEvent::EXUI_GameUI_UpdateTipBtn);
    int sayID = 0;
    bool isAuto = false;
    // The recorded list prints the handed-over data only as "record", so this second listener
    // opens it. Argument 0 is the panel id and argument 1 the SayInit.
    struct Catch {
        int* id;
        bool* autoPlay;
        void On(std::string_view, Args a) {
            auto init = a[1].AsRecord<SayInit>();
            *id = init->sayID;
            *autoPlay = init->isAuto;
        }
    } catcher{&sayID, &isAuto};
    bus.AddEvent(TQUIEvent::UIUserData, TQEventHandler::Bind<&Catch::On>(&catcher), &catcher);

    // A close-up is on when the tip is asked for: the answer brings the resting view back.
    const Vector3 resting = camera->transform()->position();
    const float restingSize = camera->orthographicSize();
    CameraCtrl::SP()->CameraReturn();  // binds this test's camera at its resting view
    // Moves the camera away from its resting view; the 60 frames of 1/30 second give the move two
    // seconds to get clear of it.
    CameraCtrl::SP()->CameraMoving(Vector3{1, 2, 0});
    Frames(60, 1.0f / 30);
    ASSERT_NE(camera->transform()->position().x, resting.x);
    // The unwatched round has to come first. It expects the camera to be still away, and the
    // watched round brings it back for good.
    for (bool watched : {false, true}) {
        published.clear();
        Press(hud->TipBtn);
        // The count of shown videos is never reset, so it is 1 after the first press and 2 after
        // the second.
        EXPECT_EQ(ads->shown, watched ? 2 : 1);
        bus.ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Variant(watched)});
        // The dialogue panel's view loads on its first show and shows itself once more.
        const std::string shown = Published();
        // The search at position 0 is a "starts with" test. The dialogue panel must be handed its
        // data before it is shown, so the user data event comes first.
        EXPECT_EQ(shown.rfind("TQUIUserData[10,record] TQUIShow[10]", 0) == 0, watched) << shown;
        EXPECT_EQ(shown.find("EXUI_GameUI_UpdateTipBtn[]") != std::string::npos, watched);
        Frames(60, 1.0f / 30);
        const Vector3 at = camera->transform()->position();
        // The comparison is exact on purpose: the camera has to land on the resting values
        // themselves, not merely close to them.
        EXPECT_EQ(at.x == resting.x && at.y == resting.y, watched) << at.x << "," << at.y;
        EXPECT_EQ(camera->orthographicSize() == restingSize, watched);
    }
    // The answer of the first checkpoint, as the shipped chapter table names it.
    auto chapter = ChapterVoCfgMgr::SP()->GetConfig("s1");
    ASSERT_TRUE(chapter && !chapter->NextId.empty());
    EXPECT_EQ(sayID, chapter->NextId[0]);
    EXPECT_TRUE(isAuto);
    // No saved step was found, so the index is -1 and the answer is entry 0 of NextId.
    EXPECT_EQ(ctrl->Index(), -1);
    // Each end of the video is reported, watched or not.
    EXPECT_EQ(reports->events, (std::vector<std::string>{"激励视频s1进度", "激励视频s1进度"}));
    // The adapters are held by process-wide managers and the catcher is a local of this test, so
    // all three are unhooked before the test returns.
    EXAnalysis::Init(nullptr);
    bus.RemoveAllEvent(&catcher);
    EXADSManager::Init(nullptr);
}

TEST_F(GameUITest, TheTipPanelAsksOnEveryShowAndHidesForTheAnswer) {
    PlayLevel("s1");
    auto ads = std::make_shared<ReadyAds>();
    EXADSManager::Init(ads);
    bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(WordGameUIConfig::TipGuidPanel)});
    auto* tip = TQUIMananger::SP()->GetUICtrl<TipGuidPanelCtrl>(WordGameUIConfig::TipGuidPanel);
    ASSERT_TRUE(tip && tip->View());
    // The panel asks for a video by being shown, without any press.
    EXPECT_EQ(ads->shown, 1);
    bus.ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Variant(false)});  // closed early
    EXPECT_TRUE(tip->IsShow());
    // Both buttons ask for a video again, which makes three requests with the one from the show.
    Press(tip->View()->AdsBtn);
    Press(tip->View()->GetAnswerBtn);
    EXPECT_EQ(ads->shown, 3);
    // Recording starts only now, so that the tip panel's own show is not in the list and the first
    // entry must be the dialogue panel.
    Record(TQUIEvent::UIShow);
    published.clear();
    bus.ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Variant(true)});
    EXPECT_FALSE(tip->IsShow());
    EXPECT_EQ(Published().rfind("TQUIShow[10]", 0), 0u) << Published();
    EXADSManager::Init(nullptr);
}

// The shipped glowing picture over the shipped item table: it pulses over the door while the
// key is dragged across it, and rests again once it has left.
TEST_F(GameUITest, ADraggedKeyGlowsOverTheDoorItOpens) {
    if (BagItemVoCfgMgr::SP()->ItemTable().empty())
        BagItemVoCfgMgr::SP()->Init(TQTextAsset::Load(BagPanel::ItemTablePath));
    GameObject::Create("Atlases")->AddComponent<EXItemAtlases>()->m_Atlases = {"Img/Level/room"};
    GameObject* door = GameObject::Create("Door");
    // With no offset set, a box of 1.9 by 3.1 around (-1.2, -1.0) reaches from -2.15 to -0.25 in x
    // and from -2.55 to 0.55 in y. The other drag point, (2, 3), is well outside.
    door->transform()->SetPosition({-1.2f, -1.0f, 0});
    door->AddComponent<BoxCollider2D>()->SetSize({1.9f, 3.1f});
    GameObject* slotGo = GameObject::CreateWith<RectTransform>("Slot", hud->gameObject());
    auto* slot = slotGo->AddComponent<BagItem>();
    slot->Init(BagItemVoCfgMgr::SP()->GetConfig(101));
    std::shared_ptr<DragDataInfo> info = slot->StartDrag();
    ASSERT_TRUE(info);
    DragEntryComponent* entry = info->DragEntry.Get();
    auto* animator = entry->gameObject()->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    auto state = [&] { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); };
    // The drag takes screen points, so the world position goes through the same camera. The three
    // frames let the animator act on the change before its state is read.
    auto moveTo = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        entry->MovePosition(camera, {p.x, p.y});
        Frames(3);
    };
    moveTo({2.0f, 3.0f, 0});
    EXPECT_EQ(state(), "Rest");
    moveTo({-1.2f, -1.0f, 0});
    EXPECT_EQ(state(), "Pulse");
    moveTo({2.0f, 3.0f, 0});
    EXPECT_EQ(state(), "Rest");
    entry->ForceDestroy();
}

// The answer panel, linked to objects made here: it has no registry record to load it from.
AnswerPanel* MakeAnswerView(GameObject* parent) {
    GameObject* root = GameObject::CreateWith<RectTransform>("AnswerPanel", parent);
    auto* view = root->AddComponent<AnswerPanel>();
    // The object was created with a RectTransform as its transform, which is what makes the static
    // cast valid.
    view->Box = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>("Box", root)->transform());
    view->TipText = GameObject::CreateWith<RectTransform>("Text", root)->AddComponent<Text>();
    for (auto* b : {&view->NextBtn, &view->PreBtn})
        *b = GameObject::CreateWith<RectTransform>("Btn", root)->AddComponent<TQButtonScale>();
    return view;
}

std::string AnswerButtons(const AnswerPanel* view) {
    return std::string(view->PreBtn.Get()->gameObject()->activeSelf() ? "pre" : "-") +
           (view->NextBtn.Get()->gameObject()->activeSelf() ? " next" : " -");
}

TEST_F(GameUITest, AnswerPagesShowTheirButtonsAndClampThePage) {
    PlayLevel("b1");  // three pages
    AnswerPanel* view = MakeAnswerView(hud->gameObject());
    // This controller is a local with a record made by hand, not one from the UI manager. It
    // therefore has to be linked to its view before Show, and the test ends it itself with
    // DestoryUI.
    AnswerPanelCtrl answer(TQUIVo::Create(EXUIConfig::AnswerPanel, "Prefab/AnswerPanel", 2, false));
    answer.Link(view->gameObject());
    answer.Show();
    auto buttons = [&] { return AnswerButtons(view); };
    EXPECT_EQ(buttons(), "- next");
    const std::string first = view->TipText.Get()->text();
    EXPECT_TRUE(first.find("水壶") != std::string::npos ||
                first.find("watering can") != std::string::npos)
        << first;
    answer.onClickNextBtn();
    EXPECT_EQ(buttons(), "pre next");
    answer.onClickNextBtn();
    EXPECT_EQ(buttons(), "pre -");
    answer.SetPage(9);  // past the end by any means: the next update clamps it
    // The step is taken first and the result is clamped: 9 becomes 8 and then 2, the last of three
    // pages. In the same way -4 goes to -3 and then to 0. Clamping first would give 1 both times.
    answer.onClickPreBtn();
    EXPECT_EQ(answer.Page(), 2);
    answer.SetPage(-4);
    answer.onClickNextBtn();
    EXPECT_EQ(answer.Page(), 0);
    EXPECT_EQ(buttons(), "- next");
    // No frame has run since the panel was shown, so the box is still at scale 0; the 30 frames
    // below let it grow to full size.
    EXPECT_EQ(view->Box.Get()->localScale().x, 0.0f);  // pops in from nothing
    Frames(30);
    EXPECT_FLOAT_EQ(view->Box.Get()->localScale().x, 1.0f);
    answer.DestoryUI();
}

TEST_F(GameUITest, AnAnswerPanelWithoutParentIsAdoptedAndAnEmptyGroupShowsNoPages) {
    PlayLevel("b1");
    // This must follow PlayLevel, which would load the table again if it found it empty.
    AnswerVoCfgMgr::ResetSP();  // no answer table: b1's group is empty (read again when needed)
    AnswerPanel* view = MakeAnswerView(nullptr);
    // Old text is put in first, so that the check below proves the panel clears it and does not
    // just find it blank.
    view->TipText.Get()->SetText("left over");
    AnswerPanelCtrl answer(TQUIVo::Create(EXUIConfig::AnswerPanel, "Prefab/AnswerPanel", 2, false));
    answer.Link(view->gameObject());
    answer.Show();
    EXPECT_EQ(view->gameObject()->parent(), hud->gameObject());
    EXPECT_EQ(AnswerButtons(view), "- -");
    EXPECT_EQ(view->TipText.Get()->text(), "");
    // With no pages there is nothing to step to; the press must leave the text empty and both
    // buttons hidden.
    answer.onClickNextBtn();
    EXPECT_EQ(AnswerButtons(view), "- -");
    EXPECT_EQ(view->TipText.Get()->text(), "");
    answer.DestoryUI();
}

using StoryAnswerTest = TolqTest::EngineTest;

// ChooseStoryAnswer looks the saved step up in Describe and takes the NextId entry one place
// further on. Step 1005 is at index 1, so the answer is NextId[2], 2009. A step that is not found
// gives index -1 and so the first entry, as for a new player.
TEST_F(StoryAnswerTest, TheAnswerIsTheBlockAfterTheSavedStep) {
    ChapterVo chapter;
    chapter.ChapterID = "s1";
    chapter.Describe = {1001, 1005, 1009};
    chapter.NextId = {2001, 2005, 2009};
    struct Case {
        std::int32_t saved, index;
        std::optional<std::int32_t> sayID;
    };
    // Step 1009 is the last one: its index 2 asks for NextId[3], which does not exist, so there is
    // no answer. The unknown step 4242 falls back to the first.
    for (const Case& c : {Case{0, -1, 2001}, Case{1001, 0, 2005}, Case{1005, 1, 2009},
                          Case{1009, 2, std::nullopt}, Case{4242, -1, 2001}}) {
        const StoryAnswer a = ChooseStoryAnswer(&chapter, c.saved);
        EXPECT_EQ(a.index, c.index) << c.saved;
        EXPECT_EQ(a.sayID, c.sayID) << c.saved;
    }
    // No answer is one line naming the chapter and the step.
    EXPECT_TRUE(Logged("Story answer: chapter s1 has no NextId[3] for saved step 1009"));
    chapter.NextId.clear();
    EXPECT_EQ(ChooseStoryAnswer(&chapter, 0).sayID, std::nullopt);
    EXPECT_TRUE(Logged("chapter s1 has no NextId[0] for saved step 0"));
    EXPECT_EQ(ChooseStoryAnswer(nullptr, 0).sayID, std::nullopt);
    EXPECT_TRUE(Logged("the level has no chapter record"));
    // Three calls had no answer and each logged one line; the calls that found one logged nothing.
    EXPECT_EQ(logs_.size(), 3u);
}

}  // namespace
