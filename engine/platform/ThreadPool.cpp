/*
 * Runs posted jobs on worker threads, started in the order they were queued, and keeps delayed
 * ones in a second list until a timer thread moves them across. One mutex guards both lists, the
 * running count and the stop flag. Jobs themselves run with it released, so they may post further
 * jobs.
 */
#include "engine/platform/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace Tolq::Engine::Platform {

ThreadPool& ThreadPool::Shared() {
    // hardware_concurrency may return 0 when the count is unknown; the floor of 4 covers that too.
    static ThreadPool pool(std::max(4u, std::thread::hardware_concurrency()));
    return pool;
}

ThreadPool::ThreadPool(unsigned workers) {
    for (unsigned i = 0; i < std::max(1u, workers); ++i) m_workers.emplace_back([this] { work(); });
    m_timer = std::thread([this] { time(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_timerWake.notify_all();
    for (auto& t : m_workers) t.join();
    m_timer.join();
}

void ThreadPool::Post(Job job) {
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void ThreadPool::PostDelayed(std::chrono::milliseconds delay, Job job) {
    {
        std::lock_guard lock(m_lock);
        m_timed.push_back({std::chrono::steady_clock::now() + delay, std::move(job)});
    }
    m_timerWake.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return m_jobs.empty() && m_timed.empty() && m_running == 0; });
}

void ThreadPool::work() {
    std::unique_lock lock(m_lock);
    for (;;) {
        // Stopping does not cut the queue short: a worker leaves only once m_jobs is empty, so
        // jobs already queued still run.
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(Cat("Thread pool job failed: ", e.what()));
        } catch (...) {
            Log::Error("Thread pool job failed");
        }
        // The job's captures are destroyed before the lock is retaken and the count drops: their
        // destructors may post again, and WaitIdle returns only after they are gone.
        job = nullptr;
        lock.lock();
        --m_running;
        if (m_jobs.empty() && m_timed.empty() && m_running == 0) m_idle.notify_all();
    }
}

void ThreadPool::time() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        if (m_timed.empty()) {
            m_timerWake.wait(lock);
            continue;
        }
        auto first = std::min_element(m_timed.begin(), m_timed.end(),
                                      [](const Timed& a, const Timed& b) { return a.due < b.due; });
        if (first->due > std::chrono::steady_clock::now()) {
            // A copy: the list may grow (and move) while the lock is released.
            const auto due = first->due;
            // A newly posted job or the stop ends this wait early; the loop then looks for the
            // earliest job afresh.
            m_timerWake.wait_until(lock, due);
            continue;
        }
        // Moved to the workers in the same step, so WaitIdle never sees it in neither list.
        m_jobs.push_back(std::move(first->job));
        m_timed.erase(first);
        m_wake.notify_one();
    }
}

}  // namespace Tolq::Engine::Platform
