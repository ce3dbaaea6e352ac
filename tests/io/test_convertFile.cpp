// SPDX-License-Identifier: MIT
// One file converted: bytes read and written exactly, and every way a file can fail without
// harming the input or an earlier output.
#include "childProcess.h"
#include "errorCapture.h"
#include "io/convertFile.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Every test starts from default options and an own, still empty folder, because gtest builds a
// new fixture for each one. A test may therefore change options or file modes without undoing it
// for the next.
class FileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    std::string path(const std::string& name) const { return dir.file(name); }
    ConversionOptions options;
    TemporaryFolder dir;
};

// The mask 07777 keeps the set-user, set-group and sticky bits beside the nine permission bits. A
// failed stat gives 0, the same as a file with no permissions, so compare the result only with
// values that are not zero.
mode_t modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The length is tested first because the subtraction is unsigned: for a text shorter than the end
// it would wrap round, and compare would throw out_of_range.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs a program to its end; false when it could not be started or did not exit with 0.
bool runToSuccess(const std::string& program, const std::vector<std::string>& arguments) {
    // The order of the three tests matters: an exit code means something only for a process that
    // was started and has been waited for.
    ChildProcess process(program, arguments);
    return process.started() && process.waitForEnd() && process.exitCode() == 0;
}

TEST_F(FileTest, EmptyInputGivesOnlyTheFileHeader) {
    // Each header entry becomes one line, so the empty second entry gives the second line feed of
    // the expected bytes. The empty input itself adds nothing.
    options.FileHeader = {"// generated", ""};
    ASSERT_TRUE(writeRawBytes(path("e.f"), std::string()));
    EXPECT_TRUE(convertFile(path("e.f"), options));
    EXPECT_EQ(readRawBytes(path("e.cpp")), "// generated\n\n");
}

TEST_F(FileTest, EveryByteButLineFeedPassesThroughUnchanged) {
    std::string comment("C ");
    // All 256 byte values but one go into a single comment line, zero and CR included. A line feed
    // would end the comment and turn the bytes after it into code.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\n')
            comment.push_back(char(byte));
    }
    // CR LF ends the first line; the last line has no line end at all.
    ASSERT_TRUE(writeRawBytes(path("b.f"), comment + "\r\n      X = '\xe9\xc3\xa9'"));
    ASSERT_TRUE(convertFile(path("b.f"), options));
    // Tabs are the one exception: the fixed-form reader expands them to six blanks.
    std::string expanded = comment.substr(2);
    // The first two characters, "C ", are cut off because the output has "**" in their place. The
    // CR among the 255 bytes stays, since only the CR directly before a line feed belongs to the
    // line end.
    expanded.replace(expanded.find('\t'), 1, "      ");
    // The second line shows the same for a string: its quotes change from single to double, while
    // the lone byte e9 stays as it is although it is not valid UTF-8.
    EXPECT_EQ(readRawBytes(path("b.cpp")), "/*\n**" + expanded + "\n*/\nX = \"\xe9\xc3\xa9\";\n");
}

TEST_F(FileTest, ExistingOutputIsReplacedWithTheInputsPermissionsKept) {
    ASSERT_TRUE(writeRawBytes(path("p.f"), "      X = 1\n"));
    // The old text is the longer one on purpose: writing over it without cutting it off would
    // leave its tail behind "X = 1;".
    ASSERT_TRUE(writeRawBytes(path("p.cpp"), "old content that is longer than the new one\n"));
    ASSERT_EQ(::chmod(path("p.cpp").c_str(), 0640), 0);
    ASSERT_TRUE(convertFile(path("p.f"), options));
    EXPECT_EQ(readRawBytes(path("p.cpp")), "X = 1;\n");
    // Only the read bits of group and others are compared: 0640 & 0044 is 0040, so the group can
    // still read the output and others still cannot.
    EXPECT_EQ(modeOf(path("p.cpp")) & 0044, mode_t(0040));
}

// The new bytes may come from a file fewer may read than the old output (a link to a private
// file planted beside it): the replaced output loses the read bits its input lacks, and keeps
// its write and execute bits.
TEST_F(FileTest, ReplacedOutputGetsNoReadBitItsInputLacks) {
    struct Case {
        mode_t input, output, expected;
    };
    // The expected mode is the output's mode without the read bits missing from the input. For
    // 0640 and 0755 the input lacks 0004, so 0755 becomes 0751. For 0644 and 0600 nothing is taken
    // away, and nothing is added either: the input's wider mode does not open up the output.
    for (const Case& c : {Case{0600, 0644, 0600}, Case{0640, 0755, 0751}, Case{0444, 0664, 0664},
                          Case{0644, 0600, 0600}}) {
        ASSERT_TRUE(writeRawBytes(path("q.f"), "      X = 1\n"));
        ASSERT_TRUE(writeRawBytes(path("q.cpp"), "old\n"));
        ASSERT_EQ(::chmod(path("q.f").c_str(), c.input), 0);
        ASSERT_EQ(::chmod(path("q.cpp").c_str(), c.output), 0);
        ASSERT_TRUE(convertFile(path("q.f"), options));
        EXPECT_EQ(readRawBytes(path("q.cpp")), "X = 1;\n");
        EXPECT_EQ(modeOf(path("q.cpp")), c.expected) << std::oct << c.input << " " << c.output;
        // The write bit comes back before the next round writes q.f again; after the 0444 case an
        // ordinary user could not open it for writing.
        ASSERT_EQ(::chmod(path("q.f").c_str(), 0644), 0);
    }
}

TEST_F(FileTest, MissingInputDirectoryInputAndOddNamesFail) {
    EXPECT_FALSE(convertFile(path("missing.f"), options));
    EXPECT_FALSE(existsAt(path("missing.cpp")));
    // A directory with the right suffix exists and can even be opened for reading, so a test for
    // existence alone would let it through.
    ASSERT_EQ(::mkdir(path("d.f").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(path("d.f"), options));
    EXPECT_FALSE(existsAt(path("d.cpp")));
    // The percent signs would be taken as conversions if the name ever served as a printf format,
    // and the two bytes after them are not ASCII. Such a name has to convert like any other.
    ASSERT_TRUE(writeRawBytes(path("%s %n \xc3\xa9.f"), "      X = 1\n"));
    EXPECT_TRUE(convertFile(path("%s %n \xc3\xa9.f"), options));
    EXPECT_EQ(readRawBytes(path("%s %n \xc3\xa9.cpp")), "X = 1;\n");
}

TEST_F(FileTest, OutputThatWouldReplaceTheInputIsRefused) {
    const std::string source("      X = 1\n");
    // An input that already ends in .cpp has itself as its output. The source must still be there
    // byte for byte after the refusal.
    ASSERT_TRUE(writeRawBytes(path("x.cpp"), source));
    EXPECT_FALSE(convertFile(path("x.cpp"), options));
    EXPECT_EQ(readRawBytes(path("x.cpp")), source);

    ASSERT_TRUE(writeRawBytes(path("real.cpp"), source));
    // Here the two names differ, but real.f leads to real.cpp, which is also the output name.
    // Comparing the paths as text would miss this.
    ASSERT_EQ(::symlink(path("real.cpp").c_str(), path("real.f").c_str()), 0);
    EXPECT_FALSE(convertFile(path("real.f"), options));
    EXPECT_EQ(readRawBytes(path("real.cpp")), source);

    ASSERT_TRUE(writeRawBytes(path("hard.cpp"), source));
    // A hard link is no link that could be resolved: both names are equal entries for one file.
    // Only the identity of the file, its device and inode, shows that output and input are the
    // same.
    ASSERT_EQ(::link(path("hard.cpp").c_str(), path("hard.f").c_str()), 0);
    EXPECT_FALSE(convertFile(path("hard.f"), options));
    EXPECT_EQ(readRawBytes(path("hard.cpp")), source);
}

TEST_F(FileTest, OutputThatCannotBeWrittenFailsAndLeavesNothingBehind) {
    ASSERT_TRUE(writeRawBytes(path("o.f"), "      X = 1\n"));
    // A directory stands where the output should go, and a file cannot be renamed over a
    // directory. The list from filesIn leaves directories out, so o.f must be its one entry and a
    // forgotten temporary file would be a second.
    ASSERT_EQ(::mkdir(path("o.cpp").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(path("o.f"), options));
    EXPECT_EQ(filesIn(dir.path()), Names({"o.f"}));
}

TEST_F(FileTest, PermissionFaults) {
    // Root passes permission checks, so the conversions below would succeed.
    // PermissionFaultsForAnOrdinaryUser covers that situation with a child process.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(writeRawBytes(path("r.f"), "      X = 1\n"));
    ASSERT_EQ(::chmod(path("r.f").c_str(), 0), 0);
    EXPECT_FALSE(convertFile(path("r.f"), options));
    EXPECT_FALSE(existsAt(path("r.cpp")));

    ASSERT_TRUE(writeRawBytes(path("w.f"), "      X = 1\n"));
    ASSERT_TRUE(writeRawBytes(path("w.cpp"), "earlier\n"));
    // The folder is writable, so a rename over w.cpp would work despite its mode 0400. The missing
    // write bit of the old output itself has to stop the conversion. The owner's read bit stays
    // for the comparison below.
    ASSERT_EQ(::chmod(path("w.cpp").c_str(), 0400), 0);
    EXPECT_FALSE(convertFile(path("w.f"), options));
    EXPECT_EQ(readRawBytes(path("w.cpp")), "earlier\n");

    TemporaryFolder locked;
    const std::string input = locked.file("l.f");
    ASSERT_TRUE(writeRawBytes(input, "      X = 1\n"));
    // Mode 0500 still lets the input be found and read, but no new name can be made in the folder,
    // so neither the output nor a temporary file can appear.
    ASSERT_EQ(::chmod(locked.path().c_str(), 0500), 0);
    // This is an EXPECT and not an ASSERT so that a failure does not leave the test before the
    // folder gets its write permission back; without it the files inside could not be removed.
    EXPECT_FALSE(convertFile(input, options));
    ::chmod(locked.path().c_str(), 0700);
    EXPECT_FALSE(existsAt(locked.file("l.cpp")));
}

// A small tmpfs fills up during the write: the conversion fails, the earlier output survives
// and no temporary file is left.
TEST_F(FileTest, FullDiskFailsTheFileAndKeepsTheEarlierOutput) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string mountPoint = path("disk");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    // Even root may be denied a mount, for example inside a container, and that says nothing about
    // the converter.
    if (!runToSuccess("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint}))
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    // The destructor unmounts on every way out, a failed ASSERT included, since that returns from
    // the test. As a local object it goes before the fixture's folder does, so the mount is gone
    // when the folder is cleared. It is declared after the mount succeeded, so a skipped test
    // unmounts nothing.
    struct Unmount {
        std::string point;
        ~Unmount() { runToSuccess("umount", {point}); }
    } unmount{mountPoint};

    const std::string input = path("big.f");
    std::string source;
    // Each line has 28 bytes, so the source has 560,000 bytes against the 262,144 of the tmpfs.
    // The converted text is too large for it even without a filler.
    for (int i = 0; i < 20000; ++i)
        source += "      CALL F(A, B, C, D, E)\n";
    ASSERT_TRUE(writeRawBytes(input, source));
    const std::string inDisk = mountPoint + "/big.f";
    // The output goes beside the name that was given, not beside the file the link leads to. The
    // link thus brings the output onto the small disk while the large input takes no room there.
    ASSERT_EQ(::symlink(input.c_str(), inDisk.c_str()), 0);
    ASSERT_TRUE(writeRawBytes(mountPoint + "/big.cpp", "earlier\n"));
    // Several fill levels put the failure at different points of the write.
    for (int filler : {0, 64, 200, 250}) {
        const std::string fill = mountPoint + "/fill";
        ::unlink(fill.c_str());
        // A filler of 250 KiB leaves less than 6 KiB, so the write fails almost at once, while 0
        // leaves nearly the whole disk and it fails late. The previous filler is removed first to
        // give its room back.
        if (filler > 0)
            writeRawBytes(fill, std::string(std::size_t(filler) * 1024, 'x'));
        EXPECT_FALSE(convertFile(inDisk, options)) << filler;
        EXPECT_EQ(readRawBytes(mountPoint + "/big.cpp"), "earlier\n");
        Names left = filesIn(mountPoint);
        // The filler is the test's own file and is missing in the round with 0, so it is taken out
        // and one expected list fits all rounds.
        left.erase(std::remove(left.begin(), left.end(), "fill"), left.end());
        EXPECT_EQ(left, Names({"big.cpp", "big.f"})) << filler;
    }
    EXPECT_EQ(readRawBytes(input), source);
}

// The same faults for a user whom permissions bind, run as "nobody" when the tests run as root.
TEST_F(FileTest, PermissionFaultsForAnOrdinaryUser) {
    if (::geteuid() != 0 || findInPath("setpriv").empty())
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    // The child runs under another user id and must be able to pass through this folder to reach
    // the two below it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string open = path("open");
    const std::string locked = path("locked");
    ASSERT_TRUE(::mkdir(open.c_str(), 0755) == 0 && ::mkdir(locked.c_str(), 0755) == 0);
    // The mode given to mkdir is reduced by the umask, so full access for everyone needs a
    // separate chmod.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ASSERT_TRUE(writeRawBytes(open + "/r.f", "      X = 1\n"));
    ASSERT_EQ(::chmod((open + "/r.f").c_str(), 0), 0);
    ASSERT_TRUE(writeRawBytes(open + "/w.f", "      X = 1\n"));
    ASSERT_TRUE(writeRawBytes(open + "/w.cpp", "earlier\n"));
    ASSERT_EQ(::chmod((open + "/w.f").c_str(), 0777), 0);
    // The last digit counts for the child, which is neither owner nor in the group: it may read
    // w.cpp but not write it, although it may create and rename files in this folder.
    ASSERT_EQ(::chmod((open + "/w.cpp").c_str(), 0404), 0);
    ASSERT_TRUE(writeRawBytes(locked + "/l.f", "      X = 1\n"));
    ASSERT_EQ(::chmod((locked + "/l.f").c_str(), 0777), 0);
    // With 0705 others can list and enter the folder but cannot create anything in it.
    ASSERT_EQ(::chmod(locked.c_str(), 0705), 0);
    // Runs the converter with user and group 65534 and without the extra groups of root, which
    // could still grant access. The capture is set up before the child starts so that the child
    // inherits it, and its lines are read after the child has ended, when the text is complete.
    const auto runAsNobody = [](const std::string& input) {
        ErrorCapture capture;
        ChildProcess process(
            "setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", F77CXX_PROGRAM, input});
        process.waitForEnd();
        std::string text;
        for (const std::string& line : capture.lines())
            text += line + '\n';
        return text;
    };
    EXPECT_NE(runAsNobody(open + "/r.f").find("File IO error during "), std::string::npos);
    EXPECT_FALSE(existsAt(open + "/r.cpp"));
    EXPECT_NE(runAsNobody(open + "/w.f").find("File IO error during "), std::string::npos);
    EXPECT_EQ(readRawBytes(open + "/w.cpp"), "earlier\n");
    EXPECT_NE(runAsNobody(locked + "/l.f").find("File IO error during "), std::string::npos);
    EXPECT_EQ(filesIn(locked), Names({"l.f"}));
    // There is no r.cpp and no temporary file, though this folder would have allowed both.
    EXPECT_EQ(filesIn(open), Names({"r.f", "w.cpp", "w.f"}));
}

TEST_F(FileTest, BadInputsConvertOrFailCleanly) {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes.push_back(char(byte));
    // The 64 copies make 16,384 bytes with every byte value at every position modulo 256. Only
    // success is required here, not a certain output.
    std::string binary;
    for (int i = 0; i < 64; ++i)
        binary += allBytes;
    ASSERT_TRUE(writeRawBytes(path("binary.f"), binary));
    EXPECT_TRUE(convertFile(path("binary.f"), options));

    ASSERT_TRUE(writeRawBytes(path("crs.f"), std::string(100000, '\r')));
    EXPECT_TRUE(convertFile(path("crs.f"), options));
    // A CR is white space: the line is an empty continuation line and gives nothing.
    EXPECT_EQ(readRawBytes(path("crs.cpp")), std::string());

    // One line of 1 MB without a break character is cut after its last blank and never inside
    // the name (was cut into pieces of 81 characters).
    std::string longLine("      X = ");
    longLine += std::string(1 << 20, 'A');
    ASSERT_TRUE(writeRawBytes(path("long.f"), longLine));
    ASSERT_TRUE(convertFile(path("long.f"), options));
    const std::string longOutput = readRawBytes(path("long.cpp"));
    // The count shows that cutting the line neither lost nor doubled a character of the name.
    EXPECT_EQ(std::count(longOutput.begin(), longOutput.end(), 'A'), 1 << 20);
    EXPECT_EQ(std::count(longOutput.begin(), longOutput.end(), '\n'), 2);
    // The cut comes after the blank behind "=", and the rest goes on in a second line indented by
    // two. That makes the two line feeds counted above: one at the cut and one at the end.
    EXPECT_EQ(longOutput.substr(0, 7), "X = \n  ");

    // A statement of 10,000 continuation lines is one statement.
    std::string continued("      X = 1\n");
    // The "&" stands in column 6, after five blanks, which marks a continuation line in fixed
    // form.
    for (int i = 0; i < 10000; ++i)
        continued += "     & + 1\n";
    ASSERT_TRUE(writeRawBytes(path("cont.f"), continued));
    ASSERT_TRUE(convertFile(path("cont.f"), options));
    const std::string contOutput = readRawBytes(path("cont.cpp"));
    EXPECT_EQ(std::count(contOutput.begin(), contOutput.end(), '+'), 10000);
    // A single semicolon proves that the 10,001 lines were joined; the 10,000 plus signs above
    // prove that none was dropped on the way.
    EXPECT_EQ(std::count(contOutput.begin(), contOutput.end(), ';'), 1);
    EXPECT_TRUE(endsWith(contOutput, "+ 1;\n"));
}

TEST_F(FileTest, AHundredMegabyteFileConverts) {
    std::string block;
    for (int i = 0; i < 1000; ++i)
        block +=
            "C     COMMENT LINE\n      DO 10 I = 1, N\n      X(I) = Y(I) .AND. Z\n   10 CONTINUE\n";
    // The four lines have 81 bytes, so a block has 81,000. 104,857,600 / 81,000 is 1294 rounded
    // down, and one more copy gives 104,895,000 bytes, just over 100 MiB.
    const int copies = int((100 << 20) / block.size()) + 1;
    {
        const int file = ::open(path("big.f").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        for (int i = 0; i < copies; ++i)
            ASSERT_EQ(::write(file, block.data(), block.size()), ssize_t(block.size()));
        // A write error may be reported as late as the close, so its result counts too.
        ASSERT_EQ(::close(file), 0);
    }
    ASSERT_TRUE(convertFile(path("big.f"), options));
    const int output = ::open(path("big.cpp").c_str(), O_RDONLY);
    ASSERT_GE(output, 0);
    struct stat info;
    ASSERT_EQ(::fstat(output, &info), 0);
    EXPECT_GT(info.st_size, off_t(100) << 20);
    std::string start(63, '\0');
    // Only the first 63 bytes are read, exactly the length of the expected text, so a mismatch
    // does not print 100 MB. They show the loop turned from 1 to N into 0 to below N.
    const ssize_t got = ::read(output, start.data(), start.size());
    ::close(output);
    // A failed read returns -1; the text then becomes empty and the comparison fails, where a
    // direct cast would ask for an enormous size.
    start.resize(got > 0 ? std::size_t(got) : 0);
    EXPECT_EQ(start, "/*\n**    COMMENT LINE\n*/\nfor ( I = 0; I < N; I++ )\n{\n  X( I ) =");
}

TEST_F(FileTest, SameInputTwiceGivesTheSameBytes) {
    // The test data is copied because the output is written beside the input and must not land in
    // the source tree.
    ASSERT_TRUE(writeRawBytes(path("s.f"), readRawBytes(testDataFile("solver.f"))));
    ASSERT_TRUE(convertFile(path("s.f"), options));
    const std::string first = readRawBytes(path("s.cpp"));
    // The first run creates the output and the second finds it there, so both ways of writing have
    // to agree. State kept from one conversion to the next would show here as well.
    ASSERT_TRUE(convertFile(path("s.f"), options));
    EXPECT_EQ(readRawBytes(path("s.cpp")), first);
}

} // namespace
