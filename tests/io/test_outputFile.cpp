// SPDX-License-Identifier: MIT
// The compare-before-write output: what it writes is always the new bytes, an existing file
// changed while it is compared is left as it was changed, and the record follows what was
// written. The edits happen between two writes, where a person's editor could make them.
#include "io/outputFile.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    std::string raw(const std::string& name) const { return dir.file(name); }
    std::vector<std::string> everything() const { return dir.names(); }
    TemporaryFolder dir;
};

std::string pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 23);
    return bytes;
}

std::string attribute(const std::string& path) {
    char value[128] = {};
    const ssize_t size = ::getxattr(path.c_str(), recordAttributeName, value, sizeof value - 1);
    return size > 0 ? std::string(value, std::size_t(size)) : std::string();
}

} // namespace

TEST_F(OutputFileTest, AnOutputChangedWhileItIsComparedIsLeftAsItWasChanged) {
    const std::size_t piece = std::size_t(1) << 20;
    const std::string first = pattern(piece, 'a');
    const std::string second = pattern(piece, 'A');
    const std::string newTail = "new tail\n";
    enum class Edit { None, InTheMatchedPart, Truncate, AfterAllMatched };
    const struct {
        const char* name;
        std::string earlier; // the existing output
        std::string written; // what the conversion hands over, in pieces of a megabyte
        Edit edit;           // made after the first piece was compared
        bool committed;
    } cases[] = {
        {"nothing changes", first + second, first + newTail, Edit::None, true},
        {"an edit in the part found equal", first + second, first + newTail, Edit::InTheMatchedPart,
         false},
        {"cut short", first + second, first + second + newTail, Edit::Truncate, false},
        {"an edit once all was found equal", first + second, first + second, Edit::AfterAllMatched,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = raw("out.cpp");
        ASSERT_TRUE(writeRawBytes(output, c.earlier));
        // Time stamps in the past, so that an edit is seen even within one clock tick.
        const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, output.c_str(), past, 0), 0);
        OutputFile file(output, WritePolicy::SkipUnchanged);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(c.written.data(), piece));
        std::string edited = c.earlier;
        const int descriptor = ::open(output.c_str(), O_WRONLY);
        switch (c.edit) {
        case Edit::None:
        case Edit::AfterAllMatched:
            break;
        case Edit::InTheMatchedPart:
            edited[10] = '!';
            ASSERT_EQ(::pwrite(descriptor, "!", 1, 10), 1);
            break;
        case Edit::Truncate:
            edited.resize(piece + 5);
            ASSERT_EQ(::ftruncate(descriptor, off_t(edited.size())), 0);
            break;
        }
        bool ok = true;
        for (std::size_t at = piece; ok && at < c.written.size(); at += piece)
            ok = file.write(c.written.data() + at, std::min(piece, c.written.size() - at));
        if (c.edit == Edit::AfterAllMatched) {
            edited[0] = '!';
            ASSERT_EQ(::pwrite(descriptor, "!", 1, 0), 1);
        }
        ::close(descriptor);
        ok = ok && file.commit();
        EXPECT_EQ(ok, c.committed);
        if (c.committed) {
            EXPECT_EQ(readRawBytes(output), c.written);
            OutputChecksum checksum;
            checksum.add(c.written);
            EXPECT_EQ(attribute(output), checksum.record());
        } else {
            EXPECT_EQ(file.refusal(), OutputRefusal::ChangedWhileCompared);
            EXPECT_EQ(file.reason(), "changed while being compared");
            EXPECT_TRUE(readRawBytes(output) == edited) << "the edit was lost";
        }
        const int replaced = file.takeReplaced();
        if (replaced >= 0)
            ::close(replaced);
        EXPECT_EQ(everything(), std::vector<std::string>({"out.cpp"}));
        ::unlink(output.c_str());
    }
}

// A file finished by hand is kept when told to keep changed files, whatever the new bytes;
// untouched, or with Replace, it is replaced.
TEST_F(OutputFileTest, AChangedOutputIsKeptOnlyWhenAskedTo) {
    const std::string output = raw("out.cpp");
    {
        OutputFile file(output, WritePolicy::Always);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("first\n", 6));
        ASSERT_TRUE(file.commit());
    }
    const auto rewrite = [&](ChangedOutput changed) {
        OutputFile file(output, WritePolicy::SkipUnchanged);
        file.keepChanged(changed);
        const bool ok = file.open() && file.write("second\n", 7) && file.commit();
        const int replaced = file.takeReplaced();
        if (replaced >= 0)
            ::close(replaced);
        return ok ? OutputRefusal::None : file.refusal();
    };
    EXPECT_EQ(rewrite(ChangedOutput::Keep), OutputRefusal::None);
    EXPECT_EQ(readRawBytes(output), "second\n");
    ASSERT_TRUE(writeRawBytes(output, "second, finished\n"));
    EXPECT_EQ(rewrite(ChangedOutput::Keep), OutputRefusal::ChangedSinceWritten);
    EXPECT_EQ(readRawBytes(output), "second, finished\n");
    EXPECT_EQ(rewrite(ChangedOutput::Replace), OutputRefusal::None);
    EXPECT_EQ(readRawBytes(output), "second\n");
    EXPECT_EQ(everything(), std::vector<std::string>({"out.cpp"}));
}

// Where the file system keeps no attributes, the record goes to the folder's file once the
// output has its name, through a temporary file that is not left behind.
TEST_F(OutputFileTest, RecordsGoToTheFolderFileWhereAttributesAreNotKept) {
    OutputChecksum checksum;
    checksum.add(std::string("x\n"));
    for (const char* name : {"a.cpp", "b.cpp"}) {
        ReplacingFile file(raw(name));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("x\n", 2));
        file.keepRecord(checksum.record(), RecordPlace::FolderFile);
        ASSERT_TRUE(file.commit()) << file.reason();
        EXPECT_EQ(attribute(raw(name)), "");
    }
    EXPECT_EQ(readRawBytes(raw(recordFileName)),
              checksum.record() + " a.cpp\n" + checksum.record() + " b.cpp\n");
    const int folder = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY);
    const int output = ::open(raw("a.cpp").c_str(), O_RDONLY);
    EXPECT_EQ(checkRecord(folder, "a.cpp", output, RecordPlace::FolderFile, nullptr),
              RecordMatch::Matches);
    ::close(output);
    ::close(folder);
    EXPECT_EQ(everything(), std::vector<std::string>({".f77cxx-sums", "a.cpp", "b.cpp"}));
}
