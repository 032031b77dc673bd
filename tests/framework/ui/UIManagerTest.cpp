// The UI manager's event flows and the controller template's states, with a stand-in canvas.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUICtrlTemplate.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUILink.h"
#include "framework/ui/TQUIMananger.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

struct PanelView : TQUIBaseView {};
// Shares the base class with PanelView but is a different type, so a controller for PanelView has
// to refuse it.
struct OtherView : TQUIBaseView {};

}  // namespace

// The string is the type name that the JSON prefab in PanelCtrl uses and that the refusal message
// in the last test prints.
TOLQ_COMPONENT(PanelView, "UIManagerTestPanelView") {
    t.Base<TQUIBaseView>();
}
TOLQ_COMPONENT(OtherView, "UIManagerTestOtherView") {
    t.Base<TQUIBaseView>();
}

namespace {

// Points at the running fixture's log. The hooks use it without a null check, so it must stay set
// as long as a hook can still run.
std::vector<std::string>* g_log = nullptr;

// Loads its view from an in-memory prefab (the asynchronous-load path: loadUI ends in loadOver),
// or through the real resource load when useResources is set.
class PanelCtrl : public TQUICtrlTemplate<PanelView> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
    // A plain member, so a test can swap in another tree before the first show.
    Prefab prefab{"Test/Panel", SceneData::Parse(R"({"name": "Panel",
        "components": [{"type": "UIManagerTestPanelView"}],
        "children": [{"name": "Body"}]})",
                                                 "test")};
    bool useResources = false;
    // Counts attempts, not successes: it goes up before the load is tried.
    int loads = 0;
    Variant seenUserData;
    PanelView* view() const { return m_view.Get(); }
    // Gives the tests a public way to call clickCloseUI().
    void close() { clickCloseUI(); }

protected:
    void created() override { g_log->push_back("created"); }
    void showed() override {
        g_log->push_back("showed");
        seenUserData = UserData();
    }
    void hided() override { g_log->push_back("hided"); }
    // Records whether the view is still bound when the hook runs; the tests rely on the hook
    // coming before the binding is cleared.
    void destoryed() override { g_log->push_back(m_view ? "destoryed(view set)" : "destoryed"); }
    void loadUI() override {
        ++loads;
        if (useResources) return TQUICtrlTemplate::loadUI();
        // The base loadUI() is bypassed, so the loading flag is set by hand before loadOver(). All
        // of this happens inside the call, so the view is already bound when Publish() returns.
        m_isLoadingRes = true;
        loadOver(prefab);
    }
};

// Stands in for the UI canvas: adopts views under one object and records what it was told.
struct CanvasStandIn {
    GameObject* root = nullptr;
    std::vector<std::string> told;
    // Writes into both lists: told holds only what the canvas heard, while g_log shows where the
    // adoption falls among the controller's hooks.
    void onAdd(std::string_view, Args args) {
        auto* v = args[0].AsObjectOf<TQUIBaseView>();
        told.push_back("add");
        g_log->push_back("add");
        v->gameObject()->SetParent(root, false);
    }
    // Goes into told only, so the hook log has no entry for a removal.
    void onRemove(std::string_view, Args args) {
        told.push_back("remove");
        (void)args[0].AsObjectOf<TQUIBaseView>();
    }
};

class UIManagerTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
        // Nothing here connects the manager to the bus by hand, so the bus is made current before
        // the manager is reset and used.
        TQEventManager::SetSP(&bus);
        TQUIMananger::ResetSP();
        canvas.root = GameObject::Create("Canvas");
        // Also keeps the canvas out of the scene's root objects, which the last test expects to be
        // empty.
        GameObject::DontDestroyOnLoad(canvas.root);
        bus.AddEvent(TQUIEvent::UIAddCanvas, TQEventHandler::Bind<&CanvasStandIn::onAdd>(&canvas),
                     &canvas);
        bus.AddEvent(TQUIEvent::UIRemoveCanvas,
                     TQEventHandler::Bind<&CanvasStandIn::onRemove>(&canvas), &canvas);
        // Id 3 and order 10 reappear as the view's UIID() and Oder(). The path matters only when
        // useResources is set.
        ctrl = std::make_shared<PanelCtrl>(TQUIVo::Create(3, "Prefab/NoSuchPanelView", 10, false));
        TQUIMananger::SP()->RegisterUICtrl(3, ctrl);
    }
    void TearDown() override {
        EngineTest::TearDown();  // views die with their hooks while the bus still exists
        TQUIMananger::ResetSP();
        TQEventManager::SetSP(nullptr);
        g_log = nullptr;
    }
    // The id has to be a 32-bit integer; the same number as std::int64_t makes the event throw.
    void Publish(const char* tag, std::int32_t id) { bus.ExecuteEvent(tag, {Variant(id)}); }

    // Members are destroyed in reverse order, so the bus outlives the controller and the canvas
    // whose address it was given.
    TQEventManager bus;
    CanvasStandIn canvas;
    std::vector<std::string> log;
    std::shared_ptr<PanelCtrl> ctrl;
};

using Log_ = std::vector<std::string>;

TEST_F(UIManagerTest, FirstShowLoadsCreatesAdoptsAndShowsOnce) {
    Publish(TQUIEvent::UIShow, 3);
    // created() runs before the canvas adopts the view, so it can't count on a parent; showed()
    // can.
    EXPECT_EQ(log, (Log_{"created", "add", "showed"}));
    EXPECT_EQ(ctrl->loads, 1);
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_TRUE(ctrl->IsShow());
    EXPECT_EQ(ctrl->view()->gameObject()->parent(), canvas.root);
    EXPECT_EQ(ctrl->view()->Oder(), 10);
    EXPECT_EQ(ctrl->view()->UIID(), 3);

    // Shown again: the view's Show and showed() run again; nothing is loaded or adopted anew.
    log.clear();
    Publish(TQUIEvent::UIShow, 3);
    EXPECT_EQ(log, (Log_{"showed"}));
    EXPECT_EQ(ctrl->loads, 1);
    EXPECT_EQ(canvas.told, (Log_{"add"}));
}

TEST_F(UIManagerTest, HideOnlyWhenShownOrAskedToBe) {
    Publish(TQUIEvent::UIHide, 3);  // never loaded, never asked
    Publish(TQUIEvent::UICreate, 3);
    Publish(TQUIEvent::UIHide, 3);  // loaded, but not shown
    // Neither hide left a trace: hided() runs only for a panel that is shown.
    EXPECT_EQ(log, (Log_{"created"}));
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_EQ(ctrl->view()->gameObject()->parent(), nullptr) << "created alone stays unparented";
    EXPECT_TRUE(ctrl->view()->gameObject()->activeSelf());

    Publish(TQUIEvent::UIShow, 3);  // a later show parents it
    Publish(TQUIEvent::UIHide, 3);
    // A single "created", since the show took over the view that UICreate had loaded.
    EXPECT_EQ(log, (Log_{"created", "add", "showed", "hided"}));
    EXPECT_FALSE(ctrl->IsShow());
    EXPECT_FALSE(ctrl->view()->gameObject()->activeSelf());

    log.clear();
    Publish(TQUIEvent::UIShow, 3);  // re-show only reactivates
    EXPECT_EQ(log, (Log_{"showed"}));
    EXPECT_TRUE(ctrl->view()->gameObject()->activeSelf());
    EXPECT_EQ(ctrl->loads, 1);
}

TEST_F(UIManagerTest, UserDataReachesShowedAndDestroyEmptiesIt) {
    // User data may arrive before there is a view; the controller keeps it until showed() reads
    // it.
    bus.ExecuteEvent(TQUIEvent::UIUserData, {Variant(3), Variant("胜利!")});
    Publish(TQUIEvent::UIShow, 3);
    EXPECT_EQ(ctrl->seenUserData.AsString(), "胜利!");
    Publish(TQUIEvent::UIDestory, 3);
    EXPECT_TRUE(ctrl->UserData().IsEmpty());
    EXPECT_FALSE(ctrl->IsShow());
    EXPECT_FALSE(ctrl->IsUILoaded());
    EXPECT_EQ(canvas.told, (Log_{"add", "remove"}));
    EXPECT_EQ(log.back(), "destoryed(view set)");
}

TEST_F(UIManagerTest, DestroyingTwiceOrWithoutAViewChangesNothing) {
    bus.ExecuteEvent(TQUIEvent::UIUserData, {Variant(3), Variant(7)});
    Publish(TQUIEvent::UIDestory, 3);
    // Destroying empties the user data only when there is a view to destroy; here the 7 survives.
    EXPECT_EQ(ctrl->UserData().AsInt(), 7) << "no view: flags and user data stay";
    EXPECT_TRUE(canvas.told.empty());

    Publish(TQUIEvent::UIShow, 3);
    Publish(TQUIEvent::UIDestory, 3);
    Publish(TQUIEvent::UIDestory, 3);
    EXPECT_EQ(canvas.told, (Log_{"add", "remove"}));
    // Lets the old view's destruction finish, so the next show starts without it.
    Frames(1);
    Publish(TQUIEvent::UIShow, 3);
    EXPECT_EQ(ctrl->loads, 2);
    EXPECT_TRUE(ctrl->IsUILoaded());
}

TEST_F(UIManagerTest, AViewDestroyedFromOutsideReleasesItsController) {
    Publish(TQUIEvent::UIShow, 3);
    GameObject::Destroy(ctrl->view()->gameObject());
    // Destroy() only marks the object; the view's own end, during this frame, releases the
    // controller and tells the canvas.
    Frames(1);
    EXPECT_FALSE(ctrl->IsUILoaded());
    EXPECT_FALSE(ctrl->IsShow());
    EXPECT_EQ(canvas.told, (Log_{"add", "remove"}));

    Publish(TQUIEvent::UIShow, 3);
    EXPECT_EQ(ctrl->loads, 2);
    EXPECT_TRUE(ctrl->IsUILoaded());
}

TEST_F(UIManagerTest, AShowInTheFrameItsViewDiesLoadsAFreshOneThatSurvives) {
    Publish(TQUIEvent::UIShow, 3);
    PanelView* old = ctrl->view();
    GameObject::Destroy(old->gameObject());
    Publish(TQUIEvent::UIShow, 3);
    // The old view still occupies its memory until the frame ends, so a fresh view can't share its
    // address and the comparison is reliable.
    ASSERT_NE(ctrl->view(), old);
    Frames(1);
    // The old view has died by now, and its end must not clear the binding to the new one.
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_TRUE(ctrl->IsShow());
    EXPECT_EQ(ctrl->loads, 2);
}

TEST_F(UIManagerTest, AViewDyingAfterItsControllerWasRemovedDoesNotReachIt) {
    Publish(TQUIEvent::UIShow, 3);
    PanelView* old = ctrl->view();
    GameObject::Destroy(old->gameObject());
    Publish(TQUIEvent::UIShow, 3);  // a fresh view; the old one still dies at the frame's end
    TQUIMananger::SP()->RemoveUICtrl(3);
    ctrl.reset();  // the last owner: the controller is gone before the old view's destruction
    // Cleared only here, because RemoveUICtrl() destroys the fresh view and that may log too. What
    // follows can come only from the old view.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, Log_{});
}

TEST_F(UIManagerTest, LinkAdoptsAPlacedTreeAndReplacesOnlyAnotherView) {
    Publish(TQUIEvent::UIShow, 3);
    PanelView* loaded = ctrl->view();
    log.clear();
    // Linking the tree that is already bound runs created() again but destroys nothing.
    ctrl->Link(loaded->gameObject());
    EXPECT_EQ(ctrl->view(), loaded) << "the bound view is kept";
    EXPECT_EQ(log, (Log_{"created"})) << "no showed() for a link";

    GameObject* placed = GameObject::Create("Placed");
    placed->AddComponent<PanelView>();
    log.clear();
    ctrl->Link(placed);
    EXPECT_EQ(log, (Log_{"destoryed(view set)", "created"}));
    EXPECT_EQ(ctrl->view(), placed->GetComponent<PanelView>());
    EXPECT_TRUE(loaded->IsDestroying());
    // The shown state carries over from the replaced view to the linked one.
    EXPECT_TRUE(ctrl->IsShow());
    Frames(1);
    EXPECT_TRUE(ctrl->IsUILoaded()) << "the old view's destruction leaves the new binding alone";

    GameObject* wrong = GameObject::Create("Wrong");
    wrong->AddComponent<OtherView>();
    ctrl->Link(wrong);
    // A tree without a PanelView leaves the current binding in place.
    EXPECT_EQ(ctrl->view(), placed->GetComponent<PanelView>());
}

TEST_F(UIManagerTest, TQUILinkBindsOnCreationAndReportsUnknownIds) {
    GameObject* placed = GameObject::Create("Placed");
    // Inactive while it is put together, so UIID is already 3 when SetActive(true) brings the link
    // to life.
    placed->SetActive(false);
    placed->AddComponent<PanelView>();
    placed->AddComponent<TQUILink>()->UIID = 3;
    placed->SetActive(true);
    EXPECT_EQ(ctrl->view(), placed->GetComponent<PanelView>());

    GameObject* stray = GameObject::Create("Stray");
    stray->SetActive(false);
    stray->AddComponent<TQUILink>()->UIID = 99;
    stray->SetActive(true);
    EXPECT_TRUE(Logged("no panel controller for id 99"));
}

// Scripts, tools and content publish the tags by their texts, not through TQUIEvent: a changed
// text would pass every test that goes through the constants.
TEST_F(UIManagerTest, PublishersReachPanelsAndCanvasByTheFixedTagTexts) {
    struct Literal {
        std::vector<std::string> told;
        void on(std::string_view tag, Args) { told.emplace_back(tag); }
    } listener;
    for (const char* tag : {"TQUIAddCanvas", "UIRemoveCanvas"})
        bus.AddEvent(tag, TQEventHandler::Bind<&Literal::on>(&listener), &listener);

    struct Step {
        const char* tag;
        bool loaded, shown;
    };
    // The steps end with a shown panel, so that UIDestoryAll below has a view to destroy.
    for (const Step& s : {Step{"TQUICreate", true, false}, Step{"TQUIShow", true, true},
                          Step{"TQUIHide", true, false}, Step{"TQUIShow", true, true},
                          Step{"TQUIDestory", false, false}, Step{"TQUIShow", true, true}}) {
        bus.ExecuteEvent(s.tag, {Variant(3)});
        EXPECT_EQ(ctrl->IsUILoaded(), s.loaded) << s.tag;
        EXPECT_EQ(ctrl->IsShow(), s.shown) << s.tag;
    }
    bus.ExecuteEvent("TQUIUserData", {Variant(3), Variant(42)});
    EXPECT_EQ(ctrl->UserData().AsInt(), 42);
    bus.ExecuteEvent("UIDestoryAll", {});
    EXPECT_FALSE(ctrl->IsUILoaded());
    // Two adoptions and two removals: showing again after a hide sends no add, while the show
    // after the destroy does.
    EXPECT_EQ(listener.told,
              (Log_{"TQUIAddCanvas", "UIRemoveCanvas", "TQUIAddCanvas", "UIRemoveCanvas"}));
    // The bus holds a pointer to this local object, so it must be unregistered before the function
    // returns.
    bus.RemoveAllEvent(&listener);
}

TEST_F(UIManagerTest, UnregisteredIdsAreIgnoredAndMalformedEventsThrow) {
    // An id without a controller is skipped silently; only a wrong argument type or count throws.
    for (std::int32_t id : {2, 5, 6, 8}) Publish(TQUIEvent::UIShow, id);
    EXPECT_TRUE(log.empty());
    EXPECT_THROW(bus.ExecuteEvent(TQUIEvent::UIShow, {Variant("3")}), std::invalid_argument);
    EXPECT_THROW(bus.ExecuteEvent(TQUIEvent::UIHide, {}), std::invalid_argument);
    EXPECT_THROW(bus.ExecuteEvent(TQUIEvent::UIUserData, {Variant(3)}), std::invalid_argument);
    EXPECT_THROW(bus.ExecuteEvent(TQUIEvent::UIShow, {Variant(std::int64_t{3})}),
                 std::invalid_argument);
    EXPECT_EQ(ctrl->loads, 0);
}

TEST_F(UIManagerTest, RegistryOperations) {
    auto* mgr = TQUIMananger::SP();
    EXPECT_THROW(
        mgr->RegisterUICtrl(3, std::make_shared<PanelCtrl>(TQUIVo::Create(3, "x", 0, false))),
        std::invalid_argument);
    // The refused second registration leaves the first controller in place.
    EXPECT_EQ(mgr->GetUICtrl(3), ctrl.get());
    EXPECT_EQ(mgr->GetUICtrl<PanelCtrl>(3), ctrl.get());
    EXPECT_EQ(mgr->GetUICtrl(4), nullptr);

    Publish(TQUIEvent::UIShow, 3);
    mgr->RemoveUICtrl(3);
    EXPECT_EQ(mgr->GetUICtrl(3), nullptr);
    // The fixture still owns the controller, so its state can be read after the manager has let go
    // of it.
    EXPECT_FALSE(ctrl->IsUILoaded()) << "removing a controller destroys its view";
    mgr->RemoveUICtrl(3);  // twice: nothing
}

TEST_F(UIManagerTest, DestroyAllReachesEveryController) {
    auto second = std::make_shared<PanelCtrl>(TQUIVo::Create(9, "x", 11, false));
    TQUIMananger::SP()->RegisterUICtrl(9, second);
    Publish(TQUIEvent::UIShow, 3);
    Publish(TQUIEvent::UIShow, 9);
    bus.ExecuteEvent(TQUIEvent::UIDestoryAll, {});
    EXPECT_FALSE(ctrl->IsUILoaded());
    EXPECT_FALSE(second->IsUILoaded());
    EXPECT_EQ(canvas.told, (Log_{"add", "add", "remove", "remove"}));
}

TEST_F(UIManagerTest, CloseControlsPublishHide) {
    Publish(TQUIEvent::UIShow, 3);
    ctrl->close();
    EXPECT_FALSE(ctrl->IsShow());
    Publish(TQUIEvent::UIShow, 3);
    ctrl->view()->CloseView();
    EXPECT_FALSE(ctrl->IsShow());
    // Closing from the controller and closing from the view both end in a hide. The view stays
    // loaded, so the second show adds neither "created" nor "add".
    EXPECT_EQ(log, (Log_{"created", "add", "showed", "hided", "showed", "hided"}));
}

TEST_F(UIManagerTest, AMissingResourceIsLoggedAndALaterShowRetries) {
    ctrl->useResources = true;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Publish(TQUIEvent::UIShow, 3);  // does not end the game
        EXPECT_TRUE(
            Logged("panel 3 not shown: TQUICtrlTemplate: no view resource "
                   "\"Prefab/NoSuchPanelView\""));
        // The message is already logged after the first round, so this count is what proves that
        // the second show tried again.
        EXPECT_EQ(ctrl->loads, attempt);
        EXPECT_FALSE(ctrl->IsUILoaded());
        EXPECT_TRUE(ctrl->IsLogicShow()) << "still asked to be shown";
    }
}

TEST_F(UIManagerTest, AViewTreeWithoutTheViewTypeIsRefusedAndLeavesNothing) {
    ctrl->prefab = Prefab("Test/Wrong", SceneData::Parse(R"({"name": "Wrong",
        "components": [{"type": "UIManagerTestOtherView"}]})",
                                                         "test"));
    Publish(TQUIEvent::UIShow, 3);
    EXPECT_TRUE(Logged("Test/Wrong.prefab.json: the root object has no UIManagerTestPanelView"));
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // No frame has run since the show, so the refused tree must be gone from the scene roots by
    // the time Publish() returns.
    EXPECT_TRUE(roots.empty());
    EXPECT_FALSE(ctrl->IsUILoaded());
}

}  // namespace
