// SPDX-License-Identifier: MIT
// The files the typed mode writes at an output root: the header's text and the runtime's exact
// bytes (carried by the program, not read from the source tree), written as outputs are, kept
// when changed by hand, and never through a link.
#include "io/runtimeHeader.h"
#include "io/safeDirs.h"
#include "io/typedTreeFiles.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char header[] = "#pragma once\n#include <f77cxx/fortran.hpp>\nvoid A( int& N );\n";

class TreeFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        ASSERT_TRUE(openRootFolder(dir.path(), FolderCreation::ExistingOnly, root, &reason))
            << reason;
    }
    std::vector<TreeFileResult> write(std::string_view text,
                                      ChangedOutput changed = ChangedOutput::Keep,
                                      ExistingFile existing = ExistingFile::Write) {
        return writeTypedTreeFiles(root.get(), dir.path(), text, WritePolicy::SkipUnchanged,
                                   changed, existing);
    }
    TemporaryFolder dir;
    FolderHandle root;
    std::string reason;
};

TEST(RuntimeHeaderBytes, AreThoseOfTheSourceTreesHeader) {
    const std::string source = readRawBytes(F77CXX_RUNTIME_HEADER);
    ASSERT_NE(source, "<missing>");
    EXPECT_EQ(std::string(runtimeHeaderBytes()), source);
}

TEST(TreeFilePath, JoinsWithoutDoublingOrDotSlash) {
    EXPECT_EQ(treeFilePath(".", "f77cxx.hpp"), "f77cxx.hpp");
    EXPECT_EQ(treeFilePath("", "f77cxx.hpp"), "f77cxx.hpp");
    EXPECT_EQ(treeFilePath("out/", "f77cxx.hpp"), "out/f77cxx.hpp");
    EXPECT_EQ(treeFilePath("out", "f77cxx"), "out/f77cxx");
    EXPECT_EQ(treeFilePath("/", "f77cxx.hpp"), "/f77cxx.hpp");
}

TEST_F(TreeFilesTest, WritesTheHeaderAndTheRuntimeCopy) {
    const std::vector<TreeFileResult> results = write(header);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, dir.file("f77cxx.hpp"));
    EXPECT_EQ(results[1].path, dir.file("f77cxx/fortran.hpp"));
    for (const TreeFileResult& written : results) {
        EXPECT_EQ(written.result.outcome, FileOutcome::Converted) << written.path;
        EXPECT_FALSE(written.result.unchanged) << written.path;
    }
    EXPECT_EQ(readRawBytes(dir.file("f77cxx.hpp")), header);
    EXPECT_EQ(readRawBytes(dir.file("f77cxx/fortran.hpp")), std::string(runtimeHeaderBytes()));
    // Written again, neither is touched.
    for (const TreeFileResult& written : write(header))
        EXPECT_TRUE(written.result.unchanged) << written.path;
    // A new tree replaces the header the program wrote.
    const std::string changed = std::string(header) + "void B();\n";
    EXPECT_EQ(write(changed)[0].result.outcome, FileOutcome::Converted);
    EXPECT_EQ(readRawBytes(dir.file("f77cxx.hpp")), changed);
    EXPECT_EQ(filesIn(dir.path() + "/f77cxx"), std::vector<std::string>{"fortran.hpp"});
}

// A header finished by hand (or not written by the program) is kept unless replacing is asked
// for, as a finished output is; with LeaveAlone nothing that exists is looked at.
TEST_F(TreeFilesTest, KeepsWhatWasChangedByHand) {
    write(header);
    const std::string edited = std::string(header) + "// finished by hand\n";
    ASSERT_TRUE(writeRawBytes(dir.file("f77cxx.hpp"), edited));
    std::vector<TreeFileResult> results = write(header);
    EXPECT_EQ(results[0].result.outcome, FileOutcome::ChangedSinceWritten);
    EXPECT_EQ(results[1].result.outcome, FileOutcome::Converted);
    EXPECT_EQ(readRawBytes(dir.file("f77cxx.hpp")), edited);

    results = write("other\n", ChangedOutput::Keep, ExistingFile::LeaveAlone);
    EXPECT_TRUE(results[0].leftAlone);
    EXPECT_TRUE(results[1].leftAlone);
    EXPECT_EQ(readRawBytes(dir.file("f77cxx.hpp")), edited);

    results = write(header, ChangedOutput::Replace);
    EXPECT_EQ(results[0].result.outcome, FileOutcome::Converted);
    EXPECT_EQ(readRawBytes(dir.file("f77cxx.hpp")), header);
}

// Links at either name, or in place of the runtime's folder, are refused and lead nowhere.
TEST_F(TreeFilesTest, NeverWritesThroughALink) {
    TemporaryFolder outside;
    ASSERT_TRUE(outside.valid());
    ASSERT_EQ(::symlink(outside.file("h").c_str(), dir.file("f77cxx.hpp").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), dir.file("f77cxx").c_str()), 0);
    const std::vector<TreeFileResult> results = write(header);
    EXPECT_EQ(results[0].result.outcome, FileOutcome::SymbolicLink);
    EXPECT_EQ(results[1].result.outcome, FileOutcome::CannotWrite);
    EXPECT_EQ(results[1].result.detail, linkComponentReason);
    EXPECT_TRUE(outside.names().empty());
}

} // namespace
