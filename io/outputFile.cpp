// SPDX-License-Identifier: MIT
// The compare-before-write output of a conversion. What is written is always the new bytes: when
// a difference comes after a matched stretch, that stretch is copied from the existing file and
// checked against the checksum of the new bytes it stands for, so a file edited while it was
// compared cannot slip into the output.
#include "io/outputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads size bytes at offset; false with errno, or with *shrank when the file ended early.
bool readAt(int descriptor, char* data, std::size_t size, std::uint64_t offset, bool* shrank) {
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, data, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                *shrank = true;
            return false;
        }
        data += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

OutputFile::OutputFile(std::string path, WritePolicy policy)
    : path_(std::move(path)), policy_(policy) {
    const std::size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

OutputFile::OutputFile(int folder, std::string name, std::string path, WritePolicy policy)
    : path_(std::move(path)), folder_(folder), name_(std::move(name)), policy_(policy) {}

OutputFile::~OutputFile() {
    file_.reset();
    if (existing_ >= 0)
        ::close(existing_);
    if (ownsFolder_)
        ::close(folder_);
}

std::unique_ptr<ReplacingFile> OutputFile::makeFile() const {
    return std::make_unique<ReplacingFile>(folder_, name_, path_);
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

bool OutputFile::refuse(OutputRefusal refusal) {
    if (refusal_ == OutputRefusal::None) {
        refusal_ = refusal;
        failure_ = WriteFailure::System;
        reason_ = refusal == OutputRefusal::ChangedSinceWritten
                      ? "changed since it was written (or not written by f77cxx)"
                      : "changed while being compared";
    }
    file_.reset();
    return false;
}

// The existing file was written to, replaced or cut since it was opened.
bool OutputFile::existingChanged() const {
    struct stat now;
    return existing_ >= 0 && (::fstat(existing_, &now) != 0 || !sameState(now, existingInfo_));
}

bool OutputFile::open() {
    if (folder_ < 0) {
        const std::size_t slash = path_.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
        folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0)
            return fail(errno);
        ownsFolder_ = true;
    }
    if (name_.empty())
        return fail(EISDIR);
    // Never blocks on a FIFO and never follows a link: anything but a plain file is left to
    // the temporary file's own checks, which refuse it with their reason.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    existing_ = ::openat(folder_, name_.c_str(), flags);
    if (existing_ >= 0) {
        if (::fstat(existing_, &existingInfo_) != 0 || !S_ISREG(existingInfo_.st_mode)) {
            ::close(existing_);
            existing_ = -1;
        }
    }
    if (existing_ < 0 || policy_ == WritePolicy::Always)
        return begin();
    return true;
}

// Begins the new file with the part of the existing one found equal so far. An existing file
// whose bytes are not those recorded for it is kept, unless told otherwise.
bool OutputFile::begin() {
    if (existing_ >= 0 && changed_ == ChangedOutput::Keep) {
        std::string why;
        const RecordMatch match =
            checkRecord(folder_, name_, existing_, RecordPlace::Attribute, &why);
        if (match == RecordMatch::Unreadable) {
            reason_ = why;
            failure_ = WriteFailure::System;
            return false;
        }
        if (match != RecordMatch::Matches)
            return refuse(OutputRefusal::ChangedSinceWritten);
    }
    file_ = makeFile();
    if (!file_->open(widest_))
        return failFrom(*file_);
    OutputChecksum copied;
    for (std::uint64_t offset = 0; offset < matched_;) {
        const std::size_t size = std::size_t(std::min<std::uint64_t>(matched_ - offset, 1 << 20));
        buffer_.resize(size);
        bool shrank = false;
        if (!readAt(existing_, buffer_.data(), size, offset, &shrank))
            return shrank ? refuse(OutputRefusal::ChangedWhileCompared) : fail(errno);
        copied.add(buffer_.data(), size);
        if (!file_->write(buffer_.data(), size))
            return failFrom(*file_);
        offset += size;
    }
    // All bytes handed over so far matched, so written_ holds exactly the stretch copied.
    if (matched_ > 0 && copied.digest() != written_.digest())
        return refuse(OutputRefusal::ChangedWhileCompared);
    return true;
}

bool OutputFile::write(const char* data, std::size_t size) {
    if (refusal_ != OutputRefusal::None)
        return false;
    if (!file_ && existing_ >= 0) {
        if (matched_ + size <= std::uint64_t(existingInfo_.st_size)) {
            buffer_.resize(size);
            bool shrank = false;
            if (!readAt(existing_, buffer_.data(), size, matched_, &shrank))
                return shrank ? refuse(OutputRefusal::ChangedWhileCompared) : fail(errno);
            if (std::memcmp(buffer_.data(), data, size) == 0) {
                matched_ += size;
                written_.add(data, size);
                return true;
            }
        }
        if (!begin())
            return false;
    }
    if (!file_)
        return fail(EBADF);
    written_.add(data, size);
    if (!file_->write(data, size))
        return failFrom(*file_);
    return true;
}

bool OutputFile::commit() {
    if (refusal_ != OutputRefusal::None)
        return false;
    if (!file_) {
        if (existing_ >= 0 && matched_ == std::uint64_t(existingInfo_.st_size)) {
            if (existingChanged())
                return refuse(OutputRefusal::ChangedWhileCompared);
            // The bytes are those f77cxx writes: an output of an earlier version, or one whose
            // record was lost, gets its record now. Failing to add it changes nothing here.
            const std::string record = written_.record();
            if (recordOf(folder_, name_, existing_, RecordPlace::Attribute) != record &&
                storeRecordAttribute(existing_, record, RecordPlace::Attribute, nullptr) ==
                    RecordStore::NeedsFolderFile)
                storeRecordInFolder(folder_, name_, record, nullptr, folderPath());
            unchanged_ = true;
            ::close(existing_);
            existing_ = -1;
            return true;
        }
        if (!begin())
            return false;
    }
    // A file edited while it was compared is left as the person left it.
    if (existingChanged()) {
        file_->cancel();
        return refuse(OutputRefusal::ChangedWhileCompared);
    }
    file_->keepRecord(written_.record());
    if (!file_->commit())
        return failFrom(*file_);
    return true;
}

std::string OutputFile::folderPath() const {
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
}

int OutputFile::takeReplaced() {
    const int replaced = existing_;
    existing_ = -1;
    return replaced;
}
