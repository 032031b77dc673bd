#pragma once
// The pointer scene of the engine tests, run by the game's input module and its 2D raycaster,
// with a scheduler driven from LateUpdate as the director drives it.
#include "../../engine/input/PointerTestSupport.h"
#include "engine/core/Time.h"
#include "framework/core/TQSchedule.h"
#include "framework/input/TQ2DRaycaster.h"
#include "framework/input/TQInputModule.h"
#include "support/WindowFocus.h"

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
    static void WindowFocus(bool focused) { TolqTest::WindowFocus(focused); }
    Tolq::Engine::BaseRaycaster* AddRaycaster() override {
        auto* r = camGo->AddComponent<Tolq::TQ2DRaycaster>();
        r->SetMaxRayIntersections(32);
        return r;
    }
};

}  // namespace TolqTest
