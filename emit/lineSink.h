// SPDX-License-Identifier: MIT
// Where the pass writes its output lines: a byte buffer, or a list of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class LineSink {
  public:
    virtual ~LineSink() = default;
    // Writes first + second as one line followed by a line feed.
    virtual void writeLine(std::string_view first, std::string_view second = {}) = 0;
    // True once the sink takes no more lines (its writer failed, or the output grew too
    // large): the pass then stops instead of making lines nobody keeps.
    virtual bool refusing() const { return false; }
};

// Appends the bytes, one "\n" per line.
class ByteSink : public LineSink {
  public:
    void writeLine(std::string_view first, std::string_view second = {}) override;
    std::string bytes;
};

class ListSink : public LineSink {
  public:
    void writeLine(std::string_view first, std::string_view second = {}) override;
    std::vector<std::string> lines;
};
