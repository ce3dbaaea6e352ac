// SPDX-License-Identifier: MIT
// The record of written outputs: the checksum, its place in the attribute or the folder's file,
// and the comparison that tells an untouched output from one changed by hand.
#include "io/outputRecord.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string folderPath(const TemporaryFolder& dir) {
    return dir.path();
}

// Creates the file, or empties an existing one in place, and returns the descriptor still open for
// reading and writing; the caller closes it. The offset is left behind the last byte written, so a
// check given this descriptor has to read from the start by itself. A failed open is reported but
// does not stop the test, and -1 is returned.
int writeFile(const std::string& path, const std::string& bytes) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(descriptor, 0) << path;
    EXPECT_EQ(::write(descriptor, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    return descriptor;
}

std::string recordFor(const std::string& bytes) {
    OutputChecksum checksum;
    checksum.add(bytes);
    return checksum.record();
}

} // namespace

TEST(OutputChecksum, KnownValuesAndAnySplitGiveTheSameDigest) {
    const struct {
        const char* text;
        std::uint64_t digest;
    } known[] = {{"", 0xEF46DB3751D8E999ull}, {"abc", 0x44BC2CF5AD770999ull}};
    for (const auto& entry : known) {
        OutputChecksum checksum;
        checksum.add(std::string(entry.text));
        EXPECT_EQ(checksum.digest(), entry.digest) << entry.text;
    }
    std::string text;
    // Steps of 7 modulo 53 repeat only after 53 characters, which does not line up with the
    // 32-byte blocks of XXH64, so neighbouring blocks hold different bytes.
    for (int i = 0; i < 200; ++i)
        text += char('A' + (i * 7) % 53);
    // The lengths lie around the 32-byte block: none, less than one, one short, exact, one over,
    // two blocks, and 199, which is six blocks and a tail of 7.
    for (std::size_t length : {std::size_t(0), std::size_t(5), std::size_t(31), std::size_t(32),
                               std::size_t(33), std::size_t(64), std::size_t(199)}) {
        OutputChecksum whole;
        whole.add(text.data(), length);
        // Both ends are included, so either piece may be empty; length 33 gives 34 cuts, and
        // length 0 still makes one round with two empty pieces.
        for (std::size_t cut = 0; cut <= length; ++cut) {
            OutputChecksum pieces;
            pieces.add(text.data(), cut);
            pieces.add(text.data() + cut, length - cut);
            ASSERT_EQ(pieces.record(), whole.record()) << length << " cut at " << cut;
        }
    }
    // A record is the algorithm's name, the digest in lower-case hexadecimal and the byte count,
    // here 3.
    EXPECT_EQ(recordFor("abc"), "xxh64:44bc2cf5ad770999:3");
    // Both texts have four bytes, so only the digest can tell these records apart.
    EXPECT_NE(recordFor("abc\n"), recordFor("abd\n"));
}

// Either place: a record set on the file matches its bytes, an edit in place or a file with no
// record does not, and the folder's file takes names of any bytes.
TEST(OutputRecord, MatchesOnlyTheBytesThatWereWritten) {
    for (RecordPlace place : {RecordPlace::Attribute, RecordPlace::FolderFile}) {
        SCOPED_TRACE(place == RecordPlace::Attribute ? "attribute" : "folder file");
        // A new folder for each place, so that attributes set in the first round cannot answer for
        // the folder's file in the second.
        TemporaryFolder dir;
        ASSERT_TRUE(dir.valid());
        const int folder = ::open(folderPath(dir).c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folder, 0);
        // The folder's file holds one entry to a line with a space before the name. A real newline
        // must not split an entry, a backslash followed by n must not be read back as a newline,
        // and a space belongs to the name.
        const std::vector<std::string> names = {"a.cpp", "new\nline.cpp", "back\\n.cpp", "b c.cpp"};
        for (const std::string& name : names) {
            const std::string bytes = "int " + name + ";\n";
            const int file = writeFile(folderPath(dir) + "/" + name, bytes);
            const RecordStore stored = storeRecordAttribute(file, recordFor(bytes), place, nullptr);
            ASSERT_NE(stored, RecordStore::Failed);
            // The attribute round may end up here too, so the test also holds on a file system
            // that keeps no attributes.
            if (stored == RecordStore::NeedsFolderFile) {
                ASSERT_TRUE(storeRecordInFolder(folder, name, recordFor(bytes), nullptr));
            }
            ::close(file);
        }
        // Storing again replaces the entry instead of adding one.
        const std::string rewritten = "int rewritten;\n";
        const int again = writeFile(folderPath(dir) + "/a.cpp", rewritten);
        if (storeRecordAttribute(again, recordFor(rewritten), place, nullptr) ==
            RecordStore::NeedsFolderFile) {
            ASSERT_TRUE(storeRecordInFolder(folder, "a.cpp", recordFor(rewritten), nullptr));
        }
        EXPECT_EQ(checkRecord(folder, "a.cpp", again, place, nullptr), RecordMatch::Matches);
        ::close(again);
        // Starts at 1 because a.cpp was rewritten above and no longer holds the bytes its first
        // record was made from.
        for (std::size_t i = 1; i < names.size(); ++i) {
            const int file = ::open((folderPath(dir) + "/" + names[i]).c_str(), O_RDWR);
            EXPECT_EQ(checkRecord(folder, names[i], file, place, nullptr), RecordMatch::Matches)
                << names[i];
            // One byte changed by hand, same size.
            ASSERT_EQ(::pwrite(file, "I", 1, 0), 1);
            // The same descriptor was already checked once, so this also needs the bytes to be
            // read afresh.
            EXPECT_EQ(checkRecord(folder, names[i], file, place, nullptr), RecordMatch::Differs);
            ::close(file);
        }
        const int stranger = writeFile(folderPath(dir) + "/hand.cpp", "int hand;\n");
        EXPECT_EQ(checkRecord(folder, "hand.cpp", stranger, place, nullptr), RecordMatch::NoRecord);
        ::close(stranger);
        ::close(folder);
    }
}

// Workers of one run (and other runs) enter records in one folder's file at once: none is lost.
TEST(OutputRecord, FolderFileKeepsEveryEntryOfConcurrentWriters) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const int folder = ::open(folderPath(dir).c_str(), O_RDONLY | O_DIRECTORY);
    std::vector<std::thread> writers;
    // Six writers with 40 names each make 240 distinct entries through one shared descriptor. No
    // name occurs twice, so an entry overwritten by another writer shows up as missing below.
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                const std::string name = "f" + std::to_string(t) + "_" + std::to_string(i) + ".cpp";
                EXPECT_TRUE(storeRecordInFolder(folder, name, recordFor(name), nullptr));
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < 6; ++t) {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "f" + std::to_string(t) + "_" + std::to_string(i) + ".cpp";
            // The records were entered before these files existed, each made from the file's own
            // name; writing the name as content makes the two agree, and an entry paired with the
            // wrong name would differ.
            const int file = writeFile(folderPath(dir) + "/" + name, name);
            EXPECT_EQ(checkRecord(folder, name, file, RecordPlace::FolderFile, nullptr),
                      RecordMatch::Matches)
                << name;
            ::close(file);
        }
    }
    struct stat info;
    EXPECT_NE(::fstatat(folder, ".f77cxx-sums.new", &info, 0), 0) << "temporary file left";
    ::close(folder);
}
