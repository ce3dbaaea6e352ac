// SPDX-License-Identifier: MIT
// Writes a file that appears under its name only when everything was written (a new file is
// written unnamed and linked into place; a replaced one through a temporary file and rename), so an
// interrupted or failed write leaves any earlier file intact. The temporary name is never longer
// than the target's, so every name the file system accepts can be written; the signals of the
// temporary-file registry remove the temporary files of the process. Everything happens
// relative to the target's folder, opened once, so no link swapped into the path meanwhile
// can lead the file elsewhere.
#pragma once

#include "io/outputRecord.h"
#include "io/temporaryRegistry.h"

#include <string>
#include <sys/types.h>

// What made a write fail: a target that is a symbolic link is refused as such, every other
// failure carries the system's reason.
enum class WriteFailure { None, SymbolicLink, System };

class ReplacingFile {
  public:
    // The target at path; its folder is opened as the path names it.
    explicit ReplacingFile(std::string path);
    // The target name in folder, an open folder that stays open while this lives; path names
    // the target in messages and for the signal handler.
    ReplacingFile(int folder, std::string name, std::string path);
    ~ReplacingFile(); // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file. Refuses a target that is a symbolic link (also a dangling
    // one) with "output is a symbolic link", and an existing target that is not a plain file.
    // A replaced file keeps only its permission bits (mode & 0777), less the read bits that
    // widest lacks; a new one gets 0666 less the umask, and none of the bits that widest lacks.
    bool open(mode_t widest = 0777);
    bool write(const char* data, std::size_t size);
    // Closes the temporary file; its errors count. The file stays until commit or cancel.
    bool close();
    // The record the target gets when it is committed (in its attribute, before it has its
    // name; or in the folder's file, after).
    void keepRecord(std::string record, RecordPlace place = RecordPlace::Attribute);
    // Closes and renames the temporary file over the target; false on any earlier or present
    // error, and the target is then untouched.
    bool commit();
    void cancel();

    // Why the last call failed: "Permission denied", "output is a symbolic link".
    const std::string& reason() const { return reason_; }
    WriteFailure failure() const { return failure_; }
    const std::string& temporaryPath() const { return temporaryPath_; }

  private:
    bool openFolder();
    bool openNamed(mode_t mode);
    bool recordOnFile();
    bool recordInFolder();
    bool commitUnnamed();
    bool copyFrom(int source);
    bool fail(int error);
    bool fail(const char* text);
    bool failLink();

    std::string path_;
    int folder_ = -1;
    bool ownsFolder_ = false;
    std::string name_;
    std::string folderPath_; // "dir/" of path_, or empty
    std::string temporaryName_;
    std::string temporaryPath_;
    std::string record_;
    RecordPlace recordPlace_ = RecordPlace::Attribute;
    bool recordNeedsFolder_ = false;
    int descriptor_ = -1;
    mode_t mode_ = 0;
    bool unnamed_ = false; // an O_TMPFILE file, linked into place by commit
    TemporaryEntry entry_;
    bool ok_ = true;
    std::string reason_;
    WriteFailure failure_ = WriteFailure::None;
};
