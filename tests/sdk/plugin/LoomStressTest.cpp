// The main-thread queue under load: eight producers queue a million items while the main thread
// drains; nothing is lost, each producer's items run in the order it queued them. Built on its own
// with the thread sanitizer.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/plugin/LoomQueue.h"

namespace {

constexpr int kProducers = 8;
constexpr int kPerProducer = 125000;

struct Item {
    int producer = 0;
    int seq = 0;
};

TEST(LoomStress, EightProducersAMillionItemsNothingLostOrderKept) {
    Tolq::LoomQueue<std::function<void(const Item&)>, Item> q;
    std::vector<int> next(kProducers, 0);  // only the draining thread touches it
    long long ran = 0, outOfOrder = 0, delayedRan = 0;
    auto action = [&](const Item& it) {
        if (next[it.producer] != it.seq) ++outOfOrder;
        next[it.producer] = it.seq + 1;
        ++ran;
    };
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                q.Queue(action, Item{p, i});
                // Delayed items go through the other lock at the same time.
                if (i % 1000 == 0)
                    q.QueueDelayed([&](const Item&) { ++delayedRan; }, Item{p, i}, 0.5);
            }
            done.fetch_add(1);
        });
    double now = 0;
    int errors = 0;
    while (done.load() < kProducers) {
        q.Drain(now += 1.0 / 60, [&](std::exception_ptr) { ++errors; });
        // The queue may be drained from within an action without deadlock: it only appends.
    }
    for (auto& t : producers) t.join();
    q.Drain(now += 1.0, [&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(ran, static_cast<long long>(kProducers) * kPerProducer);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(delayedRan, kProducers * (kPerProducer / 1000));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(q.PendingCount(), 0u);
}

TEST(LoomStress, AnActionQueuedByARunningActionWaitsForTheNextDrain) {
    Tolq::LoomQueue<std::function<void(const int&)>, int> q;
    std::vector<int> order;
    std::thread producer([&] {
        q.Queue(
            [&](const int&) {
                order.push_back(1);
                q.Queue([&](const int&) { order.push_back(3); }, 0);
            },
            0);
        q.Queue([&](const int&) { order.push_back(2); }, 0);
    });
    producer.join();
    q.Drain(0, [](std::exception_ptr) {});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    q.Drain(0, [](std::exception_ptr) {});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
