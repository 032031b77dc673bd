// The UI canvas as the director makes it: the scaler follows the director's screen fit, the canvas
// follows each scene's main camera, a safe area converts pixels with the director's UI scale.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/director/TQDirector.h"
#include "framework/director/TQLaunchApp.h"
#include "framework/ui/canvas/TQCanvasMatch.h"
#include "framework/ui/canvas/TQLayoutSafeArea.h"
#include "framework/ui/canvas/TQUICanvas.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// The configuration asset names this launch class; it does nothing.
struct QuietLaunch : TQLaunchApp {
    void StartUp() override {}
};
TOLQ_LAUNCH_CLASS(QuietLaunch, "Game", "Launch");

// Starts the real engine loop, so the director itself makes the canvas and the tests reach it
// through TQDirector::SP. Each scene consists of one camera tagged as the main camera, which is
// all the director needs to bind the canvas.
class DirectorCanvasTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        // The scenes must be registered before Start names one. The lambda copies only the
        // pointer, which stays valid after the loop because it points to a string literal.
        for (const char* name : {"SceneA", "SceneB"})
            SceneManager::RegisterScene(name, [name] {
                auto* cam = GameObject::Create(std::string(name) + " Camera");
                cam->SetTag("MainCamera");
                cam->AddComponent<Camera>();
            });
    }
    void TearDown() override {
        Platform::SetSafeAreaInsets(0, 0, 0, 0);
        EngineTest::TearDown();
    }
    // The screen size is set before the start-up, so the director works out its fit for this
    // screen. Insets that a test wants from the beginning are set before this call too.
    void Start(int w, int h) {
        Platform::SetScreen(w, h);
        EngineLoop::Get().Startup("SceneA");
        Frames(2);  // the canvas's components start
    }
};

TEST_F(DirectorCanvasTest, ScalerFollowsTheDirectorsFit) {
    struct Row {
        int w, h;
        float match;
    };
    // The reference of 640 by 1136 has a ratio of about 0.5634. 1080 by 1920 is slightly narrower
    // at 0.5625 and is fitted by width, match 0; the canvas scale is 1080 / 640 = 1.6875 and
    // UIScale about 0.5926. 1536 by 2048 is wider at 0.75 and is fitted by height, match 1.
    for (const Row& r : {Row{1080, 1920, 0}, Row{1536, 2048, 1}}) {
        SCOPED_TRACE(r.w);
        Start(r.w, r.h);
        TQUICanvas* canvas = TQDirector::SP()->GetTQUICanvas();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->gameObject()->dontDestroyOnLoad());
        auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
        ASSERT_TRUE(scaler);
        EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->screenMatchMode(), CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        EXPECT_EQ(scaler->referenceResolution(), Vector2(640, 1136));
        EXPECT_EQ(scaler->matchWidthOrHeight(), r.match);
        EXPECT_EQ(TQDirector::SP()->MatchWidthOrHeight(), r.match);
        // One canvas unit per UIScale screen pixels, the fitted axis spanning the reference.
        EXPECT_NEAR(canvas->Canvas()->scaleFactor(), 1.0f / TQDirector::SP()->UIScale(), 1e-4f);
        // The second row needs a new start of the engine with another screen, so the fixture is
        // cycled by hand. Ending with SetUp leaves a complete fixture for the tear-down that the
        // test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(DirectorCanvasTest, EachSceneCameraDrawsTheCanvas) {
    Start(1080, 1920);
    TQUICanvas* canvas = TQDirector::SP()->GetTQUICanvas();
    ASSERT_TRUE(canvas && TQDirector::SP()->MainCamera());
    EXPECT_EQ(canvas->Camera(), TQDirector::SP()->MainCamera());
    EXPECT_EQ(canvas->Canvas()->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->Canvas()->sortingLayerName(), "TQUILayer");

    // The canvas outlives the change of scene, but its camera belongs to the old scene. The
    // director has to bind the new main camera to the same canvas.
    SceneManager::LoadScene("SceneB");
    Frames(1);
    ASSERT_TRUE(canvas->Camera());
    EXPECT_EQ(canvas->Camera()->gameObject()->name(), "SceneB Camera");
    EXPECT_EQ(TQDirector::SP()->GetTQUICanvas(), canvas) << "one canvas for the run";
}

TEST_F(DirectorCanvasTest, SafeAreaUsesTheDirectorsUIScale) {
    // Set before the start and given in screen pixels; the checks below expect them multiplied by
    // s.
    Platform::SetSafeAreaInsets(0, 80, 0, 40);
    Start(1080, 1920);
    const float s = TQDirector::SP()->UIScale();
    GameObject* go = GameObject::CreateWith<RectTransform>(
        "Safe", TQDirector::SP()->GetTQUICanvas()->gameObject());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<TQLayoutSafeArea>();
    // The component starts in the first frame and fits in the second.
    Frames(2);
    EXPECT_NEAR(rt->offsetMin().y, 40 * s, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -80 * s, 1e-4f);
    // The first term comes down to 1920 * s, the full height of the canvas. With s at about 0.5926
    // that is 1137.8 units, less 71.1 for the 120 pixels of insets, which leaves about 1066.7.
    EXPECT_NEAR(rt->rect().height, 1136 * (1920 * s / 1136) - 120 * s, 1e-2f);
}

TEST_F(DirectorCanvasTest, ASafeAreaOnACanvasThatFitsOtherwiseIsReported) {
    // On a wide screen the director fits by height; a scene canvas kept matching by width
    // scales differently unless TQCanvasMatch brings it in line.
    Start(768, 1024);
    for (bool matched : {false, true}) {
        SCOPED_TRACE(matched);
        // Drops the message of the first round, which would otherwise be found again in the
        // second.
        logs_.clear();
        GameObject* root = GameObject::CreateWith<RectTransform>("SceneCanvas");
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({640, 1136});
        // Matching by width scales this canvas by 768 / 640 = 1.2, while the director's fit by
        // height gives 1024 / 1136, about 0.9. Pixels converted with the director's scale would be
        // wrong on such a canvas.
        scaler->SetMatchWidthOrHeight(0);
        if (matched) root->AddComponent<TQCanvasMatch>();
        GameObject* go = GameObject::CreateWith<RectTransform>("Safe", root);
        go->AddComponent<TQLayoutSafeArea>();
        Frames(3);
        // The report is expected only in the round without TQCanvasMatch; with it both scales
        // agree and the log must stay free of it.
        EXPECT_EQ(Logged("TQLayoutSafeArea on \"SceneCanvas/Safe\": its canvas has"), !matched);
        GameObject::DestroyImmediate(root);
    }
}

}  // namespace
