#pragma once
// The process thread pool: a few workers for background jobs, and a timer that hands jobs to the
// workers after a delay in real time. Jobs must not throw; the pool logs and drops what escapes.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tolq::Engine::Platform {

class ThreadPool {
public:
    using Job = std::function<void()>;

    // The shared pool (created on first use, joined at exit).
    static ThreadPool& Shared();

    explicit ThreadPool(unsigned workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Post(Job job);
    void PostDelayed(std::chrono::milliseconds delay, Job job);
    // Waits until no job is queued, delayed or running (tests).
    void WaitIdle();

private:
    void work();
    void time();

    struct Timed {
        std::chrono::steady_clock::time_point due;
        Job job;
    };
    std::mutex m_lock;
    std::condition_variable m_wake, m_timerWake, m_idle;
    std::deque<Job> m_jobs;
    std::vector<Timed> m_timed;
    unsigned m_running = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
    std::thread m_timer;
};

}  // namespace Tolq::Engine::Platform
