// Rectangle layout, the canvas scaler's rule, layout groups and the slider.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

using LayoutTest = TolqTest::EngineTest;

// Checks layout arithmetic on bare RectTransforms, with no camera and no rendered frame. Ui
// creates the objects; the tests set anchors, pivots, sizes and offsets, then read rectangles,
// local positions or world corners straight away, so a setter's effect must show at once, also on
// children when a parent is resized. Layout groups place their children when ForceLayout is
// called, and the scaler and slider are driven directly through their own methods.
RectTransform* Ui(const std::string& name, GameObject* parent = nullptr) {
    return static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

// The pivot is off centre, so the local origin is not the parent's middle: 200 * 0.25 leaves 50
// units to its left and 150 to its right.
RectTransform* Parent200x100() {
    RectTransform* p = Ui("Parent");
    p->SetSizeDelta({200, 100});
    p->SetPivot({0.25f, 0.5f});  // parent rect spans x -50..150, y -50..50
    return p;
}

TEST_F(LayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    // Size is the anchor span plus sizeDelta, and rect starts at minus pivot times size. The local
    // position is the point at the pivot's fraction between the anchors, plus the anchored
    // position. Horizontal stretch: width 200 - 40 = 160, rect x -0.5 * 160 = -80, local x -50 +
    // 0.5 * 200 + 10 = 60.
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;      // local
        Vector2 local;  // local position x, y in the parent
    } cases[] = {
        {"centred fixed",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {40, 20},
         {-20, -10, 40, 20},
         {50, 0}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {50, 0}},
        {"stretched, inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-90, -40, 180, 80},
         {50, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 30}, {0, -30, 30, 30}, {-45, 45}},
        {"bottom-right, pivot 1,0",
         {1, 0},
         {1, 0},
         {1, 0},
         {-2, 3},
         {10, 10},
         {-10, 0, 10, 10},
         {148, -47}},
        {"horizontal stretch",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {10, 0},
         {-40, 30},
         {-80, -15, 160, 30},
         {60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* parent = Parent200x100();
        RectTransform* rt = Ui("Child", parent->gameObject());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchored);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.local.y);
        GameObject::DestroyImmediate(parent->gameObject());
    }
}

TEST_F(LayoutTest, OffsetsMoveEdgesAndChildrenFollowTheirParent) {
    RectTransform* parent = Parent200x100();
    RectTransform* rt = Ui("Child", parent->gameObject());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    // Offsets count from the anchor corners, so insets at the top right are negative: width 200 -
    // 10 - 30 = 160, height 100 - 20 - 5 = 75.
    rt->SetOffsetMax({-30, -5});
    EXPECT_EQ(rt->rect().size(), Vector2(160, 75));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -5));
    Vector3 w[4];
    rt->GetWorldCorners(w);
    EXPECT_FLOAT_EQ(w[0].x, -40);  // parent's left edge -50 plus 10
    EXPECT_FLOAT_EQ(w[2].y, 45);   // parent's top 50 minus 5

    RectTransform* grandchild = Ui("Grand", rt->gameObject());
    grandchild->SetAnchorMin({1, 1});
    grandchild->SetAnchorMax({1, 1});
    parent->SetSizeDelta({400, 100});  // the stretched child grows; its corner child moves with it
    EXPECT_EQ(rt->rect().size(), Vector2(360, 75));
    grandchild->GetWorldCorners(w);
    // The parent now spans x -100 to 300 because its pivot stays put. The child's right edge is 30
    // short of that, and averaging two opposite corners gives the grandchild's centre, 270.
    EXPECT_FLOAT_EQ((w[0].x + w[2].x) / 2, -100 + 400 - 30);

    // The anchors still stretch, so sizeDelta.x has to become 50 - 400 = -350 to give this width.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(rt->rect().width, 50);
}

TEST_F(LayoutTest, PlacingAnObjectMovesItsAnchoredPosition) {
    RectTransform* parent = Parent200x100();
    RectTransform* rt = Ui("Child", parent->gameObject());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetLocalPosition({0, 0, 3});  // the parent's pivot, 50 right of its left edge
    // The anchor is the parent's bottom-left corner at (-50, -50), so the origin is 50 away on
    // both axes.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, 50));
    // Re-parenting keeps the world position unless told otherwise.
    RectTransform* other = Ui("Other");
    other->SetSizeDelta({10, 10});
    other->SetPosition({100, 0, 0});
    const Vector3 before = rt->position();
    // With true the world position is kept, so the local and anchored positions have to be worked
    // out anew against the new parent.
    rt->SetParent(other, true);
    EXPECT_NEAR(glm::distance(rt->position(), before), 0, 1e-4);
    rt->SetParent(parent, false);
    EXPECT_NEAR(rt->localPosition().x, -50 + rt->anchoredPosition().x, 1e-4);
}

TEST_F(LayoutTest, SceneDataKeepsTheLayout) {
    Json j = Json::parse(
        R"({"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [300, 200]},
        "children": [{"name": "Btn", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                      "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [80, 40], "position": [999, 999, 4]}}]})");
    GameObject* panel = SceneData::Build(j, "panel.prefab.json", nullptr);
    auto* btn = static_cast<RectTransform*>(panel->Find("Btn")->transform());
    // The panel's pivot is its centre, so its right edge is at 150 and its bottom at -100; the
    // button's own pivot sits on that corner, moved by (-10, 10).
    EXPECT_FLOAT_EQ(btn->localPosition().x, 150 - 10);
    EXPECT_FLOAT_EQ(btn->localPosition().y, -100 + 10);
    EXPECT_FLOAT_EQ(btn->localPosition().z, 4);  // "position" carries only z
    GameObject* copy = GameObject::Instantiate(panel, nullptr);
    auto* btn2 = static_cast<RectTransform*>(copy->Find("Btn")->transform());
    EXPECT_EQ(btn2->anchoredPosition(), btn->anchoredPosition());
    EXPECT_EQ(btn2->localPosition(), btn->localPosition());
}

TEST(CanvasScalerTest, ScaleFactorFollowsTheRule) {
    using M = CanvasScaler::ScreenMatchMode;
    // The two ratios are width / 640 and height / 1136, blended as powers, so match 0.5 gives
    // their geometric mean. Expand takes the smaller ratio and Shrink the larger: 1280 by 1704 has
    // ratios 2 and 1.5.
    struct Case {
        M mode;
        float match;
        float w, h;
        float expect;
    } cases[] = {
        {M::MatchWidthOrHeight, 0, 1280, 1136, 2.0f},     // by width: 1280 / 640
        {M::MatchWidthOrHeight, 1, 1280, 1136, 1.0f},     // by height: 1136 / 1136
        {M::MatchWidthOrHeight, 0.5f, 1280, 568, 1.0f},   // sqrt(2 * 0.5)
        {M::MatchWidthOrHeight, 0.5f, 1280, 2272, 2.0f},  // sqrt(2 * 2)
        {M::Expand, 0, 1280, 1704, 1.5f},
        {M::Shrink, 0, 1280, 1704, 2.0f},
    };
    // No game object is needed: ComputeScaleFactor takes the screen size as arguments.
    CanvasScaler s;
    s.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    s.SetReferenceResolution({640, 1136});
    for (const Case& c : cases) {
        s.SetScreenMatchMode(c.mode);
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expect, 1e-5)
            << c.w << "x" << c.h << " match " << c.match;
    }
    // This mode ignores the screen size, so the arguments below have no effect on the result.
    s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    s.SetScaleFactor(1.25f);
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(999, 333), 1.25f);
}

TEST_F(LayoutTest, LayoutGroupsPlaceActiveChildren) {
    RectTransform* box = Ui("Box");
    box->SetSizeDelta({200, 300});
    auto* v = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // 10 at the sides and 5 at top and bottom: rows are 200 - 10 - 10 = 180 wide and the first top
    // is 150 - 5 = 145.
    v->SetPadding({10, 10, 5, 5});
    v->SetSpacing(4);
    v->SetChildForceExpandHeight(false);
    v->SetChildControlWidth(true);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(Ui("Item" + std::to_string(i), box->gameObject()));
        kids.back()->SetSizeDelta({50, 20.0f + i});
    }
    // An inactive child takes neither height nor spacing, so Item3 follows Item1 directly.
    kids[2]->gameObject()->SetActive(false);
    v->ForceLayout();
    Vector3 w[4];
    float expectTop = 150 - 5;
    for (int i : {0, 1, 3}) {
        kids[static_cast<std::size_t>(i)]->GetWorldCorners(w);
        EXPECT_FLOAT_EQ(w[1].y, expectTop) << i;
        EXPECT_FLOAT_EQ(w[0].x, -100 + 10) << i;
        EXPECT_FLOAT_EQ(w[2].x - w[0].x, 180) << i;  // width controlled and expanded
        // Tops go 145, 121, 96: each step is the row's height plus the spacing.
        expectTop -= 20.0f + i + 4;
    }
    EXPECT_FLOAT_EQ(v->preferredHeight(), 5 + 20 + 4 + 21 + 4 + 23 + 5);

    RectTransform* grid = Ui("Grid");
    grid->SetSizeDelta({200, 100});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({50, 30});
    g->SetSpacing({10, 5});
    for (int i = 0; i < 5; ++i) Ui("C" + std::to_string(i), grid->gameObject());
    // Three columns need 3 * 50 + 2 * 10 = 170; a fourth would need 230. Five cells thus make two
    // rows, 2 * 30 + 5 = 65 high.
    g->ForceLayout();  // 200 wide fits 3 columns of 50 + 10
    auto centre = [&](int i) {
        static_cast<RectTransform*>(grid->GetChild(static_cast<std::size_t>(i)))
            ->GetWorldCorners(w);
        return Vector2((w[0].x + w[2].x) / 2, (w[0].y + w[2].y) / 2);
    };
    EXPECT_EQ(centre(0), Vector2(-100 + 25, 50 - 15));
    EXPECT_EQ(centre(2), Vector2(-100 + 25 + 120, 50 - 15));
    EXPECT_EQ(centre(3), Vector2(-100 + 25, 50 - 15 - 35));
    EXPECT_EQ(g->preferredSize(), Vector2(170, 65));
}

TEST_F(LayoutTest, SliderValueDrivesFillAndHandle) {
    RectTransform* root = Ui("Slider");
    root->SetSizeDelta({200, 20});
    auto* s = root->gameObject()->AddComponent<Slider>();
    RectTransform* area = Ui("Fill Area", root->gameObject());
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    area->SetSizeDelta({0, 0});
    RectTransform* fill = Ui("Fill", area->gameObject());
    s->SetFillRect(fill);
    s->SetMinValue(0);
    s->SetMaxValue(10);
    // With this on, 3.4 becomes 3, and the fill's right anchor goes to 3 / 10 of its area.
    s->SetWholeNumbers(true);
    std::vector<float> seen;
    struct Rec {
        std::vector<float>* seen;
        void On(float v) { seen->push_back(v); }
    } rec{&seen};
    s->onValueChanged().Add(Tolq::Delegate<void(float)>::Bind<&Rec::On>(&rec));
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    s->SetValue(3.2f);  // rounds to the same value: no event
    s->SetValue(42);
    EXPECT_FLOAT_EQ(s->value(), 10);
    // Changes the value to 5 without an event, which is why the recorded list ends at 10.
    s->SetValueWithoutNotify(5);
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));
    // A pointer three quarters along the track (overlay canvas: world = screen pixels).
    root->SetPosition({100, 10, 0});
    // The track is 200 wide around x 100, so it runs from 0 to 200, and 150 is 0.75 of the range 0
    // to 10.
    s->SetValueFromScreenPoint({150, 10}, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 8);  // 7.5 rounds up
}

}  // namespace
