// SPDX-License-Identifier: MIT
// Output folders under directory descriptors: created one component at a time, never through a
// link, and keyed by identity so that two paths to one folder are seen as one.
#include "io/safeDirs.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isFolder(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

TEST(SafeDirs, CreatesMissingFoldersAndRefusesLinksAndDotDot) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string base = dir.path();
    ASSERT_EQ(::mkdir((base + "/outside").c_str(), 0777), 0);
    FolderHandle root;
    std::string reason;
    ASSERT_TRUE(openRootFolder(base + "/out/deep", FolderCreation::CreateMissing, root, &reason))
        << reason;
    FolderHandle folder;
    ASSERT_TRUE(
        openFolderBelow(root.get(), "a/./b//c", FolderCreation::CreateMissing, folder, &reason))
        << reason;
    EXPECT_TRUE(isFolder(base + "/out/deep/a/b/c"));
    FolderHandle same;
    EXPECT_TRUE(openFolderBelow(root.get(), "", FolderCreation::ExistingOnly, same, &reason));

    // A link planted anywhere on the way, to a folder or dangling, is never followed.
    ASSERT_EQ(::symlink((base + "/outside").c_str(), (base + "/out/deep/a/planted").c_str()), 0);
    ASSERT_EQ(::symlink((base + "/outside").c_str(), (base + "/out/deep/a/b/c/last").c_str()), 0);
    ASSERT_EQ(::symlink((base + "/gone").c_str(), (base + "/out/deep/dangling").c_str()), 0);
    const struct {
        const char* relative;
        const char* why;
    } refused[] = {{"a/planted/x", linkComponentReason},
                   {"a/b/c/last", linkComponentReason},
                   {"dangling/y", linkComponentReason},
                   {"a/../../outside", linkComponentReason}};
    for (const auto& entry : refused) {
        FolderHandle none;
        reason.clear();
        EXPECT_FALSE(openFolderBelow(root.get(), entry.relative, FolderCreation::CreateMissing,
                                     none, &reason))
            << entry.relative;
        EXPECT_EQ(reason, entry.why) << entry.relative;
    }
    EXPECT_FALSE(isFolder(base + "/outside/x"));
    EXPECT_FALSE(isFolder(base + "/gone"));

    // A plain file in the way and a missing folder that may not be made.
    ASSERT_EQ(::close(::open((base + "/out/deep/file").c_str(), O_CREAT | O_WRONLY, 0644)), 0);
    FolderHandle none;
    EXPECT_FALSE(
        openFolderBelow(root.get(), "file/z", FolderCreation::CreateMissing, none, &reason));
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_FALSE(
        openFolderBelow(root.get(), "missing", FolderCreation::ExistingOnly, none, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// A folder swapped for a link after it was opened: what is opened below the handle stays in
// the folder that was opened, and a new walk meets the link.
TEST(SafeDirs, AFolderSwappedForALinkAfterOpeningLeadsNowhereElse) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string base = dir.path();
    ASSERT_EQ(::mkdir((base + "/outside").c_str(), 0777), 0);
    FolderHandle root;
    std::string reason;
    ASSERT_TRUE(openRootFolder(base + "/out", FolderCreation::CreateMissing, root, &reason));
    FolderHandle sub;
    ASSERT_TRUE(openFolderBelow(root.get(), "sub", FolderCreation::CreateMissing, sub, &reason));
    ASSERT_EQ(std::rename((base + "/out/sub").c_str(), (base + "/moved").c_str()), 0);
    ASSERT_EQ(::symlink((base + "/outside").c_str(), (base + "/out/sub").c_str()), 0);

    FolderHandle inner;
    ASSERT_TRUE(openFolderBelow(sub.get(), "inner", FolderCreation::CreateMissing, inner, &reason));
    EXPECT_TRUE(isFolder(base + "/moved/inner"));
    EXPECT_FALSE(isFolder(base + "/outside/inner"));
    FolderHandle again;
    EXPECT_FALSE(
        openFolderBelow(root.get(), "sub/inner", FolderCreation::CreateMissing, again, &reason));
    EXPECT_EQ(reason, linkComponentReason);
}

TEST(SafeDirs, OutputKeysFollowFolderIdentityNotPathText) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string base = dir.path();
    ASSERT_EQ(::mkdir((base + "/d").c_str(), 0777), 0);
    ASSERT_EQ(::symlink("d", (base + "/l").c_str()), 0);
    EXPECT_EQ(outputPathKey(base + "/l/a.cpp"), outputPathKey(base + "/d/a.cpp"));
    EXPECT_EQ(outputPathKey(base + "/d/./a.cpp"), outputPathKey(base + "/d/a.cpp"));
    EXPECT_NE(outputPathKey(base + "/d/a.cpp"), outputPathKey(base + "/d/b.cpp"));
    // Folders still to be made: the rest of the path counts as text below the deepest one.
    EXPECT_EQ(outputPathKey(base + "/l/new/x/a.cpp"), outputPathKey(base + "/d/new//x/a.cpp"));
    EXPECT_NE(outputPathKey(base + "/d/new/x/a.cpp"), outputPathKey(base + "/d/new/y/a.cpp"));
    FolderHandle d;
    FolderIdentity first, second;
    ASSERT_TRUE(openRootFolder(base + "/l", FolderCreation::ExistingOnly, d, nullptr));
    ASSERT_TRUE(folderIdentity(d.get(), first));
    ASSERT_TRUE(openRootFolder(base + "/d", FolderCreation::ExistingOnly, d, nullptr));
    ASSERT_TRUE(folderIdentity(d.get(), second));
    EXPECT_EQ(first, second);
}
