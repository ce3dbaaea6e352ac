// SPDX-License-Identifier: MIT
// The ordered thread pool. A finished task wakes the consumer only when the consumer waits for
// exactly that index, and the consumer wakes the waiting threads by quarters of the window, so
// there is no wake-up per task for threads that would go straight back to sleep.
#include "app/batch/threadPool.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::size_t nobody = std::numeric_limits<std::size_t>::max();
}

ThreadPool::ThreadPool(std::size_t threads, std::size_t count, std::size_t window, Task task)
    : count_(count), window_(std::max<std::size_t>(window, 1)),
      wakeStep_(std::max<std::size_t>(window_ / 4, 1)), task_(std::move(task)),
      done_(new std::atomic<bool>[count]), awaited_(nobody) {
    for (std::size_t i = 0; i < count; ++i)
        done_[i].store(false, std::memory_order_relaxed);
    if (threads < 2)
        return;
    threads = std::min(threads, count);
    for (std::size_t t = 0; t < threads; ++t)
        threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_.store(true);
    }
    room_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ThreadPool::work() {
    for (std::size_t i = next_++; i < count_ && !stopping_.load(); i = next_++) {
        if (i >= released_.load() + window_) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            room_.wait(lock, [&] { return stopping_.load() || i < released_.load() + window_; });
            --waiting_;
            if (stopping_.load())
                return;
        }
        task_(i);
        done_[i].store(true);
        // Both sides use sequentially consistent order: either the consumer sees the task done
        // before it sleeps, or this thread sees the consumer waiting for it.
        if (awaited_.load() == i) {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.notify_one();
        }
    }
}

void ThreadPool::waitFor(std::size_t index) {
    if (threads_.empty()) {
        task_(index);
        return;
    }
    if (done_[index].load())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    awaited_.store(index);
    finished_.wait(lock, [&] { return done_[index].load(); });
    awaited_.store(nobody);
}

void ThreadPool::release(std::size_t consumed) {
    released_.store(consumed);
    if (threads_.empty() || waiting_.load() == 0)
        return;
    if (consumed < lastWake_ + wakeStep_ && consumed < count_)
        return;
    lastWake_ = consumed;
    std::lock_guard<std::mutex> lock(mutex_);
    room_.notify_all();
}
