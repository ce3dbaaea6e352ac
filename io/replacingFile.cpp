// SPDX-License-Identifier: MIT
// An unnamed file linked into place for a new output; temporary file and rename otherwise. Nothing
// is synced to disk: the rename alone keeps an interrupted conversion from leaving a half-written
// output, at no cost per file.
//
// The temporary file of "dir/name" is "dir/." + the start of name + random letters, exactly as
// long as name (at least 4 bytes), so a name of 255 bytes still gets one. Every temporary file
// is entered in a fixed table that the signal handler walks with unlink() alone, which is
// async-signal-safe.
#include "io/replacingFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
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

void armSlot(int slot) {
    if (slot >= 0)
        slots[slot].state.store(2);
}

void releaseSlot(int& slot) {
    if (slot >= 0)
        slots[slot].state.store(0);
    slot = -1;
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

mode_t newFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

char randomLetter() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::uint64_t state = [] {
        static std::atomic<std::uint64_t> counter{0};
        std::uint64_t seed =
            std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        seed ^= std::uint64_t(::getpid()) << 32;
        seed ^= (counter++ + 1) * 0x9E3779B97F4A7C15ull;
        seed ^= std::hash<std::thread::id>()(std::this_thread::get_id());
        return seed | 1;
    }();
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return letters[state % (sizeof letters - 1)];
}

// "." + the start of name + random letters: as long as name, and at least 4 bytes.
std::string temporaryName(const std::string& name) {
    const std::size_t length = std::max<std::size_t>(name.size(), 4);
    const std::size_t randomCount = std::min<std::size_t>(6, length - 1);
    std::string result(".");
    result.append(name, 0, length - 1 - randomCount);
    for (std::size_t i = 0; i < randomCount; ++i)
        result.push_back(randomLetter());
    return result;
}

// New directory entries are made by a few threads at a time. Creating a file (above all an
// O_TMPFILE one on ext4, which scans the inode bitmap past the numbers just freed) and linking
// it serialise inside the file system on the folder and its inode group, so threads beyond a
// few only queue there, spinning and sleeping on kernel locks, and make every creation slower;
// waiting here instead costs them nothing and leaves the conversion itself fully parallel.
// Four is a property of the file system, not of the machine's cores (measured on ext4 with 15
// cores: 4 about as fast as the best -j, 2 and 6 slower).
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

class CreationPermit {
  public:
    CreationPermit() { creationGate().acquire(); }
    ~CreationPermit() { creationGate().release(); }
    CreationPermit(const CreationPermit&) = delete;
    CreationPermit& operator=(const CreationPermit&) = delete;
};

} // namespace

void installTemporaryFileCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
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
            action.sa_handler = removeTemporaryFilesAndDie;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            ::sigaction(signalNumber, &action, nullptr);
        }
    });
}

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() {
    cancel();
}

bool ReplacingFile::fail(int error) {
    if (reason_.empty())
        reason_ = std::strerror(error);
    ok_ = false;
    return false;
}

bool ReplacingFile::fail(const char* text) {
    if (reason_.empty())
        reason_ = text;
    ok_ = false;
    return false;
}

bool ReplacingFile::open() {
    installTemporaryFileCleanup();
    mode_t mode = newFileMode();
    bool replacing = false;
    struct stat existing;
    if (::lstat(path_.c_str(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode))
            return fail("output is a symbolic link");
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(existing.st_mode))
            return fail("not a regular file");
        // Only the permission bits: set-user-ID, set-group-ID and sticky bits of a file that
        // may belong to someone else never reach the new file.
        mode = mode_t(existing.st_mode & 0777);
        replacing = true;
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    const std::size_t slash = path_.rfind('/');
    if (slash + 1 == path_.size())
        return fail(EISDIR);
    mode_ = mode;
#ifdef O_TMPFILE
    // A new output is written unnamed and linked into place when complete: no name to clean up
    // on a signal, and no rename. Where the file system cannot, the named temporary file does.
    if (!replacing) {
        const std::string directory =
            slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
        {
            const CreationPermit permit;
            descriptor_ = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        }
        if (descriptor_ >= 0) {
            unnamed_ = true;
            return true;
        }
    }
#endif
    return openNamed(mode);
}

bool ReplacingFile::openNamed(mode_t mode) {
    const std::size_t slash = path_.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    if (name.empty())
        return fail(EISDIR);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = directory + temporaryName(name);
        // Taken before the creation is counted, so that a thread waiting for its turn does not
        // hold up the signal handler, which waits only for creations under way.
        const CreationPermit permit;
        creating.fetch_add(1);
        if (dying.load()) {
            creating.fetch_sub(1);
            return fail(EINTR);
        }
        slot_ = takeSlot(candidate);
        descriptor_ = ::open(candidate.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        const int error = errno;
        if (descriptor_ >= 0) {
            armSlot(slot_);
            creating.fetch_sub(1);
            temporaryPath_ = std::move(candidate);
            break;
        }
        releaseSlot(slot_);
        creating.fetch_sub(1);
        if (error != EEXIST)
            return fail(error);
    }
    if (descriptor_ < 0)
        return fail(EEXIST);
    if (::fchmod(descriptor_, mode) != 0)
        return fail(errno);
    return true;
}

bool ReplacingFile::write(const char* data, std::size_t size) {
    while (ok_ && size > 0) {
        if (descriptor_ < 0)
            return fail(EBADF);
        const ssize_t written = ::write(descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        size -= std::size_t(written);
    }
    return ok_;
}

bool ReplacingFile::close() {
    if (descriptor_ >= 0) {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0 && errno != EINTR)
            fail(errno);
    }
    return ok_;
}

bool ReplacingFile::commit() {
    if (unnamed_)
        return commitUnnamed();
    if (temporaryPath_.empty()) {
        if (ok_)
            fail(EBADF);
        return false;
    }
    if (!close()) {
        cancel();
        return false;
    }
    // The output may have become a link since open: still never follow it.
    struct stat existing;
    if (::lstat(path_.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        fail("output is a symbolic link");
        cancel();
        return false;
    }
    int renameError = 0;
    {
        const CreationPermit permit;
        if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
            renameError = errno;
    }
    if (renameError != 0) {
        fail(renameError);
        cancel();
        return false;
    }
    releaseSlot(slot_);
    temporaryPath_.clear();
    return true;
}

bool ReplacingFile::commitUnnamed() {
    if (!ok_ || descriptor_ < 0) {
        if (ok_)
            fail(EBADF);
        cancel();
        return false;
    }
    // Without privileges an unnamed file is linked through its /proc name; linkat never
    // replaces, so an output that appeared meanwhile is replaced through a named copy.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    int linked = 0;
    {
        const CreationPermit permit;
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
        unnamed_ = false;
        if (!close()) {
            ::unlink(path_.c_str());
            return false;
        }
        return true;
    }
    const int unnamed = descriptor_;
    descriptor_ = -1;
    unnamed_ = false;
    const bool copied = openNamed(mode_) && copyFrom(unnamed);
    ::close(unnamed);
    if (!copied) {
        cancel();
        return false;
    }
    return commit();
}

bool ReplacingFile::copyFrom(int source) {
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(source, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (got == 0)
            return ok_;
        if (!write(buffer, std::size_t(got)))
            return false;
        offset += got;
    }
}

void ReplacingFile::cancel() {
    unnamed_ = false;
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
    releaseSlot(slot_);
}
