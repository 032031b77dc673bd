#pragma once
// Process-wide services (SP() holders): one instance per type, made on first use (safely across
// threads) and owned by the engine, which frees it at EngineLoop::Shutdown, newest first.
// ResetSP frees one at once; the next SP() makes a fresh one. The managers the director installs
// (event bus, scheduler, audio) are the director's, and go with it at reset and shutdown.
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"

namespace Tolq {

template <class T>
class TQSingleton {
public:
    static T* SP() {
        if (T* p = instance_.load(std::memory_order_acquire)) return p;
        std::lock_guard lock(mutex_);
        if (T* p = instance_.load(std::memory_order_relaxed)) return p;
        T* made = new T();
        instance_.store(made, std::memory_order_release);
        Engine::EngineLoop::OwnService(&ResetSP);
        return made;
    }
    // The instance if one was made, else nullptr (for destructors, which must not make one).
    static T* Existing() { return instance_.load(std::memory_order_acquire); }
    // Frees the instance now; the next SP() makes a new one.
    static void ResetSP() { delete instance_.exchange(nullptr, std::memory_order_acq_rel); }

protected:
    TQSingleton() = default;

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex mutex_;
};

}  // namespace Tolq
