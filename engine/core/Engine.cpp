/*
 * Drives the frame and fixes the order in which subsystems, services and components start and end.
 * Registration fills static lists; Startup walks the subsystem list and then loads the first
 * scene. Frame runs phase hooks, queued starts, both update passes, routines, destruction and
 * scene loading in a fixed sequence. Components sit in updatables_ at a slot they remember;
 * leaving only blanks that slot, so a pass can go on while components come and go, and Compact
 * closes the gaps later. Shutdown and Reset share TearDown and differ in the hook it calls and in
 * what else is cleared.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

namespace {
std::vector<Subsystem>& Subsystems() {
    // Built on first call, so a registration made by a static initialiser in another source file
    // finds the list already constructed.
    static std::vector<Subsystem> list;
    return list;
}
std::vector<StartupHook>& Services() {
    static std::vector<StartupHook> list;
    return list;
}

template <class F>
void ForEachComponent(GameObject* go, F&& f) {
    // Indexing with a re-read size lets f add components or children during the walk, where
    // iterators could dangle.
    for (std::size_t i = 0; i < go->components().size(); ++i) f(go->components()[i].get());
    for (std::size_t i = 0; i < go->childCount(); ++i) ForEachComponent(go->child(i), f);
}

template <class F>
void ForEveryComponent(F&& f) {
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    SceneManager::GetKeptRootGameObjects(roots);
    std::vector<ObjectRef<GameObject>> refs(roots.begin(), roots.end());
    // Each root is tested just before its turn, since callbacks for earlier roots may have
    // destroyed it.
    for (auto& r : refs)
        if (r) ForEachComponent(r.Get(), f);
}
}  // namespace

EngineLoop& EngineLoop::Get() {
    static EngineLoop loop;
    return loop;
}

void EngineLoop::RegisterSubsystem(const Subsystem& subsystem) {
    Subsystems().push_back(subsystem);
}

void EngineLoop::RegisterStartupHook(StartupHook hook) {
    RegisterSubsystem({"startup hook", hook, nullptr, nullptr});
}

void EngineLoop::OwnService(StartupHook destroy) {
    // Services may be made on worker threads (tables loaded in the background).
    static std::mutex lock;
    std::lock_guard guard(lock);
    Services().push_back(destroy);
}

std::vector<const char*> EngineLoop::SubsystemNames() {
    std::vector<const char*> names;
    for (const Subsystem& s : Subsystems()) names.push_back(s.name);
    return names;
}

void EngineLoop::AddPhase(FramePhase phase, Delegate<void()> hook) {
    auto& list = phases_[static_cast<int>(phase)];
    // A hook equal to one already listed is not added again, so it runs once per pass of its
    // phase.
    if (std::find(list.begin(), list.end(), hook) == list.end()) list.push_back(hook);
}

void EngineLoop::RemovePhase(FramePhase phase, Delegate<void()> hook) {
    auto& list = phases_[static_cast<int>(phase)];
    list.erase(std::remove(list.begin(), list.end(), hook), list.end());
}

bool EngineLoop::Startup(const std::string& firstScene) {
    // Repeated calls return true without running hooks or loading firstScene, until Reset clears
    // the flag.
    if (started_) return true;
    started_ = true;
    updatables_.reserve(1024);
    startQueue_.reserve(256);
    // By index: a start-up hook may load a library that registers more.
    for (std::size_t i = 0; i < Subsystems().size(); ++i)
        if (StartupHook h = Subsystems()[i].startup) h();
    return firstScene.empty() || SceneManager::LoadSceneImmediate(firstScene);
}

void EngineLoop::Register(Component* c) {
    if (c->updateSlot_ >= 0) return;
    c->updateSlot_ = static_cast<std::int32_t>(updatables_.size());
    updatables_.push_back(c);
}

void EngineLoop::Unregister(Component* c) {
    if (c->updateSlot_ >= 0) {
        // Blanked, not erased: erasing would shift the slots of later components and upset a pass
        // in progress.
        updatables_[static_cast<std::size_t>(c->updateSlot_)] = nullptr;
        c->updateSlot_ = -1;
        dirty_ = true;
    }
    for (auto& q : startQueue_)
        if (q == c) q = nullptr;
}

void EngineLoop::QueueStart(Component* c) {
    startQueue_.push_back(c);
}

std::size_t EngineLoop::ActiveComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(updatables_.begin(), updatables_.end(), [](auto* c) { return c; }));
}

void EngineLoop::RunPhase(FramePhase p) {
    auto& list = phases_[static_cast<int>(p)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Copied because the hook may add to or remove from this list, which could move or destroy
        // the delegate being run.
        Delegate<void()> d = list[i];
        d();
    }
}

void EngineLoop::RunStarts() {
    // Starts queued from inside a Start land past n and wait for the next frame: with 3 queued and
    // 1 added meanwhile, 3 run and 1 stays.
    const std::size_t n = startQueue_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        ComponentLifecycle::RunStart(c);
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
}

void EngineLoop::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < updatables_.size(); ++r) {
        if (Component* c = updatables_[r]) {
            // The slot must follow the move, or Unregister would blank the wrong entry: [A, null,
            // B] becomes [A, B] and B's slot goes from 2 to 1.
            c->updateSlot_ = static_cast<std::int32_t>(w);
            updatables_[w++] = c;
        }
    }
    updatables_.resize(w);
}

void EngineLoop::Frame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    // 1-2: input and pointer events
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::EventSystem);
    // 3: Start of new components, Update, then routines
    RunStarts();
    // n is fixed before the pass, so components registered during it get no Update until the next
    // frame, while entries blanked meanwhile are seen as null and skipped.
    for (std::size_t i = 0, n = updatables_.size(); i < n; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && !c->IsDestroying()) c->Update();
    }
    RoutineRunner::ResumeNextFrame();
    RoutineRunner::ResumeTimed();
    // 4: animators, tweens, triggers
    RunPhase(FramePhase::PostUpdate);
    RunPhase(FramePhase::Physics);
    // 5: LateUpdate
    for (std::size_t i = 0, n = updatables_.size(); i < n; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && !c->IsDestroying()) c->LateUpdate();
    }
    Compact();
    // 6: render, then end-of-frame routines
    RunPhase(FramePhase::Render);
    RoutineRunner::ResumeEndOfFrame();
    // 7: destruction, then a requested scene load
    ComponentLifecycle::FlushDestroyed();
    // Catches slots blanked since the last compaction; with none, it returns at once.
    Compact();
    SceneManager::ApplyPendingLoad();
}

void EngineLoop::NotifyPause(bool paused) {
    ForEveryComponent([paused](Component* c) {
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    });
}

void EngineLoop::NotifyFocus(bool focused) {
    focus_ = focused;
    ForEveryComponent([focused](Component* c) {
        if (c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
    });
}

void EngineLoop::NotifyQuit() {
    ForEveryComponent([](Component* c) {
        if (c->isActiveAndEnabled()) c->OnApplicationQuit();
    });
}

void EngineLoop::TearDown(StartupHook Subsystem::*hook) {
    SceneManager::UnloadAll();
    ComponentLifecycle::ClearPending();
    RoutineRunner::Reset();
    // Services (tables, save keys) are the process's: they go at exit, or one by one through
    // ResetSP. A service's destructor may reach for another one, which then comes back: until
    // none is left.
    auto& services = Services();
    while (hook == &Subsystem::shutdown && !services.empty()) {
        const StartupHook destroy = services.back();
        // Popped before the call, so a service that registers itself again while being destroyed
        // adds a fresh entry that the loop then reaches.
        services.pop_back();
        destroy();
    }
    // At exit cached resources go before the subsystems whose devices hold their data.
    if (hook == &Subsystem::shutdown) Resources::ClearCache();
    const auto& list = Subsystems();
    // hook is a pointer to member, so one walk serves both reset and shutdown.
    for (std::size_t i = list.size(); i-- > 0;)
        if (StartupHook h = list[i].*hook) h();
    // Objects a subsystem's hook made or destroyed.
    SceneManager::UnloadAll();
    ComponentLifecycle::ClearPending();
}

void EngineLoop::Shutdown() {
    TearDown(&Subsystem::shutdown);
}

void EngineLoop::Reset() {
    TearDown(&Subsystem::reset);
    for (auto& p : phases_) p.clear();
    updatables_.clear();
    startQueue_.clear();
    dirty_ = false;
    started_ = false;
    focus_ = true;
    quitRequested_ = false;
    Time::Reset();
}

}  // namespace Tolq::Engine
