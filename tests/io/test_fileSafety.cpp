// SPDX-License-Identifier: MIT
// What the file layer promises: failures that say why, names as bytes, bounded reads, links
// refused, permission bits, the longest names, and no temporary file left by a signal.
#include "childProcess.h"
#include "io/convertFile.h"
#include "io/fileIo.h"
#include "io/replacingFile.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The fixture gives each test an own folder and default options. The list from everything()
// includes links and names with a leading dot, so comparing it with the expected names also
// reveals forgotten temporary files.
class FileSafetyTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    std::string raw(const std::string& name) const { return dir.file(name); }
    std::vector<std::string> everything() const { return dir.names(); }
    ConversionOptions options;
    TemporaryFolder dir;
};

using Names = std::vector<std::string>;

// Every failure carries the system's reason.
TEST_F(FileSafetyTest, FailuresSayWhy) {
    // One string serves all calls, so each failure has to replace the text of the one before it;
    // adding to it would break the comparisons.
    std::string reason;
    EXPECT_FALSE(convertFile(raw("missing.f"), options, &reason));
    EXPECT_EQ(reason, "cannot read: No such file or directory");
    ASSERT_EQ(::mkdir(raw("d.f").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(raw("d.f"), options, &reason));
    EXPECT_EQ(reason, "cannot read: Is a directory");
    ASSERT_TRUE(writeRawBytes(raw("o.f"), "      X = 1\n"));
    ASSERT_EQ(::mkdir(raw("o.cpp").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(raw("o.f"), options, &reason));
    EXPECT_EQ(reason, "cannot write: Is a directory");
    ASSERT_TRUE(writeRawBytes(raw("x.cpp"), "      X = 1\n"));
    EXPECT_FALSE(convertFile(raw("x.cpp"), options, &reason));
    EXPECT_EQ(reason, "output would replace the input");
    // The missing folder would also prevent the output, but the input is read first and so names
    // the reason.
    EXPECT_FALSE(convertFile(raw("nofolder/x.f"), options, &reason));
    EXPECT_EQ(reason, "cannot read: No such file or directory");
}

// Names that are not UTF-8, and names with control bytes.
TEST_F(FileSafetyTest, NamesAreBytes) {
    // The three names hold a lone Latin-1 byte, control bytes with a line feed among them, and two
    // bytes that never occur in UTF-8. All must reach the system unchanged; decoding and encoding
    // them again would lead to another file.
    for (const std::string& name :
         {std::string("lat\xe9"), std::string("c\x1b[1m\n\x7f"), std::string("\xff\xfe")}) {
        ASSERT_TRUE(writeRawBytes(raw(name + ".f"), "      X = 1\n"));
        std::string reason;
        EXPECT_TRUE(convertFile(raw(name + ".f"), options, &reason)) << reason;
        EXPECT_EQ(readRawBytes(raw(name + ".cpp")), "X = 1;\n");
    }
}

// A byte that may not be shown becomes \x and two lower-case hex digits. Valid UTF-8 is not enough
// to be left alone: the bytes c2 9b form a correct sequence but are escaped one by one because
// they encode a control character.
TEST(PrintableName, EscapesWhatIsNotPrintable) {
    EXPECT_EQ(printableName("plain/name.f"), "plain/name.f");
    EXPECT_EQ(printableName("caf\xc3\xa9.f"), "caf\xc3\xa9.f"); // valid UTF-8 stays
    EXPECT_EQ(printableName("lat\xe9.f"), "lat\\xe9.f");
    EXPECT_EQ(printableName("\x1b[31m\nx\x7f"), "\\x1b[31m\\x0ax\\x7f");
    EXPECT_EQ(printableName("\xc2\x9b"), "\\xc2\\x9b");          // a C1 control
    EXPECT_EQ(printableName("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate
    // The length is given because a plain literal would end at the zero byte and only "a" would be
    // tested.
    EXPECT_EQ(printableName(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(printableName("50% %s"), "50% %s");
}

// An input larger than the limit fails after reading at most the limit.
TEST_F(FileSafetyTest, InputsAreReadUpToTheLimit) {
    std::string reason;
    // The device never ends and has no useful size, so the limit has to act during the reading.
    // Reading everything first and comparing afterwards would never return.
    EXPECT_FALSE(convertFile("/dev/zero", options, &reason, 1 << 20));
    EXPECT_EQ(reason, "input larger than 1 MiB");
    ASSERT_TRUE(writeRawBytes(raw("big.f"), std::string(1025, 'C')));
    // One byte over the limit fails here, and the same file with a limit of 1025 succeeds below:
    // the limit itself is still allowed.
    EXPECT_FALSE(convertFile(raw("big.f"), options, &reason, 1024));
    EXPECT_EQ(reason, "input larger than 1 KiB");
    EXPECT_EQ(readRawBytes(raw("big.cpp")), "<missing>");
    EXPECT_TRUE(convertFile(raw("big.f"), options, &reason, 1025));
    std::string bytes;
    const ReadResult read = readFileBytes("/dev/zero", 100, bytes);
    EXPECT_FALSE(read.ok());
    // The limit is printed in the largest unit that divides it evenly: 1 << 20 is 1 MiB and 1024
    // is 1 KiB, while 100 stays in bytes.
    EXPECT_EQ(read.reason, "input larger than 100 bytes");
    EXPECT_LE(bytes.size(), 100u);
    EXPECT_EQ(formatSize(std::uint64_t(1) << 30), "1 GiB");
    EXPECT_EQ(formatSize(1), "1 byte");
    EXPECT_EQ(formatSize(0), "0 bytes");
    EXPECT_EQ(formatSize(3 << 20), "3 MiB");
}

// An output that is a symbolic link is refused; link and target stay untouched.
TEST_F(FileSafetyTest, SymbolicLinkOutputsAreRefused) {
    ASSERT_TRUE(writeRawBytes(raw("target.txt"), "mine\n"));
    ASSERT_TRUE(writeRawBytes(raw("a.f"), "      X = 1\n"));
    ASSERT_EQ(::symlink("target.txt", raw("a.cpp").c_str()), 0);
    std::string reason;
    EXPECT_FALSE(convertFile(raw("a.f"), options, &reason));
    EXPECT_EQ(reason, "output is a symbolic link");
    EXPECT_EQ(readRawBytes(raw("target.txt")), "mine\n");
    ASSERT_TRUE(writeRawBytes(raw("b.f"), "      X = 1\n"));
    // This link has no target. A check that follows links would find nothing there and take the
    // name as free, so the link itself has to be examined.
    ASSERT_EQ(::symlink("nowhere", raw("b.cpp").c_str()), 0);
    EXPECT_FALSE(convertFile(raw("b.f"), options, &reason));
    EXPECT_EQ(reason, "output is a symbolic link");
    EXPECT_EQ(everything(), Names({"a.cpp", "a.f", "b.cpp", "b.f", "target.txt"}));
    struct stat info;
    // lstat looks at the link and not at its target; stat would fail here because there is none.
    ASSERT_EQ(::lstat(raw("b.cpp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // An input that is a link is still read.
    ASSERT_EQ(::symlink("a.f", raw("c.f").c_str()), 0);
    // The output name comes from the link, c.f, and not from its target a.f, whose output a.cpp is
    // a link and would be refused.
    EXPECT_TRUE(convertFile(raw("c.f"), options, &reason)) << reason;
    EXPECT_EQ(readRawBytes(raw("c.cpp")), "X = 1;\n");
}

// A replaced output keeps only mode & 0777.
TEST_F(FileSafetyTest, ReplacedOutputsKeepOnlyPermissionBits) {
    ASSERT_TRUE(writeRawBytes(raw("p.f"), "      X = 1\n"));
    // The leading digit has to go: 06777 becomes 0777, 01640 becomes 0640 and 04600 becomes 0600.
    // A converted text must not take over set-user, set-group or sticky bits.
    for (mode_t mode : {mode_t(06777), mode_t(01640), mode_t(04600)}) {
        ASSERT_TRUE(writeRawBytes(raw("p.cpp"), "earlier\n"));
        // The mode is set after the write because writing to a file can clear its set-user and
        // set-group bits.
        ASSERT_EQ(::chmod(raw("p.cpp").c_str(), mode), 0);
        ASSERT_TRUE(convertFile(raw("p.f"), options));
        struct stat info;
        ASSERT_EQ(::stat(raw("p.cpp").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode & 0777) << std::oct << mode;
        EXPECT_EQ(readRawBytes(raw("p.cpp")), "X = 1;\n");
    }
}

// Output names of 248 to 255 bytes are written; the temporary name is no longer.
TEST_F(FileSafetyTest, LongestNamesAreWritten) {
    for (int length = 248; length <= 255; ++length) {
        // The base leaves room for ".cpp": at 255 it has 251 letters and the output name is
        // exactly as long as common file systems allow. The letter runs from o at 248 to v at 255,
        // so the names differ and none contains the z looked for at the end.
        const std::string base(std::size_t(length - 4), char('a' + length % 26));
        ASSERT_TRUE(writeRawBytes(raw(base + ".f"), "      X = 1\n"));
        std::string reason;
        EXPECT_TRUE(convertFile(raw(base + ".f"), options, &reason)) << length << ": " << reason;
        EXPECT_EQ(readRawBytes(raw(base + ".cpp")), "X = 1;\n") << length;
    }
    for (const std::string& name : everything())
        EXPECT_NE(name[0], '.') << name;
    // A new file is written unnamed; replacing one goes through the temporary name.
    ASSERT_TRUE(writeRawBytes(raw(std::string(255, 'z')), "earlier\n"));
    ReplacingFile file(raw(std::string(255, 'z')));
    ASSERT_TRUE(file.open()) << file.reason();
    const std::string temporary = file.temporaryPath();
    // The temporary name has the length of the final one. A prefix or suffix added to 255 bytes
    // would make a name the system refuses.
    EXPECT_EQ(temporary.size(), raw(std::string(255, 'z')).size());
    EXPECT_EQ(temporary.substr(temporary.rfind('/') + 1, 1), ".");
    // Cancelling drops the temporary file and leaves the old content under its name.
    file.cancel();
    EXPECT_EQ(readRawBytes(raw(std::string(255, 'z'))), "earlier\n");
    ::unlink(raw(std::string(255, 'z')).c_str());
    ASSERT_TRUE(writeRawBytes(raw(".cpp"), "earlier\n"));
    // The other extreme: a name of four characters still gets a temporary name of the same length.
    ReplacingFile tiny(raw(".cpp"));
    ASSERT_TRUE(tiny.open());
    EXPECT_EQ(tiny.temporaryPath().size(), raw(".cpp").size());
    tiny.cancel();
    ::unlink(raw(".cpp").c_str());
    // A temporary name that had kept part of the long one would still contain these letters.
    for (const std::string& name : everything())
        EXPECT_EQ(name.find("zzz"), std::string::npos) << name;
}

// In f77cxx as in the batch, a signal during the write removes the temporary file.
TEST_F(FileSafetyTest, SignalDuringTheWriteLeavesNoTemporaryFile) {
    std::string source;
    // The 10,000 nested loops give the child enough work for the polling below to catch it in the
    // middle of the write.
    for (int i = 0; i < 10000; ++i)
        source += "      DO I = 1, N\n";
    ASSERT_TRUE(writeRawBytes(raw("deep.f"), source));
    // The earlier output is needed for the test to work: it makes the write use a temporary name,
    // which the polling can see, and not an unnamed file.
    ASSERT_TRUE(writeRawBytes(raw("deep.cpp"), "earlier\n"));
    ChildProcess process(F77CXX_PROGRAM, {raw("deep.f")});
    ASSERT_TRUE(process.started());
    bool seen = false;
    // Looks up to 3000 times with a pause of a millisecond. A file that starts with a dot and
    // already has bytes shows that the write is under way, not merely opened. The file may vanish
    // between listing and stat; the failed stat then counts as not seen.
    for (int i = 0; i < 3000 && !seen; ++i) {
        for (const std::string& name : everything()) {
            struct stat info;
            seen = seen ||
                   (name[0] == '.' && ::stat(raw(name).c_str(), &info) == 0 && info.st_size > 0);
        }
        if (!seen)
            ::usleep(1000);
    }
    process.signal(SIGTERM);
    ASSERT_TRUE(process.waitForEnd());
    // An ending signal of 0 means that the child finished by itself before the signal reached it,
    // so there was nothing to clean up and the test cannot judge.
    if (process.endingSignal() == 0)
        GTEST_SKIP() << "the conversion ended before the signal";
    EXPECT_TRUE(seen);
    // The process must still die of SIGTERM after removing its file, so that its parent sees the
    // signal and not an ordinary exit code.
    EXPECT_EQ(process.endingSignal(), SIGTERM);
    EXPECT_EQ(everything(), Names({"deep.cpp", "deep.f"}));
    EXPECT_EQ(readRawBytes(raw("deep.cpp")), "earlier\n");
}

} // namespace
