/*
 * Checks that SerialQueue runs work one piece after another on its own thread, and that sync(),
 * barrier() and the destructor wait for it. The tests fill local variables from the queue and read
 * them after one of these waits, which is what makes the plain vectors usable without a lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Platform/foundation/SerialQueue.h"

namespace {

TEST(SerialQueue, RunsWorkInOrderOnItsOwnThread) {
    fnd::SerialQueue queue("org.kvtrainer.test");
    std::vector<int> order;
    std::atomic<int> onQueue{0};
    EXPECT_FALSE(queue.isCurrent());
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            order.push_back(i);
            if (queue.isCurrent()) ++onQueue;
        });
    }
    queue.barrier();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(onQueue.load(), 100);
}

TEST(SerialQueue, SyncOnTheQueueRunsAtOnceAndSyncFromOutsideWaits) {
    fnd::SerialQueue queue("org.kvtrainer.test");
    std::vector<int> order;
    queue.sync([&] {
        // Queued behind the running work, this call would wait for itself and hang; run in place
        // it gives 1, 2, 3.
        order.push_back(1);
        // From a delegate call on the queue: it must not wait for itself.
        queue.sync([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Runs 1 to 49 queue their successor and run 50 does not. A barrier that waited just for the work
// present when it was called could return after the first.
TEST(SerialQueue, BarrierWaitsForWorkThatWorkQueued) {
    fnd::SerialQueue queue("org.kvtrainer.test");
    std::atomic<int> depth{0};
    std::function<void()> step = [&] {
        if (++depth < 50) queue.async(step);
    };
    queue.async(step);
    queue.barrier();
    EXPECT_EQ(depth.load(), 50);
}

TEST(SerialQueue, WorkQueuedBeforeTheQueueGoesStillRuns) {
    // Declared outside the block so that it outlives the queue, whose destructor still runs the
    // waiting work.
    std::atomic<int> ran{0};
    {
        fnd::SerialQueue queue("org.kvtrainer.test");
        for (int i = 0; i < 10; ++i) queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 10);
}

}  // namespace
