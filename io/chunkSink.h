// SPDX-License-Identifier: MIT
// A line sink that hands its bytes on in pieces of about 1 MB, so a conversion never holds more
// than that of its output.
#pragma once

#include "emit/lineSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// Collects output lines and hands them to write in pieces. After a failed write nothing more is
// written.
class ChunkSink : public LineSink {
  public:
    using Writer = std::function<bool(const char* data, std::size_t size)>;
    // Past limit bytes in all, nothing more is handed over and tooLarge() says so.
    explicit ChunkSink(Writer write, std::uint64_t limit = UINT64_MAX);
    void writeLine(std::string_view first, std::string_view second) override;
    // Hands over what is left; false when any write failed.
    bool finish();
    bool ok() const { return ok_; }
    bool refusing() const override { return !ok_; }
    bool tooLarge() const { return tooLarge_; }

  private:
    void flush();
    Writer write_;
    ByteSink buffer_;
    std::uint64_t limit_;
    std::uint64_t handed_ = 0;
    bool ok_ = true;
    bool tooLarge_ = false;
};
