// Pointer hot paths. Raycast: one pointer over 500 2D colliders, with the shape cache (the
// normal case), after an unrelated change, with every shape rebuilt per query (what a query
// costs without the cache), and a raw baseline that tests 500 precomputed boxes in a flat array.
// Frame: one event-system step of the game's input module with 5 touches moving over a canvas
// of 300 graphics, beside the stand-alone module and a raw baseline of 5 × 300 rectangle tests.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/input/ui/GraphicRaycaster.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/TQ2DRaycaster.h"
#include "framework/input/TQEventTriggerListener.h"
#include "framework/input/TQInputModule.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

Camera* Reset() {
    EngineLoop::Get().Reset();
    Log::SetEcho(false);
    Platform::SetScreen(720, 1280);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(6.4f);
    return camera;
}

// 500 colliders: `under` of them stacked at the origin, the rest spread over the screen.
GameObject* Colliders(int under) {
    GameObject* root = GameObject::Create("World");
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("c" + std::to_string(i), root);
        const bool here = i < under;
        go->transform()->SetLocalPosition({here ? 0.0f : (i % 25) * 0.3f - 3.6f,
                                           here ? 0.0f : (i / 25) * 0.6f - 6.0f, i * 0.001f});
        if (i % 3 == 0)
            go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        else
            go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    }
    return root;
}

void BM_RayIntersection_500Colliders(benchmark::State& state) {
    Reset();
    Colliders(static_cast<int>(state.range(0)));
    std::array<RaycastHit2D, 32> hits{};
    const Ray ray{{0.01f, 0.01f, -10}, {0, 0, 1}};
    int n = 0;
    for (auto _ : state) {
        n = Physics2D::GetRayIntersection(ray, hits);
        benchmark::DoNotOptimize(n);
    }
    state.counters["hits"] = n;
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_RayIntersection_500Colliders)->Arg(500)->Arg(5);

void BM_RayIntersection_500Colliders_NoShapeCache(benchmark::State& state) {
    Reset();
    GameObject* root = Colliders(static_cast<int>(state.range(0)));
    std::array<RaycastHit2D, 32> hits{};
    const Ray ray{{0.01f, 0.01f, -10}, {0, 0, 1}};
    float nudge = 0;
    for (auto _ : state) {
        // Moving the shared parent makes every world shape stale.
        nudge = nudge == 0 ? 1e-6f : 0.0f;
        root->transform()->SetLocalPosition({nudge, 0, 0});
        benchmark::DoNotOptimize(Physics2D::GetRayIntersection(ray, hits));
    }
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_RayIntersection_500Colliders_NoShapeCache)->Arg(500)->Arg(5);

// Something unrelated moves before every query (a tween elsewhere): the first query after a
// change checks every collider's transform chain again, though no shape changed.
void BM_RayIntersection_500Colliders_SceneMoving(benchmark::State& state) {
    Reset();
    Colliders(static_cast<int>(state.range(0)));
    GameObject* other = GameObject::Create("elsewhere");
    std::array<RaycastHit2D, 32> hits{};
    const Ray ray{{0.01f, 0.01f, -10}, {0, 0, 1}};
    float x = 0;
    for (auto _ : state) {
        x = x == 0 ? 1.0f : 0.0f;
        other->transform()->SetLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(Physics2D::GetRayIntersection(ray, hits));
    }
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_RayIntersection_500Colliders_SceneMoving)->Arg(500)->Arg(5);

void BM_RawBoxTests_500(benchmark::State& state) {
    struct Box {
        float x0, y0, x1, y1, z;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 500; ++i) {
        const bool here = i < state.range(0);
        const float x = here ? 0.0f : (i % 25) * 0.3f - 3.6f,
                    y = here ? 0.0f : (i / 25) * 0.6f - 6.0f;
        boxes.push_back({x - 0.25f, y - 0.25f, x + 0.25f, y + 0.25f, i * 0.001f});
    }
    std::array<int, 32> out{};
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < 500; ++i) {
            const Box& b = boxes[static_cast<std::size_t>(i)];
            if (0.01f >= b.x0 && 0.01f <= b.x1 && 0.01f >= b.y0 && 0.01f <= b.y1 && n < 32)
                out[n++] = i;
        }
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RawBoxTests_500)->Arg(500)->Arg(5);

void BM_TQ2DRaycaster_500Colliders(benchmark::State& state) {
    Camera* cam = Reset();
    GameObject* root = Colliders(500);
    for (std::size_t i = 0; i < root->childCount(); i += 2)
        TQEventTriggerListener::Get(root->child(i));
    auto* r = cam->gameObject()->AddComponent<TQ2DRaycaster>();
    r->SetMaxRayIntersections(32);
    PointerEventData data(nullptr);
    data.SetPosition({361, 641});
    std::vector<RaycastResult> results;
    results.reserve(64);
    for (auto _ : state) {
        results.clear();
        r->Raycast(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_TQ2DRaycaster_500Colliders);

// A canvas of 300 graphics in 15 panels of 20, and an event system running Module.
template <class Module>
EventSystem* UiScene() {
    Camera* cam = Reset();
    SortingLayer::SetLayers({"Default", "TQUILayer"});
    Renderer::InitNull(720, 1280);
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5);
    root->AddComponent<GraphicRaycaster>();
    for (int p = 0; p < 15; ++p) {
        GameObject* panel =
            GameObject::CreateWith<RectTransform>("panel" + std::to_string(p), root);
        for (int i = 0; i < 20; ++i) {
            GameObject* go = GameObject::CreateWith<RectTransform>("g" + std::to_string(i), panel);
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchoredPosition({(i % 5) * 130.0f - 260, (i / 5) * 250.0f - 375 + p * 4.0f});
            rt->SetSizeDelta({120, 120});
            go->AddComponent<Image>();
            if (i % 4 == 0) TQEventTriggerListener::Get(go);
        }
    }
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<Module>();
    SimulatedInput::DeclareTouchDevice(true);
    EngineLoop::Get().Frame(1.0f / 60);  // lays the canvas out, activates the module
    return es->GetComponent<EventSystem>();
}

// Arg 1: one graphic of the canvas moves every frame (an animated button), so the canvas is
// gathered again every frame; arg 0: the canvas stands still, as a menu does.
template <class Module>
void BM_InputModuleFrame_5Touches_300Graphics(benchmark::State& state) {
    EventSystem* es = UiScene<Module>();
    const bool canvasMoves = state.range(0) != 0;
    auto* moving = static_cast<RectTransform*>(
        Canvas::allCanvases().front()->gameObject()->child(7)->child(3)->transform());
    for (int f = 0; f < 5; ++f) SimulatedInput::TouchDown(f, {100.0f + f * 120, 300});
    Time::BeginFrame(1.0f / 60);
    Input::BeginFrame();
    es->Tick();
    float y = 300;
    for (auto _ : state) {
        y = y > 900 ? 300 : y + 3;
        if (canvasMoves) moving->SetAnchoredPosition({0, y - 600});
        for (int f = 0; f < 5; ++f) SimulatedInput::TouchMove(f, {100.0f + f * 120, y});
        Time::BeginFrame(1.0f / 60);
        Input::BeginFrame();
        es->Tick();
    }
    state.SetLabel(canvasMoves ? "canvas moving" : "canvas still");
    Renderer::Shutdown();
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_InputModuleFrame_5Touches_300Graphics<TQInputModule>)->Arg(0)->Arg(1);
BENCHMARK(BM_InputModuleFrame_5Touches_300Graphics<StandaloneInputModule>)->Arg(0)->Arg(1);

// A desktop mouse over the same canvas, moving every frame or resting (the idle frame).
template <class Module>
void BM_InputModuleFrame_Mouse_300Graphics(benchmark::State& state) {
    EventSystem* es = UiScene<Module>();
    SimulatedInput::DeclareTouchDevice(false);
    const bool moving = state.range(0) != 0;
    float y = 300;
    SimulatedInput::MouseMove({300, y});
    for (auto _ : state) {
        if (moving) {
            y = y > 900 ? 300 : y + 3;
            SimulatedInput::MouseMove({300, y});
        }
        Time::BeginFrame(1.0f / 60);
        Input::BeginFrame();
        es->Tick();
    }
    state.SetLabel(moving ? "moving" : "resting");
    Renderer::Shutdown();
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_InputModuleFrame_Mouse_300Graphics<TQInputModule>)->Arg(1)->Arg(0);

void BM_RawRectTests_5x300(benchmark::State& state) {
    struct R {
        float x0, y0, x1, y1;
    };
    std::vector<R> rects;
    for (int p = 0; p < 15; ++p)
        for (int i = 0; i < 20; ++i) {
            const float x = (i % 5) * 130.0f - 260 + 360,
                        y = (i / 5) * 250.0f - 375 + p * 4.0f + 640;
            rects.push_back({x - 60, y - 60, x + 60, y + 60});
        }
    float y = 300;
    for (auto _ : state) {
        y = y > 900 ? 300 : y + 3;
        int top = -1;
        for (int f = 0; f < 5; ++f) {
            const float x = 100.0f + f * 120;
            for (int i = 0; i < 300; ++i) {
                const R& r = rects[static_cast<std::size_t>(i)];
                if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) top = i;
            }
        }
        benchmark::DoNotOptimize(top);
    }
}
BENCHMARK(BM_RawRectTests_5x300);

}  // namespace

BENCHMARK_MAIN();
