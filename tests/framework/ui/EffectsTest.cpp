// Blur coordinates and parameters; the vignette's clamp and its centre in screen coordinates.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/ui/effects/BlurCtrl.h"
#include "framework/ui/effects/TQVignetteComponent.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Checks two effects by the values they hand to their materials; no picture is compared. The blur
// tests map world points into the 0 to 1 range of a fixed area whose vertical centre comes from a
// replaceable source, then read level and centre back from the material. The vignette tests use a
// camera object built by the fixture: OnRenderImage() turns the settings and a world-space centre
// into material parameters. The last two tests count allocations and look for the blit in the
// renderer's draw list.
float g_ypoint = 0;
// Reads the variable on each call, so a test can move Y between rows without installing the source
// again.
float ypoint() {
    return g_ypoint;
}

TEST(BlurCtrlTest, WorldPointsMapOntoTheBlurArea) {
    BlurCtrl blur;
    blur.Init();
    BlurCtrl::SetYpointSource(Delegate<float()>::From<&ypoint>());
    struct Row {
        float y;
        Vector2 world, uv;
    };
    // The area is 9.6 by 14.4 world units, centred on x = 0 and on the source's Y. With Y = 1 the
    // point (4.8, 8.2) gives (4.8 + 4.8) / 9.6 = 1 and (8.2 - 1 + 7.2) / 14.4 = 1.
    for (const Row& r :
         {Row{0, {0, 0}, {0.5f, 0.5f}}, Row{1, {0, 1}, {0.5f, 0.5f}}, Row{1, {4.8f, 8.2f}, {1, 1}},
          Row{1, {-4.8f, -6.2f}, {0, 0}}, Row{-2.5f, {2.4f, -2.5f}, {0.75f, 0.5f}}}) {
        g_ypoint = r.y;
        const Vector2 uv = blur.V2U(r.world);
        EXPECT_NEAR(uv.x, r.uv.x, 1e-6f) << r.world.x << "," << r.world.y << " Y " << r.y;
        EXPECT_NEAR(uv.y, r.uv.y, 1e-6f) << r.world.x << "," << r.world.y << " Y " << r.y;
    }
    // The source is static, so without this reset it would stay installed for later tests.
    BlurCtrl::SetYpointSource({});
    EXPECT_NEAR(blur.V2U({0, 0}).y, 0.5f, 1e-6f) << "no source: the area is centred on 0";
}

TEST(BlurCtrlTest, PointBlursTheSharedMaterialAndReturnDefualtClearsIt) {
    BlurCtrl blur;
    // Both calls need Init() first and throw std::logic_error without it.
    EXPECT_THROW(blur.Point({0, 0}), std::logic_error);
    EXPECT_THROW(blur.ReturnDefualt(), std::logic_error);
    blur.Init();
    ASSERT_TRUE(blur.material);
    EXPECT_EQ(blur.material, Material::LoadResource(BlurCtrl::kMaterialPath)) << "the shared asset";
    EXPECT_FLOAT_EQ(blur.Weith, 9.6f);
    EXPECT_FLOAT_EQ(blur.Height, 14.4f);

    blur.Point({2.4f, 3.6f});
    EXPECT_FLOAT_EQ(blur.material->GetFloat("_Level"), 3.0f);
    // With no source installed, y is (3.6 + 7.2) / 14.4 = 0.75.
    const Vector4 c = blur.material->GetVector("_Center");
    EXPECT_NEAR(c.x, 0.75f, 1e-6f);
    EXPECT_NEAR(c.y, 0.75f, 1e-6f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(c.w, 0.0f);
    blur.ReturnDefualt();
    EXPECT_FLOAT_EQ(blur.material->GetFloat("_Level"), 0.0f);
    EXPECT_NEAR(blur.material->GetVector("_Center").x, 0.75f, 1e-6f) << "the centre stays";
}

class VignetteTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetScreen(640, 1136);
        Renderer::InitNull(640, 1136);
        camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<Camera>();
        // Half the visible height, so the view is 11.36 units high and 11.36 * 640 / 1136 = 6.4
        // wide, around the camera at (2, 3).
        camera->SetOrthographicSize(5.68f);
        camGo->transform()->SetPosition({2, 3, -10});
        vignette = camGo->AddComponent<TQVignetteComponent>();
        Frames(1);  // Start
    }
    void TearDown() override {
        EngineTest::TearDown();
        Renderer::Shutdown();
    }
    GameObject* camGo = nullptr;
    Camera* camera = nullptr;
    TQVignetteComponent* vignette = nullptr;
};

TEST_F(VignetteTest, IntensityIsClamped) {
    // The allowed range is -0.01 to 1.5 with both ends included; values inside it, 0 among them,
    // pass unchanged.
    for (auto [in, out] : {std::pair{2.0f, 1.5f},
                           {-1.0f, -0.01f},
                           {0.7f, 0.7f},
                           {1.5f, 1.5f},
                           {-0.01f, -0.01f},
                           {0.0f, 0.0f}}) {
        vignette->SetIntensity(in);
        EXPECT_FLOAT_EQ(vignette->Intensity(), out) << in;
    }
}

TEST_F(VignetteTest, CentreIsPassedInScreenTextureCoordinates) {
    ASSERT_TRUE(vignette->material());
    EXPECT_EQ(vignette->material()->shader()->name(), "Hidden/TQVignetteShader");
    RenderTexture src, dst;
    src.width_ = dst.width_ = 640;
    src.height_ = dst.height_ = 1136;

    vignette->SetCenterPos({2, 3});  // the camera's own position
    vignette->SetIntensity(0.8f);
    vignette->m_Smooth = 0.2f;
    vignette->m_Color = Color(0.1f, 0.2f, 0.3f, 1);
    vignette->OnRenderImage(src, dst);
    const Material& m = *vignette->material();
    EXPECT_NEAR(m.GetVector("_Vignette_Center").x, 0.5f, 1e-5f);
    EXPECT_NEAR(m.GetVector("_Vignette_Center").y, 0.5f, 1e-5f);
    // Intensity goes into x and smoothness into y; z and w stay 0.
    EXPECT_EQ(m.GetVector("_Vignette_Settings"), Vector4(0.8f, 0.2f, 0, 0));
    EXPECT_EQ(m.GetColor("_Vignette_Color"), Color(0.1f, 0.2f, 0.3f, 1));

    // Half the visible width to the right and a quarter of the height down.
    vignette->SetCenterPos({2 + 5.68f * 640.0f / 1136.0f * 0.5f, 3 - 5.68f * 0.5f});
    // The centre is now 1.6 of 6.4 units to the right and 2.84 of 11.36 units down, so 0.5 + 0.25
    // and 0.5 - 0.25. The reference m still sees the same material.
    vignette->OnRenderImage(src, dst);
    EXPECT_NEAR(m.GetVector("_Vignette_Center").x, 0.75f, 1e-4f);
    EXPECT_NEAR(m.GetVector("_Vignette_Center").y, 0.25f, 1e-4f);
}

TEST_F(VignetteTest, TheImageStepAllocatesNothing) {
    RenderTexture src, dst;
    src.width_ = dst.width_ = 640;
    src.height_ = dst.height_ = 1136;
    vignette->OnRenderImage(src, dst);  // the material's parameters exist from here on
    Renderer::Shutdown();               // only the effect's own work is counted, not the backend's
    TolqTest::AllocationCounter counter;
    // The centre moves each round, so SetCenterPos() and the rewriting of the parameter are
    // counted as well.
    for (int i = 0; i < 10; ++i) {
        vignette->SetCenterPos({0.1f * i, 0});
        vignette->OnRenderImage(src, dst);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(VignetteTest, RunsAsTheCamerasImageEffectEachFrame) {
    Frames(1);
    Renderer::RenderFrame();
    // OnRenderImage() is not called by hand here, so the blit has to come from RenderFrame().
    // Comparing the material tells it apart from other blits.
    bool blitted = false;
    for (const DrawRecord& r : Renderer::LastDrawList().records)
        if (r.kind == DrawRecord::Kind::Blit && r.material == vignette->material()) blitted = true;
    EXPECT_TRUE(blitted);
}

}  // namespace
