// SPDX-License-Identifier: MIT
// Runs a task over the indices 0..count-1 on a fixed number of threads, for a consumer that takes
// the results in index order: the threads run ahead of the consumer by a bounded window, and a
// thread is woken only when it can go on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool {
  public:
    using Task = std::function<void(std::size_t index)>;
    // With fewer than two threads nothing runs in the background: waitFor runs the task on the
    // consumer's thread. A window of 0 counts as 1.
    ThreadPool(std::size_t threads, std::size_t count, std::size_t window, Task task);
    ~ThreadPool(); // waits for the tasks already begun; begins no more
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Returns once task(index) has finished. Called with index 0, 1, 2, ... in turn.
    void waitFor(std::size_t index);
    // The consumer is done with every index below consumed; the threads may run up to
    // consumed + window.
    void release(std::size_t consumed);

  private:
    void work();

    const std::size_t count_;
    const std::size_t window_;
    const std::size_t wakeStep_;
    Task task_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> released_{0};
    std::atomic<std::size_t> awaited_;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<bool> stopping_{false};
    std::size_t lastWake_ = 0;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::condition_variable room_;
    std::vector<std::thread> threads_;
};
