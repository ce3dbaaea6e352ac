// SPDX-License-Identifier: MIT
// The spool of one output. The temporary file is unnamed (O_TMPFILE) where the file system
// allows it, otherwise named and removed at once, so nothing is left behind in any case.
#include "app/batch/review/outputSpool.h"

#include "io/fileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Output gathers in a string and moves to a temporary file each time the string reaches the memory
// limit; rewind then turns the same string into the read window. Writing must be finished before
// rewind, and next hands out lines after it. A failure is kept in ok_ and reason_, and later
// writes and rewinds refuse.
int openUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    const int unnamed = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    // These three errors can mean that O_TMPFILE is not supported here, so a named file is tried;
    // any other, such as a full disk, goes back to the caller.
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
#endif
    std::string path = (folder.empty() ? std::string(".") : folder) + "/.f77cxx-spool-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    // The open descriptor keeps the file usable after its name is gone; closing it frees the
    // space.
    if (named >= 0)
        ::unlink(path.c_str());
    return named;
}

constexpr std::size_t readPiece = std::size_t(1) << 20;

} // namespace

OutputSpool::OutputSpool(std::string folder, std::size_t memoryLimit)
    : folder_(std::move(folder)), memoryLimit_(memoryLimit) {}

OutputSpool::~OutputSpool() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool OutputSpool::spill() {
    if (descriptor_ < 0) {
        descriptor_ = openUnnamed(folder_);
        if (descriptor_ < 0) {
            ok_ = false;
            reason_ = systemReason(errno);
            return false;
        }
    }
    if (!writeAll(descriptor_, buffer_.data(), buffer_.size())) {
        ok_ = false;
        reason_ = systemReason(errno);
        return false;
    }
    buffer_.clear();
    return true;
}

bool OutputSpool::write(const char* data, std::size_t size) {
    if (!ok_)
        return false;
    buffer_.append(data, size);
    if (buffer_.size() >= memoryLimit_)
        return spill();
    return true;
}

bool OutputSpool::rewind() {
    if (!ok_)
        return false;
    readPosition_ = 0;
    fileOffset_ = 0;
    // Without a file the whole output is in buffer_, so next must not try to read descriptor -1.
    fileDone_ = descriptor_ < 0;
    if (descriptor_ >= 0) {
        // The tail still in memory joins the file first, since refill reads from the file alone.
        if (!buffer_.empty() && !spill())
            return false;
        return refill();
    }
    return true;
}

// The next piece of the file after the line begun in buffer_ at readPosition_.
bool OutputSpool::refill() {
    // Lines already handed out are dropped and an unfinished one moves to the front, so views from
    // earlier calls of next end here.
    buffer_.erase(0, readPosition_);
    readPosition_ = 0;
    const std::size_t have = buffer_.size();
    buffer_.resize(have + readPiece);
    ssize_t n;
    do {
        n = ::pread(descriptor_, buffer_.data() + have, readPiece, fileOffset_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        ok_ = false;
        reason_ = systemReason(errno);
        buffer_.resize(have);
        fileDone_ = true;
        return false;
    }
    buffer_.resize(have + std::size_t(n));
    fileOffset_ += n;
    // Only a read of zero bytes marks the end; a short read does not.
    fileDone_ = n == 0;
    return true;
}

bool OutputSpool::next(std::string_view& line) {
    for (;;) {
        const std::size_t end = buffer_.find('\n', readPosition_);
        if (end != std::string::npos) {
            line = std::string_view(buffer_).substr(readPosition_, end - readPosition_);
            readPosition_ = end + 1;
            return true;
        }
        if (fileDone_ || !refill() || fileDone_)
            break;
    }
    // A last line without a line feed still counts.
    if (readPosition_ < buffer_.size()) {
        line = std::string_view(buffer_).substr(readPosition_);
        readPosition_ = buffer_.size();
        return true;
    }
    return false;
}
