// SPDX-License-Identifier: MIT
// Keeps the output of one conversion for its review page, which is written after the pass: in
// memory up to about 1 MiB, beyond that in an unnamed temporary file, so a worker never holds
// more of an output than that.
#pragma once

#include "app/batch/review/reviewPage.h"

#include <algorithm>
#include <string>
#include <string_view>

class OutputSpool : public ReviewOutputLines {
  public:
    // folder: where a temporary file goes when the output outgrows memory.
    explicit OutputSpool(std::string folder, std::size_t memoryLimit = std::size_t(1) << 20);
    ~OutputSpool() override;
    OutputSpool(const OutputSpool&) = delete;
    OutputSpool& operator=(const OutputSpool&) = delete;

    // Makes room for an output of about this size (up to the memory limit) at once.
    void expect(std::size_t size) { buffer_.reserve(std::min(size, memoryLimit_)); }
    // Appends output bytes; false once anything could not be kept (reason() says why).
    bool write(const char* data, std::size_t size);
    // Appends first + second and a line feed, as the pass writes a line.
    bool writeLine(std::string_view first, std::string_view second) {
        if (!ok_)
            return false;
        buffer_.append(first).append(second) += '\n';
        return buffer_.size() < memoryLimit_ || spill();
    }
    // Starts reading the lines from the first; false when the spool failed.
    bool rewind();
    bool next(std::string_view& line) override;
    const std::string& reason() const { return reason_; }

  private:
    bool spill();
    bool refill();
    std::string folder_;
    std::size_t memoryLimit_;
    std::string buffer_;
    int descriptor_ = -1;
    bool ok_ = true;
    std::string reason_;
    // Reading: the part of buffer_ not yet handed out, and the next file offset.
    std::size_t readPosition_ = 0;
    off_t fileOffset_ = 0;
    bool fileDone_ = true;
};
