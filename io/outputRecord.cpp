// SPDX-License-Identifier: MIT
// Records of written outputs. The folder's file holds one line per output: the record, a blank
// and the output's name, with "\" written "\\" and a line feed "\n", so any name fits on a line.
#include "io/outputRecord.h"

#include "io/temporaryRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Multipliers of the hash that the record's prefix names. They are part of the stored format: with
// other values, records already on disk would stop matching their files.
constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;

// A folder's file larger than this is not a file of records.
constexpr std::size_t recordFileLimit = std::size_t(256) << 20;

// bits must lie between 1 and 63, since a shift by 64 is undefined; the calls here pass 1 to 31.
std::uint64_t rotate(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// Builds the value from the lowest byte up, so the digest is the same on hosts of either byte
// order and the pointer needs no alignment.
std::uint64_t read64(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::uint32_t read32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Mixes 8 input bytes into a lane. Unsigned overflow is intended here and in the other hash steps:
// the arithmetic is modulo 2^64.
std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
    lane += input * prime2;
    return rotate(lane, 31) * prime1;
}

std::uint64_t mergeRound(std::uint64_t hash, std::uint64_t lane) {
    hash ^= round(0, lane);
    return hash * prime1 + prime4;
}

// The result is false in every case, so a caller can report an error and return in one statement.
// The error is passed by value, before strerror could disturb errno.
bool fail(std::string* reason, int error) {
    if (reason)
        *reason = std::strerror(error);
    return false;
}

// Names are compared in this escaped form, so no code has to undo it. Blanks stay as they are
// because a line is split at its first blank, and a record contains none.
std::string escapeName(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result;
}

// Reads the size seen by fstat: bytes appended later are left out, and a file cut short meanwhile
// gives the shorter text. A file that is not regular or is over the limit sets errno to EINVAL, so
// callers have an error to report.
bool readAll(int descriptor, std::string& bytes, std::size_t limit) {
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || std::uint64_t(info.st_size) > limit) {
        errno = EINVAL;
        return false;
    }
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, bytes.size() - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return true;
}

// The lines of the folder's file, each split into its record and its escaped name.
struct RecordLine {
    std::string_view record;
    std::string_view escapedName;
    std::string_view line;
};
// The views point into text, which must outlive the result. A last line without a line feed counts
// too; a line without a blank is dropped, and so disappears when the file is next rewritten.
std::vector<RecordLine> recordLines(std::string_view text) {
    std::vector<RecordLine> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t blank = line.find(' ');
        if (blank != std::string_view::npos)
            lines.push_back({line.substr(0, blank), line.substr(blank + 1), line});
    }
    return lines;
}

// A folder without the file yet is a success with empty text, which lets the first record be
// stored. Other failures leave their errno for the caller, kept across the close.
bool readRecordFile(int folder, std::string& text) {
    text.clear();
    const int descriptor =
        ::openat(folder, recordFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return errno == ENOENT;
    const bool ok = readAll(descriptor, text, recordFileLimit);
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return ok;
}

// A write may take only part of the bytes, so the loop goes on from where the last one stopped.
bool writeAllTo(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

// If a name occurs on several lines, the last one wins. An unreadable file gives the same empty
// result as a missing record.
std::string recordInFolder(int folder, std::string_view name) {
    std::string text;
    if (!readRecordFile(folder, text))
        return std::string();
    const std::string escaped = escapeName(name);
    std::string found;
    for (const RecordLine& line : recordLines(text)) {
        if (line.escapedName == escaped)
            found.assign(line.record);
    }
    return found;
}

std::string recordInAttribute(int file, RecordPlace place, bool& unsupported) {
    unsupported = place == RecordPlace::FolderFile;
    if (unsupported)
        return std::string();
    // Ample for a record: 6 characters of prefix, 16 hash digits, a colon and at most 20 size
    // digits make 43. A longer attribute makes the call fail and is treated as no record.
    char value[128];
    const ssize_t size = ::fgetxattr(file, recordAttributeName, value, sizeof value);
    if (size < 0) {
        unsupported = errno == ENOTSUP || errno == EOPNOTSUPP;
        return std::string();
    }
    return std::string(value, std::size_t(size));
}

// The size a record names, or -1 when it is no record of this program.
std::int64_t recordedSize(std::string_view record) {
    const std::string_view prefix = "xxh64:";
    // The 18 are 16 hash digits, the colon and at least one digit of the size. The hash digits are
    // not checked here; a wrong one shows up when checkRecord compares the whole record.
    if (record.size() < prefix.size() + 18 || record.substr(0, prefix.size()) != prefix ||
        record[prefix.size() + 16] != ':')
        return -1;
    std::int64_t size = 0;
    for (char c : record.substr(prefix.size() + 17)) {
        // The bound is tested before multiplying, so that size * 10 + 9 still fits in 64 signed
        // bits.
        if (c < '0' || c > '9' || size > (INT64_MAX - 9) / 10)
            return -1;
        size = size * 10 + (c - '0');
    }
    return size;
}

} // namespace

void OutputChecksum::consume(const unsigned char* block) {
    for (int i = 0; i < 4; ++i)
        lanes_[i] = round(lanes_[i], read64(block + 8 * i));
}

// The digest depends on the bytes alone, not on how they are divided among calls. After 20 bytes,
// a call with 50 uses 12 to fill the pending block, consumes 32 directly and keeps 6 for later.
void OutputChecksum::add(const char* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    total_ += size;
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, bytes, take);
        pendingSize_ += take;
        bytes += take;
        size -= take;
        // The block is still incomplete and the input used up; going on would overwrite the
        // pending bytes from the start.
        if (pendingSize_ < sizeof pending_)
            return;
        consume(pending_);
        pendingSize_ = 0;
    }
    for (; size >= 32; bytes += 32, size -= 32)
        consume(bytes);
    // Fewer than 32 bytes are left here, so they fit in the pending block.
    std::memcpy(pending_, bytes, size);
    pendingSize_ = size;
}

// Changes no state, so a digest can be taken midway and more bytes added afterwards, as OutputFile
// does when it checks a copied stretch.
std::uint64_t OutputChecksum::digest() const {
    std::uint64_t hash;
    if (total_ >= 32) {
        hash = rotate(lanes_[0], 1) + rotate(lanes_[1], 7) + rotate(lanes_[2], 12) +
               rotate(lanes_[3], 18);
        for (std::uint64_t lane : lanes_)
            hash = mergeRound(hash, lane);
    } else {
        // No full block has been consumed yet, so the lane still has its starting value.
        hash = lanes_[2] + prime5; // the seed, 0
    }
    hash += total_;
    const unsigned char* p = pending_;
    std::size_t left = pendingSize_;
    // The tail is taken in steps of 8, then 4, then 1: 15 pending bytes give one step of 8, one of
    // 4 and three single ones.
    for (; left >= 8; p += 8, left -= 8) {
        hash ^= round(0, read64(p));
        hash = rotate(hash, 27) * prime1 + prime4;
    }
    if (left >= 4) {
        hash ^= std::uint64_t(read32(p)) * prime1;
        hash = rotate(hash, 23) * prime2 + prime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left) {
        hash ^= *p * prime5;
        hash = rotate(hash, 11) * prime1;
    }
    // The closing shifts and multiplications spread the high bits into the low ones, so a change
    // in the last bytes reaches the whole digest.
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    hash ^= hash >> 32;
    return hash;
}

std::string OutputChecksum::record() const {
    static const char hex[] = "0123456789abcdef";
    std::string text = "xxh64:";
    const std::uint64_t value = digest();
    // Starts at the top four bits and keeps leading zeros, so the hash takes 16 digits whatever
    // its value; recordedSize relies on that fixed width.
    for (int shift = 60; shift >= 0; shift -= 4)
        text += hex[(value >> shift) & 15];
    text += ':';
    text += std::to_string(total_);
    return text;
}

// NeedsFolderFile is no failure: the record has not been stored and the caller has to pass it to
// storeRecordInFolder. Only Failed fills in the reason.
RecordStore storeRecordAttribute(int file, const std::string& record, RecordPlace place,
                                 std::string* reason) {
    if (place == RecordPlace::FolderFile)
        return RecordStore::NeedsFolderFile;
    // The flags value 0 creates the attribute or replaces one already there.
    if (::fsetxattr(file, recordAttributeName, record.data(), record.size(), 0) == 0)
        return RecordStore::InAttribute;
    // No attributes here (or none for this user, as on some network file systems): the
    // folder's file keeps the record instead.
    if (errno == ENOTSUP || errno == EOPNOTSUPP || errno == EPERM || errno == EACCES)
        return RecordStore::NeedsFolderFile;
    fail(reason, errno);
    return RecordStore::Failed;
}

// Reads the folder's file, replaces the line for name and puts the new file in place by a rename.
// The lock spans all of it; otherwise two writers could start from the same text and the later
// rename would lose the other's record.
bool storeRecordInFolder(int folder, std::string_view name, const std::string& record,
                         std::string* reason, const std::string& folderPath) {
    // The lock is on an open file description of the folder's own, so it also holds against
    // other threads of this process and against other runs in the same folder.
    const int lock = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0)
        return fail(reason, errno);
    int result;
    do
        result = ::flock(lock, LOCK_EX);
    while (result != 0 && errno == EINTR);
    bool ok = false;
    std::string text;
    // A file that cannot be read ends the update here; going on with empty text would replace all
    // its records by this single one.
    if (!readRecordFile(folder, text)) {
        fail(reason, errno);
    } else {
        const std::string escaped = escapeName(name);
        std::string updated;
        updated.reserve(text.size() + record.size() + escaped.size() + 2);
        // Other outputs' lines are copied unchanged and earlier ones for this name left out, so
        // exactly one line for it remains after the append.
        for (const RecordLine& line : recordLines(text)) {
            if (line.escapedName != escaped)
                updated.append(line.line).append("\n");
        }
        updated.append(record).append(" ").append(escaped).append("\n");
        // The temporary name is hidden like the file itself, so no tree walk takes it for an
        // input; the lock keeps two writers from choosing it at once.
        const std::string temporary = std::string(recordFileName) + ".new";
        // Entered in the table of temporary files, so that a signal leaves none behind.
        TemporaryEntry entry;
        // Stays -1 when no file was created; errno then tells why, both for a failed open and for
        // an entry that could not begin.
        int descriptor = -1;
        if (entry.begin(folderPath + temporary)) {
            descriptor =
                ::openat(folder, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
            // Saved because the calls on the entry may change errno before it is reported.
            const int error = errno;
            if (descriptor >= 0)
                entry.created();
            else
                entry.abandoned();
            errno = error;
        } else {
            errno = EINTR;
        }
        if (descriptor < 0) {
            fail(reason, errno);
        } else {
            // The close counts as part of the write, since some file systems report a write error
            // only then. The write's errno is saved first so that the close cannot replace it.
            const bool written = writeAllTo(descriptor, updated);
            const int error = errno;
            const bool closed = ::close(descriptor) == 0;
            if (!written || !closed) {
                fail(reason, written ? errno : error);
                ::unlinkat(folder, temporary.c_str(), 0);
            } else if (::renameat(folder, temporary.c_str(), folder, recordFileName) != 0) {
                fail(reason, errno);
                ::unlinkat(folder, temporary.c_str(), 0);
            } else {
                // The rename swaps the file in one step, so recordInFolder, which takes no lock,
                // finds either the old records or the new ones, never half a file.
                ok = true;
            }
        }
    }
    ::close(lock); // releases the lock
    return ok;
}

// The attribute takes precedence; the folder's file is consulted when the attribute is missing,
// unreadable, empty or not to be used.
std::string recordOf(int folder, std::string_view name, int file, RecordPlace place) {
    bool unsupported = false;
    std::string record = recordInAttribute(file, place, unsupported);
    if (record.empty())
        record = recordInFolder(folder, name);
    return record;
}

// Compares the size first, which settles many changes without reading the content, and hashes the
// file only when the sizes agree.
RecordMatch checkRecord(int folder, std::string_view name, int file, RecordPlace place,
                        std::string* reason) {
    const std::string record = recordOf(folder, name, file, place);
    const std::int64_t size = recordedSize(record);
    // Covers an empty record as well as text in another form.
    if (size < 0)
        return RecordMatch::NoRecord;
    struct stat info;
    if (::fstat(file, &info) != 0) {
        fail(reason, errno);
        return RecordMatch::Unreadable;
    }
    if (!S_ISREG(info.st_mode) || info.st_size != size)
        return RecordMatch::Differs;
    OutputChecksum checksum;
    std::vector<char> buffer(std::size_t(1) << 20);
    // pread with its own offset leaves the descriptor's position alone and starts at the first
    // byte wherever that position is.
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(file, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail(reason, errno);
            return RecordMatch::Unreadable;
        }
        // Reads to the actual end rather than to the size found above, so bytes appended meanwhile
        // enter the checksum and lead to Differs.
        if (got == 0)
            break;
        checksum.add(buffer.data(), std::size_t(got));
        offset += got;
    }
    // The whole text is compared, hash and size together, so a record spelled differently, say
    // with capital hex digits, counts as Differs.
    return checksum.record() == record ? RecordMatch::Matches : RecordMatch::Differs;
}
