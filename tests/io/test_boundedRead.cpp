// SPDX-License-Identifier: MIT
// Whole-file reads of pipes and settings files: every byte up to the limit, in any pieces, and
// nothing that is not a plain file taken as settings.
#include "io/fileIo.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// What a pipe delivers when its writer hands out the bytes in pieces of the given size.
ReadResult readThroughPipe(const std::string& bytes, std::size_t piece, std::uint64_t limit,
                           std::string& read) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    // The reader stops at the limit; the writer then sees EPIPE instead of the signal.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    std::thread writer([&] {
        for (std::size_t done = 0; done < bytes.size(); done += piece) {
            const std::size_t size = std::min(piece, bytes.size() - done);
            if (::write(ends[1], bytes.data() + done, size) != ssize_t(size))
                break; // the reader stopped at the limit
        }
        ::close(ends[1]);
    });
    const ReadResult result = readDescriptorBytes(ends[0], limit, read);
    ::close(ends[0]);
    writer.join();
    ::sigaction(SIGPIPE, &old, nullptr);
    return result;
}

} // namespace

TEST(BoundedRead, PipesAreReadWholeUpToTheLimit) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += char('a' + i % 26);
    const struct {
        std::size_t piece;
        std::uint64_t limit;
        bool ok;
    } cases[] = {{1, 1 << 20, true},
                 {7, bytes.size(), true},
                 {65536, bytes.size(), true},
                 {4096, bytes.size() - 1, false},
                 {100000, 1000, false}};
    for (const auto& entry : cases) {
        std::string read;
        const ReadResult result = readThroughPipe(entry.piece == 1 ? bytes.substr(0, 20000) : bytes,
                                                  entry.piece, entry.limit, read);
        EXPECT_EQ(result.ok(), entry.ok) << entry.piece << " " << entry.limit;
        if (entry.ok) {
            EXPECT_EQ(read, entry.piece == 1 ? bytes.substr(0, 20000) : bytes);
            EXPECT_LE(read.capacity(), std::max<std::size_t>(2 * read.size(), 65536));
        } else {
            EXPECT_EQ(result.reason, "input larger than " + formatSize(entry.limit));
            EXPECT_LE(read.size(), entry.limit);
        }
    }
}

TEST(BoundedRead, SettingsFileMustBeAPlainFileAndIsNeverWaitedFor) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string base = dir.path();
    const std::string fifo = base + "/fifo.info";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string plain = base + "/convert.info";
    const int file = ::open(plain.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::write(file, "IndentLength = 4\n", 17), 17);
    ::close(file);
    const struct {
        std::string path;
        bool ok;
        std::string reason;
    } cases[] = {{plain, true, ""},
                 {fifo, false,
                  "cannot read: not a regular file"}, // no writer: an open that waited would hang
                 {base, false, "cannot read: Is a directory"},
                 {"/dev/null", false, "cannot read: not a regular file"},
                 {base + "/missing", false, "cannot read: No such file or directory"}};
    for (const auto& entry : cases) {
        std::string bytes;
        const ReadResult result = readSettingsBytes(entry.path, 1 << 20, bytes);
        EXPECT_EQ(result.ok(), entry.ok) << entry.path;
        EXPECT_EQ(result.reason, entry.reason) << entry.path;
        if (entry.ok) {
            EXPECT_EQ(bytes, "IndentLength = 4\n");
        }
    }
}
