// The energy panels and the dialogue and story panels, shown through the UI events on the real
// canvas, driven by the story tables of StoryTestSupport.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../level/StoryTestSupport.h"
#include "../ReadyAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/canvas/TQUICanvas.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/CameraCtrl.h"
#include "game/level/GameTManager.h"
#include "game/level/SayInit.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "game/ui/panels/EnergyAdsPanel.h"
#include "game/ui/panels/EnergyPanel.h"
#include "game/ui/panels/SayPanel.h"
#include "game/ui/panels/StoryPanel.h"
#include "game/ui/word/WordPlugins.h"
#include "sdk/ads/AdsUtils.h"
#include "sdk/ads/EXADSManager.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

// Videos always there; each one shown is counted, its end is published by the test.
using TolqTest::ReadyAds;

class StoryPanelsTest : public TolqTest::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        auto prefab = Prefab::LoadResource("TQUICanvas");
        ASSERT_TRUE(prefab);
        GameObject* go = prefab->Instantiate(nullptr);
        GameObject::DontDestroyOnLoad(go);
        auto* canvas = go->GetComponent<TQUICanvas>();
        canvas->init();
        canvas->SetCamera(camera);
        TQUIMananger::ResetSP();
        UIConfig::Init();
        RegisterPanelControllers();
        for (const char* tag :
             {"TQUIUserData", "TQUIShow", "TQUIHide", "GameOver", "EXUI_GameUI_UpdateTipBtn"})
            Record(tag);
        OpenLevel("c3");
        OpenLevel("s9");
    }
    void TearDown() override {
        StoryTest::TearDown();  // the views go first: they call their controllers
        TQUIMananger::ResetSP();
    }
    template <class Ctrl>
    Ctrl* Controller(std::int32_t id) {
        return TQUIMananger::SP()->GetUICtrl<Ctrl>(id);
    }
    void Show(std::int32_t id) { bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(id)}); }
    void Play(std::int32_t panel, std::int32_t sayID, bool isRefresh = false) {
        auto init = std::make_shared<SayInit>();
        init->sayID = sayID;
        init->isRefresh = isRefresh;
        bus.ExecuteEvent(TQUIEvent::UIUserData, {Variant(panel), Variant(init)});
        Show(panel);
        Frames(1);
    }
    void SetEnergy(int e) {
        EXUserDataManager::SP()->ChangeEnergy(-100000);
        EXUserDataManager::SP()->ChangeEnergy(e);
    }
    // A press, and the frame in which the typing starts.
    void Press(const ObjectRef<TQButtonScale>& b) {
        b->onClick.Invoke();
        Frames(1);
    }

    SayPanelCtrl* Say() { return Controller<SayPanelCtrl>(WordGameUIConfig::SayPanle); }
    SayPanel* SayView() { return Say()->View(); }
    std::string SayLine() { return SayView()->SayText->text(); }
    Color SayBackdrop() { return SayView()->NextBtn->gameObject()->GetComponent<Image>()->color(); }
    StoryPanelCtrl* Story() { return Controller<StoryPanelCtrl>(WordGameUIConfig::StoryPanle); }
};

TEST_F(StoryPanelsTest, EnergyColoursAndRefresh) {
    struct Case {
        int energy;
        const char* text;
        Color color;
    };
    const Color red = EnergyPanelCtrl::EnergyColor(0);
    const Color green = EnergyPanelCtrl::EnergyColor(150);
    EXPECT_NE(red, Color::Black());
    EXPECT_NE(green, Color::Black());
    EXPECT_NE(red, green);
    const Case cases[] = {
        {0, "0", red},
        {9, "9", red},
        {10, "10", Color::Black()},
        {149, "149", Color::Black()},
        {150, "150", green},
        {400, "150", green},
    };
    Show(WordGameUIConfig::EnergyPanel);
    auto* view = Controller<EnergyPanelCtrl>(WordGameUIConfig::EnergyPanel)->View();
    ASSERT_TRUE(view);
    for (const Case& c : cases) {
        SetEnergy(c.energy);
        bus.ExecuteEvent(WordPlugins::RefreshEnergyPanel);
        EXPECT_EQ(view->energyNum->text(), c.text) << c.energy;
        EXPECT_EQ(view->energyNum->color(), c.color) << c.energy;
    }
    published.clear();
    Press(view->AddEnergyBtn);
    EXPECT_EQ(published.front(), "TQUIShow[14]");
}

TEST_F(StoryPanelsTest, OnlyAWatchedVideoFillsEnergyAndRedrawsTheShownPanel) {
    auto ads = std::make_shared<ReadyAds>();
    EXADSManager::Init(ads);
    SetEnergy(140);
    Show(WordGameUIConfig::EnergyPanel);
    auto* energy = Controller<EnergyPanelCtrl>(WordGameUIConfig::EnergyPanel)->View();
    auto* panel = Controller<EnergyAdsPanelCtrl>(WordGameUIConfig::EnergyAdsPanel);
    struct Case {
        const char* what;
        bool video;    // the ads button, else the close button
        bool watched;  // the video's end
        int energy;
    };
    const Case cases[] = {
        {"closed: nothing", false, false, 140},
        {"closed early: nothing", true, false, 140},
        {"watched: 140 + 50 stops at 150", true, true, 150},
    };
    for (const Case& c : cases) {
        Show(WordGameUIConfig::EnergyAdsPanel);
        ASSERT_TRUE(panel->IsShow());
        const int before = ads->shown;
        Press(c.video ? panel->View()->AdsBtn : panel->View()->CloseBtn);
        EXPECT_FALSE(panel->IsShow()) << c.what;  // hides at once
        EXPECT_EQ(ads->shown - before, c.video ? 1 : 0) << c.what;
        if (c.video) bus.ExecuteEvent(EXADSManager::RewardedVideoOver_ADS, {Variant(c.watched)});
        EXPECT_EQ(EXUserDataManager::SP()->GetEnergy(), c.energy) << c.what;
        EXPECT_EQ(energy->energyNum->text(), std::to_string(c.energy)) << c.what;
    }
    EXPECT_EQ(energy->energyNum->color(), EnergyPanelCtrl::EnergyColor(150));
    EXADSManager::Init(nullptr);
}

TEST_F(StoryPanelsTest, DialogueLinesTypeAtTheConfiguredSpeedAndTheBlockEndsQuietly) {
    Play(WordGameUIConfig::SayPanle, 301);
    ASSERT_TRUE(Say()->IsShow());
    EXPECT_EQ(SayView()->SayText->visibleCharacters(), 0);  // typing has only begun
    EXPECT_EQ(SayLine(), "第一行");
    EXPECT_FLOAT_EQ(Say()->TypingSeconds(), 0.6f * 3 / 10);
    EXPECT_EQ(SayView()->SayText->color(), Color::Black());
    EXPECT_EQ(SayBackdrop(), Color::White());
    Seconds(1);
    Press(SayView()->NextBtn);
    EXPECT_EQ(SayLine(), "第二行");
    EXPECT_EQ(SayView()->SayText->color(), SayPanelCtrl::LineColor("red"));
    Press(SayView()->NextBtn);
    EXPECT_EQ(SayLine(), "第三行");
    EXPECT_EQ(SayView()->SayText->color(), Color::Black());  // "purple" is no dialogue colour
    published.clear();
    Press(SayView()->NextBtn);  // after the last line: no chain, no choice
    EXPECT_EQ(Say()->TextIndex(), 0);
    EXPECT_EQ(SayLine(), "第三行");
    EXPECT_TRUE(Say()->IsShow());
    EXPECT_EQ(Published(), "");
}

TEST_F(StoryPanelsTest, AutoDialogueHoldsEachLineOneSecondAfterTyping) {
    Play(WordGameUIConfig::SayPanle, 304);
    Text* text = SayView()->SayText.Get();
    EXPECT_FLOAT_EQ(Say()->TypingSeconds(), 1.2f);  // 20 characters at 0.06 s
    Seconds(0.5f);
    EXPECT_NEAR(text->visibleCharacters(), 20 * (0.5f + 1 / 60.0f) / 1.2f, 1);  // linear
    Seconds(1.5f);  // 2.0 s: the first line still shows
    EXPECT_EQ(text->text(), "一二三四五六七八九十一二三四五六七八九十");
    // Hiding the panel does not stop the routine on the timer host.
    bus.ExecuteEvent(TQUIEvent::UIHide, {Variant(WordGameUIConfig::SayPanle)});
    Seconds(0.25f);  // 2.25 s: the second line has started
    EXPECT_EQ(text->text(), "完");
}

TEST_F(StoryPanelsTest, MisleadingChoicePlaysInsteadWithoutASecondZoom) {
    StartStory("c3");  // step 0: the right choice is 201
    Tweens::KillAll();
    Play(WordGameUIConfig::SayPanle, 302);
    EXPECT_EQ(Say()->CurSay()->SayID, 303);
    EXPECT_EQ(SayLine(), "再想想");
    EXPECT_EQ(SayView()->SayText->color(), Color::White());
    EXPECT_LT(SayBackdrop().r, 0.5f);      // a white line on a darkened bubble
    EXPECT_EQ(Tweens::ActiveCount(), 3u);  // one move, one zoom, one typing
    Seconds(1);
    published.clear();
    Press(SayView()->NextBtn);  // the misleading block is no choice
    EXPECT_EQ(Published(), "");

    // The right choice plays itself and reports to the story manager when it ends.
    Play(WordGameUIConfig::SayPanle, 201, true);
    EXPECT_EQ(Say()->CurSay()->SayID, 201);
    EXPECT_EQ(SayLine(), "就是他");
    published.clear();
    Press(SayView()->NextBtn);
    EXPECT_EQ(Published().rfind("TQUIUserData[3,选对了] TQUIShow[17]", 0), 0u) << Published();
}

TEST_F(StoryPanelsTest, ChainedBlockPlaysOnAndTheCloseAreaReturnsTheCamera) {
    Play(WordGameUIConfig::SayPanle, 305);
    Seconds(1);
    EXPECT_LT(camera->orthographicSize(), 6.4f);
    Press(SayView()->NextBtn);
    EXPECT_EQ(Say()->CurSay()->SayID, 301);
    EXPECT_EQ(SayLine(), "第一行");
    EXPECT_TRUE(Say()->IsShow());
    Press(SayView()->otherBtn);
    EXPECT_FALSE(Say()->IsShow());
    Seconds(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.4f);
}

// The hint plays the step's right choice by itself and zooms on its anchor, the scene object
// named after the block (a child of the figure); without one it plays unzoomed and says so.
TEST_F(StoryPanelsTest, TheHintZoomsOnTheObjectNamedAfterItsBlock) {
    StartStory("c3");                  // step 0: the right choice is 201
    CameraCtrl::SP()->CameraReturn();  // binds this test's camera at rest
    Seconds(1);
    GameObject* figure = GameObject::Create("Stranger");
    figure->transform()->SetPosition({1, 0.5f, 0});
    GameObject::Create("201", figure)->transform()->SetLocalPosition({0, 1.5f, 0});
    struct Case {
        bool anchored;
        Vector3 camera;
        float size;
    };
    for (const Case& c : {Case{true, {1, 2, -10}, 3.2f}, Case{false, {0, 0, -10}, 6.4f}}) {
        SCOPED_TRACE(c.anchored);
        if (!c.anchored) GameObject::DestroyImmediate(figure);
        logs_.clear();
        auto init = std::make_shared<SayInit>();
        init->sayID = 201;
        init->isAuto = true;
        bus.ExecuteEvent(TQUIEvent::UIUserData,
                         {Variant(WordGameUIConfig::SayPanle), Variant(init)});
        Show(WordGameUIConfig::SayPanle);
        Seconds(1);
        EXPECT_EQ(SayLine(), "就是他");
        const Vector3 at = camera->transform()->position();
        EXPECT_NEAR(at.x, c.camera.x, 1e-4);
        EXPECT_NEAR(at.y, c.camera.y, 1e-4);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        EXPECT_EQ(Logged("no scene object named 201"), !c.anchored);
        CameraCtrl::SP()->CameraReturn();
        Seconds(1);
    }
}

TEST_F(StoryPanelsTest, MissingBlockHidesTheDialogue) {
    Play(WordGameUIConfig::SayPanle, 4242);
    EXPECT_FALSE(Say()->IsShow());
    EXPECT_TRUE(Logged("4242"));
}

TEST_F(StoryPanelsTest, StoryPagesBackAndForthAndChainsBlocks) {
    StartStory("c3");  // narrates step 0, block 101
    ASSERT_TRUE(Story()->IsShow());
    EXPECT_EQ(Published(),
              "TQUIUserData[11,say:101] TQUIShow[11] TQUIShow[11] TQUIUserData[1,0] "
              "EXUI_GameUI_UpdateTipBtn[]");  // the second show is the loaded view's
    StoryPanel* v = Story()->View();
    auto pre = [&] { return v->PreBtn->gameObject()->activeSelf(); };
    EXPECT_EQ(v->storyText->text(), "第一行");
    EXPECT_FALSE(pre());
    Press(v->NextBtn);
    EXPECT_EQ(v->storyText->text(), "第二行");
    EXPECT_EQ(v->storyText->color(), StoryPanelCtrl::LineColor("red"));
    EXPECT_TRUE(pre());
    Press(v->PreBtn);
    EXPECT_EQ(v->storyText->text(), "第一行");
    EXPECT_FALSE(pre());
    Press(v->NextBtn);
    Press(v->NextBtn);  // past the last line: the following block's first line
    EXPECT_EQ(Story()->CurSay()->SayID, 102);
    EXPECT_EQ(v->storyText->text(), "第三行");
    EXPECT_EQ(v->storyText->color(), StoryPanelCtrl::LineColor("anything"));  // blue
    EXPECT_FALSE(pre());
    Press(v->NextBtn);  // no following block
    EXPECT_FALSE(Story()->IsShow());

    published.clear();
    Play(WordGameUIConfig::StoryPanle, 103);  // the last step of c3; chains to a missing block
    EXPECT_NE(Published().find("TQUIUserData[1,2]"), std::string::npos) << Published();
    EXPECT_TRUE(Story()->IsShow());
    Press(v->NextBtn);
    EXPECT_FALSE(Story()->IsShow());
    Play(WordGameUIConfig::StoryPanle, 101);
    Press(v->PreBtn);  // before the first line: closes
    EXPECT_FALSE(Story()->IsShow());
}

}  // namespace
