// SPDX-License-Identifier: MIT
// Output lines gathered into pieces for the writer.
#include "io/chunkSink.h"

namespace {

// Buffered output is handed over in pieces of about this size.
constexpr std::size_t flushThreshold = std::size_t(1) << 20;

} // namespace

ChunkSink::ChunkSink(Writer write, std::uint64_t limit) : write_(std::move(write)), limit_(limit) {
    buffer_.bytes.reserve(flushThreshold + flushThreshold / 2);
}

void ChunkSink::writeLine(std::string_view first, std::string_view second) {
    if (!ok_)
        return;
    buffer_.writeLine(first, second);
    if (buffer_.bytes.size() >= flushThreshold)
        flush();
}

void ChunkSink::flush() {
    if (ok_ && !buffer_.bytes.empty()) {
        handed_ += buffer_.bytes.size();
        if (handed_ > limit_) {
            // What is past the limit is never written: the output is refused whole.
            tooLarge_ = true;
            ok_ = false;
        } else if (!write_(buffer_.bytes.data(), buffer_.bytes.size())) {
            ok_ = false;
        }
    }
    buffer_.bytes.resize(0); // keeps the capacity
}

bool ChunkSink::finish() {
    flush();
    std::string().swap(buffer_.bytes);
    return ok_;
}
