/*
 * Gives input modules their link to the event system on the same object, reusable event records
 * and hover tracking. Awake adds a missing event system, and enabling or disabling a module calls
 * UpdateModules on it. Hover state lives in PointerEventData, whose entered object and hovered
 * list change as exit and enter events go out.
 */
#include "engine/input/BaseInputModule.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"

namespace Tolq::Engine {

BaseInputModule::BaseInputModule() {
    m_RaycastResultCache.reserve(64);
}

BaseInputModule::~BaseInputModule() = default;

// Looked up on first use and again whenever the cached reference reads null.
EventSystem* BaseInputModule::eventSystem() const {
    if (!eventSystem_ && gameObject()) eventSystem_ = gameObject()->GetComponent<EventSystem>();
    return eventSystem_.Get();
}

void BaseInputModule::Awake() {
    // A module works through the event system beside it.
    if (!gameObject()->GetComponent<EventSystem>()) gameObject()->AddComponent<EventSystem>();
    eventSystem_ = gameObject()->GetComponent<EventSystem>();
}

void BaseInputModule::OnEnable() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

// The first hit with an object wins, so the order of the candidates decides.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& r : candidates)
        if (r.gameObject) return r;
    return {};
}

// The dead zone is a circle, compared squared: at 0.6, (0.5, 0) gives 0.25 < 0.36, so None, while
// (0.5, 0.5) gives 0.5 and passes. Equal sizes go to the vertical axis, here Up.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbing from a and testing b's whole chain each time makes the first match the nearest
    // shared object.
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data,
                                                GameObject* newEnterTarget) {
    auto& hovered = data.hovered();
    // Leaving everything: exit for each hovered object.
    if (!newEnterTarget || !data.pointerEnter()) {
        for (std::size_t i = 0; i < hovered.size(); ++i)
            ExecuteEvents::Execute(hovered[i].Get(), data, ExecuteEvents::pointerExitHandler);
        hovered.clear();
        if (!newEnterTarget) {
            data.SetPointerEnter(nullptr);
            return;
        }
    }
    if (data.pointerEnter() == newEnterTarget) return;

    GameObject* commonRoot = FindCommonRoot(data.pointerEnter(), newEnterTarget);
    // Exit from the old object up to (not including) the common root.
    ObjectRef<GameObject> newTarget(newEnterTarget);
    for (GameObject* g = data.pointerEnter(); g && g != commonRoot;) {
        // The parent is taken before the handler runs, as the handler may destroy g; the reference
        // ends the climb if the parent dies too.
        GameObject* up = g->parent();
        ObjectRef<GameObject> upAlive(up);
        ExecuteEvents::Execute(g, data, ExecuteEvents::pointerExitHandler);
        // A dead entry matches too, since g's own reference reads null once its handler destroyed
        // it.
        for (std::size_t i = 0; i < hovered.size(); ++i)
            if (hovered[i].Get() == g || !hovered[i]) {
                hovered.erase(hovered.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        g = upAlive.Get();
    }
    // An exit handler may have destroyed the new target.
    if (!newTarget) {
        data.SetPointerEnter(nullptr);
        return;
    }
    // Set before the enter handlers run, so they read the new target from the record.
    data.SetPointerEnter(newEnterTarget);
    // Enter from the new object up to (not including) the common root.
    for (GameObject* g = newEnterTarget; g && g != commonRoot;) {
        GameObject* up = g->parent();
        ObjectRef<GameObject> upAlive(up), alive(g);
        ExecuteEvents::Execute(g, data, ExecuteEvents::pointerEnterHandler);
        if (alive) hovered.push_back(std::move(alive));
        g = upAlive.Get();
    }
}

// One record is reused, so the next call overwrites what an earlier caller still holds.
AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!axisEventData_) axisEventData_ = std::make_unique<AxisEventData>(eventSystem());
    axisEventData_->Reset();
    axisEventData_->moveVector = {x, y};
    axisEventData_->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *axisEventData_;
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    baseEventData_->Reset();
    return *baseEventData_;
}

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::BaseInputModule, "BaseInputModule") {}
