// Pointer hits on UI graphics: draw order, raycast targets, masks, and UI over scene sprites.
#include <gtest/gtest.h>

#include "PointerTestSupport.h"
#include "engine/core/SceneRevision.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectMask2D.h"

using namespace Tolq::Engine;
using Log = std::vector<std::string>;

namespace {

class GraphicRaycasterTest : public TolqTest::UiPointerTest<StandaloneInputModule> {
protected:
    std::string FirstDown(Vector2 at) {
        Tap(at);
        for (const auto& l : TakeLog())
            if (l.ends_with(":down")) return l.substr(0, l.size() - 5);
        return "";
    }
};

TEST_F(GraphicRaycasterTest, TheLaterSiblingIsHitAndANonTargetLetsThePointerThrough) {
    MakeImage("back", nullptr, {0, 0}, {100, 100});
    Image* front = MakeImage("front", nullptr, {20, 0}, {100, 100});
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "front");
    EXPECT_EQ(FirstDown(UiScreen(-40, 0)), "back");
    EXPECT_EQ(FirstDown(UiScreen(200, 0)), "");
    front->SetRaycastTarget(false);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "back");
}

TEST_F(GraphicRaycasterTest, AMaskHidesWhatItClipsFromThePointer) {
    Image* view = MakeImage<void>("view", nullptr, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    MakeImage("item", view->gameObject(), {60, 0}, {100, 40});  // half outside the mask
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(30, 0)), "item");
    EXPECT_EQ(FirstDown(UiScreen(80, 0)), "");
}

TEST_F(GraphicRaycasterTest, UiHitsComeBeforeSceneSpritesAndTheCameraRaycasterCanBeSwitchedOff) {
    GameObject* sprite = Target("sprite", 0, 0);
    sprite->AddComponent<SpriteRenderer>()->SetSortingOrder(100);
    MakeImage("button", nullptr, {0, 0}, {50, 50});
    Frames(1);
    // The canvas's sorting layer is drawn over the default layer, whatever the sprite's order.
    EXPECT_EQ(FirstDown(Screen(0, 0)), "button");
    EXPECT_EQ(FirstDown(Screen(0.4f, 0.4f)), "sprite");  // 38 px from the centre, off the button
    raycaster->SetEnabled(false);
    EXPECT_EQ(FirstDown(Screen(0.4f, 0.4f)), "");
    EXPECT_EQ(FirstDown(Screen(0, 0)), "button");
}

TEST_F(GraphicRaycasterTest, ANestedCanvasThatOverridesSortingRanksByItsOwnOrder) {
    Image* popup = MakeImage("popup", nullptr, {0, 0}, {100, 100});
    MakeImage("over", nullptr, {0, 0}, {100, 100});
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingLayerName("TQUILayer");
    nested->SetSortingOrder(5);
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "popup");
}

TEST_F(GraphicRaycasterTest, AGraphicUnderAScaledTurnedParentIsHitWhereItIsDrawn) {
    Image* panel = MakeImage<void>("panel", nullptr, {100, 0}, {10, 10});
    panel->transform()->SetLocalScale({2, 2, 1});
    panel->transform()->SetLocalEulerAngles({0, 0, 90});
    // Stretched over the 10 × 10 panel and grown by (40, 10): 50 × 20 in the panel, centred 20
    // to its right; turned upright and doubled, it covers x 80..120 and y -10..90 on the canvas.
    Image* bar = MakeImage("bar", panel->gameObject(), {20, 0}, {40, 10});
    bar->rectTransform()->SetAnchorMin({0, 0});
    bar->rectTransform()->SetAnchorMax({1, 1});
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(100, 40)), "bar");
    EXPECT_EQ(FirstDown(UiScreen(115, 88)), "bar");
    EXPECT_EQ(FirstDown(UiScreen(100, 96)), "");
    EXPECT_EQ(FirstDown(UiScreen(125, 40)), "");
}

TEST_F(GraphicRaycasterTest, AnOverlayCanvasIsHitInScreenPixelsAndRanksFirst) {
    GameObject* root = GameObject::CreateWith<RectTransform>("Overlay");
    auto* overlay = root->AddComponent<Canvas>();
    overlay->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    overlay->SetSortingOrder(3);
    root->AddComponent<GraphicRaycaster>();
    MakeImage("under", nullptr, {0, 0}, {100, 100});
    GameObject* go = GameObject::CreateWith<RectTransform>("top", root);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchoredPosition({50, 0});
    rt->SetSizeDelta({40, 40});
    go->AddComponent<Image>();
    go->AddComponent<TolqTest::EventRecorder>();
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(50, 0)), "top");  // over the camera canvas
    EXPECT_EQ(FirstDown(UiScreen(25, 0)), "under");
}

TEST_F(GraphicRaycasterTest, AnInactiveOrDestroyedGraphicIsNotHit) {
    Image* a = MakeImage("a", nullptr, {0, 0}, {100, 100});
    Image* b = MakeImage("b", nullptr, {0, 0}, {100, 100});
    Frames(1);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "a");
    GameObject::Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "");
}

// The raycaster keeps its gathered canvas while the scene revision stands still: every change
// that moves, resizes, reorders, masks or re-sorts a graphic must show at the next press.
TEST_F(GraphicRaycasterTest, TheKeptCanvasFollowsEveryChangeThatMattersToThePointer) {
    Image* back = MakeImage("back", nullptr, {0, 0}, {100, 100});
    Image* front = MakeImage("front", nullptr, {0, 0}, {40, 40});
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "front");
    EXPECT_EQ(FirstDown(UiScreen(30, 0)), "back");

    front->rectTransform()->SetSizeDelta({80, 80});  // grows without moving
    EXPECT_EQ(FirstDown(UiScreen(30, 0)), "front");
    front->gameObject()->SetAsFirstSibling();  // now drawn first, under the back
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "back");
    back->rectTransform()->SetAnchoredPosition({200, 0});
    EXPECT_EQ(FirstDown(UiScreen(0, 0)), "front");
    EXPECT_EQ(FirstDown(UiScreen(200, 0)), "back");

    // A mask added later refuses what it clips.
    front->gameObject()->AddComponent<RectMask2D>();
    Image* inner = MakeImage("inner", front->gameObject(), {60, 0}, {60, 20});
    EXPECT_EQ(FirstDown(UiScreen(35, 0)), "inner");
    EXPECT_EQ(FirstDown(UiScreen(50, 0)), "");  // outside the 80-wide mask
    inner->SetEnabled(false);
    EXPECT_EQ(FirstDown(UiScreen(35, 0)), "front");

    // A nested canvas's order is read when the pointer comes, not when the canvas was walked.
    Image* popup = MakeImage("popup", nullptr, {200, 0}, {50, 50});
    popup->gameObject()->SetAsFirstSibling();
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingLayerName("TQUILayer");
    nested->SetSortingOrder(-5);
    EXPECT_EQ(FirstDown(UiScreen(200, 0)), "back");
    nested->SetSortingOrder(5);
    EXPECT_EQ(FirstDown(UiScreen(200, 0)), "popup");
    nested->SetOverrideSorting(false);
    EXPECT_EQ(FirstDown(UiScreen(200, 0)), "back");
}

// When only transforms and rectangles change, the kept canvas places again what moved: a moved
// parent carries its children, a resized parent resizes what its anchors stretch.
TEST_F(GraphicRaycasterTest, WhatMovesUnderAKeptCanvasIsHitWhereItNowIs) {
    Image* panel = MakeImage<void>("panel", nullptr, {0, 0}, {100, 100});
    Image* fill = MakeImage("fill", panel->gameObject(), {0, 0}, {0, 0});
    fill->rectTransform()->SetAnchorMin({0, 0});
    fill->rectTransform()->SetAnchorMax({1, 1});
    MakeImage("still", nullptr, {300, 0}, {40, 40});
    Frames(1);
    EXPECT_EQ(FirstDown(UiScreen(40, 0)), "fill");
    EXPECT_EQ(FirstDown(UiScreen(300, 0)), "still");
    panel->rectTransform()->SetAnchoredPosition({-200, 0});
    EXPECT_EQ(FirstDown(UiScreen(40, 0)), "");
    EXPECT_EQ(FirstDown(UiScreen(-160, 0)), "fill");
    panel->rectTransform()->SetSizeDelta({300, 100});  // the fill stretches to x -350..-50
    EXPECT_EQ(FirstDown(UiScreen(-70, 0)), "fill");
    panel->transform()->SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 300 tall
    EXPECT_EQ(FirstDown(UiScreen(-70, 0)), "");
    EXPECT_EQ(FirstDown(UiScreen(-200, 130)), "fill");
    EXPECT_EQ(FirstDown(UiScreen(300, 0)), "still");
}

// The kept canvas is only worth keeping if a still frame changes nothing: this fails when
// something starts re-setting transforms, rectangles or components every frame.
TEST_F(GraphicRaycasterTest, AStillFrameLeavesTheSceneRevisionAlone) {
    Image* panel = MakeImage("panel", nullptr, {0, 0}, {300, 300});
    MakeImage("button", panel->gameObject(), {0, 0}, {100, 40});
    Frames(2);
    const std::uint64_t before = SceneRevision::Current();
    Frames(3);
    EXPECT_EQ(SceneRevision::Current(), before);
    panel->rectTransform()->SetAnchoredPosition({10, 0});
    EXPECT_NE(SceneRevision::Current(), before);
}

}  // namespace
