// One game frame's drawing on the null backend: a canvas with five panels of UI over 200 sprites.
// Counters: draw calls per frame and glyphs rasterised per frame. Variants change text every
// frame (a typing effect) or force every mesh to rebuild (the cost caching saves).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Tolq::Engine;

namespace {

// Builds a fresh scene for each benchmark run, then times whole engine frames over it. Build
// clears the engine, makes the renderer, fills the world and the canvas, and runs one frame before
// returning, so the first-time work lies outside the timed loop. The Scene it returns holds raw,
// non-owning pointers through which a variant touches texts or graphics before each frame. Each
// benchmark reads the global glyph count after Build and hands it to Report once its loop ends,
// because only the difference belongs to the timed frames.
struct Scene {
    std::vector<Graphic*> graphics;
    // The order matters: each panel adds its title, then its three button labels, so titles sit at
    // indices 0, 4, 8, 12 and 16. The typing benchmark relies on this.
    std::vector<Text*> texts;
};

RectTransform* Ui(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    // The cast holds because the object is created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Scene Build(bool oneTexturePerSprite) {
    EngineLoop::Get().Reset();
    Tolq::Log::SetEcho(false);
    SortingLayer::SetLayers({"Default", "TQUILayer"});
    // Comes after the reset, because making the renderer joins it to the engine's frame.
    Renderer::InitNull(720, 1280);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(6.4f);

    // 200 sprites from one atlas picture (or 200 pictures).
    static auto atlas = std::make_shared<Texture2D>(256, 256, "atlas");
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("S" + std::to_string(i));
        // Rows of 20: sprite 0 is centred at (-3.3, -5.0) and sprite 199 at (3.35, 4.9), so all
        // centres fall inside a view 6.4 units high each way from the middle.
        go->transform()->SetPosition({(i % 20) * 0.35f - 3.3f, (i / 20) * 1.1f - 5.0f, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        auto tex = oneTexturePerSprite ? std::make_shared<Texture2D>(32, 32) : atlas;
        r->SetSprite(Sprite::Create(tex, Rect(static_cast<float>((i % 8) * 32), 0, 32, 32)));
        // Neighbours cycle through orders 0, 1 and 2, so drawing order differs from creation
        // order.
        r->SetSortingOrder(i % 3);
    }

    Scene s;
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Equal to the renderer's size, so the canvas scale is 1 and the sizes below are in pixels.
    scaler->SetReferenceResolution({720, 1280});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetSortingLayerName("TQUILayer");
    static auto panelTex = std::make_shared<Texture2D>(64, 64, "panel");
    auto panelSprite =
        Sprite::Create(panelTex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100, {16, 16, 16, 16});
    for (int p = 0; p < 5; ++p) {
        // Panel centres run from y 400 down to -400 in steps of 200; at 180 high, they leave gaps
        // of 20.
        RectTransform* panel =
            Ui("Panel" + std::to_string(p), root, {0, 400.0f - p * 200}, {600, 180});
        auto* bg = panel->gameObject()->AddComponent<Image>();
        bg->SetSprite(panelSprite);
        bg->SetType(Image::Type::Sliced);
        s.graphics.push_back(bg);
        auto* title = Ui("Title", panel->gameObject(), {0, 60}, {560, 40})
                          ->gameObject()
                          ->AddComponent<Text>();
        title->SetText("第" + std::to_string(p + 1) + "章 Chapter " + std::to_string(p + 1));
        title->SetFontSize(28);
        title->SetAlignment(TextAnchor::MiddleCenter);
        s.texts.push_back(title);
        s.graphics.push_back(title);
        for (int b = 0; b < 3; ++b) {
            // Buttons are centred at x -180, 0 and 180; at 160 wide, they stand 20 apart.
            RectTransform* btn = Ui("Btn" + std::to_string(b), panel->gameObject(),
                                    {-180.0f + b * 180, -30}, {160, 60});
            auto* img = btn->gameObject()->AddComponent<Image>();
            img->SetSprite(panelSprite);
            img->SetType(Image::Type::Sliced);
            auto* label = Ui("Label", btn->gameObject(), {0, 0}, {160, 60})
                              ->gameObject()
                              ->AddComponent<Text>();
            label->SetText(b == 0 ? "开始" : b == 1 ? "设置 Settings" : "返回");
            label->SetAlignment(TextAnchor::MiddleCenter);
            label->SetFontSize(22);
            s.graphics.push_back(img);
            s.graphics.push_back(label);
            s.texts.push_back(label);
        }
        for (int k = 0; k < 4; ++k) {
            auto* icon = Ui("Icon" + std::to_string(k), panel->gameObject(), {-270.0f + k * 30, 60},
                            {24, 24})
                             ->gameObject()
                             ->AddComponent<Image>();
            icon->SetSprite(panelSprite);
            s.graphics.push_back(icon);
        }
    }
    EngineLoop::Get().Frame(1.0f / 60);  // first frame rasterises and builds everything
    return s;
}

void Report(benchmark::State& state, std::uint64_t glyphsBefore) {
    // Taken from the last frame drawn, not averaged over the run.
    state.counters["draw_calls"] = Renderer::LastDrawList().drawCalls;
    state.counters["glyphs_rasterised_per_frame"] =
        static_cast<double>(Font::RasterizeCount() - glyphsBefore) /
        static_cast<double>(state.iterations());
}

void BM_Frame_UnchangedUI(benchmark::State& state) {
    Scene s = Build(false);
    const auto glyphs = Font::RasterizeCount();
    for (auto _ : state) EngineLoop::Get().Frame(1.0f / 60);
    Report(state, glyphs);
}
BENCHMARK(BM_Frame_UnchangedUI)->Unit(benchmark::kMicrosecond);

// A typing effect on every title: one code point more per frame.
void BM_Frame_TypingEveryTitle(benchmark::State& state) {
    Scene s = Build(false);
    const auto glyphs = Font::RasterizeCount();
    int n = 0;
    for (auto _ : state) {
        // Counts run 1 to 15, then 0, and repeat. A title such as the first has 13 code points, so
        // 13 to 15 cover its full length.
        n = (n + 1) % 16;
        // The step of 4 skips the three button labels that follow each title.
        for (std::size_t i = 0; i < s.texts.size(); i += 4) s.texts[i]->SetVisibleCharacters(n);
        EngineLoop::Get().Frame(1.0f / 60);
    }
    Report(state, glyphs);
}
BENCHMARK(BM_Frame_TypingEveryTitle)->Unit(benchmark::kMicrosecond);

// Baseline without mesh caching: every graphic rebuilds every frame.
void BM_Frame_RebuildEverything(benchmark::State& state) {
    Scene s = Build(false);
    const auto glyphs = Font::RasterizeCount();
    for (auto _ : state) {
        // Marks all 60 graphics, 12 per panel, though their content stays the same, so the extra
        // time over the unchanged case is the rebuilding.
        for (Graphic* g : s.graphics) g->SetVerticesDirty();
        EngineLoop::Get().Frame(1.0f / 60);
    }
    Report(state, glyphs);
}
BENCHMARK(BM_Frame_RebuildEverything)->Unit(benchmark::kMicrosecond);

// Baseline without an atlas: each sprite its own picture, so nothing batches.
void BM_Frame_SpritesWithoutAtlas(benchmark::State& state) {
    Scene s = Build(true);
    const auto glyphs = Font::RasterizeCount();
    for (auto _ : state) EngineLoop::Get().Frame(1.0f / 60);
    Report(state, glyphs);
}
BENCHMARK(BM_Frame_SpritesWithoutAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
