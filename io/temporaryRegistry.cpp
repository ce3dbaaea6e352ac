// SPDX-License-Identifier: MIT
// Every temporary file is entered in a fixed table that the signal handler walks with unlink()
// alone, which is async-signal-safe.
#include "io/temporaryRegistry.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int slotCount = 2048;
constexpr std::size_t slotPathSize = 4096;

// state: 0 free, 1 taken and being filled, 3 holds a path whose file may be about to be
// created, 2 holds the path of a temporary file. The handler removes the paths of states 2
// and 3 (a path that does not exist yet costs one failed unlink) and never reads a slot that is
// being filled.
//
// Other threads run on while the handler does, and until the process is gone, so a file could
// be created just after the handler looked. Creation is therefore counted: the handler first
// raises "dying", which makes every later creation give up before it creates anything, then
// waits (a bounded time, since it may have interrupted a creation on its own thread) until the
// creations under way are entered in the table, and only then removes what the table holds.
// No member initializer: the table is zero-initialized as static storage, so it costs nothing
// until a slot is used (an initializer would write, and so map, every one of its pages at
// start-up).
struct Slot {
    std::atomic<int> state;
    char path[slotPathSize];
};
Slot slots[slotCount];
std::atomic<bool> dying{false};
std::atomic<int> creating{0};

int takeSlot(const std::string& path) {
    if (path.size() >= slotPathSize)
        return -1;
    for (int i = 0; i < slotCount; ++i) {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(3);
            return i;
        }
    }
    return -1;
}

extern "C" void removeTemporaryFilesAndDie(int signalNumber) {
    const int saved = errno;
    dying.store(true);
    for (int wait = 0; wait < 500 && creating.load() > 0; ++wait) {
        struct timespec pause = {0, 1000000}; // 1 ms; nanosleep is async-signal-safe
        ::nanosleep(&pause, nullptr);
    }
    for (Slot& slot : slots) {
        const int state = slot.state.load();
        if (state == 2 || state == 3)
            ::unlink(slot.path);
    }
    // SA_RESETHAND has put back the default action; the signal is delivered again, and ends
    // the process with its usual status, as soon as the handler returns.
    ::raise(signalNumber);
    errno = saved;
}

// SIGPIPE and SIGXFSZ also come from the process's own writes (into a closed pipe, past the file
// size limit); the kernel sends those as from the process itself. Such a write then fails with
// EPIPE or EFBIG, and its caller says so and goes on. Sent by anyone else, they end the process
// like the others.
extern "C" void removeTemporaryFilesUnlessOwnWrite(int signalNumber, siginfo_t* info, void*) {
    if (info && info->si_code == SI_USER && (info->si_pid == 0 || info->si_pid == ::getpid()))
        return;
    struct sigaction reset;
    std::memset(&reset, 0, sizeof reset);
    reset.sa_handler = SIG_DFL;
    sigemptyset(&reset.sa_mask);
    ::sigaction(signalNumber, &reset, nullptr);
    removeTemporaryFilesAndDie(signalNumber);
}

} // namespace

void installTemporaryFileCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ}) {
            struct sigaction old;
            if (::sigaction(signalNumber, nullptr, &old) != 0)
                continue;
            // An ignored signal stays ignored (nohup), and a handler of the caller stays.
            if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler != SIG_DFL)
                continue;
            if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction != nullptr)
                continue;
            struct sigaction action;
            std::memset(&action, 0, sizeof action);
            sigemptyset(&action.sa_mask);
            if (signalNumber == SIGPIPE || signalNumber == SIGXFSZ) {
                action.sa_sigaction = removeTemporaryFilesUnlessOwnWrite;
                action.sa_flags = SA_SIGINFO;
            } else {
                action.sa_handler = removeTemporaryFilesAndDie;
                action.sa_flags = SA_RESETHAND;
            }
            ::sigaction(signalNumber, &action, nullptr);
        }
    });
}

bool TemporaryEntry::begin(const std::string& path) {
    creating.fetch_add(1);
    if (dying.load()) {
        creating.fetch_sub(1);
        return false;
    }
    slot_ = takeSlot(path);
    return true;
}

void TemporaryEntry::created() {
    if (slot_ >= 0)
        slots[slot_].state.store(2);
    creating.fetch_sub(1);
}

void TemporaryEntry::abandoned() {
    forget();
    creating.fetch_sub(1);
}

void TemporaryEntry::forget() {
    if (slot_ >= 0)
        slots[slot_].state.store(0);
    slot_ = -1;
}
