// SPDX-License-Identifier: MIT
// One output of a conversion. With SkipUnchanged it is written only when its bytes change: the
// new bytes are compared with the existing file as they come, and a temporary file is begun
// only at the first difference, so an unchanged output keeps its time stamps and costs no write.
#pragma once

#include "io/replacingFile.h"

#include <memory>
#include <string>

enum class WritePolicy { SkipUnchanged, Always };

class OutputFile {
  public:
    OutputFile(std::string path, WritePolicy policy);
    ~OutputFile(); // leaves the target as it was unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Looks at the existing file and, where there is nothing to compare, begins the new one.
    bool open();
    bool write(const char* data, std::size_t size);
    // Puts the new bytes in place, or leaves an identical file alone; false with reason().
    bool commit();
    // After a commit: the bytes were those of the existing file, which was not touched.
    bool unchanged() const { return unchanged_; }
    // After a commit that replaced a file: the replaced file, still open, so that its last
    // close (which frees its blocks, on some file systems waiting for the disk) can be made
    // away from the writing thread. -1 when there is none; the caller closes it.
    int takeReplaced();
    const std::string& reason() const { return reason_; }
    WriteFailure failure() const { return failure_; }

  private:
    bool begin();
    bool fail(int error);
    bool failFrom(const ReplacingFile& file);

    std::string path_;
    WritePolicy policy_;
    int existing_ = -1;
    std::uint64_t existingSize_ = 0;
    std::uint64_t matched_ = 0;
    std::string buffer_;
    std::unique_ptr<ReplacingFile> file_;
    bool unchanged_ = false;
    std::string reason_;
    WriteFailure failure_ = WriteFailure::None;
};
