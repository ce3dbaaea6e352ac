// SPDX-License-Identifier: MIT
// Output folders reached one component at a time from a folder opened once (the output root,
// or the folder an input was named in), never through a symbolic link: a link planted in the
// tree, or a folder swapped for one while the run goes on, cannot lead a write outside it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// An open folder; closed when the handle goes.
class FolderHandle {
  public:
    FolderHandle() = default;
    explicit FolderHandle(int descriptor) : descriptor_(descriptor) {}
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept : descriptor_(other.release()) {}
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release();

  private:
    int descriptor_ = -1;
};

enum class FolderCreation { ExistingOnly, CreateMissing };

// The reason given for a link met on the way.
constexpr const char* linkComponentReason = "a component is a symbolic link";

// Opens a folder named by the user (links followed: the user chose it), creating it and its
// missing parents with CreateMissing. False with the system's reason.
bool openRootFolder(const std::string& path, FolderCreation creation, FolderHandle& folder,
                    std::string* reason);
// Opens the folder at relative below root, one component at a time, without following any
// link, creating missing components with CreateMissing. An empty relative path, "." and empty
// components name root itself; ".." is refused like a link, since it could leave the tree.
bool openFolderBelow(int root, std::string_view relative, FolderCreation creation,
                     FolderHandle& folder, std::string* reason);

// Identity of a folder: device and inode, whatever path text leads to it.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator<(const FolderIdentity& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
    bool operator==(const FolderIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
};
bool folderIdentity(int folder, FolderIdentity& identity);

// A key under which two output paths are equal when they name the same file: the identity of
// the deepest folder of the path that exists, then the rest of the path as text. So "l/a.cpp"
// and "d/a.cpp" share a key when l is a link to d, and two outputs in a folder still to be
// made share one when their paths do.
std::string outputPathKey(const std::string& path);
