// SPDX-License-Identifier: MIT
// The file layer on POSIX calls: names are bytes, reads are bounded, every failure has the
// system's reason.
#include "io/fileIo.h"

#include "io/replacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

std::string formatSize(std::uint64_t size) {
    const struct {
        std::uint64_t unit;
        const char* name;
    } units[] = {{std::uint64_t(1) << 60, "EiB"}, {std::uint64_t(1) << 50, "PiB"},
                 {std::uint64_t(1) << 40, "TiB"}, {std::uint64_t(1) << 30, "GiB"},
                 {std::uint64_t(1) << 20, "MiB"}, {std::uint64_t(1) << 10, "KiB"}};
    if (size > 0) {
        for (const auto& unit : units) {
            if (size % unit.unit == 0)
                return std::to_string(size / unit.unit) + ' ' + unit.name;
        }
    }
    return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

std::string systemReason(int error) {
    return std::strerror(error);
}

namespace {

// Length of the valid UTF-8 sequence at the start of text, or 0; C1 controls count as invalid.
std::size_t printableSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return (first >= 0x20 && first != 0x7f) ? 1 : 0;
    std::size_t length;
    std::uint32_t code;
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
        code = first & 0x1f;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        code = first & 0x0f;
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (overlong || surrogate || code > 0x10ffff || (code >= 0x80 && code <= 0x9f))
        return 0;
    return length;
}

constexpr std::size_t pieceSize = std::size_t(1) << 16;

ssize_t readSome(int descriptor, char* data, std::size_t size) {
    ssize_t got;
    do
        got = ::read(descriptor, data, size);
    while (got < 0 && errno == EINTR);
    return got;
}

ReadResult tooLarge(std::uint64_t limit) {
    ReadResult result;
    result.outcome = ReadOutcome::TooLarge;
    result.detail = formatSize(limit);
    result.reason = "input larger than " + result.detail;
    return result;
}

} // namespace

ReadResult readFailure(int error) {
    ReadResult result;
    result.outcome = error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    result.detail = systemReason(error);
    result.reason = "cannot read: " + result.detail;
    return result;
}

std::string printableName(std::string_view name) {
    static const char hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = printableSequence(name);
        if (length > 0) {
            result.append(name.substr(0, length));
            name.remove_prefix(length);
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(name[0]);
        result += "\\x";
        result += hex[byte >> 4];
        result += hex[byte & 15];
        name.remove_prefix(1);
    }
    return result;
}

ReadResult readDescriptorBytes(int descriptor, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return readFailure(errno);
    if (S_ISDIR(info.st_mode))
        return readFailure(EISDIR);
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        // A regular file says its size: one allocation, and a file larger than the limit
        // fails before anything is read. Reading from its current offset keeps stdin exact.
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
    // The rest (all of a pipe; what a plain file gained since fstat) comes in pieces, appended
    // to a buffer whose capacity doubles: linear time however small the pieces, and never more
    // than the limit held. One byte past the limit is asked for, so that a source of exactly
    // limit bytes still reads whole.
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
    result.outcome = ReadOutcome::Read;
    result.permissions = unsigned(info.st_mode & 0777);
    return result;
}

ReadResult readFileBytes(const std::string& path, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    // A FIFO named as input waits for its writer, as any reader of a FIFO does; opening it
    // without waiting would read it as empty and write an empty output in its place.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return readFailure(errno);
    ReadResult result = readDescriptorBytes(descriptor, limit, bytes);
    ::close(descriptor);
    return result;
}

ReadResult readSettingsBytes(const std::string& path, std::uint64_t limit, std::string& bytes) {
    bytes.clear();
    // Opened without waiting: a FIFO or a device never holds settings, and must not hang the
    // program before it starts.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return readFailure(errno);
    struct stat info;
    ReadResult result;
    if (::fstat(descriptor, &info) != 0) {
        result = readFailure(errno);
    } else if (S_ISDIR(info.st_mode)) {
        result = readFailure(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        result.detail = "not a regular file";
        result.reason = "cannot read: " + result.detail;
    } else {
        // A plain file never blocks; the flag goes only so that no read can say EAGAIN.
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        result = readDescriptorBytes(descriptor, limit, bytes);
    }
    ::close(descriptor);
    return result;
}

OutputCheck checkOutput(const std::string& inputPath, const std::string& outputPath,
                        std::string* reason, int folder) {
    // In a folder already open, the output is its last component.
    const std::size_t slash = outputPath.rfind('/');
    const std::string name = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    const int base = folder >= 0 ? folder : AT_FDCWD;
    const char* at = folder >= 0 ? name.c_str() : outputPath.c_str();
    struct stat output;
    if (::fstatat(base, at, &output, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return OutputCheck::Writable;
        if (reason)
            *reason = systemReason(errno);
        return OutputCheck::NotReplaceable;
    }
    // A link is never followed, wherever it points: the link and its target stay untouched.
    if (S_ISLNK(output.st_mode))
        return OutputCheck::SymbolicLink;
    struct stat input;
    if (!inputPath.empty() && ::stat(inputPath.c_str(), &input) == 0 &&
        input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        return OutputCheck::ReplacesInput;
    if (S_ISDIR(output.st_mode)) {
        if (reason)
            *reason = systemReason(EISDIR);
        return OutputCheck::NotReplaceable;
    }
    if (!S_ISREG(output.st_mode)) {
        if (reason)
            *reason = "not a regular file";
        return OutputCheck::NotReplaceable;
    }
    if (::faccessat(base, at, W_OK, 0) != 0) {
        if (reason)
            *reason = systemReason(errno);
        return OutputCheck::NotReplaceable;
    }
    return OutputCheck::Writable;
}

std::string outputCheckReason(OutputCheck check, const std::string& detail) {
    switch (check) {
    case OutputCheck::Writable:
        return std::string();
    case OutputCheck::ReplacesInput:
        return "output would replace the input";
    case OutputCheck::SymbolicLink:
        return "output is a symbolic link";
    case OutputCheck::NotReplaceable:
        break;
    }
    return detail;
}

bool writeOutputFile(const std::string& outputPath, std::string_view bytes, std::string* reason) {
    ReplacingFile output(outputPath);
    if (output.open() && output.write(bytes.data(), bytes.size()) && output.commit())
        return true;
    if (reason)
        *reason = output.reason();
    return false;
}

bool writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool makeDirectories(const std::string& path, std::string* reason) {
    std::size_t position = 0;
    while (position <= path.size()) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > 0 && slash > position) {
            const std::string prefix = path.substr(0, slash);
            if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
                if (reason)
                    *reason = systemReason(errno);
                return false;
            }
        }
        position = slash + 1;
    }
    struct stat info;
    const int error = ::stat(path.c_str(), &info) != 0 ? errno
                      : S_ISDIR(info.st_mode)          ? 0
                                                       : ENOTDIR;
    if (error != 0 && reason)
        *reason = systemReason(error);
    return error == 0;
}
