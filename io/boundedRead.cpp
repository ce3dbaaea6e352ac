// SPDX-License-Identifier: MIT
// Bounded whole-file reads: pieces land in a fixed buffer and are appended to a string whose
// capacity doubles, so no byte is zeroed or copied more than a constant number of times.
#include "io/boundedRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t pieceSize = std::size_t(1) << 16;

ReadResult readFailure(int error) {
    ReadResult result;
    result.missing = error == ENOENT;
    result.reason = "cannot read: " + systemReason(error);
    return result;
}

ReadResult tooLarge(std::uint64_t limit) {
    ReadResult result;
    result.reason = "input larger than " + formatSize(limit);
    return result;
}

ssize_t readSome(int descriptor, char* data, std::size_t size) {
    ssize_t got;
    do
        got = ::read(descriptor, data, size);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

ReadResult readGrowing(int descriptor, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return readFailure(errno);
    if (S_ISDIR(info.st_mode))
        return readFailure(EISDIR);
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        // A plain file says its size: one allocation, and a file larger than the limit fails
        // before anything is read. Reading from its current offset keeps standard input exact.
        const off_t offset = ::lseek(descriptor, 0, SEEK_CUR);
        const std::uint64_t size = std::uint64_t(info.st_size) -
                                   std::min<std::uint64_t>(std::uint64_t(info.st_size),
                                                           std::uint64_t(offset > 0 ? offset : 0));
        if (size > limit)
            return tooLarge(limit);
        bytes.resize(std::size_t(size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = readSome(descriptor, bytes.data() + done, bytes.size() - done);
            if (got < 0) {
                const int error = errno;
                bytes.resize(done);
                return readFailure(error);
            }
            if (got == 0)
                break;
            done += std::size_t(got);
        }
        bytes.resize(done);
    }
    // The rest (all of a pipe; what a plain file gained since fstat) comes in pieces. One byte
    // past the limit is asked for, so that a source of exactly limit bytes still reads whole.
    const std::unique_ptr<char[]> piece(new char[pieceSize]);
    for (;;) {
        const std::uint64_t room = limit - std::min<std::uint64_t>(limit, bytes.size());
        const std::size_t want = std::size_t(std::min<std::uint64_t>(pieceSize, room + 1));
        const ssize_t got = readSome(descriptor, piece.get(), want);
        if (got < 0)
            return readFailure(errno);
        if (got == 0)
            break;
        if (std::uint64_t(got) > room)
            return tooLarge(limit);
        const std::size_t needed = bytes.size() + std::size_t(got);
        if (needed > bytes.capacity()) {
            const std::uint64_t doubled = std::max<std::uint64_t>(
                std::uint64_t(bytes.capacity()) * 2, std::uint64_t(pieceSize));
            bytes.reserve(std::size_t(std::max<std::uint64_t>(std::min(doubled, limit), needed)));
        }
        bytes.append(piece.get(), std::size_t(got));
    }
    ReadResult result;
    result.ok = true;
    return result;
}

ReadResult readSettingsFile(const std::string& path, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return readFailure(errno);
    struct stat info;
    ReadResult result;
    if (::fstat(descriptor, &info) != 0) {
        result = readFailure(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.reason = "not a regular file";
    } else {
        // A plain file never blocks; the flag goes only so that no read can return EAGAIN.
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        result = readGrowing(descriptor, limit, bytes);
    }
    ::close(descriptor);
    return result;
}
