// SPDX-License-Identifier: MIT
// Converts one file next to itself: the pass wrapped by the file layer.
#pragma once

#include "convert/options.h"
#include "emit/lineSink.h"
#include "io/fileIo.h"

#include <cstdint>
#include <functional>
#include <string>

// Converts the file at path into outputFileName(path). False when the input cannot be read or
// is larger than limit, the output cannot be written, or the output would replace the input or
// is a symbolic link; reason, when given, then says why: "cannot read: No such file or
// directory", "input larger than 1 GiB", "output would replace the input", "output is a
// symbolic link", "cannot write: No space left on device".
bool convertFile(const std::string& path, const ConversionOptions& options,
                 std::string* reason = nullptr, std::uint64_t limit = defaultInputLimit);

// Collects output lines and hands them to write in pieces of about 1 MB, so a conversion never
// holds more than that of its output. After a failed write nothing more is written.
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
