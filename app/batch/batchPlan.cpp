// SPDX-License-Identifier: MIT
// The inputs of a batch run: the named files, the trees under the named folders, and the
// refusals that can be decided before anything is converted.
#include "app/batch/batchPlan.h"

#include "app/batch/batchPaths.h"
#include "io/fileIo.h"
#include "io/outputFileName.h"
#include "io/safeDirs.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <map>
#include <sys/stat.h>

namespace {

// One entry of a tree walk, either an input or a failure. An empty error means the file can be
// converted; otherwise the entry only carries the reason, so failures are sorted and reported in
// place among the inputs.
struct Found {
    std::string path;
    std::string relative;
    std::string error;
};

// Appends to found in the order the system lists the names; the caller sorts. relative is the path
// below the folder the walk began at, empty for that folder itself, and is built beside the full
// path at each level.
void walkTree(const std::string& directory, const std::string& relative,
              std::vector<Found>& found) {
    DIR* stream = ::opendir(directory.c_str());
    if (!stream) {
        found.push_back({directory, relative, "cannot read folder: " + systemReason(errno)});
        return;
    }
    std::vector<std::pair<std::string, std::string>> folders;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // Clearing it before each call is what separates the two; entries found before an error
        // are kept.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0)
                found.push_back(
                    {directory, relative, "cannot read folder: " + systemReason(errno)});
            break;
        }
        const std::string name = entry->d_name;
        // Hidden names (and with them "." and ".." and the temporary files of a running
        // conversion) are passed over.
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = join(directory, name);
        const std::string inner = relative.empty() ? name : relative + '/' + name;
        unsigned char type = entry->d_type;
        // Some file systems do not fill in d_type. lstat is used so that a link is still seen as a
        // link and takes the same branch below as when the type is given.
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (::lstat(path.c_str(), &info) != 0) {
                if (isSourceName(name))
                    found.push_back({path, inner, "cannot read: " + systemReason(errno)});
                continue;
            }
            type = S_ISDIR(info.st_mode)   ? DT_DIR
                   : S_ISLNK(info.st_mode) ? DT_LNK
                   : S_ISREG(info.st_mode) ? DT_REG
                                           : DT_UNKNOWN;
        }
        // Folders are taken before the name test, so a folder named "old.f" is searched and not
        // treated as a source.
        if (type == DT_DIR) {
            folders.emplace_back(path, inner);
            continue;
        }
        if (!isSourceName(name))
            continue;
        // Here stat follows the link, and the type of its target decides.
        if (type == DT_LNK) {
            struct stat target;
            if (::stat(path.c_str(), &target) != 0) {
                found.push_back({path, inner,
                                 errno == ENOENT ? std::string("dangling symbolic link")
                                                 : "cannot read: " + systemReason(errno)});
                continue;
            }
            // Links to folders are not followed (no loops); links to files are inputs.
            if (S_ISDIR(target.st_mode))
                continue;
            type = S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_REG)
            found.push_back({path, inner, std::string()});
        else
            found.push_back({path, inner, "not a regular file"});
    }
    ::closedir(stream);
    // Subfolders wait until the stream is closed, so a deep tree holds one open folder at a time
    // instead of one per level.
    for (const auto& [path, inner] : folders)
        walkTree(path, inner, found);
}

// With -o the relative path is kept below the output folder, so "sub/a.f" lands in its "sub";
// without it the name is derived from the input's own path.
std::string outputFor(const BatchOptions& options, const std::string& file,
                      const std::string& relative) {
    if (options.outputDirectory.empty())
        return outputFileName(file);
    return outputFileName(join(withoutTrailingSlashes(options.outputDirectory), relative));
}

} // namespace

// Builds the items in the order of the arguments, then marks conflicts between them. A refused or
// unreadable input stays in the list with its error set, so it can still be reported, and the
// later passes skip items that already have one.
std::vector<BatchItem> planBatch(const BatchOptions& options) {
    std::vector<BatchItem> items;
    for (const std::string& path : options.paths) {
        BatchItem item;
        item.path = path;
        if (path == "-") {
            item.standardInput = true;
            item.relative = "standard input";
            items.push_back(std::move(item));
            continue;
        }
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) {
            // Saved at once, because the lstat below can overwrite errno. When stat says ENOENT
            // but lstat finds a link, the link exists and its target does not.
            const int error = errno;
            struct stat link;
            item.error =
                error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                    ? std::string("dangling symbolic link")
                    : systemReason(error);
            items.push_back(std::move(item));
            continue;
        }
        // A file named on the command line is taken whatever its ending; isSourceName filters only
        // what a walk finds.
        if (!S_ISDIR(info.st_mode)) {
            item.relative = lastComponent(path);
            item.outputPath = outputFor(options, path, item.relative);
            if (options.outputDirectory.empty()) {
                // The root is the file's folder: "src/a.f" gives "src", "a.f" gives "." and "/a.f"
                // gives "/". The slash at 0 needs its own case, since the substring before it is
                // empty.
                const std::size_t slash = path.rfind('/');
                item.outputRoot = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : path.substr(0, slash);
            } else {
                item.outputRoot = withoutTrailingSlashes(options.outputDirectory);
            }
            items.push_back(std::move(item));
            continue;
        }
        std::vector<Found> found;
        walkTree(withoutTrailingSlashes(path), std::string(), found);
        // The order of readdir is arbitrary. Sorting by path makes the list the same for each run
        // over the same tree, and with it the choice of which input keeps a contested output.
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.path < b.path; });
        for (Found& file : found) {
            BatchItem inner;
            inner.path = std::move(file.path);
            inner.error = std::move(file.error);
            inner.outputPath = outputFor(options, inner.path, file.relative);
            inner.outputRoot = options.outputDirectory.empty()
                                   ? withoutTrailingSlashes(path)
                                   : withoutTrailingSlashes(options.outputDirectory);
            // "sub/deep/a.f" gives "sub/deep", while a file directly in the root leaves
            // outputFolder empty. This and outputFor read file.relative, so both come before it is
            // moved away.
            const std::size_t slash = file.relative.rfind('/');
            if (slash != std::string::npos)
                inner.outputFolder = file.relative.substr(0, slash);
            inner.relative = std::move(file.relative);
            items.push_back(std::move(inner));
        }
    }
    // Two inputs never share an output: the later one is refused instead of overwriting. Paths
    // to one folder (through a link, or spelt differently) count as one.
    if (!options.toStdout && !options.dryRun) {
        // Pairs of output key and item index are sorted instead of the items, which keep their
        // order.
        std::vector<std::pair<std::string, std::size_t>> keys;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].error.empty() && !items[i].outputPath.empty())
                keys.emplace_back(outputPathKey(items[i].outputPath), i);
        }
        // Indices were added in rising order and a stable sort keeps that within equal keys, so
        // the first of each group is the earliest input.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Each round handles one run of equal keys. With A:0, A:3, B:1 the first round spans two
        // entries and refuses item 3 in favour of item 0; the next finds B alone and refuses
        // nothing.
        for (std::size_t k = 0; k < keys.size();) {
            std::size_t end = k + 1;
            while (end < keys.size() && keys[end].first == keys[k].first)
                ++end;
            const std::string& owner = items[keys[k].second].path;
            for (std::size_t j = k + 1; j < end; ++j) {
                BatchItem& item = items[keys[j].second];
                item.error = "its output " + printableName(item.outputPath) +
                             " is also the output of " + printableName(owner) + "; nothing written";
            }
            k = end;
        }
        // An input that is the output of an earlier input (through a link or a hard link) would
        // be read before or after that output is replaced, depending on the workers: refused.
        std::map<std::pair<dev_t, ino_t>, std::size_t> outputs;
        // Only outputs that exist already can be an input as well. Device and inode identify the
        // file behind any spelling or link, and emplace keeps the first entry, so the earliest
        // writer is remembered.
        for (std::size_t i = 0; i < items.size(); ++i) {
            struct stat info;
            if (items[i].error.empty() && !items[i].outputPath.empty() &&
                ::stat(items[i].outputPath.c_str(), &info) == 0)
                outputs.emplace(std::make_pair(info.st_dev, info.st_ino), i);
        }
        for (std::size_t i = 0; i < items.size() && !outputs.empty(); ++i) {
            struct stat info;
            if (!items[i].error.empty() || items[i].standardInput ||
                ::stat(items[i].path.c_str(), &info) != 0)
                continue;
            const auto writer = outputs.find(std::make_pair(info.st_dev, info.st_ino));
            // The comparison of indices limits the refusal to outputs of earlier items; an input
            // that is its own output, or that of a later item, is not refused here.
            if (writer != outputs.end() && writer->second < i)
                items[i].error = "it is the output of " +
                                 printableName(items[writer->second].path) +
                                 " in this run; nothing converted";
        }
    }
    return items;
}
