// The thirteen panel prefabs through the UI events, on the real UI canvas. With TOLQ_UI_SHOTS set
// to a folder, PanelShots draws each panel headless and writes <folder>/<panel>.png.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQExecuteMgr.h"
#include "framework/core/TQSchedule.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"
#include "framework/ui/canvas/TQUICanvas.h"
#include "game/data/EXExecuteTag.h"
#include "game/data/EXUserDataManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIPanels.h"
#include "game/ui/panels/EnergyAdsPanel.h"
#include "game/ui/panels/EnergyPanel.h"
#include "game/ui/panels/GameLosePanel.h"
#include "game/ui/panels/GameUI.h"
#include "game/ui/panels/GameWinPanel.h"
#include "game/ui/panels/GuidePanel.h"
#include "game/ui/panels/PingfenPanel.h"
#include "game/ui/panels/SayPanel.h"
#include "game/ui/panels/SetUpPanel.h"
#include "game/ui/panels/SignPanel.h"
#include "game/ui/panels/StoryPanel.h"
#include "game/ui/panels/TipGuidPanel.h"
#include "game/ui/panels/gwAnimPanel.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;
namespace fs = std::filesystem;

// Mesa's software rasteriser frees some of its own memory with a mismatched call.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer asks for this string while it starts, before main, so the setting has to be
    // compiled into the test binary; a fixture would set it too late. Just the check for
    // mismatched allocation and release is turned off.
    return "alloc_dealloc_mismatch=0";
}

namespace {

// Fixture that stands up the UI stack for one test: its own event bus and scheduler, a main
// camera, the canvas prefab, the panel controllers and a private data folder. Tests drive panels
// by publishing TQUIEvent tags on the bus, then look at the controller from TQUIMananger, the view
// it holds, and the canvas children.
class PanelsTest : public TolqTest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // The singletons are pointed at members of this fixture, so TearDown has to set them back
        // to null; otherwise they would still hold the addresses of destroyed objects when the
        // next test begins.
        TQEventManager::SetSP(&bus);
        TQSchedule::SetSP(&schedule);
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        // PanelShots reads this size back through Platform::Screen() for its window and renderer,
        // so changing it here also changes the size of the pictures.
        Platform::SetScreen(720, 1280);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(5.68f);
        camera->SetBackgroundColor({0.36f, 0.55f, 0.62f, 1});
        auto prefab = Prefab::LoadResource("TQUICanvas");
        // A failed assertion here ends SetUp, and gtest then skips the test body but still runs
        // TearDown. TearDown therefore has to cope with a half-built fixture, where canvas is null
        // and dataDir is still empty.
        ASSERT_TRUE(prefab);
        GameObject* go = prefab->Instantiate(nullptr);
        GameObject::DontDestroyOnLoad(go);
        canvas = go->GetComponent<TQUICanvas>();
        ASSERT_TRUE(canvas);
        canvas->init();
        canvas->SetCamera(camera);
        // The manager is replaced before the panel table and the controllers are set up, so the
        // controllers the tests look up through SP() belong to this test and carry no shown state
        // from an earlier one.
        TQUIMananger::ResetSP();
        UIConfig::Init();
        RegisterPanelControllers();
        // The end panels read and change the player's data.
        dataDir = fs::temp_directory_path() / ("tolq-panels-" + std::to_string(::getpid()));
        // The path must be in place before the user data manager is initialised below, so that the
        // player record lives in this folder. The process id in the folder name keeps test
        // processes running side by side from sharing a record.
        Platform::SetPersistentDataPath(dataDir);
        TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        EXUserDataManager::SP()->Init();
    }
    // Order matters here: the engine and the UI manager go down while the bus and the scheduler
    // are still installed, so whatever they publish or unschedule while closing still finds a live
    // object. The two singletons are cleared last, just before the members themselves die.
    void TearDown() override {
        TQExecuteMgr::SP()->Init(EXExecuteTag::TagMaxNum);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that was not created or
        // cannot be removed does not turn a passing test into a failing one.
        fs::remove_all(dataDir, ec);
        EngineTest::TearDown();
        TQUIMananger::ResetSP();
        TQEventManager::SetSP(nullptr);
        TQSchedule::SetSP(nullptr);
    }
    // Sends one UI event whose single argument is the panel id. The tests check the result on the
    // next line without running a frame, so they depend on the handlers having finished when
    // ExecuteEvent returns.
    void Publish(const char* tag, std::int32_t id) { bus.ExecuteEvent(tag, {Variant(id)}); }
    template <class View>
    View* Shown(std::int32_t id) {
        // Shows the panel, then fetches its controller as the template for View, so View must be
        // the type registered for that id. The result is null when there is no controller or no
        // view. A panel that hides itself during the event still yields its view, which is how the
        // dialogue and story panels get their fields checked.
        Publish(TQUIEvent::UIShow, id);
        auto* ctrl = TQUIMananger::SP()->GetUICtrl<TQUICtrlTemplate<View>>(id);
        return ctrl ? ctrl->View() : nullptr;
    }

    TQEventManager bus;
    TQSchedule schedule;
    fs::path dataDir;
    Camera* camera = nullptr;
    TQUICanvas* canvas = nullptr;
};

// One row per panel. The name does more than label failures: the load test expects the panel's Url
// to be "Prefab/" plus this name, and PanelShots uses it as the file name. It can differ from the
// id's spelling, as with SayPanle and "SayPanel".
struct PanelCase {
    std::int32_t id;
    const char* name;
    // The view's authored fields, each resolved; returns a description of the first missing one.
    std::function<std::string(PanelsTest&)> check;
};

// Turns a list of field names and flags into a readable result: "no view" for a null view, else
// the name of the first false entry, else an empty string for success. With {a, true}, {b, false},
// {c, false} it returns "b", so c stays unreported until b is resolved.
template <class View>
std::string Missing(View* v, std::initializer_list<std::pair<const char*, bool>> fields) {
    if (!v) return "no view";
    for (auto& [name, ok] : fields)
        if (!ok) return name;
    return "";
}

// The table is built on the first call and then shared by the load test and PanelShots. It
// outlives the fixture of a single test, so the checks capture nothing and receive the running
// fixture as their argument.
const std::vector<PanelCase>& Cases() {
    static const std::vector<PanelCase> cases = {
        {EXUIConfig::GameUI, "GameUI",
         [](PanelsTest& t) {
             auto* v = t.Shown<GameUI>(EXUIConfig::GameUI);
             // The whole list is evaluated before Missing gets to look at v, so each entry has to
             // test v itself before reading a member. Dropping that guard would crash on a missing
             // view instead of reporting "no view".
             return Missing(v, {{"TipBtn", v && v->TipBtn},
                                {"StoryBtn", v && v->StoryBtn},
                                {"MenuBtn", v && v->MenuBtn},
                                {"StageBtnBox", v && v->StageBtnBox},
                                {"PreStageBtn", v && v->PreStageBtn},
                                {"NextStageBtn", v && v->NextStageBtn},
                                {"LevelTxt", v && v->LevelTxt},
                                {"TipLight", v && v->TipLight},
                                {"Default", v && v->Default}});
         }},
        {EXUIConfig::GameWinPanel, "GameWinPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<GameWinPanel>(EXUIConfig::GameWinPanel);
             return Missing(v, {{"NextBtn", v && v->NextBtn},
                                {"AdsBox", v && v->AdsBox},
                                {"endText", v && v->endText}});
         }},
        {EXUIConfig::GameLosePanel, "GameLosePanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<GameLosePanel>(EXUIConfig::GameLosePanel);
             return Missing(v, {{"HomeBtn", v && v->HomeBtn},
                                {"ResetBtn", v && v->ResetBtn},
                                {"AdsBox", v && v->AdsBox},
                                {"EndText", v && v->EndText}});
         }},
        {EXUIConfig::SetUpPanel, "SetUpPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<SetUpPanel>(EXUIConfig::SetUpPanel);
             // The slider counts as resolved when its fill and handle rects are there too.
             // m_disableSp is reached through SoundToggle; if the toggle itself is missing, its
             // own entry comes earlier in the list and is the one reported.
             return Missing(v,
                            {{"Box", v && v->Box},
                             {"SoundToggle", v && v->SoundToggle},
                             {"SoundSlider", v && v->SoundSlider && v->SoundSlider->fillRect() &&
                                                 v->SoundSlider->handleRect()},
                             {"ReplayBtn", v && v->ReplayBtn},
                             {"HomeBtn", v && v->HomeBtn},
                             {"HelpBtn", v && v->HelpBtn},
                             {"AnswerBtn", v && v->AnswerBtn},
                             {"m_disableSp", v && v->SoundToggle && v->SoundToggle->m_disableSp}});
         }},
        {EXUIConfig::GuidePanel, "GuidePanel",
         [](PanelsTest& t) { return Missing(t.Shown<GuidePanel>(EXUIConfig::GuidePanel), {}); }},
        {WordGameUIConfig::SayPanle, "SayPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<SayPanel>(WordGameUIConfig::SayPanle);
             // Exactly three character images are expected. A wrong count leaves the flag false
             // and skips the loop, while with three entries a single empty reference clears it, so
             // both problems are reported as CharactarsImg.
             bool chars = v && v->CharactarsImg.size() == 3;
             if (chars)
                 for (auto& c : v->CharactarsImg) chars = chars && c;
             return Missing(v, {{"otherBtn", v && v->otherBtn},
                                {"NextBtn", v && v->NextBtn},
                                {"SayText", v && v->SayText},
                                {"CharactarsImg", chars},
                                {"ContinueText", v && v->ContinueText}});
         }},
        {WordGameUIConfig::StoryPanle, "StoryPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<StoryPanel>(WordGameUIConfig::StoryPanle);
             return Missing(v, {{"PreBtn", v && v->PreBtn},
                                {"NextBtn", v && v->NextBtn},
                                {"storyText", v && v->storyText}});
         }},
        {WordGameUIConfig::TipGuidPanel, "TipGuidPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<TipGuidPanel>(WordGameUIConfig::TipGuidPanel);
             return Missing(v,
                            {{"AdsBtn", v && v->AdsBtn}, {"GetAnswerBtn", v && v->GetAnswerBtn}});
         }},
        {WordGameUIConfig::EnergyPanel, "EnergyPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<EnergyPanel>(WordGameUIConfig::EnergyPanel);
             return Missing(v, {{"energyNum", v && v->energyNum},
                                {"AddEnergyBtn", v && v->AddEnergyBtn},
                                {"LastTime", v && v->LastTime}});
         }},
        {WordGameUIConfig::EnergyAdsPanel, "EnergyAdsPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<EnergyAdsPanel>(WordGameUIConfig::EnergyAdsPanel);
             return Missing(v, {{"AdsBtn", v && v->AdsBtn},
                                {"CloseBtn", v && v->CloseBtn},
                                {"addBtn", v && v->addBtn}});
         }},
        {WordGameUIConfig::PingfenPanel, "PingfenPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<PingfenPanel>(WordGameUIConfig::PingfenPanel);
             return Missing(v, {{"time", v && v->time}, {"grade", v && v->grade}});
         }},
        {WordGameUIConfig::SignPanel, "SignPanel",
         [](PanelsTest& t) {
             auto* v = t.Shown<SignPanel>(WordGameUIConfig::SignPanel);
             // The item is the template that cards are copied from, so it has to be resolved and
             // also inactive. An active template would be reported under the name "item" just like
             // a missing one.
             return Missing(v, {{"content", v && v->content},
                                {"item", v && v->item && !v->item->activeSelf()},
                                {"SignBtn", v && v->SignBtn}});
         }},
        {WordGameUIConfig::gwAnimPanel, "gwAnimPanel",
         [](PanelsTest& t) {
             // With an empty field list the check comes down to the view existing after the show
             // event.
             return Missing(t.Shown<gwAnimPanel>(WordGameUIConfig::gwAnimPanel), {});
         }},
    };
    return cases;
}

// Takes the panels one at a time through show, hide and destroy on the same canvas, so a view left
// behind by any of them still shows up in the child count after the loop.
TEST_F(PanelsTest, EveryPanelLoadsShowsHidesAndIsDestroyed) {
    for (const PanelCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The check is also what shows the panel: its lambda publishes UIShow through Shown.
        // Without this call the controller and canvas expectations below would be looking at a
        // panel that was not opened.
        EXPECT_EQ(c.check(*this), "") << "unresolved field";
        TQUIBaseCtrl* ctrl = TQUIMananger::SP()->GetUICtrl(c.id);
        ASSERT_TRUE(ctrl);
        // The dialogue and story panels close at once when shown with nothing to play.
        const bool playsUserData =
            c.id == WordGameUIConfig::SayPanle || c.id == WordGameUIConfig::StoryPanle;
        EXPECT_EQ(ctrl->IsShow(), !playsUserData);
        const auto& views = canvas->Views();
        ASSERT_FALSE(views.empty());
        bool adopted = false;
        // The canvas list may hold empty entries, so the pointer is tested before the id is read.
        // One entry with this id is enough to prove that the canvas took the view in.
        for (auto& v : views) adopted = adopted || (v && v->UIID() == c.id);
        EXPECT_TRUE(adopted);
        EXPECT_EQ(UIConfig::GetTQUIVo(c.id)->Url, std::string("Prefab/") + c.name);

        // For the dialogue and story panels this is a hide of something already closed, so the
        // event also has to be harmless on a hidden panel.
        Publish(TQUIEvent::UIHide, c.id);
        EXPECT_FALSE(ctrl->IsShow());
        Publish(TQUIEvent::UIDestory, c.id);
        // Destruction is given one frame to take effect before the canvas is searched for
        // leftovers.
        Frames(1);
        for (auto& v : canvas->Views()) EXPECT_FALSE(v && v->UIID() == c.id);
    }
    EXPECT_EQ(canvas->gameObject()->childCount(), 0u) << "every view's object is gone";
}

// The panels are shown out of order on purpose, with the orders 11, 10, 0 and 11. The children
// must end up sorted by ascending order, and the two with 11 keep the sequence in which they were
// shown, so GuidePanel stays ahead of SignPanel.
TEST_F(PanelsTest, PanelsStackByTheirOrder) {
    Publish(TQUIEvent::UIShow, EXUIConfig::GuidePanel);       // 11
    Publish(TQUIEvent::UIShow, EXUIConfig::GameWinPanel);     // 10
    Publish(TQUIEvent::UIShow, EXUIConfig::GameUI);           // 0
    Publish(TQUIEvent::UIShow, WordGameUIConfig::SignPanel);  // 11
    std::vector<std::string> names;
    GameObject* root = canvas->gameObject();
    for (std::size_t i = 0; i < root->childCount(); ++i) names.push_back(root->child(i)->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"GameUI", "GameWinPanel", "GuidePanel", "SignPanel"}));
}

// Presses a button whose effect comes from the prefab, with no listener added by the test, and
// expects the panel to close.
TEST_F(PanelsTest, AuthoredCloseControlsHideTheirPanel) {
    auto* guide = Shown<GuidePanel>(EXUIConfig::GuidePanel);
    ASSERT_TRUE(guide);
    GameObject* ok = guide->gameObject()->Find("Box/OkBtn");
    ASSERT_TRUE(ok);
    // The click goes straight to the button's handler, with no hit testing in between, so the
    // event needs no event system behind it.
    PointerEventData click(nullptr);
    ok->GetComponent<TQButtonScale>()->OnPointerClick(click);
    EXPECT_FALSE(TQUIMananger::SP()->GetUICtrl(EXUIConfig::GuidePanel)->IsShow());
    // Hiding deactivates the view's object but does not destroy it, so the pointer taken before
    // the click can still be used here. The controller's flag and the object's state are checked
    // separately because they could drift apart.
    EXPECT_FALSE(guide->gameObject()->activeSelf());
}

// Copies the sign-in card the way a list would be filled and checks that the copy carries what was
// authored: the sliced image type, the very same sprite object, and the text of a nested child.
TEST_F(PanelsTest, CopiesOfAuthoredTreesKeepTheirPictures) {
    auto* sign = Shown<SignPanel>(WordGameUIConfig::SignPanel);
    ASSERT_TRUE(sign && sign->item);
    GameObject* copy = GameObject::Instantiate(sign->item.Get(), sign->content->gameObject());
    auto* card = copy->GetComponent<Image>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->type(), Image::Type::Sliced);
    EXPECT_EQ(card->sprite(), sign->item->GetComponent<Image>()->sprite());
    ASSERT_TRUE(copy->Find("tlObj/tlNum"));
    EXPECT_EQ(copy->Find("tlObj/tlNum")->GetComponent<Text>()->text(), "+10");
}

// Draws each panel over the HUD into <TOLQ_UI_SHOTS>/<panel>.png, for looking at them.
TEST_F(PanelsTest, PanelShots) {
    const char* dir = std::getenv("TOLQ_UI_SHOTS");
    if (!dir) GTEST_SKIP() << "set TOLQ_UI_SHOTS to a folder to draw the panels";
    fs::create_directories(dir);
    // The window takes the size set in SetUp, so the pictures have the same proportions the canvas
    // was laid out for.
    const auto screen = Platform::Screen();
    SdlWindow window;
    WindowConfig config;
    config.width = screen.width;
    config.height = screen.height;
    config.headless = true;
    std::string err;
    ASSERT_TRUE(window.Open(config, &err)) << err;
    // An open window is not enough to draw with; it must also report a gpu before the GLES
    // renderer is started on it.
    ASSERT_TRUE(window.Info().gpu) << err;
    ASSERT_TRUE(Renderer::InitGles(screen.width, screen.height, &err)) << err;
    for (const PanelCase& c : Cases()) {
        // The HUD goes up first as the backdrop for the other panels. For the GameUI row it is
        // skipped, since that row's own check shows it.
        if (c.id != EXUIConfig::GameUI) Publish(TQUIEvent::UIShow, EXUIConfig::GameUI);
        // Called for its side effect of showing the panel. The returned text is ignored because
        // unresolved fields are the concern of the load test.
        c.check(*this);
        Frames(3);
        const std::string file = (fs::path(dir) / (std::string(c.name) + ".png")).string();
        EXPECT_TRUE(Renderer::SaveScreenshot(file, &err)) << err;
        // Clears the HUD and the panel together and lets a frame pass, so the next picture does
        // not contain anything from this one.
        bus.ExecuteEvent(TQUIEvent::UIDestoryAll, {});
        Frames(1);
    }
    // The renderer goes down before the window, because its GL objects need the window's context
    // while they are released.
    Renderer::Shutdown();
    window.Close();
}

}  // namespace
