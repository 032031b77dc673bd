// The HUD over a three-stage level: stage buttons and the reasons that hide them, the touch ban,
// adopting panels, the drag layer, and what it leaves behind when it goes.
#include <optional>

#include <gtest/gtest.h>

#include "../level/LevelTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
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
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/EXStageTransitionBase.h"
#include "game/level/StageEventRelay.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "game/ui/panels/AnswerPanel.h"
#include "game/ui/panels/GameUI.h"
#include "game/ui/panels/GuidePanel.h"
#include "game/ui/panels/StoryAnswer.h"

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

class GameUITest : public TolqTest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        TQSchedule::SetSP(&schedule);
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        GameObject* go = Prefab::LoadResource("TQUICanvas")->Instantiate(nullptr);
        GameObject::DontDestroyOnLoad(go);
        go->GetComponent<TQUICanvas>()->init();
        go->GetComponent<TQUICanvas>()->SetCamera(camera);
        TQUIMananger::SP()->ResetForTests();
        UIConfig::Init();
        RegisterPanelControllers();
        Record(TQUIEvent::UIHide);
        Record(EXEvent::ChangeStage);

        bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GameUI)});
        ctrl = TQUIMananger::SP()->GetUICtrl<GameUICtrl>(EXUIConfig::GameUI);
        ASSERT_TRUE(ctrl && ctrl->View());
        hud = ctrl->View();
        level = Make(kStageFsm, "Level");
        level->gameObject()->AddComponent<EXStageTransitionFsm>();
        level->gameObject()->AddComponent<StageEventRelay>()->m_StageCount = 3;
        Frames(1);
    }
    void TearDown() override {
        // The views go first, while their controllers and the bus exist.
        EngineLoop::Get().ResetForTests();
        TQUIMananger::SP()->ResetForTests();
        TQSchedule::SetSP(nullptr);
        LevelTest::TearDown();
    }
    // Which of the box and the two buttons show, as "box pre next" with "-" for hidden.
    std::string Buttons() const {
        auto shown = [](GameObject* g) { return g && g->activeInHierarchy(); };
        std::string s = shown(hud->StageBtnBox.Get()) ? "box" : "-";
        s += hud->PreStageBtn.Get()->gameObject()->activeSelf() ? " pre" : " -";
        s += hud->NextStageBtn.Get()->gameObject()->activeSelf() ? " next" : " -";
        return s;
    }
    void Press(const ObjectRef<TQButtonScale>& b) { b.Get()->onClick.Invoke(); }
    void Visible(bool v, int mask) {
        bus.ExecuteEvent(EXEvent::EXUI_GameUI_VisbleStageBtnBox, {Variant(v), Variant(mask)});
    }

    TQSchedule schedule;
    GameUICtrl* ctrl = nullptr;
    GameUI* hud = nullptr;
    StateMachine* level = nullptr;
};

TEST_F(GameUITest, StageButtonsFollowTheStageAndHideWhileTheCameraMoves) {
    EXPECT_EQ(Buttons(), "box - next");
    Press(hud->NextStageBtn);
    EXPECT_EQ(Published(), "ChangeStage[1]");
    EXPECT_EQ(Buttons(), "- - next");
    Frames(6);  // waiting before the jump
    EXPECT_EQ(Buttons(), "- - next");
    Frames(40);
    EXPECT_EQ(Buttons(), "box pre next");
    Press(hud->NextStageBtn);
    Frames(40);
    EXPECT_EQ(Buttons(), "box pre -");
    Press(hud->PreStageBtn);
    EXPECT_EQ(Published(), "ChangeStage[1] ChangeStage[1] ChangeStage[-1]");
    Frames(40);
    EXPECT_EQ(Buttons(), "box pre next");
}

TEST_F(GameUITest, AMachineKeepsTheBoxHiddenAcrossASwitchUntilItShowsItAgain) {
    Visible(false, EXHelpUtils::StageVisbleBox_Camera_Mask);
    EXPECT_EQ(ctrl->VisbleTag(), 2);
    Press(hud->NextStageBtn);
    EXPECT_EQ(ctrl->VisbleTag(), 3);
    Frames(40);
    EXPECT_EQ(ctrl->VisbleTag(), 2);
    EXPECT_EQ(Buttons(), "- pre next");
    Visible(true, EXHelpUtils::StageVisbleBox_Camera_Mask);
    EXPECT_EQ(Buttons(), "box pre next");
    // Every code of the stage transition.
    struct Case {
        int code;
        const char* buttons;
    };
    for (const Case& c : {Case{2, "box pre -"}, Case{1, "box pre next"}, Case{0, "box - next"},
                          Case{-1, "box - -"}, Case{7, "box - -"}}) {
        bus.ExecuteEvent(EXEvent::EXUI_GameUI_UpdateStageBtn, {Variant(c.code)});
        EXPECT_EQ(Buttons(), c.buttons) << c.code;
    }
}

TEST_F(GameUITest, TouchBanLeavesTheStageButtonsVisibleButDead) {
    Press(hud->NextStageBtn);
    Frames(40);
    for (bool allowed : {false, true}) {
        bus.ExecuteEvent(EXEvent::GameTouchBan, {Variant(allowed)});
        EXPECT_EQ(Buttons(), "box pre next");
        EXPECT_EQ(hud->PreStageBtn.Get()->enabled(), allowed);
        EXPECT_EQ(hud->NextStageBtn.Get()->enabled(), allowed);
    }
}

TEST_F(GameUITest, AdoptsViewsLendsItsLayerAndCleansUpWhenDestroyed) {
    EXPECT_EQ(EXHelpUtils::ItemDragLayer.Get(), hud->transform());
    bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(EXUIConfig::GuidePanel)});
    auto* guide = TQUIMananger::SP()->GetUICtrl<GuidePanelCtrl>(EXUIConfig::GuidePanel)->View();
    ASSERT_NE(guide, nullptr);
    bus.ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(static_cast<Object*>(guide))});
    EXPECT_EQ(guide->gameObject()->parent(), hud->gameObject());
    bus.ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(3)});
    EXPECT_TRUE(Logged("needs a UI view"));

    published.clear();
    bus.ExecuteEvent(TQUIEvent::UIDestory, {Variant(EXUIConfig::GameUI)});
    EXPECT_EQ(Published(), "TQUIHide[13]");
    EXPECT_EQ(EXHelpUtils::ItemDragLayer.Get(), nullptr);
    EXPECT_FALSE(bus.HasEvent(EXEvent::EXUI_GameUI_UpdateStageBtn, ctrl));
    EXPECT_FALSE(bus.HasEvent(EXEvent::GameTouchBan, ctrl));
}

}  // namespace

namespace {

// The answer panel, linked to objects made here: it has no registry record to load it from.
TEST_F(GameUITest, AnswerPagesShowTheirButtonsAndClampThePage) {
    auto& answers = *AnswerVoCfgMgr::SP();
    if (!answers.GetGroup(0))
        answers.Init(TQTextAsset{"Configs/AnswerTest", R"([
            {"LevelID": 0, "TipImg": "Img/Nope", "LangTxt": {"zh-cn": "第一步", "en": "First"}},
            {"LevelID": 0, "TipImg": "Img/Nope", "LangTxt": {"zh-cn": "第二步", "en": "Second"}},
            {"LevelID": 0, "TipImg": "Img/Nope", "LangTxt": {"zh-cn": "第三步", "en": "Third"}}])"});
    GameObject* root = GameObject::CreateWith<RectTransform>("AnswerPanel", hud->gameObject());
    auto* view = root->AddComponent<AnswerPanel>();
    view->Box = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>("Box", root)->transform());
    view->TipText = GameObject::CreateWith<RectTransform>("Text", root)->AddComponent<Text>();
    for (auto* b : {&view->NextBtn, &view->PreBtn})
        *b = GameObject::CreateWith<RectTransform>("Btn", root)->AddComponent<TQButtonScale>();
    AnswerPanelCtrl answer(TQUIVo::Create(EXUIConfig::AnswerPanel, "Prefab/AnswerPanel", 2, false));
    answer.Link(root);
    answer.Show();
    auto buttons = [&] {
        return std::string(view->PreBtn.Get()->gameObject()->activeSelf() ? "pre" : "-") +
               (view->NextBtn.Get()->gameObject()->activeSelf() ? " next" : " -");
    };
    EXPECT_EQ(buttons(), "- next");
    const std::string first = view->TipText.Get()->text();
    EXPECT_TRUE(first == "第一步" || first == "First") << first;
    answer.onClickNextBtn();
    EXPECT_EQ(buttons(), "pre next");
    answer.onClickNextBtn();
    EXPECT_EQ(buttons(), "pre -");
    answer.SetPage(9);  // past the end by any means: the next update clamps it
    answer.onClickPreBtn();
    EXPECT_EQ(answer.Page(), 2);
    answer.SetPage(-4);
    answer.onClickNextBtn();
    EXPECT_EQ(answer.Page(), 0);
    EXPECT_EQ(buttons(), "- next");
    EXPECT_EQ(view->Box.Get()->localScale().x, 0.0f);  // pops in from nothing
    Frames(30);
    EXPECT_FLOAT_EQ(view->Box.Get()->localScale().x, 1.0f);
    answer.DestoryUI();
}

TEST(StoryAnswerTest, TheAnswerIsTheBlockAfterTheSavedStep) {
    ChapterVo chapter;
    chapter.ChapterID = "s1";
    chapter.Describe = {1001, 1005, 1009};
    chapter.NextId = {2001, 2005, 2009};
    struct Case {
        std::int32_t saved, index;
        std::optional<std::int32_t> sayID;
    };
    for (const Case& c : {Case{0, -1, 2001}, Case{1001, 0, 2005}, Case{1005, 1, 2009},
                          Case{1009, 2, std::nullopt}, Case{4242, -1, 2001}}) {
        const StoryAnswer a = ChooseStoryAnswer(&chapter, c.saved);
        EXPECT_EQ(a.index, c.index) << c.saved;
        EXPECT_EQ(a.sayID, c.sayID) << c.saved;
    }
    chapter.NextId.clear();
    EXPECT_EQ(ChooseStoryAnswer(&chapter, 0).sayID, std::nullopt);
    EXPECT_EQ(ChooseStoryAnswer(nullptr, 0).sayID, std::nullopt);
}

}  // namespace
