// SPDX-License-Identifier: MIT
// The review folder on disk. A folder is known as an earlier review by its index page, which
// starts with the head every review page starts with.
#include "app/batch/review/reviewFolder.h"

#include "app/batch/review/reviewStyle.h"
#include "io/fileIo.h"
#include "io/replacingFile.h"
#include "io/safeDirs.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The index links its pages with this same name written out as "files/", so a change here must be
// made in writeReviewIndex too.
constexpr const char* pagesFolder = "files";
constexpr const char* indexName = "index.html";

// An empty folder gives the bare name, since adding a slash would point at the root. Both "out"
// and "out/" with "a" give "out/a".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Uses lstat, so the entry itself is judged: a link to a regular file is not a plain file, and a
// failed lookup also gives false.
bool isPlainFile(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isRealFolder(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for a folder with no entries, and for none at all.
bool isEmptyFolder(const std::string& path) {
    DIR* stream = ::opendir(path.c_str());
    // Only a folder that does not exist counts as empty here. One that exists but cannot be
    // opened, for lack of permission for example, counts as holding something, so the caller
    // refuses it.
    if (!stream)
        return errno == ENOENT;
    bool empty = true;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(stream);
    return empty;
}

// Reads just as many bytes as the head has and compares them exactly. A shorter file, a link or a
// file that cannot be opened gives false.
bool startsWithReviewHead(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const std::string_view head = reviewHeadStart();
    std::string start(head.size(), '\0');
    std::size_t have = 0;
    // A read may return fewer bytes than asked for, so the loop goes on until the buffer is full.
    // An interrupted read is tried again; the end of the file or another error stops it with have
    // too small, and the comparison then fails.
    while (have < start.size()) {
        const ssize_t n = ::read(descriptor, start.data() + have, start.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += std::size_t(n);
    }
    ::close(descriptor);
    return have == start.size() && start == head;
}

} // namespace

// Decides from the outside in: the kind of the folder, then its entries, then the start of the
// index. Any doubt, such as a folder that cannot be listed, ends as NotAReview, which makes
// prepareReview refuse it.
ReviewFolderState reviewFolderState(const std::string& folder) {
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? ReviewFolderState::Missing : ReviewFolderState::NotAReview;
    if (!S_ISDIR(info.st_mode))
        return ReviewFolderState::NotAReview;
    DIR* stream = ::opendir(folder.c_str());
    if (!stream)
        return ReviewFolderState::NotAReview;
    bool empty = true;
    bool foreign = false;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared before each call because the lstat checks below may have set it in the
        // round before.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            // After a read error there may be entries not seen, so the folder counts as holding
            // something foreign.
            foreign = foreign || errno != 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        empty = false;
        const std::string path = join(folder, name);
        // Name and kind must both fit: a folder called index.html or a link called files makes the
        // whole folder foreign. What lies inside files/ is not looked at here.
        const bool known = (name == indexName && isPlainFile(path)) ||
                           (name == reviewStyleName && isPlainFile(path)) ||
                           (name == pagesFolder && isRealFolder(path));
        foreign = foreign || !known;
    }
    ::closedir(stream);
    if (empty)
        return ReviewFolderState::Usable;
    if (foreign)
        return ReviewFolderState::NotAReview;
    if (startsWithReviewHead(join(folder, indexName)))
        return ReviewFolderState::Usable;
    // A review stopped before its index was written holds nothing of anyone else only while
    // its pages folder is empty.
    struct stat index;
    // An index that exists but lacks the review head leads to NotAReview. With no index, a
    // stylesheet beside an empty or absent files/ is Usable, while a single entry in files/ is
    // enough to refuse.
    const bool noIndex = ::lstat(join(folder, indexName).c_str(), &index) != 0;
    return noIndex && isEmptyFolder(join(folder, pagesFolder)) ? ReviewFolderState::Usable
                                                               : ReviewFolderState::NotAReview;
}

bool prepareReviewFolder(const std::string& folder, std::string* reason) {
    if (!makeDirectories(folder, reason))
        return false;
    const std::string pages = join(folder, pagesFolder);
    // An existing entry is accepted at this point so that an earlier review can be written over.
    if (::mkdir(pages.c_str(), 0777) != 0 && errno != EEXIST) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    // EEXIST is also reported when the name belongs to a file or a link, so the kind is checked
    // after mkdir and not before.
    if (!isRealFolder(pages)) {
        if (reason)
            *reason = systemReason(ENOTDIR);
        return false;
    }
    return true;
}

// The name at each position belongs to the input at the same position, and no two names are equal.
std::vector<std::string> reviewPageNames(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> names;
    names.reserve(relativePaths.size());
    std::set<std::string> taken;
    for (const std::string& relative : relativePaths) {
        std::string clean;
        std::size_t start = 0;
        // The last component sets start to one past the size, which ends the loop. Empty
        // components are dropped, so "/a//../b.f" becomes "a/_../b.f" and no name starts with a
        // slash.
        while (start <= relative.size()) {
            std::size_t slash = relative.find('/', start);
            if (slash == std::string::npos)
                slash = relative.size();
            std::string part = relative.substr(start, slash - start);
            start = slash + 1;
            if (part.empty())
                continue;
            if (part == "." || part == "..")
                part = "_" + part;
            if (!clean.empty())
                clean += '/';
            clean += part;
        }
        // Reached when the path was empty or made of slashes alone; the page is then "input.html".
        if (clean.empty())
            clean = "input";
        std::string name = clean + ".html";
        // Each candidate is tested against the names already given, including those that came out
        // numbered. After "a.f" and "a.f~2", a second "a.f" skips "a.f~2.html" and becomes
        // "a.f~3.html".
        for (int copy = 2; taken.count(name); ++copy)
            name = clean + "~" + std::to_string(copy) + ".html";
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

// Counts slashes, one step up for each and one for files/ itself. This holds only for names
// without empty or ".." components, as reviewPageNames makes them.
std::string reviewRootHref(const std::string& pageName) {
    std::string href = "../";
    for (char c : pageName) {
        if (c == '/')
            href += "../";
    }
    return href;
}

namespace {

bool writeInFolder(int folder, const std::string& name, const std::string& path,
                   const std::function<bool(HtmlStream&)>& fill, std::string* reason,
                   mode_t widest) {
    ReplacingFile file(folder, name, path);
    if (!file.open(widest)) {
        if (reason)
            *reason = file.reason();
        return false;
    }
    HtmlStream out([&](const char* data, std::size_t size) { return file.write(data, size); });
    const bool filled = fill(out);
    // The order matters: commit is not reached when fill returns false, so half-written content
    // does not replace the earlier file.
    if (!filled || !file.commit()) {
        // fill can fail without the file having recorded a reason, and a general I/O error is then
        // reported. The reason is taken before cancel is called.
        if (reason)
            *reason = file.reason().empty() ? systemReason(EIO) : file.reason();
        file.cancel();
        return false;
    }
    return true;
}

} // namespace

bool writeReviewFile(const std::string& folder, const std::string& name,
                     const std::function<bool(HtmlStream&)>& fill, std::string* reason,
                     mode_t widest) {
    // Named relative to its folder, reached without following links: a folder swapped for a
    // link after this cannot lead the write elsewhere.
    FolderHandle base(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!base.valid()) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    // "sub/deep/a.f.html" splits into the folder "sub/deep" and the file "a.f.html". A name
    // without a slash, like "index.html", leaves the folder part empty.
    const std::size_t slash = name.rfind('/');
    const std::string_view pageFolder =
        slash == std::string::npos ? std::string_view() : std::string_view(name).substr(0, slash);
    FolderHandle inner;
    if (!openFolderBelow(base.get(), pageFolder, FolderCreation::CreateMissing, inner, reason))
        return false;
    return writeInFolder(inner.get(), slash == std::string::npos ? name : name.substr(slash + 1),
                         join(folder, name), fill, reason, widest);
}
