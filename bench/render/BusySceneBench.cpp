// The busy frame: 500 sprites from one atlas moving every frame and 20 labels whose text changes
// every frame, at 720x1280, through the whole engine frame. Once on the null backend (the
// renderer's CPU side only) and once on GL ES through SDL's offscreen driver (Mesa's software
// rasteriser when there is no GPU), each frame finished with glFinish so the rasteriser's work
// is in the wall time. The floor draws the same quads from one prebuilt vertex buffer: per frame
// it writes the moved corners into it, uploads it and makes one draw call with one texture.
// Counters: logic and render CPU per frame (main thread), draw calls, allocations and glyphs
// rasterised per frame (a new glyph uploads the glyph atlas again).
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/alloc/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Tolq::Engine;
namespace Profile = Tolq::Engine::Profile;

namespace {

constexpr int kW = 720, kH = 1280;
constexpr int kSprites = 500, kLabels = 20;
constexpr float kCell = 32;                    // atlas cell, pixels
constexpr float kPpu = 100;                    // pixels per unit: camera size 6.4 maps 1:1
constexpr float kHalfW = 3.6f, kHalfH = 6.4f;  // the view in world units

// Where sprite i is at frame f: a circle of its own radius and phase around a grid point, always
// inside the view, so all 500 are drawn every frame.
Vector2 SpritePos(int i, int f) {
    const float t = static_cast<float>(f) * 0.05f + static_cast<float>(i) * 0.37f;
    const float r = 0.2f + static_cast<float>(i % 7) * 0.05f;
    return {static_cast<float>(i % 20) * 0.3f - 2.85f + r * std::cos(t),
            static_cast<float>(i / 20) * 0.45f - 5.4f + r * std::sin(t)};
}

// An atlas of 8x8 cells of 32 pixels, each its own colour with a dark border.
std::shared_ptr<Texture2D> MakeAtlas() {
    auto tex = std::make_shared<Texture2D>(256, 256, "atlas");
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cell = (y / 32) * 8 + x / 32;
            const bool edge = x % 32 < 2 || x % 32 > 29 || y % 32 < 2 || y % 32 > 29;
            const auto c = static_cast<std::uint8_t>(cell * 4);
            tex->SetPixel(x, y,
                          edge ? Color32{20, 20, 30, 255}
                               : Color32{static_cast<std::uint8_t>(255 - c), c, 160, 255});
        }
    return tex;
}

struct BusyScene {
    std::vector<Transform*> sprites;
    std::vector<Text*> labels;
    std::string line;  // reused, so changing a label's text does not allocate here
    int frame = 0;

    // After the engine was reset and the renderer made (which joins the frame).
    void Build() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(kHalfH);
        static auto atlas = MakeAtlas();
        for (int i = 0; i < kSprites; ++i) {
            GameObject* go = GameObject::Create("S" + std::to_string(i));
            auto* r = go->AddComponent<SpriteRenderer>();
            r->SetSprite(Sprite::Create(atlas,
                                        Rect((i % 8) * kCell, ((i / 8) % 8) * kCell, kCell, kCell),
                                        {0.5f, 0.5f}, kPpu));
            sprites.push_back(go->transform());
        }
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        auto* canvas = root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({kW, kH});
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetSortingLayerName("TQUILayer");
        for (int l = 0; l < kLabels; ++l) {
            auto* rt = static_cast<RectTransform*>(
                GameObject::CreateWith<RectTransform>("L" + std::to_string(l), root)->transform());
            rt->SetAnchoredPosition({(l % 2) * 340.0f - 170, 580.0f - (l / 2) * 120});
            rt->SetSizeDelta({320, 40});
            auto* text = rt->gameObject()->AddComponent<Text>();
            text->SetFontSize(28);
            text->SetAlignment(TextAnchor::MiddleCenter);
            labels.push_back(text);
        }
        line.reserve(64);
        // A second of frames first: the glyphs are rasterised and the frame's buffers have grown
        // to what the scene needs, so what is counted is the steady state.
        for (int f = 0; f < 60; ++f) {
            Step();
            EngineLoop::Get().Frame(1.0f / 60);
        }
    }

    // The game's side of a frame: every sprite moves, every label shows a new number.
    void Step() {
        ++frame;
        for (int i = 0; i < kSprites; ++i) {
            const Vector2 p = SpritePos(i, frame);
            sprites[i]->SetPosition({p.x, p.y, 0});
        }
        char buf[48];
        for (int l = 0; l < kLabels; ++l) {
            std::snprintf(buf, sizeof buf, "分数 Score %07d", (frame * 37 + l * 1009) % 10000000);
            line.assign(buf);
            labels[l]->SetText(line);
        }
    }
};

// CPU time of the main thread per frame, split at the renderer's own measure.
struct FrameCounters {
    double cpu = 0, render = 0, step = 0;  // step: the scene's own moves and text changes
    std::size_t allocs = 0, glyphs = 0;
    int frames = 0;
    void Add(double frameCpu, std::size_t frameAllocs) {
        cpu += frameCpu;
        render += Renderer::LastFrameCpuSeconds();
        allocs += frameAllocs;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        const double n = frames ? frames : 1;
        state.counters["logic_us"] = (cpu - render) / n * 1e6;
        state.counters["scene_step_us"] = step / n * 1e6;
        state.counters["render_us"] = render / n * 1e6;
        state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
        state.counters["draw_calls"] = Renderer::LastDrawList().drawCalls;
        state.counters["glyphs_rasterised/frame"] = static_cast<double>(glyphs) / n;
    }
};

// The engine without a scene, before the renderer is made: a reset leaves the frame's phases.
void ResetEngine() {
    EngineLoop::Get().Reset();
    Tolq::Log::SetEcho(false);
    SortingLayer::SetLayers({"Default", "TQUILayer"});
}

void RunBusy(benchmark::State& state, bool finish) {
    BusyScene scene;
    scene.Build();
    if (finish) glFinish();  // the warm-up frames' rasterising is not the first frame's
    FrameCounters c;
    for (auto _ : state) {
        const double cpu0 = Profile::ThreadCpuSeconds();
        const std::size_t a0 = Tolq::ThreadAllocations();
        const auto g0 = Font::RasterizeCount();
        scene.Step();
        c.step += Profile::ThreadCpuSeconds() - cpu0;
        EngineLoop::Get().Frame(1.0f / 60);
        c.Add(Profile::ThreadCpuSeconds() - cpu0, Tolq::ThreadAllocations() - a0);
        c.glyphs += Font::RasterizeCount() - g0;
        if (finish) glFinish();
    }
    c.Report(state);
    EngineLoop::Get().Reset();
}

void BM_Busy_NullBackend(benchmark::State& state) {
    ResetEngine();
    Renderer::InitNull(kW, kH);
    RunBusy(state, false);
    Renderer::Shutdown();
}
BENCHMARK(BM_Busy_NullBackend)->Unit(benchmark::kMicrosecond);

// A hidden 720x1280 window of SDL's offscreen driver with a GL ES 3 context, made once.
bool OpenGl(benchmark::State& state) {
    static SDL_Window* window = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            window = SDL_CreateWindow("busy", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (window && !SDL_GL_CreateContext(window)) window = nullptr;
        }
    }
    if (!window)
        state.SkipWithError(("no GL ES 3 context: " + std::string(SDL_GetError())).c_str());
    return window != nullptr;
}

void BM_Busy_Gles(benchmark::State& state) {
    if (!OpenGl(state)) return;
    ResetEngine();
    std::string err;
    if (!Renderer::InitGles(kW, kH, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    RunBusy(state, true);
    state.counters["offscreen"] = Renderer::LastFrameDrewOffscreen() ? 1 : 0;
    Renderer::Shutdown();
}
BENCHMARK(BM_Busy_Gles)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- the floor: the same quads in one vertex buffer, one draw call ----

struct FloorVertex {
    float x, y, u, v;
};

// The sprites' quads and, for each label, one quad per glyph of its 16 code points in a 28-pixel
// row (the labels' glyph quads, placed where the labels are).
struct FloorQuads {
    static constexpr int kGlyphs = 16;
    std::vector<FloorVertex> vertices;
    std::vector<std::uint32_t> indices;
    int frame = 0;

    FloorQuads() {
        const int quads = kSprites + kLabels * kGlyphs;
        vertices.resize(static_cast<std::size_t>(quads) * 4);
        for (int q = 0; q < quads; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        for (int l = 0; l < kLabels; ++l)
            for (int g = 0; g < kGlyphs; ++g) {
                const float x = (l % 2) * 340.0f - 170 - kGlyphs * 8.0f + g * 16.0f + kW / 2.0f;
                const float y = 580.0f - (l / 2) * 120 + kH / 2.0f;
                Quad(kSprites + l * kGlyphs + g, x, y - 14, 16, 28, (g % 8) / 8.0f, 0.875f);
            }
    }
    // A quad in pixels, sampling one atlas cell.
    void Quad(int q, float x, float y, float w, float h, float u, float v) {
        FloorVertex* o = &vertices[static_cast<std::size_t>(q) * 4];
        const float du = 0.125f;
        o[0] = {x, y, u, v};
        o[1] = {x + w, y, u + du, v};
        o[2] = {x + w, y + h, u + du, v + du};
        o[3] = {x, y + h, u, v + du};
    }
    void Step() {
        ++frame;
        for (int i = 0; i < kSprites; ++i) {
            const Vector2 p = SpritePos(i, frame);
            Quad(i, (p.x + kHalfW) * kPpu - kCell / 2, (p.y + kHalfH) * kPpu - kCell / 2, kCell,
                 kCell, (i % 8) / 8.0f, ((i / 8) % 8) / 8.0f);
        }
    }
};

void BM_Floor_Cpu(benchmark::State& state) {
    FloorQuads q;
    for (auto _ : state) {
        q.Step();
        benchmark::DoNotOptimize(q.vertices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_Cpu)->Unit(benchmark::kMicrosecond);

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

void BM_Floor_Gles(benchmark::State& state) {
    if (!OpenGl(state)) return;
    const char* vs =
        "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 "
        "uv; uniform vec2 px; void main(){ uv=t; gl_Position=vec4(p*px-1.0,0.0,1.0); }";
    const char* fs =
        "#version 300 es\nprecision mediump float; in vec2 uv; uniform sampler2D tex; out vec4 "
        "c; void main(){ c=texture(tex,uv); }";
    GLuint prog = glCreateProgram();
    glAttachShader(prog, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(prog, Compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(prog);
    auto atlas = MakeAtlas();
    GLuint tex, vao, vbo, ibo;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas->Data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    FloorQuads q;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(FloorVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(q.indices.size() * sizeof(std::uint32_t)),
                 q.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glUseProgram(prog);
    glUniform2f(glGetUniformLocation(prog, "px"), 2.0f / kW, 2.0f / kH);
    glUniform1i(glGetUniformLocation(prog, "tex"), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kW, kH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state) {
        q.Step();
        glClearColor(0.1f, 0.1f, 0.15f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(q.vertices.size() * sizeof(FloorVertex)),
                        q.vertices.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        glFinish();
    }
    state.counters["draw_calls"] = 1;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &tex);
    glDeleteProgram(prog);
}
BENCHMARK(BM_Floor_Gles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
