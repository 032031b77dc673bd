/*
 * Runs coroutines hosted by components. StartRoutine takes over the coroutine and runs it to its
 * first co_await; await_transform records the wait in the RoutineState, and Step then puts the
 * routine in the matching queue. The Resume functions in RoutineRunner drain those queues, and a
 * routine that ends is destroyed by Finish. Stopping just sets a flag, which is acted on when the
 * routine is next taken from its queue.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tolq::Engine {

// None means that no wait has been recorded since the last resume.
enum class WaitKind { None, Frame, Seconds, Realtime, EndOfFrame };

struct RoutineState {
    Routine::Handle h;
    // Compared for identity and never dereferenced here, so it may outlive the component; hostRef
    // is what tells whether the host still exists.
    const Component* host = nullptr;
    ObjectRef<Component> hostRef;
    std::string name;
    RoutineHandle id = 0;
    WaitKind wait = WaitKind::None;
    // Measured on game time or real time, depending on wait.
    double wakeAt = 0;
    std::int64_t queuedFrame = -1;  // a wait that began in this frame resumes in a later one
    bool stopped = false;
    bool running = false;
};

namespace {
struct Runner {
    // Owns the states; the lists below hold plain pointers into it. A queued routine sits in one
    // list, and must be out of it before Finish frees the state.
    std::unordered_map<RoutineHandle, std::unique_ptr<RoutineState>> all;
    std::vector<RoutineState*> frame, frameBatch, timed, endOfFrame, endBatch;
    RoutineHandle nextId = 1;
    Runner() {
        frame.reserve(256);
        frameBatch.reserve(256);
        timed.reserve(256);
        endOfFrame.reserve(64);
        endBatch.reserve(64);
    }
};
Runner& R() {
    static Runner r;
    return r;
}

// The coroutine must be suspended here, and s is dangling afterwards.
void Finish(RoutineState* s) {
    if (s->h) s->h.destroy();
    R().all.erase(s->id);
}

// Runs a routine to its next wait; false when it has ended (finished, stopped or failed).
bool Step(RoutineState* s) {
    // Checked before resuming, so no more of the body runs once the routine is stopped or its host
    // is gone.
    if (s->stopped || !s->hostRef) return false;
    s->wait = WaitKind::None;
    s->running = true;
    s->h.resume();
    s->running = false;
    // unhandled_exception stored the error in the promise; it is rethrown here just to get its
    // message, so one failing routine does not break the pass over the others.
    if (s->h.promise().error) {
        try {
            std::rethrow_exception(s->h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(Cat("routine '", s->name, "' failed: ", e.what()));
        } catch (...) {
            Log::Error(Cat("routine '", s->name, "' failed"));
        }
        return false;
    }
    // stopped is tested again because the body may have stopped itself while it ran.
    if (s->stopped || s->h.done() || s->wait == WaitKind::None) return false;
    auto& r = R();
    s->queuedFrame = Time::frameCount();
    switch (s->wait) {
        case WaitKind::Frame:
            r.frame.push_back(s);
            break;
        case WaitKind::Seconds:
        case WaitKind::Realtime:
            r.timed.push_back(s);
            break;
        case WaitKind::EndOfFrame:
            r.endOfFrame.push_back(s);
            break;
        case WaitKind::None:
            break;
    }
    return true;
}

// May free s, so callers must not touch it afterwards.
void Resume(RoutineState* s) {
    if (!Step(s)) Finish(s);
}
}  // namespace

// The body is still running here, so this just notes the wait; Step queues the routine once it has
// suspended. Since the promise defines await_transform, a routine can await just the types these
// overloads accept.
std::suspend_always Routine::promise_type::await_transform(WaitForFrame) {
    state->wait = WaitKind::Frame;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    state->wait = WaitKind::Seconds;
    // With the game time at 10.0 and a wait of 0.5, the routine is due in the first timed pass
    // where the time is at least 10.5.
    state->wakeAt = Time::time() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    state->wait = WaitKind::Realtime;
    state->wakeAt = Time::realtimeSinceStartup() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    state->wait = WaitKind::EndOfFrame;
    return {};
}

// Counts stopped routines too until a pass finishes them.
std::size_t RunningRoutineCount() {
    return R().all.size();
}

// Takes ownership of the coroutine in each case: an inactive host destroys it unstarted. Returns 0
// when nothing was started; real ids begin at 1.
RoutineHandle Component::StartRoutine(Routine routine, std::string_view methodName) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error(Cat("StartRoutine '", methodName, "': the host object is inactive"));
        h.destroy();
        return 0;
    }
    auto& r = R();
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->h = h;
    s->host = this;
    s->hostRef = this;
    s->name = std::string(methodName);
    s->id = r.nextId++;
    // Must be set before the first resume, because await_transform writes through it.
    h.promise().state = s;
    r.all.emplace(s->id, std::move(st));
    // Copied first, since a routine that ends without waiting frees s inside Resume. The returned
    // id then matches nothing, and stopping it does nothing.
    const RoutineHandle id = s->id;
    Resume(s);  // runs to its first wait now
    return id;
}

void Component::StopRoutine(RoutineHandle handle) {
    auto& r = R();
    auto it = r.all.find(handle);
    // A component can stop just its own routines, even with a valid handle from another.
    if (it != r.all.end() && it->second->host == this) it->second->stopped = true;
}

void Component::StopRoutine(std::string_view methodName) {
    // Stops each routine of this host with that name. Setting a flag leaves the map unchanged
    // during the loop, and lets a routine stop itself while it runs.
    for (auto& [id, s] : R().all)
        if (s->host == this && s->name == methodName) s->stopped = true;
}

void Component::StopAllRoutines() {
    RoutineRunner::StopAllFor(this);
}

namespace RoutineRunner {

void StopAllFor(const Component* host) {
    auto& r = R();
    if (r.all.empty()) return;
    for (auto& [id, s] : r.all)
        if (s->host == host) s->stopped = true;
}

void ResumeNextFrame() {
    auto& r = R();
    if (r.frame.empty()) return;
    // Swapped so that routines which wait again go into the emptied list and not into the one
    // being walked.
    r.frameBatch.swap(r.frame);
    const std::int64_t now = Time::frameCount();
    for (RoutineState* s : r.frameBatch) {
        // A wait begun in frame 7 is put back by a pass in frame 7 and resumed in frame 8. Stopped
        // routines skip this and are finished at once.
        if (s->queuedFrame == now && !s->stopped)
            r.frame.push_back(s);  // began waiting this frame
        else
            Resume(s);
    }
    r.frameBatch.clear();
}

void ResumeTimed() {
    auto& r = R();
    if (r.timed.empty()) return;
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Take the due ones out first: resuming may add new waits to the list.
    r.frameBatch.clear();
    for (std::size_t i = 0; i < r.timed.size();) {
        RoutineState* s = r.timed[i];
        // Stopped or hostless routines count as due, so they are freed without waiting out their
        // time. The frame check makes even a wait of 0 seconds last until a later frame.
        const bool due = s->stopped || !s->hostRef ||
                         (s->queuedFrame != Time::frameCount() &&
                          (s->wait == WaitKind::Seconds ? s->wakeAt <= now : s->wakeAt <= real));
        if (due) {
            r.frameBatch.push_back(s);
            // The next entry moves into slot i, so i stays; erasing in place keeps the order of
            // the waits.
            r.timed.erase(r.timed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (RoutineState* s : r.frameBatch) Resume(s);
    r.frameBatch.clear();
}

void ResumeEndOfFrame() {
    auto& r = R();
    if (r.endOfFrame.empty()) return;
    // A routine that waits for the end of the frame again during this pass lands in the other list
    // and runs in the next pass.
    r.endBatch.swap(r.endOfFrame);
    for (RoutineState* s : r.endBatch) Resume(s);
    r.endBatch.clear();
}

// Destroys each coroutine, which runs the destructors of its locals, before freeing the states.
// Must not be called from inside a routine, as a running coroutine cannot be destroyed. nextId
// keeps counting, so old handles do not match new routines.
void Reset() {
    auto& r = R();
    for (auto& [id, s] : r.all)
        if (s->h) s->h.destroy();
    r.all.clear();
    r.frame.clear();
    r.timed.clear();
    r.endOfFrame.clear();
}

}  // namespace RoutineRunner
}  // namespace Tolq::Engine
