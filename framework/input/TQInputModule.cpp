#include "framework/input/TQInputModule.h"

#include <algorithm>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "framework/input/DragManager.h"

namespace Tolq {

using namespace Engine;

namespace {
std::vector<TQInputModule*>& Enabled() {
    static std::vector<TQInputModule*> v;
    return v;
}
}  // namespace

TQInputModule* TQInputModule::Current() {
    if (EventSystem* es = EventSystem::current())
        if (auto* m = dynamic_cast<TQInputModule*>(es->currentInputModule())) return m;
    auto& v = Enabled();
    return v.empty() ? nullptr : v.back();
}

void TQInputModule::OnEnable() {
    StandaloneInputModule::OnEnable();
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

void TQInputModule::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    StandaloneInputModule::OnDisable();
}

void TQInputModule::OnApplicationFocus(bool focused) {
    StandaloneInputModule::OnApplicationFocus(focused);
    if (!focused) DragManager::SP()->CancelDrag();
}

void TQInputModule::Process() {
    if (m_Ban) return;
    EventSystem* es = eventSystem();
    if (!es || (!es->isFocused() && ShouldIgnoreEventsOnNoFocus())) return;
    bool used = SendUpdateEventToSelectedObject();
    if (es->sendNavigationEvents()) {
        if (!used) used |= SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
    // What the device can do decides, not what happened this frame: a mouse on a touch device
    // is never read, so one tap is never seen twice.
    if (Input::touchSupported())
        processTouches();
    else if (Input::mousePresent())
        ProcessMouseEvent();
}

void TQInputModule::processTouches() {
    const int n = ProcessTouches(/*keepReleasedRecords=*/true);
    // Records outlive their touches until the screen is empty, then all go at once.
    if (n == 0 && PointerDataCount() > 0) ClearAllPointerData();
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQInputModule, "TQInputModule") {
    t.Base<Tolq::Engine::StandaloneInputModule>();
    t.Property<bool>("m_Ban", &Tolq::TQInputModule::Ban, &Tolq::TQInputModule::SetBan);
}
