#pragma once
// The core of the main-thread queue, free of the engine so it can be built alone (the thread
// sanitizer test builds only this). Two lists, each with its own lock that is held only to append
// or to move a batch out; batches run outside the locks, so an action may queue more work, which
// waits for the next drain. An action that throws is reported and the rest of its batch still
// runs, in order: a throwing callback must not swallow the ones queued after it (a reward the
// player watched a video for).
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace Tolq {

template <class Action, class Param>
class LoomQueue {
public:
    struct NoDelayedQueueItem {
        Action action;
        Param param;
    };
    struct DelayedQueueItem {
        double time;  // due time on the game clock, seconds
        Action action;
        Param param;
    };

    // Safe from any thread.
    void Queue(Action action, Param param) {
        std::lock_guard lock(m_actionsLock);
        _actions.push_back({std::move(action), std::move(param)});
    }
    void QueueDelayed(Action action, Param param, double delay) {
        const double due = Now() + delay;
        std::lock_guard lock(m_delayedLock);
        _delayed.push_back({due, std::move(action), std::move(param)});
    }

    // The game clock as of the last drain; producers on other threads read it for due times.
    double Now() const { return m_now.load(std::memory_order_acquire); }
    void SetNow(double now) { m_now.store(now, std::memory_order_release); }

    // One drain on the main thread: the immediate batch, then the delayed items due by now.
    // onError(std::exception_ptr) is called for each action that threw.
    template <class OnError>
    void Drain(double now, OnError&& onError) {
        SetNow(now);
        {
            std::lock_guard lock(m_actionsLock);
            _currentActions.clear();
            std::swap(_currentActions, _actions);
        }
        for (auto& item : _currentActions) run(item.action, item.param, onError);
        _currentActions.clear();

        {
            std::lock_guard lock(m_delayedLock);
            _currentDelayed.clear();
            std::size_t keep = 0;
            for (std::size_t i = 0; i < _delayed.size(); ++i) {
                if (_delayed[i].time <= now)
                    _currentDelayed.push_back(std::move(_delayed[i]));
                else if (keep != i)
                    _delayed[keep++] = std::move(_delayed[i]);
                else
                    ++keep;
            }
            _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(keep), _delayed.end());
        }
        for (auto& item : _currentDelayed) run(item.action, item.param, onError);
        _currentDelayed.clear();
    }

    // Drops everything queued (tests).
    void Clear() {
        std::scoped_lock lock(m_actionsLock, m_delayedLock);
        _actions.clear();
        _delayed.clear();
    }

    std::size_t PendingCount() {
        std::scoped_lock lock(m_actionsLock, m_delayedLock);
        return _actions.size() + _delayed.size();
    }

private:
    template <class OnError>
    static void run(Action& action, Param& param, OnError& onError) {
        try {
            action(param);
        } catch (...) {
            onError(std::current_exception());
        }
    }

    std::mutex m_actionsLock;
    std::mutex m_delayedLock;
    std::vector<NoDelayedQueueItem> _actions;
    std::vector<DelayedQueueItem> _delayed;
    // Only the draining thread touches the current batches.
    std::vector<NoDelayedQueueItem> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
    std::atomic<double> m_now{0};
};

}  // namespace Tolq
