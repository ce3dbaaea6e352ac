// SPDX-License-Identifier: MIT
// The shared budget of input bytes: shares that fit run together, a file larger than the budget
// runs alone, and the order of asking is kept so a large file is not passed over for ever.
#include "io/inputBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void waitUntil(const std::function<bool()>& condition) {
    while (!condition())
        std::this_thread::yield();
}

} // namespace

TEST(InputBudget, SharesThatFitRunTogetherAndLargeOnesWaitTheirTurn) {
    InputBudget budget(100);
    InputBudget::Share held = budget.take(60);
    InputBudget::Share small = budget.take(30);
    EXPECT_EQ(budget.inFlight(), 90u);
    small.release();

    std::mutex mutex;
    std::vector<int> order;
    // Ninety-five, so that the ten cannot run beside it either: the order seen is the order
    // served, whatever the threads' timing (with fifty both could run at once and record in
    // either order).
    std::thread large([&] {
        InputBudget::Share share = budget.take(95);
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(95);
    });
    waitUntil([&] { return budget.waiting() == 1; });
    // Ten bytes would fit beside the sixty, but the larger file asked first.
    std::thread later([&] {
        InputBudget::Share share = budget.take(10);
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(10);
    });
    waitUntil([&] { return budget.waiting() == 2; });
    EXPECT_EQ(budget.inFlight(), 60u);
    held.release();
    large.join();
    later.join();
    EXPECT_EQ(order, (std::vector<int>{95, 10}));
    EXPECT_EQ(budget.inFlight(), 0u);
}

// Files larger than the whole budget, from many workers at once: each runs alone and all finish.
TEST(InputBudget, FilesLargerThanTheBudgetRunOneAtATime) {
    InputBudget budget(10);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                InputBudget::Share share = budget.take(1000);
                const int now = ++running;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                --running;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(budget.inFlight(), 0u);
    EXPECT_GE(defaultInputBudget(), std::uint64_t(1) << 20);
}
