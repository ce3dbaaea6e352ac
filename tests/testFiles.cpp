// SPDX-License-Identifier: MIT
// Files and folders for the suites, on the system calls.
#include "testFiles.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the suites throwaway folders, a temporary change of working directory and plain file
// access through POSIX calls. Failures come back as values: an empty path_ or previous_ marks a
// folder or a change that did not come about, and the destructors test for that before they undo
// anything. The temporary folder is taken down by an nftw walk that calls removeEntry for the
// entries it visits.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    // Folders a test made read-only must still be emptied.
    ::chmod(path, 0700);
    // A nonzero result ends the nftw walk, so an entry that cannot be removed leaves the rest in
    // place.
    return ::remove(path);
}

} // namespace

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/f77cxx-test-XXXXXX";
    // mkdtemp writes the real name over the six X, so pattern is worth keeping only after success;
    // otherwise valid() is false.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // FTW_DEPTH visits a folder after its content, because remove needs it empty. FTW_PHYS keeps
    // the walk from following links to places outside. 16 limits the folders held open at once.
    if (valid())
        ::nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TemporaryFolder::file(std::string_view name) const {
    return path_ + '/' + std::string(name);
}

std::vector<std::string> TemporaryFolder::names() const {
    std::vector<std::string> result;
    if (DIR* stream = ::opendir(path_.c_str())) {
        while (const dirent* entry = ::readdir(stream)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                result.push_back(name);
        }
        ::closedir(stream);
    }
    // readdir promises no order, so the names are sorted to be comparable.
    std::sort(result.begin(), result.end());
    return result;
}

WorkingDirectory::WorkingDirectory(const std::string& path) {
    std::string buffer(4096, '\0');
    // The old folder is read before the change, and previous_ is set only when both calls succeed.
    // c_str() cuts the 4096-byte buffer at its terminating zero.
    if (::getcwd(buffer.data(), buffer.size()) && ::chdir(path.c_str()) == 0)
        previous_ = buffer.c_str();
}

WorkingDirectory::~WorkingDirectory() {
    if (changed() && ::chdir(previous_.c_str()) != 0)
        previous_.clear();
}

std::string readRawBytes(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    ssize_t got;
    // A read may bring fewer bytes than asked for, so it is repeated until 0 at the end of the
    // file or a negative result on error.
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(got));
    ::close(descriptor);
    return bytes;
}

bool writeRawBytes(const std::string& path, const std::string& bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const bool ok = ::write(descriptor, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // close stands first so that it runs after a failed write too, and its own failure also
    // counts.
    return ::close(descriptor) == 0 && ok;
}

bool existsAt(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool isPlainFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    // An empty last field still gets its round; after it, start is size() + 1 and the loop ends.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + '/' + name;
        // Empty fields of PATH are skipped and not read as the current folder.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> result;
    if (DIR* stream = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(stream)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && isPlainFile(folder + '/' + name))
                result.push_back(name);
        }
        ::closedir(stream);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::string testDataFile(std::string_view name) {
    return std::string(F77CXX_TEST_DATA) + '/' + std::string(name);
}
