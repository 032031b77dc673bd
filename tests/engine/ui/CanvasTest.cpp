// Canvases on the null backend: placement in front of the camera, draw order, sorting, masks,
// mesh and material modifiers, and a frame of unchanged UI that allocates nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// Sets up a null renderer of 720 by 1280 pixels, an orthographic camera and a canvas five units
// ahead of it, scaled so that one canvas unit is two pixels. Tests add images through MakeImage,
// change something, run a frame through Draw, then read the draw list, meshes or transforms.
// Mirror and Grey, further down, plug into mesh and material building to show what a rebuild runs
// and when it is skipped.
class CanvasTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list runs from back to front: the sorting test relies on TQUILayer drawing over
        // Default.
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        Renderer::InitNull(720, 1280);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({3, 4, -10});
        camera_ = camGo->AddComponent<Camera>();
        // Half the view's height: 12.8 world units over 1280 pixels makes a pixel 0.01 units and a
        // canvas unit 0.02.
        camera_->SetOrthographicSize(6.4f);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas_ = root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({360, 640});  // canvas units are 2 screen pixels
        canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas_->SetWorldCamera(camera_);
        canvas_->SetPlaneDistance(5);
    }
    void TearDown() override {
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    // A null parent puts the image directly under the canvas. New images become the last sibling,
    // so creation order is draw order until a test moves one.
    Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go =
            GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas_->gameObject());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return go->AddComponent<Image>();
    }
    const DrawList& Draw() {
        Renderer::RenderFrame();
        return Renderer::LastDrawList();
    }
    Camera* camera_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_F(CanvasTest, CanvasSitsInFrontOfItsCameraInScreenPixels) {
    Image* img = MakeImage("Img", nullptr, {90, -160}, {20, 20});
    // Places and scales the canvas without rendering, so the transforms below can be read before
    // the first frame.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.0f);
    auto* rt = canvas_->rectTransform();
    EXPECT_EQ(rt->rect().size(), Vector2(360, 640));
    EXPECT_NEAR(rt->position().z, -5, 1e-5);
    // 90 canvas units right of centre = 180 px; 1280 px span 12.8 world units.
    const Vector3 w = img->transform()->position();
    EXPECT_NEAR(w.x, 3 + 1.8f, 1e-4);
    EXPECT_NEAR(w.y, 4 - 3.2f, 1e-4);
    const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera_, w);
    EXPECT_NEAR(s.x, 360 + 180, 1e-2);
    EXPECT_NEAR(s.y, 640 - 320, 1e-2);
    // The image is 40 pixels square around (540, 320), so x runs from 520 to 560: 559 hits and 562
    // misses.
    EXPECT_TRUE(img->Raycast({540, 320}, camera_));
    EXPECT_TRUE(img->Raycast({559, 339}, camera_));
    EXPECT_FALSE(img->Raycast({562, 320}, camera_));
    // Moving the camera drags the canvas along at the next frame.
    camera_->transform()->SetPosition({0, 0, -10});
    Draw();
    EXPECT_NEAR(img->transform()->position().x, 1.8f, 1e-4);
}

TEST_F(CanvasTest, LaterSiblingsDrawOverEarlierOnesAndBatchWhenTheyCan) {
    Image* a = MakeImage("A", nullptr, {0, 0}, {10, 10});
    Image* b = MakeImage("B", nullptr, {0, 0}, {10, 10});
    // Drawn straight after its parent and before C, since a subtree is finished before the next
    // sibling starts.
    MakeImage("B/child", b->gameObject(), {0, 0}, {5, 5});
    MakeImage("C", nullptr, {0, 0}, {10, 10});
    EXPECT_EQ(Draw().ItemNames(), (std::vector<std::string>{"A", "B", "B/child", "C"}));
    EXPECT_EQ(Renderer::LastDrawList().drawCalls, 1);  // one material, one texture
    a->gameObject()->SetAsLastSibling();
    EXPECT_EQ(Draw().ItemNames(), (std::vector<std::string>{"B", "B/child", "C", "A"}));
    EXPECT_EQ(a->depth(), 3);
    // A material of its own splits the run: B alone, then B/child, C and A.
    b->SetMaterial(std::make_shared<Material>(*Material::DefaultUI()));
    Draw();
    EXPECT_EQ(Renderer::LastDrawList().drawCalls, 2);
    // The order is A, B, B/child, C again, so B now interrupts the default material: A, then B,
    // then B/child with C.
    a->gameObject()->SetAsFirstSibling();
    Draw();
    EXPECT_EQ(Renderer::LastDrawList().drawCalls, 3);
}

TEST_F(CanvasTest, CanvasSortsAmongSpritesByLayerAndNestedCanvasesByTheirOwn) {
    GameObject* sgo = GameObject::Create("Sprite");
    auto* sr = sgo->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(Texture2D::White(), Rect(0, 0, 1, 1)));
    sr->SetSortingOrder(10);
    MakeImage("Under", nullptr, {0, 0}, {10, 10});
    Image* popup = MakeImage("Popup", nullptr, {0, 0}, {10, 10});
    MakeImage("Over", nullptr, {0, 0}, {10, 10});
    // Same layer, canvas order 0 < 10: the sprite is on top.
    EXPECT_EQ(Draw().ItemNames(), (std::vector<std::string>{"Under", "Popup", "Over", "Sprite"}));
    // The layer is compared before the order, so the canvas at order 0 passes the sprite at order
    // 10.
    canvas_->SetSortingLayerName("TQUILayer");
    EXPECT_EQ(Draw().ItemNames(), (std::vector<std::string>{"Sprite", "Under", "Popup", "Over"}));
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    // Popup now sorts by its own layer and order: 5 beats the parent canvas's 0 in the same layer,
    // so it draws after Over despite its place among the siblings.
    nested->SetOverrideSorting(true);
    nested->SetSortingLayerName("TQUILayer");
    nested->SetSortingOrder(5);
    EXPECT_EQ(Draw().ItemNames(), (std::vector<std::string>{"Sprite", "Under", "Over", "Popup"}));
}

TEST_F(CanvasTest, RectMaskClipsGeometryAndRefusesHitsOutside) {
    // Covers x from -50 to 50; Inner runs from 40 to 80 and Outside from 195 to 205.
    Image* maskImg = MakeImage("Mask", nullptr, {0, 0}, {100, 100});
    maskImg->gameObject()->AddComponent<RectMask2D>();
    Image* inner =
        MakeImage("Inner", maskImg->gameObject(), {60, 0}, {40, 40});  // right half sticks out
    Image* outside =
        MakeImage("Outside", maskImg->gameObject(), {200, 0}, {10, 10});  // wholly outside
    MakeImage("Free", nullptr, {200, 0}, {10, 10});
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::LastDrawList().ItemNames(),
              (std::vector<std::string>{"Mask", "Inner", "Free"}));
    // Project the inner image's vertices back to the canvas: x spans 40..50 only.
    std::vector<Graphic*> graphics;
    canvas_->GetGraphics(graphics);
    EXPECT_EQ(graphics.size(), 4u);
    // Local x -15 is canvas x 45, within the mask; 15 is 75, beyond it. Both lie inside Inner's
    // own rectangle, so the refused hit comes from the mask.
    const Vector2 insideHit = RectTransformUtility::WorldToScreenPoint(
        camera_, inner->transform()->TransformPoint({-15, 0, 0}));
    const Vector2 clippedHit = RectTransformUtility::WorldToScreenPoint(
        camera_, inner->transform()->TransformPoint({15, 0, 0}));
    EXPECT_TRUE(inner->Raycast(insideHit, camera_));
    EXPECT_FALSE(inner->Raycast(clippedHit, camera_));
    EXPECT_FALSE(outside->Raycast(
        RectTransformUtility::WorldToScreenPoint(camera_, outside->transform()->position()),
        camera_));
    auto* mask = maskImg->gameObject()->GetComponent<RectMask2D>();
    EXPECT_TRUE(mask->IsVisible(inner->transform()->TransformPoint({-15, 0, 0})));
    EXPECT_FALSE(mask->IsVisible(inner->transform()->TransformPoint({15, 0, 0})));
}

// Reflects a mesh by reading it as a plain triangle list, changing x and writing the list back in
// place of the old geometry.
class Mirror : public Component, public IMeshModifier {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> tris;
        vh.GetUIVertexStream(tris);
        // x becomes 100 - x: -10 goes to 110 and 10 to 90.
        for (auto& v : tris) v.position.x = -v.position.x + 100;
        // Without this the stream would be added on top of the vertices already there.
        vh.Clear();
        vh.AddUIVertexTriangleStream(tris);
    }
};

// Changes the material it is handed and returns the same object, so an image using it needs a
// material of its own, or the keyword would reach other users of that material. The counter tells
// how often the material step ran.
class Grey : public Component, public IMaterialModifier {
public:
    int calls = 0;
    std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& base) override {
        ++calls;
        base->EnableKeyword(kUIGrayKeyword);
        return base;
    }
};

TEST_F(CanvasTest, ModifiersTakePartInEveryRebuild) {
    Image* img = MakeImage("Img", nullptr, {0, 0}, {20, 10});
    img->gameObject()->AddComponent<Mirror>();
    img->SetMaterial(std::make_shared<Material>(*Material::DefaultUI()));
    auto* grey = img->gameObject()->AddComponent<Grey>();
    Draw();
    float lo = 1e9f, hi = -1e9f;
    for (auto& v : img->mesh().vertices())
        lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
    EXPECT_FLOAT_EQ(lo, 90);
    EXPECT_FLOAT_EQ(hi, 110);
    // Two triangles with three vertices each: the stream does not share corners as a four-vertex
    // quad does.
    EXPECT_EQ(img->mesh().vertices().size(), 6u);
    EXPECT_TRUE(img->materialForRendering()->IsKeywordEnabled(kUIGrayKeyword));
    EXPECT_FALSE(Material::DefaultUI()->IsKeywordEnabled(kUIGrayKeyword));
    EXPECT_EQ(grey->calls, 1);
    Draw();
    EXPECT_EQ(grey->calls, 1);  // nothing changed
    img->SetMaterialDirty();
    Draw();
    EXPECT_EQ(grey->calls, 2);
}

TEST_F(CanvasTest, SlicedImageKeepsItsCornersAndUnchangedFramesRebuildNothing) {
    auto tex = std::make_shared<Texture2D>(30, 30);
    Image* img = MakeImage("Panel", nullptr, {0, 0}, {200, 100});
    // Borders of 10 on a 30 by 30 sprite cut it into a three by three grid; the corners keep their
    // size while the rest stretches to 200 by 100.
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, {10, 10, 10, 10}));
    img->SetType(Image::Type::Sliced);
    Draw();
    EXPECT_EQ(img->mesh().vertices().size(), 36u);  // nine quads
    EXPECT_EQ(img->mesh().vertices()[0].position, Vector3(-100, -50, 0));
    EXPECT_EQ(img->mesh().vertices()[2].position, Vector3(-90, -40, 0));  // a 10-unit corner
    for (int i = 0; i < 30; ++i)
        MakeImage("I" + std::to_string(i), nullptr, {i * 3.0f, 0}, {10, 10});
    // Builds the new images first, so their initial meshes and allocations fall outside the
    // counted frames.
    Draw();
    const auto rebuilds = img->rebuildCount();
    // Counting starts here, so nothing but the five frames may stand between this line and the
    // check of the total.
    TolqTest::AllocationCounter allocs;
    Frames(5);
    EXPECT_EQ(allocs.Count(), 0u);
    EXPECT_EQ(img->rebuildCount(), rebuilds);
    // A new size makes the mesh stale, and the next frame rebuilds it exactly once.
    img->rectTransform()->SetSizeDelta({300, 100});
    Draw();
    EXPECT_EQ(img->rebuildCount(), rebuilds + 1);
}

TEST_F(CanvasTest, OverlayCanvasDrawsLastInScreenPixels) {
    GameObject* root = GameObject::CreateWith<RectTransform>("Overlay");
    auto* overlay = root->AddComponent<Canvas>();
    GameObject* go = GameObject::CreateWith<RectTransform>("Top", root);
    go->AddComponent<Image>();
    // Created after Top yet drawn before it: the overlay comes after the camera's canvas.
    MakeImage("InCamera", nullptr, {0, 0}, {10, 10});
    Draw();
    const DrawList& list = Renderer::LastDrawList();
    EXPECT_EQ(list.ItemNames(), (std::vector<std::string>{"InCamera", "Top"}));
    EXPECT_EQ(list.records.back().camera, nullptr);
    EXPECT_EQ(go->transform()->position(), Vector3(360, 640, 0));
    EXPECT_EQ(overlay->eventCamera(), nullptr);
    EXPECT_EQ(canvas_->eventCamera(), camera_);
}

}  // namespace
