// SPDX-License-Identifier: MIT
// Output lines gathered into pieces for the writer.
#include "io/chunkSink.h"

namespace {

// Buffered output is handed over in pieces of about this size.
constexpr std::size_t flushThreshold = std::size_t(1) << 20;

} // namespace

ChunkSink::ChunkSink(Writer write) : write_(std::move(write)) {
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
    if (ok_ && !buffer_.bytes.empty() && !write_(buffer_.bytes.data(), buffer_.bytes.size()))
        ok_ = false;
    buffer_.bytes.resize(0); // keeps the capacity
}

bool ChunkSink::finish() {
    flush();
    std::string().swap(buffer_.bytes);
    return ok_;
}
