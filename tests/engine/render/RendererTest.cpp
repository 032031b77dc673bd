// Sorting, batching, cameras and image effects, on the null backend's draw list.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;

namespace {

// Fixture for tests that read back the list of draws the null renderer records. Each test starts
// with three sorting layers, a 400 by 800 screen, one tagged camera at depth 0 and two distinct
// 8x8 textures. The camera pointer is borrowed: its game object belongs to the engine, so nothing
// here deletes it.
class RenderTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list order is the draw order. Default sits in the middle so that one layer lies on
        // each side of it, giving Background the value -1 and TQUILayer the value 1.
        SortingLayer::SetLayers({"Background", "Default", "TQUILayer"});
        Renderer::InitNull(400, 800);
        camera_ = MakeCamera("Main", 0);
        texA_ = std::make_shared<Texture2D>(8, 8, "A");
        texB_ = std::make_shared<Texture2D>(8, 8, "B");
    }
    void TearDown() override {
        // The renderer goes first, undoing SetUp in reverse, while the engine state it was started
        // on is still there.
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    // Every camera made here starts out tagged MainCamera. A test that wants a second camera must
    // retag it, or it competes to be Camera::main().
    Camera* MakeCamera(const std::string& name, float depth) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("MainCamera");
        // Cameras look along +z, so from here a sprite at z = 0 is 10 units in front.
        go->transform()->SetPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    }
    // Makes a sprite that shows its whole 8x8 texture. With the default arguments two sprites tie
    // on layer, order and depth, and then creation order decides which is drawn first.
    SpriteRenderer* MakeSprite(const std::string& name, const std::shared_ptr<Texture2D>& tex,
                               Vector3 pos = {0, 0, 0}, const std::string& layer = "Default",
                               int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create(tex, Rect(0, 0, 8, 8)));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    // Renders one frame and returns the renderer's own list by reference. Read what a test needs
    // from it before drawing another frame.
    const DrawList& Draw() {
        Renderer::RenderFrame();
        return Renderer::LastDrawList();
    }
    Camera* camera_ = nullptr;
    std::shared_ptr<Texture2D> texA_, texB_;
};

// Picks out the sprite batches, leaving clears and blits behind. The pointers lead into
// list.records, so they hold only while that list is alive and unchanged.
std::vector<const DrawRecord*> DrawsOf(const DrawList& list) {
    std::vector<const DrawRecord*> out;
    for (auto& r : list.records)
        if (r.kind == DrawRecord::Kind::Draw) out.push_back(&r);
    return out;
}

TEST_F(RenderTest, SpritesSortByLayerThenOrderThenDepth) {
    // Created in an order that disagrees with every sorting key.
    MakeSprite("ui", texA_, {0, 0, 0}, "TQUILayer", -5);
    // Within the same layer and order the farther sprite is drawn first. Seen from z = -10, "near"
    // is 9 units away and "far" is 15, so "far" comes before "near".
    MakeSprite("near", texA_, {0, 0, -1}, "Default", 3);
    MakeSprite("far", texA_, {0, 0, 5}, "Default", 3);
    MakeSprite("order1", texA_, {0, 0, 0}, "Default", 1);
    MakeSprite("back", texA_, {0, 0, -9}, "Background", 100);
    MakeSprite("tieA", texA_, {0, 0, 0}, "Default", 2);
    MakeSprite("tieB", texA_, {0, 0, 0}, "Default", 2);
    // The layer outranks the order: "back" has order 100 yet comes first, and "ui" has order -5
    // yet comes last. tieA and tieB are equal on every key and keep the order in which they were
    // made.
    EXPECT_EQ(Draw().ItemNames(),
              (std::vector<std::string>{"back", "order1", "tieA", "tieB", "far", "near", "ui"}));
}

TEST_F(RenderTest, BatchesJoinRunsOfTheSameMaterialUpToFourTextures) {
    // The default sprite shader samples up to four textures per draw call, so a run of one
    // material stays one batch across texture changes; another material instance breaks it.
    std::vector<std::shared_ptr<Texture2D>> more;
    for (const char* n : {"C", "D", "E"}) more.push_back(std::make_shared<Texture2D>(8, 8, n));
    MakeSprite("a1", texA_, {0, 0, 0}, "Default", 0);
    MakeSprite("b1", texB_, {0, 0, 0}, "Default", 1);
    MakeSprite("a2", texA_, {0, 0, 0}, "Default", 2);
    MakeSprite("c1", more[0], {0, 0, 0}, "Default", 3);
    MakeSprite("d1", more[1], {0, 0, 0}, "Default", 4);
    MakeSprite("e1", more[2], {0, 0, 0}, "Default", 5);  // a fifth texture: new batch
    MakeSprite("b2", texB_, {0, 0, 0}, "Default", 6);
    auto* own = MakeSprite("a3", texA_, {0, 0, 0}, "Default", 7);
    // A copy of the default material has the same shader and values but is another instance, and
    // that alone ends the batch. a4 then returns to the default material and needs a fourth batch,
    // because batches join neighbours in draw order and do not reach back over a3.
    own->SetMaterial(std::make_shared<Material>(*Material::DefaultSprite()));
    MakeSprite("a4", texA_, {0, 0, 0}, "Default", 8);
    const DrawList& list = Draw();
    auto draws = DrawsOf(list);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(list.drawCalls, 4);
    // Draw order gives a1 b1 a2 c1 d1, which is five sprites on the four textures A, B, C and D.
    // Then come e1 b2 on E and B, then a3 alone, then a4 alone.
    const std::vector<std::uint32_t> items = {5, 2, 1, 1};
    const std::vector<int> textures = {4, 2, 1, 1};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i]->itemCount, items[i]) << "batch " << i;
        // Each sprite is a quad of two triangles, so six indices: 30, 12, 6 and 6 for the four
        // batches.
        EXPECT_EQ(draws[i]->indexCount, items[i] * 6) << "batch " << i;
        EXPECT_EQ(draws[i]->textureCount, textures[i]) << "batch " << i;
    }
    // A batch that holds several textures reports the one its first sprite uses: A for a1, E for
    // e1.
    EXPECT_EQ(draws[0]->texture, texA_.get());
    EXPECT_EQ(draws[1]->texture, more[2].get());
    EXPECT_EQ(draws[2]->material, own->material().get());
}

TEST_F(RenderTest, SingleTextureShadersBreakBatchesOnEveryTextureChange) {
    ShaderDesc d;
    d.name = "Test/SingleTexture";
    d.vertexSource = "void main() {}";
    d.fragmentSource = "void main() {}";
    // All four sprites share this one material instance, so a texture change is the only thing
    // that can split them.
    auto material = std::make_shared<Material>(Shader::Register(std::move(d)));
    for (auto [name, tex] : {std::pair{"a1", texA_}, {"a2", texA_}, {"b1", texB_}, {"a3", texA_}})
        MakeSprite(name, tex, {0, 0, 0}, "Default", 0)->SetMaterial(material);
    auto draws = DrawsOf(Draw());
    // The sprites tie on every sorting key and draw as made: A A, then B, then A. That is three
    // batches of 2, 1 and 1, as the last A cannot rejoin the first two across B.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->itemCount, 2u);
    for (const DrawRecord* r : draws) EXPECT_EQ(r->textureCount, 1);
}

// One sprite in view and one for each way out of it: to the side, behind the camera (z = -20
// against the camera's -10), and past the far plane at 2010 units ahead.
TEST_F(RenderTest, CullsWhatTheCameraCannotSee) {
    MakeSprite("inside", texA_, {0, 0, 0});
    MakeSprite("left", texA_, {-50, 0, 0});
    MakeSprite("behind", texA_, {0, 0, -20});
    MakeSprite("beyondFar", texA_, {0, 0, 2000});
    EXPECT_EQ(Draw().ItemNames(), std::vector<std::string>{"inside"});
}

TEST_F(RenderTest, CamerasDrawByDepthAndMainIsTheFirstEnabledTagged) {
    Camera* overlay = MakeCamera("Overlay", 5);
    // With both extra cameras untagged, camera_ is the sole candidate for Camera::main(), which
    // the last check of this test depends on.
    overlay->gameObject()->SetTag("Untagged");
    overlay->SetClearFlags(CameraClearFlags::Depth);
    Camera* back = MakeCamera("Back", -1);
    back->gameObject()->SetTag("Untagged");
    MakeSprite("s", texA_);
    const DrawList& list = Draw();
    std::vector<const Camera*> clears, draws;
    // No image effect is attached here, so a record that is not a clear is a draw. The one sprite
    // is visible to all three cameras and gives one draw for each, in the order of their depths
    // -1, 0 and 5.
    for (auto& r : list.records)
        (r.kind == DrawRecord::Kind::Clear ? clears : draws).push_back(r.camera);
    EXPECT_EQ(clears,
              (std::vector<const Camera*>{back, camera_}));  // the overlay camera does not clear
    EXPECT_EQ(draws, (std::vector<const Camera*>{back, camera_, overlay}));
    EXPECT_EQ(Camera::main(), camera_);
    // Disabling the tagged camera must leave no main camera at all; the two enabled ones do not
    // stand in for it.
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
    // The orthographic size is half the visible height. 800 px over 12.8 units is 62.5 px per
    // unit, so the 400 px width spans 6.4 units, 3.2 to each side.
    camera_->SetOrthographicSize(6.4f);
    camera_->transform()->SetPosition({1, 2, -10});
    // The camera's centre is the screen's centre; 800 px span 12.8 units.
    const Vector3 s = camera_->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(s.x, 200, 1e-3);
    EXPECT_NEAR(s.y, 400, 1e-3);
    // The z of a screen point is the distance in front of the camera: 0 - (-10) = 10.
    EXPECT_NEAR(s.z, 10, 1e-4);
    // Screen y grows upwards, so (400, 800) is the top right corner, half a screen from the centre
    // on both axes.
    const Vector3 w = camera_->ScreenToWorldPoint({400, 800, 10});
    EXPECT_NEAR(w.x, 1 + 3.2f, 1e-4);
    EXPECT_NEAR(w.y, 2 + 6.4f, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // In perspective the world point depends on the depth as well, so the trip there and back must
    // keep all three numbers. The tolerances are wider for the extra rounding.
    camera_->SetOrthographic(false);
    const Vector3 p = camera_->WorldToScreenPoint(camera_->ScreenToWorldPoint({123, 456, 7}));
    EXPECT_NEAR(p.x, 123, 1e-2);
    EXPECT_NEAR(p.y, 456, 1e-2);
    EXPECT_NEAR(p.z, 7, 1e-3);
}

// An effect that notes which render textures it was handed and passes the picture on through its
// own material. It must write dst, since the next effect in the chain reads from there.
class TintEffect : public Component, public ImageEffect {
public:
    // Each instance builds its own material, so a blit record can be traced to the effect that
    // issued it.
    std::shared_ptr<Material> material =
        std::make_shared<Material>(Shader::Find("Hidden/TQVignetteShader"));
    int calls = 0;
    int sourceIndex = -1, destIndex = -1;
    void OnRenderImage(const RenderTexture& src, const RenderTexture& dst) override {
        ++calls;
        sourceIndex = src.index;
        destIndex = dst.index;
        EXPECT_EQ(src.width(), 400);
        Graphics::Blit(src, dst, material.get());
    }
};

TEST_F(RenderTest, ImageEffectsRunAfterTheirCameraAndChain) {
    auto* e1 = camera_->gameObject()->AddComponent<TintEffect>();
    auto* e2 = camera_->gameObject()->AddComponent<TintEffect>();
    MakeSprite("s", texA_);
    const DrawList& list = Draw();
    ASSERT_EQ(list.records.size(), 4u);  // clear, sprite, two blits
    EXPECT_EQ(list.records[1].kind, DrawRecord::Kind::Draw);
    EXPECT_EQ(list.records[2].kind, DrawRecord::Kind::Blit);
    EXPECT_EQ(list.records[2].material, e1->material.get());
    // The second effect reads what the first wrote.
    EXPECT_EQ(e2->sourceIndex, e1->destIndex);
    // An effect must not read and write the same texture in one blit.
    EXPECT_NE(e1->sourceIndex, e1->destIndex);
    // A disabled effect drops out of the chain: after the second frame e1 has run twice and e2
    // still once.
    e2->SetEnabled(false);
    Draw();
    EXPECT_EQ(e1->calls, 2);
    EXPECT_EQ(e2->calls, 1);
}

// Both sprites share material and texture, which would normally make one batch. This shader reads
// what is already on the screen, so the second sprite needs its own grab after the first has been
// drawn.
TEST_F(RenderTest, GrabbingShadersNeverBatch) {
    auto blur = Material::LoadResource("shader/Blur");
    ASSERT_TRUE(blur);
    MakeSprite("b1", texA_)->SetMaterial(blur);
    MakeSprite("b2", texA_, {0, 0, 0}, "Default", 1)->SetMaterial(blur);
    auto draws = DrawsOf(Draw());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0]->grab);
    EXPECT_TRUE(draws[1]->grab);
}

// The refusal shows in three places: the return value, the error text and the log.
TEST_F(RenderTest, NullBackendRefusesScreenshotsClearly) {
    std::string error;
    EXPECT_FALSE(Renderer::SaveScreenshot(::testing::TempDir() + "/shot.png", &error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
    EXPECT_TRUE(Logged("cannot take a screenshot"));
}

TEST_F(RenderTest, SortingLayerValuesAreRelativeToDefault) {
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), -1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("TQUILayer"), 1);
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    // Here -1 means that no such layer exists. It is unrelated to the layer value -1 of Background
    // above, so ids and values must not be mixed.
    EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
    EXPECT_EQ(SortingLayer::IDToName(SortingLayer::NameToID("TQUILayer")), "TQUILayer");
    auto* r = MakeSprite("s", texA_);
    // An unknown name is logged and the sprite ends up on Default. It was on Default before the
    // call too, so this does not tell keeping the old layer from falling back.
    r->SetSortingLayerName("Nope");
    EXPECT_EQ(r->sortingLayerName(), "Default");
    EXPECT_TRUE(Logged("no sorting layer 'Nope'"));
}

}  // namespace
