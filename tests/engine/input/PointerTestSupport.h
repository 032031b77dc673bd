#pragma once
// A scene for pointer tests: a main camera with a 2D raycaster looking at the origin, an event
// system with an input module, a declared touch screen, and a recorder of handler calls.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/input/ui/GraphicRaycaster.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

namespace TolqTest {

// Records every pointer event it gets as "object:event".
struct EventRecorder : Tolq::Engine::Component,
                       Tolq::Engine::IPointerDownHandler,
                       Tolq::Engine::IPointerUpHandler,
                       Tolq::Engine::IPointerClickHandler,
                       Tolq::Engine::IPointerEnterHandler,
                       Tolq::Engine::IPointerExitHandler {
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    int lastClickCount = 0;
    void Put(const char* what) { Log().push_back(gameObject()->name() + ":" + what); }
    void OnPointerDown(Tolq::Engine::PointerEventData&) override { Put("down"); }
    void OnPointerUp(Tolq::Engine::PointerEventData&) override { Put("up"); }
    void OnPointerClick(Tolq::Engine::PointerEventData& e) override {
        lastClickCount = e.clickCount();
        Put("click");
    }
    void OnPointerEnter(Tolq::Engine::PointerEventData&) override { Put("enter"); }
    void OnPointerExit(Tolq::Engine::PointerEventData&) override { Put("exit"); }
};

// Adds drag, drop and scroll to the recorder.
struct DragRecorder : EventRecorder,
                      Tolq::Engine::IInitializePotentialDragHandler,
                      Tolq::Engine::IBeginDragHandler,
                      Tolq::Engine::IDragHandler,
                      Tolq::Engine::IEndDragHandler,
                      Tolq::Engine::IDropHandler,
                      Tolq::Engine::IScrollHandler {
    void OnInitializePotentialDrag(Tolq::Engine::PointerEventData&) override { Put("init"); }
    void OnBeginDrag(Tolq::Engine::PointerEventData&) override { Put("begin"); }
    void OnDrag(Tolq::Engine::PointerEventData&) override { Put("drag"); }
    void OnEndDrag(Tolq::Engine::PointerEventData&) override { Put("end"); }
    void OnDrop(Tolq::Engine::PointerEventData&) override { Put("drop"); }
    void OnScroll(Tolq::Engine::PointerEventData&) override { Put("scroll"); }
};

template <class Module>
class PointerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        using namespace Tolq::Engine;
        Platform::SetScreen(640, 960);
        camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetLocalPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        raycaster = AddRaycaster();
        esGo = GameObject::Create("EventSystem");
        module = esGo->AddComponent<Module>();
        eventSystem = esGo->GetComponent<EventSystem>();
        SimulatedInput::DeclareTouchDevice(true);
        Frames(1);  // the module becomes active
        EventRecorder::Log().clear();
    }
    void TearDown() override { EngineTest::TearDown(); }
    virtual Tolq::Engine::BaseRaycaster* AddRaycaster() {
        auto* r = camGo->template AddComponent<Tolq::Engine::Physics2DRaycaster>();
        r->SetMaxRayIntersections(32);
        return r;
    }

    // A square sprite-less target with a box collider at (x, y, z) world units.
    template <class Handler = EventRecorder>
    Tolq::Engine::GameObject* Target(const std::string& name, float x, float y, float z = 0,
                                     Tolq::Engine::GameObject* parent = nullptr) {
        auto* go = Tolq::Engine::GameObject::Create(name, parent);
        go->transform()->SetPosition({x, y, z});
        go->AddComponent<Tolq::Engine::BoxCollider2D>();
        if constexpr (!std::is_void_v<Handler>) go->AddComponent<Handler>();
        return go;
    }
    Tolq::Engine::Vector2 Screen(float x, float y) const {
        auto p = camera->WorldToScreenPoint({x, y, 0});
        return {p.x, p.y};
    }
    void Tap(Tolq::Engine::Vector2 at, int finger = 0) {
        Tolq::Engine::SimulatedInput::TouchDown(finger, at);
        Frames(1);
        Tolq::Engine::SimulatedInput::TouchUp(finger, at);
        Frames(1);
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(EventRecorder::Log());
        return out;
    }

    Tolq::Engine::GameObject* camGo = nullptr;
    Tolq::Engine::Camera* camera = nullptr;
    Tolq::Engine::BaseRaycaster* raycaster = nullptr;
    Tolq::Engine::GameObject* esGo = nullptr;
    Module* module = nullptr;
    Tolq::Engine::EventSystem* eventSystem = nullptr;
};

// Adds a UI canvas in front of the camera, one canvas unit per screen pixel, on the "TQUILayer"
// sorting layer, with a graphic raycaster, drawn by the null renderer every frame.
template <class Module>
class UiPointerTest : public PointerTest<Module> {
protected:
    void SetUp() override {
        using namespace Tolq::Engine;
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        PointerTest<Module>::SetUp();
        Renderer::InitNull(640, 960);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(this->camera);
        canvas->SetPlaneDistance(5);
        canvas->SetSortingLayerName("TQUILayer");
        graphicRaycaster = root->AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        Tolq::Engine::Renderer::Shutdown();
        PointerTest<Module>::TearDown();
    }
    // A UI image centred at pos (canvas units from the canvas centre = pixels from the screen
    // centre), with a recorder unless Handler is void.
    template <class Handler = EventRecorder>
    Tolq::Engine::Image* MakeImage(const std::string& name, Tolq::Engine::GameObject* parent,
                                   Tolq::Engine::Vector2 pos, Tolq::Engine::Vector2 size) {
        using namespace Tolq::Engine;
        GameObject* go =
            GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas->gameObject());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        auto* img = go->AddComponent<Image>();
        if constexpr (!std::is_void_v<Handler>) go->AddComponent<Handler>();
        return img;
    }
    // Screen pixel of a canvas point (canvas units from its centre).
    Tolq::Engine::Vector2 UiScreen(float x, float y) const { return {320 + x, 480 + y}; }

    Tolq::Engine::Canvas* canvas = nullptr;
    Tolq::Engine::GraphicRaycaster* graphicRaycaster = nullptr;
};

}  // namespace TolqTest
