/*
 * Moves work between the main thread and background threads. Queued actions go into one static
 * queue, which Update empties each frame on a hidden persistent object that is made on first need.
 * RunAsync goes the other way: it claims a slot in numThreads, posts the job to the shared thread
 * pool, and RunAction gives the slot back. The queue lives apart from the component, so actions
 * queued before the component exists wait for its first Update.
 */
#include "sdk/plugin/Loom.h"

#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/ThreadPool.h"

namespace Tolq {

Loom::Queue& Loom::queue() {
    static Queue q;
    return q;
}

Loom* Loom::Current() {
    Initialize();
    return _current.load();
}

void Loom::Initialize() {
    // Both tests matter: after OnDisable has emptied _current, the next call builds a new object
    // although initialized is still true.
    if (initialized && _current.load()) return;
    initialized = true;
    auto* go = Engine::GameObject::Create("Loom");
    go->SetHideInHierarchy(true);
    Engine::GameObject::DontDestroyOnLoad(go);
    go->AddComponent<Loom>();
}

void Loom::Awake() {
    _current.store(this);
    initialized = true;
}

void Loom::OnDisable() {
    Loom* self = this;
    // Clears _current only if it still points here, so an old component going away cannot unhook a
    // newer one. A failed exchange overwrites its first argument, hence the local copy of this.
    _current.compare_exchange_strong(self, nullptr);
}

void Loom::QueueOnMainThread(LoomAction action) {
    QueueOnMainThread(std::move(action), Variant());
}

void Loom::QueueOnMainThread(LoomAction action, Variant param) {
    queue().Queue(std::move(action), std::move(param));
}

void Loom::QueueOnMainThread(LoomAction action, Variant param, float time) {
    // A zero delay joins the immediate list, so it keeps its order among the undelayed actions.
    if (time == 0) return QueueOnMainThread(std::move(action), std::move(param));
    queue().QueueDelayed(std::move(action), std::move(param), time);
}

void Loom::Update() {
    queue().Drain(Engine::Time::time(), [](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Log::Error(Cat("Loom: a queued action failed: ", ex.what()));
        } catch (...) {
            Log::Error("Loom: a queued action failed");
        }
    });
}

void Loom::RunAsync(std::function<void()> action) {
    Initialize();
    // Claim a slot in one step, so two callers cannot both take the eighth.
    int n = numThreads.load();
    for (;;) {
        if (n >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            n = numThreads.load();
            continue;
        }
        // On failure n is reloaded with the current count, so the limit is tested again before the
        // next try.
        if (numThreads.compare_exchange_weak(n, n + 1)) break;
    }
    Engine::Platform::ThreadPool::Shared().Post(
        [action = std::move(action)] { RunAction(action); });
}

void Loom::RunAction(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
    }
    // Placed after the catch, so a job that throws still frees its slot.
    numThreads.fetch_sub(1);
}

struct Loom::Lifecycle {
    static void Clear() {
        queue().Clear();
        // Due times are Now() plus the delay: with an old clock of 500, a 2 second delay would
        // fall due at 502 in the new run.
        queue().SetNow(0);  // the game clock starts again from 0
        _current.store(nullptr);
        initialized = false;
    }
};

}  // namespace Tolq

TOLQ_SUBSYSTEM("Loom", nullptr, &Tolq::Loom::Lifecycle::Clear, &Tolq::Loom::Lifecycle::Clear);

TOLQ_COMPONENT(Tolq::Loom, "Loom") {}
