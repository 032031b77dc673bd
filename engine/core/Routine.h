#pragma once
// Routines: step-wise code on C++20 coroutines, hosted by a component.
//   Routine Blink() { for (;;) { Flip(); co_await WaitForSeconds{0.5f}; } }
//   host->StartRoutine(Blink(), "Blink");
#include <coroutine>
#include <cstdint>
#include <exception>

namespace Tolq::Engine {

struct WaitForFrame {};  // resume in the next frame's update
struct WaitForSeconds {
    float seconds = 0;
};  // resume after this much game time
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitForEndOfFrame {};  // resume after rendering of this frame

using RoutineHandle = std::int64_t;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always await_transform(WaitForFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Routines that are still running (for tests and diagnostics).
std::size_t RunningRoutineCount();

}  // namespace Tolq::Engine
