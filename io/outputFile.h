// SPDX-License-Identifier: MIT
// One output of a conversion. With SkipUnchanged it is written only when its bytes change: the
// new bytes are compared with the existing file as they come, and a temporary file is begun
// only at the first difference, so an unchanged output keeps its time stamps and costs no write.
// Every output written gets the record of its bytes; with KeepChanged an existing output is
// replaced only while its bytes still match its record, so a file finished by hand stays.
#pragma once

#include "io/outputRecord.h"
#include "io/replacingFile.h"

#include <memory>
#include <string>
#include <sys/stat.h>

enum class WritePolicy { SkipUnchanged, Always };
// What happens to an existing output whose bytes are not those f77cxx wrote (changed since, or
// never written by it).
enum class ChangedOutput { Replace, Keep };

// Why an output was not written, beyond the system's reasons.
enum class OutputRefusal { None, ChangedSinceWritten, ChangedWhileCompared };

class OutputFile {
  public:
    // The output at path; its folder is opened as the path names it.
    OutputFile(std::string path, WritePolicy policy);
    // The output name in folder, open for as long as this lives; path names it in messages.
    OutputFile(int folder, std::string name, std::string path, WritePolicy policy);
    ~OutputFile(); // leaves the target as it was unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void keepChanged(ChangedOutput changed) { changed_ = changed; }
    // A new output gets no permission bit that widest lacks (the input's bits).
    void limitPermissions(mode_t widest) { widest_ = widest; }

    // Looks at the existing file and, where there is nothing to compare, begins the new one.
    bool open();
    bool write(const char* data, std::size_t size);
    // Puts the new bytes in place with their record, or leaves an identical file alone; false
    // with reason().
    bool commit();
    // After a commit: the bytes were those of the existing file, which was not touched.
    bool unchanged() const { return unchanged_; }
    // After a commit that replaced a file: the replaced file, still open, so that its last
    // close (which frees its blocks, on some file systems waiting for the disk) can be made
    // away from the writing thread. -1 when there is none; the caller closes it.
    int takeReplaced();
    const std::string& reason() const { return reason_; }
    WriteFailure failure() const { return failure_; }
    OutputRefusal refusal() const { return refusal_; }

  private:
    bool begin();
    bool fail(int error);
    bool failFrom(const ReplacingFile& file);
    bool refuse(OutputRefusal refusal);
    bool existingChanged() const;
    std::string folderPath() const; // "dir/" of the path, or empty
    std::unique_ptr<ReplacingFile> makeFile() const;

    std::string path_;
    int folder_ = -1;
    bool ownsFolder_ = false;
    std::string name_;
    WritePolicy policy_;
    ChangedOutput changed_ = ChangedOutput::Replace;
    mode_t widest_ = 0777;
    int existing_ = -1;
    struct stat existingInfo_ = {};
    std::uint64_t matched_ = 0;
    OutputChecksum written_; // every byte handed to write, matched or not
    std::string buffer_;
    std::unique_ptr<ReplacingFile> file_;
    bool unchanged_ = false;
    std::string reason_;
    WriteFailure failure_ = WriteFailure::None;
    OutputRefusal refusal_ = OutputRefusal::None;
};
