// SPDX-License-Identifier: MIT
// The shared budget of input bytes: a ticket queue under one mutex.
#include "io/inputBudget.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

InputBudget::InputBudget(std::uint64_t total) : total_(total) {}

// The share held so far is given back before the other one is taken over, so its bytes do not stay
// counted. Clearing the other's budget pointer turns its later release into a no-op, which keeps
// bytes from being returned twice.
InputBudget::Share& InputBudget::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = other.budget_;
        bytes_ = other.bytes_;
        other.budget_ = nullptr;
    }
    return *this;
}

// May be called more than once: the first call clears the pointer, so later calls and the
// destructor do nothing.
void InputBudget::Share::release() {
    if (budget_)
        budget_->give(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

// With a total of 100 and 60 in flight, a request for 50 waits, as only 40 are left; one for 150
// waits until nothing is held. While those 150 are out, std::min makes the room 0 instead of
// letting the unsigned subtraction wrap.
InputBudget::Share InputBudget::take(std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    // First in line, and either the bytes fit or nothing else is held: one file larger than the
    // budget still runs, alone.
    changed_.wait(lock, [&] {
        return ticket == serving_ &&
               (inFlight_ == 0 || bytes <= total_ - std::min(total_, inFlight_));
    });
    // Moving on to the next ticket can make another waiter eligible at once, so all are woken;
    // waking a single one might pick a thread whose ticket is not up.
    ++serving_;
    inFlight_ += bytes;
    lock.unlock();
    changed_.notify_all();
    return Share(this, bytes);
}

void InputBudget::give(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inFlight_ -= bytes;
    }
    changed_.notify_all();
}

std::uint64_t InputBudget::inFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
}

// Tickets handed out less tickets served: 5 out and 3 served leave 2 callers in the queue.
std::uint64_t InputBudget::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextTicket_ - serving_;
}

namespace {

// Makes one read of at most 4096 bytes; a failed open or read gives an empty string.
std::string smallFile(const std::string& path) {
    std::string text;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return text;
    char buffer[4096];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got > 0)
        text.assign(buffer, std::size_t(got));
    ::close(descriptor);
    return text;
}

// memory.max of the process's control group (version 2), when it sets a number.
std::uint64_t controlGroupLimit() {
    const std::string groups = smallFile("/proc/self/cgroup");
    const std::size_t start = groups.find("0::");
    if (start == std::string::npos)
        return UINT64_MAX;
    const std::size_t end = groups.find('\n', start);
    // From "0::/a/b" and a line feed this takes "/a/b", the text between the prefix and the line's
    // end.
    const std::string group =
        groups.substr(start + 3, end == std::string::npos ? end : end - start - 3);
    const std::string text = smallFile("/sys/fs/cgroup" + group + "/memory.max");
    // The word "max", which stands for no limit, fails the digit test.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return UINT64_MAX;
    return std::strtoull(text.c_str(), nullptr, 10);
}

} // namespace

std::uint64_t defaultInputBudget() {
    std::uint64_t memory = UINT64_MAX;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        memory = std::uint64_t(pages) * std::uint64_t(pageSize);
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit;
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    memory = std::min(memory, controlGroupLimit());
    if (memory == UINT64_MAX)
        memory = std::uint64_t(4) << 30;
    // 8 GiB of memory gives a budget of 2 GiB; very small limits still give 1 MiB.
    return std::max<std::uint64_t>(memory / 4, std::uint64_t(1) << 20);
}
