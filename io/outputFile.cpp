// SPDX-License-Identifier: MIT
// The compare-before-write output of a conversion.
#include "io/outputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readAt(int descriptor, char* data, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, data, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file shrank while it was compared
            return false;
        }
        data += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

} // namespace

OutputFile::OutputFile(std::string path, WritePolicy policy)
    : path_(std::move(path)), policy_(policy) {}

OutputFile::~OutputFile() {
    if (existing_ >= 0)
        ::close(existing_);
}

bool OutputFile::fail(int error) {
    if (reason_.empty()) {
        reason_ = std::strerror(error);
        failure_ = WriteFailure::System;
    }
    return false;
}

bool OutputFile::failFrom(const ReplacingFile& file) {
    reason_ = file.reason();
    failure_ = file.failure();
    return false;
}

bool OutputFile::open() {
    // Never blocks on a FIFO and never follows a link: anything but a plain file is left to
    // the temporary file's own checks, which refuse it with their reason.
    existing_ = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (existing_ >= 0) {
        struct stat info;
        if (::fstat(existing_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(existing_);
            existing_ = -1;
        } else {
            existingSize_ = std::uint64_t(info.st_size);
        }
    }
    if (existing_ < 0 || policy_ == WritePolicy::Always)
        return begin();
    return true;
}

// Begins the new file with the part of the existing one found equal so far.
bool OutputFile::begin() {
    file_ = std::make_unique<ReplacingFile>(path_);
    if (!file_->open())
        return failFrom(*file_);
    for (std::uint64_t offset = 0; offset < matched_;) {
        const std::size_t size = std::size_t(std::min<std::uint64_t>(matched_ - offset, 1 << 20));
        buffer_.resize(size);
        if (!readAt(existing_, buffer_.data(), size, offset))
            return fail(errno);
        if (!file_->write(buffer_.data(), size))
            return failFrom(*file_);
        offset += size;
    }
    return true;
}

bool OutputFile::write(const char* data, std::size_t size) {
    if (!file_ && existing_ >= 0) {
        if (matched_ + size <= existingSize_) {
            buffer_.resize(size);
            if (!readAt(existing_, buffer_.data(), size, matched_))
                return fail(errno);
            if (std::memcmp(buffer_.data(), data, size) == 0) {
                matched_ += size;
                return true;
            }
        }
        if (!begin())
            return false;
    }
    if (!file_)
        return fail(EBADF);
    if (!file_->write(data, size)) {
        return failFrom(*file_);
    }
    return true;
}

bool OutputFile::commit() {
    if (!file_) {
        if (existing_ >= 0 && matched_ == existingSize_) {
            unchanged_ = true;
            ::close(existing_);
            existing_ = -1;
            return true;
        }
        if (!begin())
            return false;
    }
    if (!file_->commit()) {
        return failFrom(*file_);
    }
    return true;
}

int OutputFile::takeReplaced() {
    const int replaced = existing_;
    existing_ = -1;
    return replaced;
}
