// Golden pictures: a panel with Chinese text, a greyed button, a blurred picture, a vignette.
// Each scene is drawn headless with the GLES backend and compared with tests/golden/<name>.png
// (see GoldenImage.h; TOLQ_BLESS=1 writes the pictures instead).
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "golden/GoldenImage.h"
#include "support/EngineFixture.h"
#include "support/TempResources.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

// Mesa's LLVM rasteriser frees some of its own memory with a mismatched call; that is not ours.
extern "C" const char* __asan_default_options() {
    // The AddressSanitizer runtime calls this function by its name at start-up, so the name and C
    // linkage must stay. The option switches the mismatch check off for the whole test program,
    // our own code included.
    return "alloc_dealloc_mismatch=0";
}

namespace {

// Other numbers in this file depend on this size: the canvas reference resolution, the camera's
// orthographic size and the scale of the blur veil. Change them together.
constexpr int kW = 360, kH = 640;

// One hidden window and GL context serve the whole suite, while the renderer, camera and canvas
// are set up anew for each test. A test builds its scene under canvas_ or in the world, then calls
// Compare or Frames.
class GoldenTest : public TolqTest::EngineTest {
protected:
    // A failure here is not reported at once: gl_ stays null and SetUp skips each test. The driver
    // hint has to precede SDL_Init, and the context attributes have to precede the window, because
    // SDL uses them when creating it.
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("golden", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
    }
    static void TearDownTestSuite() {
        // The context goes before the window it was made for, and SDL itself last.
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // googletest still runs TearDown after a skip or a failed assertion here, so
        // Renderer::Shutdown is then reached without a successful InitGles.
        if (!gl_) GTEST_SKIP() << "no GL ES 3 context: " << SDL_GetError();
        // The canvas is put in the second layer by name further down, so the two spellings must
        // agree.
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        std::string err;
        ASSERT_TRUE(Renderer::InitGles(kW, kH, &err)) << err;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        // Half the height of the view in world units: 6.4 units over 640 pixels make 100 pixels a
        // unit, and the view is 3.6 units wide.
        camera_->SetOrthographicSize(3.2f);
        camera_->SetBackgroundColor({0.16f, 0.2f, 0.28f, 1});
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas_ = root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // The same as kW x kH, so the canvas scale is 1 and positions and sizes given to Ui are in
        // pixels.
        scaler->SetReferenceResolution({360, 640});
        canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas_->SetWorldCamera(camera_);
        canvas_->SetPlaneDistance(5);
        canvas_->SetSortingLayerName("TQUILayer");
    }
    // The fixture's own cleanup runs while the renderer is still up; the GL context outlives both,
    // since it goes with the suite.
    void TearDown() override {
        EngineTest::TearDown();
        Renderer::Shutdown();
    }

    // A null parent puts the element directly on the canvas. CreateWith<RectTransform> makes that
    // type the object's transform, which is what the static_cast relies on.
    RectTransform* Ui(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        auto* rt = static_cast<RectTransform*>(
            GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas_->gameObject())
                ->transform());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A rounded panel picture with a 12-pixel border for 9-slicing.
    static std::shared_ptr<Sprite> PanelSprite(Color32 fill, Color32 edge) {
        auto tex = std::make_shared<Texture2D>(36, 36, "panel");
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                // The distance is measured from the inner square, pixels 12 to 23, where it is 0.
                // Along a straight side, column 0 is 12 away and clear, columns 1 and 2 are edge,
                // and column 3, at 9, is fill. In the corner, (3,3) is 12.7 away and clear while
                // (4,4), at 11.3, is edge, which rounds it.
                const float dx = std::max({0.0f, 12.0f - x, x - 23.0f}),
                            dy = std::max({0.0f, 12.0f - y, y - 23.0f});
                const float d = std::sqrt(dx * dx + dy * dy);
                Color32 c = d > 11.5f ? Color32{0, 0, 0, 0} : (d > 9.0f ? edge : fill);
                tex->SetPixel(x, y, c);
            }
        // The slicing border matches the 12 pixels outside the inner square, so the round corners
        // keep their shape while the uniform middle stretches.
        return Sprite::Create(tex, Rect(0, 0, 36, 36), {0.5f, 0.5f}, 100, {12, 12, 12, 12});
    }
    static std::shared_ptr<Sprite> Checker() {
        auto tex = std::make_shared<Texture2D>(64, 64, "checker");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Squares of 8 texels alternate, starting with yellow at (0,0). At 20 texels a
                // unit and 100 pixels a unit, a texel covers 5 screen pixels and a square 40.
                const bool on = ((x / 8) + (y / 8)) % 2 == 0;
                tex->SetPixel(x, y, on ? Color32{240, 200, 60, 255} : Color32{40, 90, 200, 255});
            }
        return Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 20);  // 3.2 x 3.2 world units
    }

    // Compares the last of two frames with the golden; answers whether that frame went through
    // the offscreen picture (else it was drawn straight to the window and the screenshot drew
    // it once more into the picture).
    bool Compare(const std::string& name) {
        Frames(2);
        // Asked before the screenshot, which may draw the frame again, so that the answer is about
        // the frame Frames drew.
        const bool offscreen = Renderer::LastFrameDrewOffscreen();
        std::string err;
        auto shot = Renderer::CaptureScreenshot(&err);
        EXPECT_TRUE(shot) << err;
        if (shot) TolqTest::ExpectLikeGolden(*shot, fs::path(TOLQ_GOLDEN_DIR) / (name + ".png"));
        return offscreen;
    }

    // Shared by the suite. A null gl_ is the sign that there is no context and the tests are to be
    // skipped.
    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext gl_ = nullptr;
    Camera* camera_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_F(GoldenTest, PanelWithChineseText) {
    RectTransform* panel = Ui("Panel", nullptr, {0, 40}, {300, 260});
    auto* bg = panel->gameObject()->AddComponent<Image>();
    bg->SetSprite(PanelSprite({250, 244, 230, 255}, {120, 80, 40, 255}));
    bg->SetType(Image::Type::Sliced);
    RectTransform* title = Ui("Title", panel->gameObject(), {0, 95}, {260, 40});
    auto* t = title->gameObject()->AddComponent<Text>();
    t->SetText("每日签到");
    t->SetFontSize(28);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor({0.45f, 0.25f, 0.1f, 1});
    RectTransform* body = Ui("Body", panel->gameObject(), {0, -20}, {250, 150});
    auto* b = body->gameObject()->AddComponent<Text>();
    // Mixes Chinese, Latin letters and a colour tag, and is too long for one line: the 17
    // full-width characters alone take 17 x 18 = 306 of the 250 available. That brings the line
    // spacing into the picture too.
    b->SetText(
        "连续签到七天可以获得<color=#D03020>额外体力</color>奖励，Sign in daily for energy!");
    b->SetFontSize(18);
    b->SetLineSpacing(1.2f);
    b->SetColor({0.2f, 0.2f, 0.2f, 1});
    EXPECT_FALSE(Compare("panel_chinese_text")) << "nothing reads the picture: drawn directly";
}

TEST_F(GoldenTest, GreyedButtonBesideANormalOne) {
    auto sprite = PanelSprite({80, 190, 90, 255}, {30, 110, 40, 255});
    for (int i = 0; i < 2; ++i) {
        RectTransform* btn = Ui(i ? "Grey" : "Normal", nullptr, {0, i ? -60.0f : 60.0f}, {200, 70});
        auto* img = btn->gameObject()->AddComponent<Image>();
        img->SetSprite(sprite);  // one picture for both buttons
        img->SetType(Image::Type::Sliced);
        // Each button gets its own copy of the default material. With the shared one, the grey
        // keyword set below would reach the normal button and whatever else draws with it.
        img->SetMaterial(std::make_shared<Material>(*Material::DefaultUI()));
        if (i) img->material()->EnableKeyword(kUIGrayKeyword);
        RectTransform* label = Ui("Label", btn->gameObject(), {0, 0}, {200, 70});
        auto* t = label->gameObject()->AddComponent<Text>();
        t->SetText(i ? "下一关 Next" : "开始 Start");
        t->SetFontSize(24);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    Compare("greyed_button");
}

TEST_F(GoldenTest, BlurredPictureAroundItsCentre) {
    GameObject* pic = GameObject::Create("Picture");
    pic->AddComponent<SpriteRenderer>()->SetSprite(Checker());
    // A full-screen object drawing with the shared blur material.
    GameObject* veil = GameObject::Create("Blur");
    // The veil's sprite is one unit square, so this scale covers the camera's view exactly, 3.6 by
    // 6.4 units.
    veil->transform()->SetLocalScale({3.6f, 6.4f, 1});
    auto* r = veil->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(Texture2D::White(), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1));
    // Puts the veil after the checker, so the picture it reads already holds what it is to blur.
    r->SetSortingOrder(1);
    auto blur = Material::LoadResource("shader/Blur");
    blur->SetFloat("_Level", 3);
    blur->SetVector("_Center", {0.5f, 0.5f, 0, 0});
    r->SetMaterial(blur);
    EXPECT_TRUE(Compare("blurred_picture")) << "a grab pass reads the frame picture";
    // The material is shared, so the level is put back once the picture has been taken; otherwise
    // it would carry over to later users.
    blur->SetFloat("_Level", 0);
}

// Works from the camera's own object. The material is created with the component, which the test
// adds after SetUp has started the renderer, and the result reaches dst through the Blit.
class Vignette : public Component, public ImageEffect {
public:
    Material material{Shader::Find("Hidden/TQVignetteShader")};
    void OnRenderImage(const RenderTexture& src, const RenderTexture& dst) override {
        // The centre is off the middle on both axes, so a mirrored or upside-down pass would show:
        // 0.3 would turn into 0.7, or 0.6 into 0.4.
        material.SetVector("_Vignette_Center", {0.3f, 0.6f, 0, 0});
        material.SetVector("_Vignette_Settings", {1.2f, 0.05f, 0, 0});
        material.SetColor("_Vignette_Color", {0, 0, 0, 0.85f});
        Graphics::Blit(src, dst, &material);
    }
};

TEST_F(GoldenTest, VignetteDarkensAroundAPoint) {
    GameObject* pic = GameObject::Create("Picture");
    // Stretches the 3.2-unit checker to 3.84 by 6.4 units, enough to fill the 3.6 by 6.4 view, so
    // the darkening shows over the whole picture.
    pic->transform()->SetLocalScale({1.2f, 2.0f, 1});
    pic->AddComponent<SpriteRenderer>()->SetSprite(Checker());
    camera_->gameObject()->AddComponent<Vignette>();
    EXPECT_TRUE(Compare("vignette")) << "an image effect reads the frame picture";
}

// A frame drawn straight to the window and the same frame drawn through the offscreen picture
// give the same pixels, and a frame asked to keep its picture is read without drawing again.
TEST_F(GoldenTest, DirectAndOffscreenFramesMatch) {
    GameObject* pic = GameObject::Create("Picture");
    pic->AddComponent<SpriteRenderer>()->SetSprite(Checker());
    RectTransform* btn = Ui("Button", nullptr, {0, -200}, {220, 70});
    btn->gameObject()->AddComponent<Image>()->SetSprite(
        PanelSprite({80, 190, 90, 255}, {30, 110, 40, 255}));
    auto* label =
        Ui("Label", btn->gameObject(), {0, 0}, {220, 70})->gameObject()->AddComponent<Text>();
    label->SetText("开始 Start");
    label->SetFontSize(24);
    Frames(2);
    // Fatal, because the comparison below means nothing unless this frame went straight to the
    // window.
    ASSERT_FALSE(Renderer::LastFrameDrewOffscreen());
    // What the window holds (rows bottom-up, as GL reads them).
    std::vector<std::uint8_t> window(static_cast<std::size_t>(kW) * kH * 4);
    // Framebuffer 0 is the window's own. It is read before CaptureScreenshot, which draws the
    // frame once more into the offscreen picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    std::string err;
    auto direct = Renderer::CaptureScreenshot(&err);
    ASSERT_TRUE(direct) << err;
    const std::size_t stride = static_cast<std::size_t>(kW) * 4;
    int differing = 0;
    // Row 0 of the screenshot is the top, which is row 639 of the GL data. Every fourth byte, the
    // alpha, is left out, and bytes are counted, so one pixel can add up to 3.
    for (int y = 0; y < kH; ++y)
        for (std::size_t x = 0; x < stride; ++x)
            if (x % 4 != 3 && window[(kH - 1 - y) * stride + x] != direct->Data()[y * stride + x])
                ++differing;
    EXPECT_EQ(0, differing) << "the window's pixels and the screenshot's differ";

    // Has to be set before the frame is drawn: it makes that frame go through the offscreen
    // picture, which the screenshot then reads.
    Renderer::SetKeepFramePicture(true);
    Frames(1);
    EXPECT_TRUE(Renderer::LastFrameDrewOffscreen());
    // Noted before the screenshot; the same count afterwards shows that taking it drew nothing
    // more.
    const int drawCalls = Renderer::LastDrawList().drawCalls;
    auto kept = Renderer::CaptureScreenshot(&err);
    // Switched off before the fatal checks, since one of them failing would leave the test with
    // the setting still on for the next one.
    Renderer::SetKeepFramePicture(false);
    ASSERT_TRUE(kept) << err;
    // The sizes are checked first because memcmp reads the same number of bytes from both
    // pictures. Unlike the window check, it covers alpha too.
    ASSERT_EQ(direct->width(), kept->width());
    ASSERT_EQ(direct->height(), kept->height());
    const std::size_t bytes = static_cast<std::size_t>(kW) * kH * 4;
    EXPECT_EQ(0, std::memcmp(direct->Data(), kept->Data(), bytes));
    EXPECT_EQ(drawCalls, Renderer::LastDrawList().drawCalls);
    Frames(1);
    EXPECT_FALSE(Renderer::LastFrameDrewOffscreen()) << "back to drawing straight to the window";
}

}  // namespace

namespace {

// A picture loaded from a file is held once: the GPU backend drops the CPU copy after the
// upload, and reading its pixels afterwards reads the file again. Pictures made in code keep
// theirs.
TEST_F(GoldenTest, LoadedPicturesDropTheirCpuCopyOnceUploaded) {
    // Must live to the end of the test, because pic.png is read from disk again after its pixels
    // have been dropped.
    TolqTest::TempResources dir("golden-texture-release");
    Texture2D made(8, 8, "made");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) made.SetPixel(x, y, Color32{40, 90, 200, 255});
    // One odd pixel off the diagonal proves that the second read keeps its orientation: flipped it
    // would be at (3,2), with axes swapped at (5,3), and (3,5) would then give 40 for red.
    made.SetPixel(3, 5, Color32{250, 10, 20, 255});
    ASSERT_TRUE(ImageIO::SavePNG(made, (Resources::Root() / "pic.png").string(), nullptr));
    // The file was written after the resources were set up, so they are scanned again before Load
    // looks it up by name without the extension.
    Resources::Rescan();
    auto loaded = Resources::Load<Texture2D>("pic");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->PixelsHeld());

    GameObject* pic = GameObject::Create("Picture");
    pic->AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(loaded, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 4));
    // Kept in a variable so that its texture can be asked about after the frame, as the
    // counterpart made in code.
    auto own = Checker();
    GameObject* other = GameObject::Create("Checker");
    other->AddComponent<SpriteRenderer>()->SetSprite(own);
    Frames(1);
    EXPECT_FALSE(loaded->PixelsHeld()) << "the GPU holds the picture: no second copy";
    EXPECT_TRUE(own->texture()->PixelsHeld()) << "a picture made in code keeps its pixels";

    // This read brings the CPU copy back, and it stays until the next upload; the checks after the
    // following two frames build on that.
    const Color32 c = loaded->GetPixel(3, 5);  // read from the file again
    EXPECT_EQ(c.r, 250);
    EXPECT_EQ(c.g, 10);
    EXPECT_EQ(loaded->GetPixel(0, 0).b, 200);
    Frames(1);  // nothing changed: it does not go up again, and the copy is not dropped twice
    EXPECT_TRUE(loaded->PixelsHeld());
    // The pixels are the same as before, but the changed filter mode makes the texture due for
    // upload again, and the upload is what drops the copy.
    loaded->SetFilterMode(FilterMode::Point);
    Frames(1);  // a new upload (filtering changed) drops the copy again
    EXPECT_FALSE(loaded->PixelsHeld());
}

}  // namespace
