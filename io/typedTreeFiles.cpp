// SPDX-License-Identifier: MIT
// Writes the tree's header and the runtime's copy at an output root, through the same ladder as
// the outputs, so that a header finished by hand is kept as a finished output is.
#include "io/typedTreeFiles.h"

#include "io/runtimeHeader.h"
#include "io/safeDirs.h"

#include <fcntl.h>
#include <sys/stat.h>

std::string treeFilePath(const std::string& rootPath, std::string_view name) {
    if (rootPath.empty() || rootPath == ".")
        return std::string(name);
    if (rootPath.back() == '/')
        return rootPath + std::string(name);
    return rootPath + '/' + std::string(name);
}

namespace {

std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TreeFileResult writeAt(int folder, std::string path, std::string_view bytes, WritePolicy policy,
                       ChangedOutput changed, ExistingFile existing) {
    TreeFileResult written{path, FileResult()};
    struct stat there;
    if (existing == ExistingFile::LeaveAlone &&
        ::fstatat(folder, lastComponent(path).c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        written.leftAlone = true;
        return written;
    }
    // No input stands behind these files: nothing can be replaced by mistake but a link, which
    // the ladder refuses.
    const std::string noInput;
    OutputTarget target{noInput, path, policy, ReplacedFile::Close};
    target.changed = changed;
    target.folder = folder;
    written.result = writeOneFile(bytes, target);
    return written;
}

} // namespace

std::vector<TreeFileResult> writeTypedTreeFiles(int root, const std::string& rootPath,
                                                std::string_view header, WritePolicy policy,
                                                ChangedOutput changed, ExistingFile existing) {
    std::vector<TreeFileResult> results;
    results.push_back(
        writeAt(root, treeFilePath(rootPath, typedHeaderName), header, policy, changed, existing));
    const std::string runtimeFolder = treeFilePath(rootPath, runtimeFolderName);
    const std::string runtimePath = treeFilePath(runtimeFolder, runtimeHeaderName);
    FolderHandle folder;
    std::string reason;
    if (!openFolderBelow(root, runtimeFolderName, FolderCreation::CreateMissing, folder, &reason)) {
        TreeFileResult failed{runtimePath, FileResult()};
        failed.result.outcome = FileOutcome::CannotWrite;
        failed.result.detail = reason;
        results.push_back(std::move(failed));
        return results;
    }
    results.push_back(
        writeAt(folder.get(), runtimePath, runtimeHeaderBytes(), policy, changed, existing));
    return results;
}
