// SPDX-License-Identifier: MIT
// New directory entries are made by a few threads at a time. Creating a file (above all an
// O_TMPFILE one on ext4, which scans the inode bitmap past the numbers just freed) and linking
// it serialise inside the file system on the folder and its inode group, so threads beyond a
// few only queue there, spinning and sleeping on kernel locks, and make every creation slower;
// waiting here instead costs them nothing and leaves the conversion itself fully parallel.
// Four is a property of the file system, not of the machine's cores (measured on ext4 with 15
// cores: 4 about as fast as the best -j, 2 and 6 slower).
#include "io/creationGate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class CreationGate {
  public:
    // A creation takes microseconds, so a waiter first yields a while (a futex sleep and wake
    // per file would cost more than the queue it avoids) and sleeps only after that.
    void acquire() {
        for (int round = 0; round < 64; ++round) {
            if (tryTake())
                return;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        ++sleeping_;
        room_.wait(lock, [&] { return tryTake(); });
        --sleeping_;
    }
    void release() {
        free_.fetch_add(1);
        if (sleeping_.load() > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            room_.notify_one();
        }
    }

  private:
    bool tryTake() {
        int available = free_.load();
        while (available > 0) {
            if (free_.compare_exchange_weak(available, available - 1))
                return true;
        }
        return false;
    }
    std::atomic<int> free_{4};
    std::atomic<int> sleeping_{0};
    std::mutex mutex_;
    std::condition_variable room_;
};

CreationGate& creationGate() {
    static CreationGate gate;
    return gate;
}

} // namespace

CreationPermit::CreationPermit() {
    creationGate().acquire();
}

CreationPermit::~CreationPermit() {
    creationGate().release();
}
