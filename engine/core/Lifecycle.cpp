/*
 * Runs component hooks in order and destroys objects in two stages. Destroy marks its target, so
 * lookups skip it, and queues a weak reference; FlushDestroyed later adds the delayed entries that
 * are due and tears everything down. Activate and Deactivate are paired through enabledCalled_,
 * which also gates RunStart. Hooks may destroy objects themselves, so teardown rechecks its
 * ObjectRefs between steps.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

namespace {
struct DelayedDestroy {
    ObjectRef<Object> target;
    // Absolute game time, compared with Time::time().
    double at;
};
std::vector<ObjectRef<Object>>& Pending() {
    static std::vector<ObjectRef<Object>> v;
    return v;
}
// Separate from Pending so that hooks can queue more objects while this list is being walked.
std::vector<ObjectRef<Object>>& Batch() {
    static std::vector<ObjectRef<Object>> v;
    return v;
}
std::vector<DelayedDestroy>& Delayed() {
    static std::vector<DelayedDestroy> v;
    return v;
}

void MarkTree(GameObject* go) {
    // Marked objects are skipped by GetComponent and Find; the hooks run at the end of the frame.
    ComponentLifecycle::Mark(go);
    for (auto& c : go->components()) ComponentLifecycle::Mark(c.get());
    for (std::size_t i = 0; i < go->childCount(); ++i) MarkTree(go->child(i));
}
}  // namespace

void ComponentLifecycle::Mark(Object* o) {
    o->destroying_ = true;
    SceneRevision::BumpStructure();
}

void ComponentLifecycle::Activate(Component* c) {
    GameObject* go = c->gameObject_;
    if (!c->awake_) {
        // Set before the call, so activating the component again from inside Awake cannot run
        // Awake twice.
        c->awake_ = true;
        c->Awake();
    }
    // Checked after Awake, which may have switched the object or the component off.
    if (!go->activeInHierarchy() || !c->enabled_ || c->enabledCalled_ || c->IsDestroying()) return;
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no behaviour
    c->enabledCalled_ = true;
    EngineLoop::Get().Register(c);
    // Start is queued again on each enable until it has run once.
    if (!c->started_) EngineLoop::Get().QueueStart(c);
    c->OnEnable();
}

void ComponentLifecycle::Deactivate(Component* c) {
    if (!c->enabledCalled_) return;
    // Cleared before the hook, so a nested Deactivate returns at once.
    c->enabledCalled_ = false;
    EngineLoop::Get().Unregister(c);
    c->OnDisable();
}

void ComponentLifecycle::RunStart(Component* c) {
    // A component disabled before its Start is skipped here; the next Activate queues it again.
    if (c->started_ || !c->enabledCalled_) return;
    c->started_ = true;
    c->Start();
}

void ComponentLifecycle::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    // Removing it would leave the object's transform_ pointing at freed memory.
    if (go && c == go->transform_) {
        Log::Error("Destroy: a Transform cannot be removed from its object; destroy the object");
        return;
    }
    ObjectRef<Component> alive(c);
    Deactivate(c);
    RoutineRunner::StopAllFor(c);
    if (c->awake_ && alive) c->OnDestroy();
    if (!alive) return;
    // Repeated because OnDestroy may have started routines or registered the component again.
    RoutineRunner::StopAllFor(c);
    EngineLoop::Get().Unregister(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    SceneRevision::BumpStructure();
}

void ComponentLifecycle::DestroyGameObjectNow(GameObject* go) {
    ObjectRef<GameObject> alive(go);
    MarkTree(go);
    // Children first, last child first.
    while (alive && go->childCount() > 0) DestroyGameObjectNow(go->child(go->childCount() - 1));
    if (!alive) return;
    // Every component is disabled before the first OnDestroy, so OnDestroy hooks find their
    // neighbours already switched off.
    for (std::size_t i = 0; i < go->components_.size() && alive; ++i) {
        Component* c = go->components_[i].get();
        Deactivate(c);
        RoutineRunner::StopAllFor(c);
    }
    // Runs last to first: three components are visited as 2, 1, 0.
    for (std::size_t i = go->components_.size(); i-- > 0 && alive;) {
        // A hook may have removed components, leaving this index past the end.
        if (i >= go->components_.size()) continue;
        Component* c = go->components_[i].get();
        if (c->awake_) {
            c->awake_ = false;  // OnDestroy runs once
            c->OnDestroy();
        }
    }
    if (!alive) return;
    for (auto& c : go->components_) {
        RoutineRunner::StopAllFor(c.get());
        EngineLoop::Get().Unregister(c.get());
    }
    go->activeInHierarchy_ = false;
    auto owned = go->DetachFromOwner();
    owned.reset();
}

void ComponentLifecycle::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

void ComponentLifecycle::FlushDestroyed() {
    auto& delayed = Delayed();
    if (!delayed.empty()) {
        const double now = Time::time();
        for (std::size_t i = 0; i < delayed.size();) {
            if (!delayed[i].target) {
                // The last entry fills the gap and i stays put so that it is tested too: dropping
                // A from A, B, C leaves C, B with i still at 0.
                delayed[i] = delayed.back();
                delayed.pop_back();
                continue;
            }
            if (delayed[i].at <= now) {
                Pending().push_back(delayed[i].target);
                delayed[i] = delayed.back();
                delayed.pop_back();
                continue;
            }
            ++i;
        }
    }
    // Destruction may mark more objects; keep going until nothing is left.
    while (!Pending().empty()) {
        auto& batch = Batch();
        batch.swap(Pending());
        // A reference reads null when an earlier entry already took the object with it, such as a
        // child queued after its parent.
        for (auto& ref : batch)
            if (Object* o = ref.Get()) DestroyNow(o);
        batch.clear();
    }
}

void ComponentLifecycle::ClearPending() {
    Pending().clear();
    Batch().clear();
    Delayed().clear();
}

void GameObject::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // Not marked yet, so lookups still find the object until the delay is over.
        Delayed().push_back({ObjectRef<Object>(obj), Time::time() + delay});
        return;
    }
    // A second Destroy in the same frame adds no second entry.
    if (obj->IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        MarkTree(go);
    else
        ComponentLifecycle::Mark(obj);
    Pending().push_back(ObjectRef<Object>(obj));
}

void GameObject::DestroyImmediate(Object* obj) {
    if (obj) ComponentLifecycle::DestroyNow(obj);
}

}  // namespace Tolq::Engine
