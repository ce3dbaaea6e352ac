// SPDX-License-Identifier: MIT
// The ordered thread pool: every task runs once, the consumer sees each finished in turn, the
// threads never run further ahead than the window, and no arrangement of threads, window and
// a slow consumer hangs.
#include "app/batch/threadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct PoolCase {
    std::size_t threads;
    std::size_t count;
    std::size_t window;
    bool slowConsumer;
};

const PoolCase poolCases[] = {
    {1, 10, 4, false}, {2, 1, 1, false},     {4, 100, 1, false},
    {4, 100, 8, true}, {8, 1000, 16, false}, {16, 3, 64, false},
    {3, 200, 5, true}, {4, 0, 4, false},     {15, 2225, 240, false},
};

TEST(ThreadPool, RunsEveryTaskOnceWithinTheWindowInOrderForTheConsumer) {
    for (const PoolCase& c : poolCases) {
        SCOPED_TRACE(testing::Message()
                     << c.threads << " threads, " << c.count << " tasks, window " << c.window);
        std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[c.count]);
        std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[c.count]);
        for (std::size_t i = 0; i < c.count; ++i) {
            runs[i] = 0;
            finished[i] = false;
        }
        std::atomic<std::size_t> consumed{0};
        std::atomic<int> beyondWindow{0};
        std::atomic<int> onConsumerThread{0};
        const std::thread::id consumer = std::this_thread::get_id();
        {
            ThreadPool pool(c.threads, c.count, c.window, [&](std::size_t i) {
                if (i >= consumed.load() + c.window)
                    ++beyondWindow;
                if (std::this_thread::get_id() == consumer)
                    ++onConsumerThread;
                ++runs[i];
                finished[i] = true;
            });
            for (std::size_t i = 0; i < c.count; ++i) {
                pool.waitFor(i);
                EXPECT_TRUE(finished[i].load()) << i;
                if (c.slowConsumer && i % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                consumed = i + 1;
                pool.release(i + 1);
            }
        }
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(beyondWindow.load(), 0);
        if (c.threads < 2)
            EXPECT_EQ(onConsumerThread.load(), int(c.count));
        else
            EXPECT_EQ(onConsumerThread.load(), 0);
    }
}

// A consumer that stops early: the pool ends without running what was never let through.
TEST(ThreadPool, EndsWhenTheConsumerStopsEarly) {
    std::atomic<std::size_t> ran{0};
    {
        ThreadPool pool(4, 1000, 8, [&](std::size_t) { ++ran; });
        for (std::size_t i = 0; i < 10; ++i) {
            pool.waitFor(i);
            pool.release(i + 1);
        }
    }
    EXPECT_GE(ran.load(), 10u);
    EXPECT_LE(ran.load(), 10u + 8u);
}

} // namespace
