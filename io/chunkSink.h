// SPDX-License-Identifier: MIT
// A line sink that hands its bytes on in pieces of about 1 MB, so a conversion never holds more
// than that of its output.
#pragma once

#include "emit/lineSink.h"

#include <cstddef>
#include <functional>
#include <string_view>

// Collects output lines and hands them to write in pieces. After a failed write nothing more is
// written.
class ChunkSink : public LineSink {
  public:
    using Writer = std::function<bool(const char* data, std::size_t size)>;
    explicit ChunkSink(Writer write);
    void writeLine(std::string_view first, std::string_view second) override;
    // Hands over what is left; false when any write failed.
    bool finish();
    bool ok() const { return ok_; }

  private:
    void flush();
    Writer write_;
    ByteSink buffer_;
    bool ok_ = true;
};
