// The UI canvas: adoption order, forgetting, the camera and sorting-layer rule; the safe area.
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIBaseView.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIVo.h"
#include "framework/ui/canvas/TQLayoutSafeArea.h"
#include "framework/ui/canvas/TQUICanvas.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Checks how the UI canvas orders and forgets its views, which sorting layer it takes with a
// camera, and how a safe-area component moves or shrinks rectangles. Views reach the canvas as
// events on a bus, so the bus is installed before init and removed only after the base tear-down.
// The safe-area tests have their own fixture and work through screen size, insets and banner
// height set on Platform. Some call Fit with a chosen scale, others let frames pass and leave the
// component to notice changes.
class CanvasTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TQEventManager::SetSP(&bus);
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        GameObject* root = GameObject::CreateWith<RectTransform>("TQUICanvas");
        root->AddComponent<Canvas>();
        canvas = root->AddComponent<TQUICanvas>();
        canvas->init();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TQEventManager::SetSP(nullptr);
        // The layer list is global, and two of the tests replace it, so the usual one is put back
        // for whatever runs next.
        SortingLayer::SetLayers({"Default", "TQUILayer"});
    }
    // Makes an initialised view outside the canvas. Its position of (30, 40) is not zero, so that
    // a move during adoption would show.
    TQUIBaseView* View(const char* name, std::int32_t order) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        static_cast<RectTransform*>(go->transform())->SetAnchoredPosition({30, 40});
        auto* v = go->AddComponent<TQUIBaseView>();
        v->Init(nullptr, *TQUIVo::Create(order, name, order, false));
        return v;
    }
    // Hands the view over by event instead of calling the canvas, so the unpacking of the argument
    // is tested as well. The Variant is given an Object pointer, the same form that removal uses.
    void Adopt(TQUIBaseView* v) {
        bus.ExecuteEvent(TQUIEvent::UIAddCanvas, {Variant(static_cast<Object*>(v))});
    }
    // Lists the children in sibling order, including those that are not views.
    std::vector<std::string> Children() const {
        std::vector<std::string> out;
        GameObject* root = canvas->gameObject();
        for (std::size_t i = 0; i < root->childCount(); ++i) out.push_back(root->child(i)->name());
        return out;
    }

    TQEventManager bus;
    TQUICanvas* canvas = nullptr;
};

using Names = std::vector<std::string>;

// No camera has been set at this point; init alone chooses the mode.
TEST_F(CanvasTest, InitDrawsWithACamera) {
    EXPECT_EQ(canvas->Canvas()->renderMode(), RenderMode::ScreenSpaceCamera);
}

TEST_F(CanvasTest, AdoptedViewsAreOrderedByOderAndKeepTheirLocalPlacement) {
    // A child that is not a view. It is there first, yet it must end up behind the adopted views.
    GameObject::CreateWith<RectTransform>("Extra", canvas->gameObject());
    Adopt(View("ten", 10));
    Adopt(View("zero", 0));
    Adopt(View("eleven", 11));
    EXPECT_EQ(Children(), (Names{"zero", "ten", "eleven", "Extra"}));
    // Child 1 is "ten". It still has the position it was given before adoption, now relative to
    // the canvas.
    auto* rt = static_cast<RectTransform*>(canvas->gameObject()->child(1)->transform());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, 40));
    ASSERT_EQ(canvas->Views().size(), 3u);

    Adopt(View("ten again", 10));  // equal orders keep the order of adoption
    EXPECT_EQ(Children(), (Names{"zero", "ten", "ten again", "eleven", "Extra"}));
}

TEST_F(CanvasTest, ForgettingLeavesTheObjectAndIgnoresStrangers) {
    TQUIBaseView* a = View("a", 0);
    TQUIBaseView* b = View("b", 10);
    Adopt(a);
    Adopt(b);
    bus.ExecuteEvent(TQUIEvent::UIRemoveCanvas, {Variant(static_cast<Object*>(a))});
    ASSERT_EQ(canvas->Views().size(), 1u);
    EXPECT_EQ(canvas->Views()[0].Get(), b);
    // Removal only ends the bookkeeping; the object stays where it is in the hierarchy.
    EXPECT_EQ(a->gameObject()->parent(), canvas->gameObject());

    // A view already forgotten, a number, an object that is not a view and an empty argument list
    // are each ignored, so b remains the only view.
    bus.ExecuteEvent(TQUIEvent::UIRemoveCanvas, {Variant(static_cast<Object*>(a))});
    bus.ExecuteEvent(TQUIEvent::UIRemoveCanvas, {Variant(5)});
    bus.ExecuteEvent(TQUIEvent::UIRemoveCanvas,
                     {Variant(static_cast<Object*>(canvas->gameObject()))});
    bus.ExecuteEvent(TQUIEvent::UIRemoveCanvas, {});
    EXPECT_EQ(canvas->Views().size(), 1u);
}

// Adoption is strict where removal is lenient: a wrong object, a wrong type and a missing argument
// each throw. The argument has to be checked before anything is moved, as the stranger still has
// no parent afterwards.
TEST_F(CanvasTest, AdoptingAnythingButAViewThrowsAndChangesNothing) {
    GameObject* stranger = GameObject::CreateWith<RectTransform>("stranger");
    EXPECT_ANY_THROW(
        bus.ExecuteEvent(TQUIEvent::UIAddCanvas, {Variant(static_cast<Object*>(stranger))}));
    EXPECT_ANY_THROW(bus.ExecuteEvent(TQUIEvent::UIAddCanvas, {Variant(3)}));
    EXPECT_ANY_THROW(bus.ExecuteEvent(TQUIEvent::UIAddCanvas, {}));
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_TRUE(canvas->Views().empty());
}

TEST_F(CanvasTest, ADestroyedViewDoesNotBreakTheOrder) {
    TQUIBaseView* a = View("a", 5);
    Adopt(a);
    GameObject::Destroy(a->gameObject());
    // The destruction is carried out during this frame, so the next adoption meets a view that no
    // longer exists. It must sort without it and drop it from the list.
    Frames(1);
    Adopt(View("b", 1));
    EXPECT_EQ(Children(), (Names{"b"}));
    EXPECT_EQ(canvas->Views().size(), 1u);
}

TEST_F(CanvasTest, CameraGoesOnTheUILayerOrOnTopOfDefault) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    Canvas* c = canvas->Canvas();
    // An arbitrary order other than the default, so that an unwanted change would be seen.
    c->SetSortingOrder(7);
    canvas->SetCamera(cam);
    EXPECT_EQ(canvas->Camera(), cam);
    EXPECT_EQ(c->sortingLayerName(), "TQUILayer");
    EXPECT_EQ(c->sortingOrder(), 7) << "the order is left alone on the UI layer";

    // The camera already bound: nothing changes, not even the layer.
    c->SetSortingLayerName("Default");
    canvas->SetCamera(cam);
    EXPECT_EQ(c->sortingLayerName(), "Default");
    EXPECT_EQ(c->sortingOrder(), 7);

    // Without the UI layer the canvas falls back to Default and takes the highest order,
    // 2147483647, to stay on top there.
    SortingLayer::SetLayers({"Default"});
    // It has to be a different camera, because setting the bound one again changes nothing.
    auto* other = GameObject::Create("other")->AddComponent<Camera>();
    canvas->SetCamera(other);
    EXPECT_EQ(c->worldCamera(), other);
    EXPECT_EQ(c->sortingLayerName(), "Default");
    EXPECT_EQ(c->sortingOrder(), std::numeric_limits<std::int32_t>::max());
}

// Layers listed before Default sort below it, so a check for a layer value above that of Default
// would miss this one. What counts is that the layer exists.
TEST_F(CanvasTest, ALayerBelowDefaultStillCounts) {
    SortingLayer::SetLayers({"TQUILayer", "Default"});
    canvas->SetCamera(GameObject::Create("cam")->AddComponent<Camera>());
    EXPECT_EQ(canvas->Canvas()->sortingLayerName(), "TQUILayer");
}

class SafeAreaTest : public TolqTest::EngineTest {
protected:
    // Insets and banner belong to Platform and outlast a test, so they are set back to zero for
    // the next one.
    void TearDown() override {
        Platform::SetSafeAreaInsets(0, 0, 0, 0);
        Platform::SetBannerHeight(0);
        EngineTest::TearDown();
    }
};

// The third row: insets 20, 80, 40, 60 at 0.5 give margins of 10 left, 40 top, 20 right and 30
// bottom. offsetMax is measured from the upper right corner, so its margins are negative. The box
// shrinks from 640 by 1136 to 610 by 1066.
TEST_F(SafeAreaTest, InsetsTheStretchedRectangleByTheUnsafeMargins) {
    struct Row {
        int left, top, right, bottom;
        // Canvas units per screen pixel: 80 pixels at 1.5 become 120 units.
        float s;
        Vector2 offsetMin, offsetMax;
    };
    Platform::SetScreen(1080, 1920);
    for (const Row& r :
         {Row{0, 0, 0, 0, 0.5926f, {0, 0}, {0, 0}}, Row{0, 80, 0, 0, 1.5f, {0, 0}, {0, -120}},
          Row{20, 80, 40, 60, 0.5f, {10, 30}, {-20, -40}}}) {
        GameObject* parent = GameObject::CreateWith<RectTransform>("parent");
        static_cast<RectTransform*>(parent->transform())->SetSizeDelta({640, 1136});
        GameObject* go = GameObject::CreateWith<RectTransform>("safe", parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        // A depth other than zero shows that the fit leaves z alone.
        rt->SetLocalPosition({0, 0, 5});
        Platform::SetSafeAreaInsets(r.left, r.top, r.right, r.bottom);
        go->AddComponent<TQLayoutSafeArea>()->Fit(r.s);
        EXPECT_NEAR(rt->offsetMin().x, r.offsetMin.x, 1e-4f) << r.top;
        EXPECT_NEAR(rt->offsetMin().y, r.offsetMin.y, 1e-4f) << r.top;
        EXPECT_NEAR(rt->offsetMax().x, r.offsetMax.x, 1e-4f) << r.top;
        EXPECT_NEAR(rt->offsetMax().y, r.offsetMax.y, 1e-4f) << r.top;
        EXPECT_EQ(rt->localPosition().z, 5.0f);
        const Rect box = rt->rect();
        EXPECT_NEAR(box.width, 640 - (r.left + r.right) * r.s, 1e-3f);
        EXPECT_NEAR(box.height, 1136 - (r.top + r.bottom) * r.s, 1e-3f);
        GameObject::DestroyImmediate(parent);
    }
}

TEST_F(SafeAreaTest, FitsOneFrameAfterStartThenWheneverTheInsetsOrTheBannerChange) {
    Platform::SetScreen(640, 1136);
    Platform::SetSafeAreaInsets(0, 40, 0, 0);
    GameObject* go = GameObject::CreateWith<RectTransform>("safe");
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});  // authored flush with its parent; the fit adds to that
    go->AddComponent<TQLayoutSafeArea>();
    const Vector2 before = rt->offsetMax();
    Frames(1);  // Start
    EXPECT_EQ(rt->offsetMax(), before);
    Frames(1);
    EXPECT_NEAR(rt->offsetMax().y, -40.0f, 1e-4f) << "no director, no canvas: one unit per pixel";
    // Further frames without a change must not add the margin again; a fit that built on its own
    // result would move the edge past -40.
    Frames(3);
    EXPECT_NEAR(rt->offsetMax().y, -40.0f, 1e-4f);
    Platform::SetBannerHeight(110);
    Frames(1);
    EXPECT_NEAR(rt->offsetMin().y, 110.0f, 1e-4f) << "a banner shown later lifts the bottom";
    Platform::SetSafeAreaInsets(0, 100, 0, 20);
    Frames(1);
    EXPECT_NEAR(rt->offsetMax().y, -100.0f, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 130.0f, 1e-4f) << "the banner sits on the bottom inset";
    Platform::SetBannerHeight(0);
    Frames(1);
    EXPECT_NEAR(rt->offsetMin().y, 20.0f, 1e-4f) << "back down when the banner hides";
}

TEST_F(SafeAreaTest, MovesARectangleAnchoredToAPointByTheMarginsOfItsEdges) {
    // 1080x1920 at 0.5 units per pixel; insets 20, 80, 40, 60 and a 100-pixel banner: margins
    // left 10, top 40, right 20, bottom (60 + 100) / 2 = 80.
    struct Row {
        const char* what;
        // The shift mixes the margins of opposite edges by the anchor: x gains left * (1 -
        // anchor.x) - right * anchor.x, and y does the same with bottom and top. For the centre
        // that is 10 * 0.5 - 20 * 0.5 = -5 and 80 * 0.5 - 40 * 0.5 = 20, which takes (0, 10) to
        // (-5, 30).
        Vector2 anchor, position, moved;
    };
    Platform::SetScreen(1080, 1920);
    Platform::SetSafeAreaInsets(20, 80, 40, 60);
    Platform::SetBannerHeight(100);
    for (const Row& r : {Row{"bottom centre", {0.5f, 0}, {0, 220}, {-5, 300}},
                         Row{"bottom left", {0, 0}, {30, 24}, {40, 104}},
                         Row{"top right", {1, 1}, {-64, -18}, {-84, -58}},
                         Row{"centre", {0.5f, 0.5f}, {0, 10}, {-5, 30}}}) {
        GameObject* parent = GameObject::CreateWith<RectTransform>("parent");
        // The screen of 1080 by 1920 at 0.5 units per pixel.
        static_cast<RectTransform*>(parent->transform())->SetSizeDelta({540, 960});
        GameObject* go = GameObject::CreateWith<RectTransform>("box", parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin(r.anchor);
        rt->SetAnchorMax(r.anchor);
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(r.position);
        auto* safe = go->AddComponent<TQLayoutSafeArea>();
        safe->Fit(0.5f);
        EXPECT_NEAR(rt->anchoredPosition().x, r.moved.x, 1e-4f) << r.what;
        EXPECT_NEAR(rt->anchoredPosition().y, r.moved.y, 1e-4f) << r.what;
        EXPECT_NEAR(rt->sizeDelta().x, 200, 1e-4f) << r.what << ": the size stays";
        EXPECT_NEAR(rt->sizeDelta().y, 100, 1e-4f) << r.what;
        // Without the banner the bottom margin falls from 80 to 30. A box anchored at the bottom
        // comes down by all 50, a centred one by 25, and one anchored at the top stays.
        Platform::SetBannerHeight(0);
        safe->Fit(0.5f);
        EXPECT_NEAR(rt->anchoredPosition().y, r.moved.y - 50 * (1 - r.anchor.y), 1e-4f)
            << r.what << ": a second fit starts from the authored place";
        // The height was set once before the loop, so it is restored for the next row.
        Platform::SetBannerHeight(100);
        GameObject::DestroyImmediate(parent);
    }
}

// Create gives the object a plain Transform. The component must log this when it runs, not fail
// silently.
TEST_F(SafeAreaTest, AnObjectWithoutARectangleIsReported) {
    GameObject::Create("plain")->AddComponent<TQLayoutSafeArea>();
    Frames(2);
    EXPECT_TRUE(Logged("has no RectTransform"));
}

}  // namespace
