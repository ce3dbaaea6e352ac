// SPDX-License-Identifier: MIT
// The file layer on POSIX calls: names are bytes, reads are bounded, every failure has the
// system's reason.
#include "io/fileIo.h"

#include "io/replacingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        const std::uint64_t size =
            std::uint64_t(info.st_size) - std::uint64_t(offset > 0 ? offset : 0);
        if (size > limit)
            return tooLarge(limit);
        bytes.reserve(std::size_t(size));
    }
    // The buffer only grows when a probe read finds more: a file that said its size is read
    // into exactly that much memory, and nothing ever grows beyond the limit.
    std::size_t capacity = std::size_t(std::min<std::uint64_t>(bytes.capacity(), limit));
    for (;;) {
        if (bytes.size() == capacity) {
            char probe[65536];
            const std::uint64_t room = limit - bytes.size();
            const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof probe, room + 1));
            ssize_t got;
            do
                got = ::read(descriptor, probe, want);
            while (got < 0 && errno == EINTR);
            if (got < 0)
                return readFailure(errno);
            if (got == 0)
                break;
            if (std::uint64_t(got) > room)
                return tooLarge(limit);
            std::uint64_t next = std::max<std::uint64_t>(std::uint64_t(capacity) * 2, 65536);
            next = std::max<std::uint64_t>(next, bytes.size() + std::uint64_t(got));
            next = std::min<std::uint64_t>(next, limit); // got <= room: still holds the probe
            capacity = std::size_t(next);
            bytes.reserve(capacity);
            bytes.append(probe, std::size_t(got));
            continue;
        }
        const std::size_t start = bytes.size();
        bytes.resize(capacity);
        ssize_t got;
        do
            got = ::read(descriptor, bytes.data() + start, capacity - start);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = errno;
            bytes.resize(start);
            return readFailure(error);
        }
        bytes.resize(start + std::size_t(got));
        if (got == 0)
            break;
    }
    ReadResult result;
    result.outcome = ReadOutcome::Read;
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

OutputCheck checkOutput(const std::string& inputPath, const std::string& outputPath,
                        std::string* reason) {
    struct stat output;
    if (::lstat(outputPath.c_str(), &output) != 0) {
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
    if (::access(outputPath.c_str(), W_OK) != 0) {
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
