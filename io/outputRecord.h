// SPDX-License-Identifier: MIT
// The record of what f77cxx wrote: a checksum of each output's bytes, kept in the file's
// extended attribute user.f77cxx.sum or, where the file system takes none, in the hidden file
// .f77cxx-sums of the output's folder. A file whose bytes no longer match its record was changed
// after it was written (most often finished by hand) and is not replaced by a later run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The extended attribute and the per-folder file that hold records.
constexpr const char* recordAttributeName = "user.f77cxx.sum";
constexpr const char* recordFileName = ".f77cxx-sums";

// A 64-bit checksum (XXH64) of a stream of bytes, fed in pieces of any size.
class OutputChecksum {
  public:
    void add(const char* data, std::size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    std::uint64_t digest() const;
    std::uint64_t size() const { return total_; }
    // The record's text: "xxh64:" + 16 hex digits + ":" + the size in bytes.
    std::string record() const;

  private:
    void consume(const unsigned char* block);
    std::uint64_t lanes_[4] = {0x9E3779B185EBCA87ull + 0xC2B2AE3D27D4EB4Full, 0xC2B2AE3D27D4EB4Full,
                               0, 0 - 0x9E3779B185EBCA87ull};
    unsigned char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

// Where records are kept. Attribute falls back on the folder's file where the file system takes
// no extended attributes; FolderFile uses the folder's file alone (file systems known to drop
// attributes, and the tests of the fallback).
enum class RecordPlace { Attribute, FolderFile };

enum class RecordStore { InAttribute, NeedsFolderFile, Failed };
// Sets the record on the open file (before it is linked or renamed into place, so the bytes and
// their record appear together). NeedsFolderFile: the file system takes no attribute (or place
// says not to try); the record then goes to the folder's file once the output has its name.
RecordStore storeRecordAttribute(int file, const std::string& record, RecordPlace place,
                                 std::string* reason);
// Enters (or replaces) the record of name in the folder's file, which is rewritten through a
// temporary file and renamed, under an exclusive lock on the folder. folderPath ("dir/", or
// empty for the working directory) names the temporary file for the signal handler.
bool storeRecordInFolder(int folder, std::string_view name, const std::string& record,
                         std::string* reason, const std::string& folderPath = std::string());

enum class RecordMatch {
    Matches,  // the file's bytes are those f77cxx wrote
    Differs,  // changed since it was written
    NoRecord, // not written by f77cxx (or its record was lost)
    Unreadable
};
// Compares the bytes of the open file (read from its start) with its record: the attribute, or
// the entry for name in the folder's file.
RecordMatch checkRecord(int folder, std::string_view name, int file, RecordPlace place,
                        std::string* reason);
// The record text held for the file, empty when there is none.
std::string recordOf(int folder, std::string_view name, int file, RecordPlace place);
