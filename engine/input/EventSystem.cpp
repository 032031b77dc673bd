/*
 * Keeps a list of the enabled event systems and ticks the newest one from a single frame phase. A
 * tick updates its modules, settles which one is current and lets that one process input, unless
 * the current module has just changed. Selection changes go out through ExecuteEvents as a
 * deselect followed by a select. Raycasts collect the hits of the enabled raycasters into one
 * list, which RaycastComparer then orders.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/BaseInputModule.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"

namespace Tolq::Engine {

namespace {
// Built on first use, so it does not depend on the order in which statics are initialised.
// OnEnable and OnDisable maintain it, and the back entry is the current system.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> v;
    return v;
}

// Only the newest system ticks; older ones stay enabled but idle until it is disabled.
void EventSystemPhase() {
    if (EventSystem* es = EventSystem::current()) es->Tick();
}
}  // namespace

EventSystem::EventSystem() : dummyData_(std::make_unique<BaseEventData>(this)) {
    modules_.reserve(4);
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    auto& v = Systems();
    return v.empty() ? nullptr : v.back();
}

void EventSystem::OnEnable() {
    auto& v = Systems();
    // Removing first keeps one entry per system and moves a system enabled again to the back: with
    // [A, B], enabling A gives [B, A].
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
    EngineLoop::Get().AddPhase(FramePhase::EventSystem,
                               Delegate<void()>::From<&EventSystemPhase>());
}

void EventSystem::OnDisable() {
    // Clearing the reference makes Tick choose and activate a module afresh once this system is
    // enabled again.
    if (BaseInputModule* m = currentModule_.Get()) {
        m->DeactivateModule();
        currentModule_.Reset();
    }
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool EventSystem::isFocused() const {
    return EngineLoop::Get().HasFocus();
}

void EventSystem::UpdateModules() {
    // Rebuilt in component order, which is also the priority order when Tick picks a module.
    modules_.clear();
    for (const auto& c : gameObject()->components())
        if (auto* m = dynamic_cast<BaseInputModule*>(c.get());
            m && !c->IsDestroying() && m->isActiveAndEnabled())
            modules_.emplace_back(m);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // Select and deselect handlers may call back into this method; the nested call is refused and
    // the outer one completes.
    if (selecting_) {
        Log::Error("EventSystem: selecting an object while another selection is in progress");
        return;
    }
    if (selected_.Get() == selected) return;
    selecting_ = true;
    BaseEventData& data = pointer ? *pointer : *dummyData_;
    ExecuteEvents::Execute(selected_.Get(), data, ExecuteEvents::deselectHandler);
    // Switched between the two events, so deselect handlers still read the old object as selected
    // and select handlers read the new one. Null clears the selection, since Execute ignores a
    // null target.
    selected_ = selected;
    ExecuteEvents::Execute(selected_.Get(), data, ExecuteEvents::selectHandler);
    selecting_ = false;
}

// Returns true when a belongs in front of b. The first criterion that differs decides: with equal
// layers, sortingOrder 5 precedes 2 whatever the distances.
bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.Get();
    BaseRaycaster* mb = b.module.Get();
    if (ma != mb && ma && mb) {
        Camera* ca = ma->eventCamera();
        Camera* cb = mb->eventCamera();
        // A camera drawn later (greater depth) is in front.
        if (ca && cb && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) {
        // IDs are turned into layer values before comparing, and two IDs with equal values fall
        // through to sortingOrder.
        const int la = SortingLayer::GetLayerValueFromID(a.sortingLayer);
        const int lb = SortingLayer::GetLayerValueFromID(b.sortingLayer);
        if (la != lb) return la > lb;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is draw order inside one raycaster's canvas; across raycasters it means nothing.
    if (ma == mb && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (ma != mb && ma && mb) return ma->enableOrder() > mb->enableOrder();
    // std::sort is not stable, so the index settles full ties.
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) {
    // Cleared once for all raycasters, so each must append to results and not replace them.
    results.clear();
    const auto& all = BaseRaycaster::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        BaseRaycaster* r = all[i];
        if (!r->isActiveAndEnabled() || r->IsDestroying()) continue;
        r->Raycast(eventData, results);
    }
    std::sort(results.begin(), results.end(), &EventSystem::RaycastComparer);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentModule_.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (currentModule_.Get() == module) return;
    // currentModule_ still refers to the old module during both calls and is assigned last.
    if (BaseInputModule* old = currentModule_.Get()) old->DeactivateModule();
    if (module) module->ActivateModule();
    currentModule_ = module;
}

void EventSystem::Tick() {
    if (!isActiveAndEnabled()) return;
    // Indexing copes with modules_ being rebuilt by UpdateModules during a call, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < modules_.size(); ++i)
        if (BaseInputModule* m = modules_[i].Get(); m && m->isActiveAndEnabled()) m->UpdateModule();

    bool changed = false;
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        BaseInputModule* m = modules_[i].Get();
        if (!m || !m->isActiveAndEnabled()) continue;
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            if (currentModule_.Get() != m) {
                ChangeEventModule(m);
                changed = true;
            }
            // The search stops at the first willing module even if it is already current, so later
            // ones cannot take over.
            break;
        }
    }
    // Nothing asked to be active: the first supported module serves.
    if (!currentModule_) {
        for (std::size_t i = 0; i < modules_.size(); ++i) {
            BaseInputModule* m = modules_[i].Get();
            if (m && m->isActiveAndEnabled() && m->IsModuleSupported()) {
                ChangeEventModule(m);
                changed = true;
                break;
            }
        }
    }
    // A newly chosen module is only activated in this tick; its first Process comes in the next
    // one.
    if (!changed)
        if (BaseInputModule* m = currentModule_.Get()) m->Process();
}

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::EventSystem, "EventSystem") {
    using Tolq::Engine::EventSystem;
    t.Property<int>("pixelDragThreshold", &EventSystem::pixelDragThreshold,
                    &EventSystem::SetPixelDragThreshold);
    t.Property<bool>("sendNavigationEvents", &EventSystem::sendNavigationEvents,
                     &EventSystem::SetSendNavigationEvents);
}
