// SPDX-License-Identifier: MIT
// Output folders under directory descriptors: openat with O_NOFOLLOW and O_DIRECTORY for every
// component, mkdirat for a missing one.
#include "io/safeDirs.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Always returns false, so a caller can set the reason and leave in one statement. A null reason
// is allowed and the text is then dropped.
bool fail(std::string* reason, int error) {
    if (reason)
        *reason = std::strerror(error);
    return false;
}

bool failText(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

// Splits at slashes and drops empty parts and ".", so "a//./b/" gives "a" and "b". A ".." is kept
// for the caller to judge. The parts are views into path, whose text must outlive them.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        // Without the npos case, npos + 1 would wrap to 0, nothing would be removed and the loop
        // would never end.
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return parts;
}

// O_PATH: a folder needs no read permission to have files made in it.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens one component below parent. A link, a file in the way and a component that vanished
// each get their own reason.
int openComponent(int parent, const std::string& name, FolderCreation creation,
                  std::string* reason) {
    // A round that finds the component missing makes it, and the next round opens it. The bound
    // ends the loop if something keeps removing the folder in between.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int descriptor = ::openat(parent, name.c_str(), folderFlags);
        if (descriptor >= 0)
            return descriptor;
        // Kept at once, since the fstatat below may overwrite errno.
        const int error = errno;
        // A link refused by these flags can show up under either error, so the entry itself is
        // looked at to tell a link from a plain file.
        if (error == ELOOP || error == ENOTDIR) {
            struct stat info;
            if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                failText(reason, linkComponentReason);
                return -1;
            }
            fail(reason, error == ELOOP ? ENOTDIR : error);
            return -1;
        }
        if (error != ENOENT || creation == FolderCreation::ExistingOnly) {
            fail(reason, error);
            return -1;
        }
        // Another worker (or run) may make it at the same moment; either way it is opened next.
        if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
            fail(reason, errno);
            return -1;
        }
    }
    fail(reason, ENOENT);
    return -1;
}

} // namespace

FolderHandle::~FolderHandle() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// The old descriptor is closed before the new one is taken over. Without the self check, a handle
// assigned to itself would end up holding a descriptor it had just closed.
FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = other.release();
    }
    return *this;
}

// The caller now has to close the descriptor; the handle's destructor no longer does.
int FolderHandle::release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

// folder is assigned only on success, so a failure leaves the caller's handle as it was.
bool openRootFolder(const std::string& path, FolderCreation creation, FolderHandle& folder,
                    std::string* reason) {
    const std::string name = path.empty() ? std::string(".") : path;
    int descriptor = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT && creation == FolderCreation::CreateMissing) {
        std::size_t position = 0;
        // Makes each prefix in turn: "a/b/c" gives "a", "a/b", "a/b/c". A leading or doubled slash
        // yields an empty component, which the slash > position test skips.
        while (position <= name.size()) {
            std::size_t slash = name.find('/', position);
            if (slash == std::string::npos)
                slash = name.size();
            if (slash > position) {
                const std::string prefix = name.substr(0, slash);
                // EEXIST also covers a plain file in the way; the next mkdir or the final open
                // then reports it.
                if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
                    return fail(reason, errno);
            }
            position = slash + 1;
        }
        descriptor = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (descriptor < 0)
        return fail(reason, errno);
    folder = FolderHandle(descriptor);
    return true;
}

bool openFolderBelow(int root, std::string_view relative, FolderCreation creation,
                     FolderHandle& folder, std::string* reason) {
    // A handle of its own, so that the caller may close it whatever root is.
    FolderHandle current(::openat(root, ".", folderFlags));
    if (!current.valid())
        return fail(reason, errno);
    for (const std::string_view part : components(relative)) {
        if (part == "..")
            return failText(reason, linkComponentReason);
        const int next = openComponent(current.get(), std::string(part), creation, reason);
        if (next < 0)
            return false;
        // The parent is closed here, once its child is open, so at most two descriptors of the
        // walk are held at a time.
        current = FolderHandle(next);
    }
    folder = std::move(current);
    return true;
}

bool folderIdentity(int folder, FolderIdentity& identity) {
    struct stat info;
    if (::fstat(folder, &info) != 0)
        return false;
    identity = {info.st_dev, info.st_ino};
    return true;
}

// If only "out" exists, "out/new/a.cpp" becomes "device:inode/new/a.cpp", with the numbers of
// "out".
std::string outputPathKey(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const bool absolute = !path.empty() && path[0] == '/';
    const std::vector<std::string_view> parts = components(folder);
    // Tries the longest prefix first: two parts give kept = 2, 1, 0. The test comes before the
    // decrement, so the unsigned counter is never used after wrapping.
    for (std::size_t kept = parts.size() + 1; kept-- > 0;) {
        std::string prefix = absolute ? "/" : "";
        for (std::size_t i = 0; i < kept; ++i) {
            if (i > 0)
                prefix += '/';
            prefix.append(parts[i]);
        }
        if (prefix.empty())
            prefix = ".";
        struct stat info;
        // stat follows links, unlike the opening functions above, and so a link and its target get
        // the same identity.
        if (::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        std::string key = std::to_string(std::uint64_t(info.st_dev)) + ':' +
                          std::to_string(std::uint64_t(info.st_ino));
        for (std::size_t i = kept; i < parts.size(); ++i)
            key.append("/").append(parts[i]);
        return key + '/' + name;
    }
    // Reached only when not even "/" or "." could be examined; the bare text then serves as key.
    return path;
}
