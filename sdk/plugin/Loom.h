#pragma once
// The only way work crosses threads: other threads queue actions here and the main thread runs
// them in the next frame (delayed ones once the game clock reaches their due time); RunAsync runs
// up to eight background jobs at once and makes a ninth caller wait. See docs/sdk.md.
#include <atomic>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Variant.h"
#include "sdk/plugin/LoomQueue.h"

namespace Tolq {

using LoomAction = std::function<void(const Variant&)>;

class Loom : public Engine::Component {
public:
    static constexpr int maxThreads = 8;

    // Initialize(), then the component.
    static Loom* Current();
    // Makes the hidden persistent object "Loom" once; the first call must be on the main thread.
    static void Initialize();

    // Safe from any thread.
    static void QueueOnMainThread(LoomAction action);
    static void QueueOnMainThread(LoomAction action, Variant param);
    static void QueueOnMainThread(LoomAction action, Variant param, float time);

    // Blocks while eight jobs run, polling every 100 ms; the job runs on the thread pool and
    // whatever it throws is dropped.
    static void RunAsync(std::function<void()> action);
    static int NumThreads() { return numThreads.load(); }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // Its engine reset and shutdown hook (Loom.cpp): queued work and the component forgotten.
    struct Lifecycle;

private:
    using Queue = LoomQueue<LoomAction, Variant>;
    static Queue& queue();
    static void RunAction(const std::function<void()>& action);

    static inline std::atomic<int> numThreads{0};
    static inline std::atomic<Loom*> _current{nullptr};
    static inline bool initialized = false;
};

}  // namespace Tolq
