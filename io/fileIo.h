// SPDX-License-Identifier: MIT
// The file-level steps of a conversion, shared by convertFile and the batch program. Paths are
// bytes, passed to the system unchanged; every failure carries the system's reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The default bound on an input or settings file: 1 GiB.
constexpr std::uint64_t defaultInputLimit = std::uint64_t(1) << 30;

// "1 GiB", "512 MiB", "10 KiB", "1000 bytes", "1 byte".
std::string formatSize(std::uint64_t size);
// The system's text for an error number ("Permission denied").
std::string systemReason(int error);
// A name for messages: bytes that are not printable (control bytes, DEL, C1 controls and bytes
// that are not part of valid UTF-8) are written as \xHH; everything else is kept.
std::string printableName(std::string_view name);

enum class ReadOutcome { Read, Missing, Unreadable, TooLarge };
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Unreadable;
    std::string detail; // the system's reason ("Permission denied"), or the limit ("1 GiB")
    std::string reason; // "cannot read: Permission denied", "input larger than 1 GiB"
    unsigned permissions = 0777; // of the file read (mode & 0777)
    bool ok() const { return outcome == ReadOutcome::Read; }
};
// A failed read of a file that is there (an unreadable standard input among them).
ReadResult readFailure(int error);
// Reads the whole file, at most limit bytes: a regular file larger than the limit fails before
// anything is read, any other file after limit bytes. On failure bytes holds what was read.
ReadResult readFileBytes(const std::string& path, std::uint64_t limit, std::string& bytes);
// The same on an open descriptor (standard input); the descriptor stays open. A pipe is read
// in time linear in its size, whatever pieces it hands out.
ReadResult readDescriptorBytes(int descriptor, std::uint64_t limit, std::string& bytes);
// Reads a settings file: a folder is refused as such, anything else but a plain file (a FIFO, a
// device) with "not a regular file", without waiting for it.
ReadResult readSettingsBytes(const std::string& path, std::uint64_t limit, std::string& bytes);

enum class OutputCheck { Writable, ReplacesInput, SymbolicLink, NotReplaceable };
// Whether the output names the input itself (also through a link), is a symbolic link (also a
// dangling one), or is an existing file that cannot be replaced (not a plain file, or not
// writable; reason then says why). One look-up of the output, which usually does not exist.
// With folder (open), the output is the last component of outputPath in that folder.
OutputCheck checkOutput(const std::string& inputPath, const std::string& outputPath,
                        std::string* reason = nullptr, int folder = -1);
// The reason text of a check that is not Writable ("output is a symbolic link").
std::string outputCheckReason(OutputCheck check, const std::string& detail);

// Writes bytes through a temporary file that replaces outputPath only when all was written.
bool writeOutputFile(const std::string& outputPath, std::string_view bytes,
                     std::string* reason = nullptr);

// Writes all bytes to a descriptor, retrying short writes; false with errno set on failure.
bool writeAll(int descriptor, const char* data, std::size_t size);

// Creates the folder and its missing parents; false with the reason otherwise.
bool makeDirectories(const std::string& path, std::string* reason);
