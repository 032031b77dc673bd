#pragma once
// The pointer scene of the engine tests, run by the game's input module and its 2D raycaster,
// with a scheduler driven from LateUpdate as the director drives it.
#include <SDL.h>

#include "../../engine/input/PointerTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/core/TQSchedule.h"
#include "framework/input/TQ2DRaycaster.h"
#include "framework/input/TQInputModule.h"

namespace TolqTest {

struct ScheduleDriver : Tolq::Engine::Component {
    void LateUpdate() override { Tolq::TQSchedule::SP()->Update(Tolq::Engine::Time::deltaTime()); }
};

class FrameworkPointerTest : public UiPointerTest<Tolq::TQInputModule> {
protected:
    void SetUp() override {
        Tolq::TQSchedule::SetSP(new Tolq::TQSchedule());
        UiPointerTest::SetUp();
        Tolq::Engine::GameObject::Create("Scheduler")->AddComponent<ScheduleDriver>();
    }
    void TearDown() override {
        UiPointerTest::TearDown();
        delete Tolq::TQSchedule::SP();
        Tolq::TQSchedule::SetSP(nullptr);
    }
    // As the app passes it on: the engine loop hears it first, then input.
    static void WindowFocus(bool focused) {
        Tolq::Engine::EngineLoop::Get().NotifyFocus(focused);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Tolq::Engine::Input::HandleSdlEvent(e);
    }
    Tolq::Engine::BaseRaycaster* AddRaycaster() override {
        auto* r = camGo->AddComponent<Tolq::TQ2DRaycaster>();
        r->SetMaxRayIntersections(32);
        return r;
    }
};

}  // namespace TolqTest
