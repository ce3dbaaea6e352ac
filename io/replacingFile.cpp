// SPDX-License-Identifier: MIT
// An unnamed file linked into place for a new output; temporary file and rename otherwise. Nothing
// is synced to disk: the rename alone keeps an interrupted conversion from leaving a half-written
// output, at no cost per file.
//
// The temporary file of "dir/name" is "dir/." + the start of name + random letters, exactly as
// long as name (at least 4 bytes), so a name of 255 bytes still gets one. Every call names the
// file relative to the folder's descriptor.
#include "io/replacingFile.h"

#include "io/creationGate.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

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

} // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
    const std::size_t slash = path_.rfind('/');
    folderPath_ = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

ReplacingFile::ReplacingFile(int folder, std::string name, std::string path)
    : path_(std::move(path)), folder_(folder), name_(std::move(name)) {
    const std::size_t slash = path_.rfind('/');
    folderPath_ = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
}

ReplacingFile::~ReplacingFile() {
    cancel();
    if (ownsFolder_ && folder_ >= 0)
        ::close(folder_);
}

bool ReplacingFile::fail(int error) {
    if (reason_.empty())
        reason_ = std::strerror(error);
    if (failure_ == WriteFailure::None)
        failure_ = WriteFailure::System;
    ok_ = false;
    return false;
}

bool ReplacingFile::fail(const char* text) {
    if (reason_.empty())
        reason_ = text;
    if (failure_ == WriteFailure::None)
        failure_ = WriteFailure::System;
    ok_ = false;
    return false;
}

bool ReplacingFile::failLink() {
    if (reason_.empty())
        failure_ = WriteFailure::SymbolicLink;
    return fail("output is a symbolic link");
}

bool ReplacingFile::openFolder() {
    if (folder_ >= 0)
        return true;
    const std::string folder = folderPath_.empty() ? std::string(".") : folderPath_;
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return fail(errno);
    ownsFolder_ = true;
    return true;
}

bool ReplacingFile::open(mode_t widest) {
    installTemporaryFileCleanup();
    if (name_.empty())
        return fail(EISDIR);
    if (!openFolder())
        return false;
    mode_t mode = mode_t(newFileMode() & widest & 0777);
    bool replacing = false;
    struct stat existing;
    if (::fstatat(folder_, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode))
            return failLink();
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(existing.st_mode))
            return fail("not a regular file");
        // Only the permission bits: set-user-ID, set-group-ID and sticky bits of a file that
        // may belong to someone else never reach the new file. Nor a read bit widest lacks: the
        // new bytes may come from a file fewer may read (a link planted beside an old output).
        // Write and execute bits stay as the person set them.
        mode = mode_t(existing.st_mode & 0777 & ~(0444 & ~widest));
        replacing = true;
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    mode_ = mode;
#ifdef O_TMPFILE
    // A new output is written unnamed and linked into place when complete: no name to clean up
    // on a signal, and no rename. Where the file system cannot, the named temporary file does.
    if (!replacing) {
        {
            const CreationPermit permit;
            descriptor_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        }
        if (descriptor_ >= 0) {
            // The umask applies to the creation; the bits asked for are set exactly.
            if (::fchmod(descriptor_, mode) != 0)
                return fail(errno);
            unnamed_ = true;
            return true;
        }
    }
#endif
    return openNamed(mode);
}

bool ReplacingFile::openNamed(mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryName(name_);
        std::string candidatePath = folderPath_ + candidate;
        // Taken before the creation is counted, so that a thread waiting for its turn does not
        // hold up the signal handler, which waits only for creations under way.
        const CreationPermit permit;
        if (!entry_.begin(candidatePath))
            return fail(EINTR);
        descriptor_ =
            ::openat(folder_, candidate.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        const int error = errno;
        if (descriptor_ >= 0) {
            entry_.created();
            temporaryName_ = std::move(candidate);
            temporaryPath_ = std::move(candidatePath);
            break;
        }
        entry_.abandoned();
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

void ReplacingFile::keepRecord(std::string record, RecordPlace place) {
    record_ = std::move(record);
    recordPlace_ = place;
}

// The record goes on the file itself while it is still open, so bytes and record appear
// under the name together.
bool ReplacingFile::recordOnFile() {
    if (record_.empty() || descriptor_ < 0)
        return true;
    std::string reason;
    switch (storeRecordAttribute(descriptor_, record_, recordPlace_, &reason)) {
    case RecordStore::InAttribute:
        return true;
    case RecordStore::NeedsFolderFile:
        recordNeedsFolder_ = true;
        return true;
    case RecordStore::Failed:
        break;
    }
    reason_.clear();
    return fail(("cannot keep the record of what was written: " + reason).c_str());
}

bool ReplacingFile::recordInFolder() {
    if (!recordNeedsFolder_)
        return true;
    std::string reason;
    if (storeRecordInFolder(folder_, name_, record_, &reason, folderPath_))
        return true;
    return fail(("cannot keep the record of what was written: " + reason).c_str());
}

bool ReplacingFile::commit() {
    if (unnamed_)
        return commitUnnamed();
    if (temporaryPath_.empty()) {
        if (ok_)
            fail(EBADF);
        return false;
    }
    if (!ok_ || !recordOnFile() || !close()) {
        cancel();
        return false;
    }
    // The output may have become a link since open: still never follow it.
    struct stat existing;
    if (::fstatat(folder_, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(existing.st_mode)) {
        failLink();
        cancel();
        return false;
    }
    int renameError = 0;
    {
        const CreationPermit permit;
        if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0)
            renameError = errno;
    }
    if (renameError != 0) {
        fail(renameError);
        cancel();
        return false;
    }
    entry_.forget();
    temporaryName_.clear();
    temporaryPath_.clear();
    return recordInFolder();
}

bool ReplacingFile::commitUnnamed() {
    if (!ok_ || descriptor_ < 0 || !recordOnFile()) {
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
        linked = ::linkat(AT_FDCWD, self.c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
        unnamed_ = false;
        if (!close()) {
            ::unlinkat(folder_, name_.c_str(), 0);
            return false;
        }
        return recordInFolder();
    }
    const int unnamed = descriptor_;
    descriptor_ = -1;
    unnamed_ = false;
    recordNeedsFolder_ = false;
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
    if (!temporaryName_.empty()) {
        ::unlinkat(folder_, temporaryName_.c_str(), 0);
        temporaryName_.clear();
        temporaryPath_.clear();
    }
    entry_.forget();
}
