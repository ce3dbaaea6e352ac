// SPDX-License-Identifier: MIT
// Text helpers shared by every stage.
#include "source/textOps.h"

#include "source/byteWords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// Edits and scans byte strings: collapsing white space, reading integers, changing case, finding,
// replacing and splitting. No state is shared between calls; the editing functions work in the
// caller's string. Where text shrinks, a write position trails the read position, and where it
// grows, the bytes are moved from the end backwards. replaceAll gets every match from indexOfText
// and resumes each search just past the previous match.
void simplifyInPlace(std::string& text) {
    const std::size_t n = text.size();
    std::size_t begin = 0;
    while (begin < n && isWhiteSpace(text[begin]))
        ++begin;
    bool changed = begin > 0;
    // Looks for the first white space that would have to change: one that is not a plain blank,
    // ends the text or is followed by more. A text already in simplified form is left unwritten.
    for (std::size_t i = begin; i < n && !changed; ++i) {
        if (isWhiteSpace(text[i]) && (text[i] != ' ' || i + 1 == n || isWhiteSpace(text[i + 1])))
            changed = true;
    }
    if (!changed)
        return;
    char* data = text.data();
    std::size_t write = 0;
    bool inSpace = false;
    for (std::size_t i = begin; i < n; ++i) {
        if (isWhiteSpace(data[i])) {
            inSpace = true;
            continue;
        }
        // The blank is written only when another character follows, so trailing white space leaves
        // none: " a \t b " becomes "a b".
        if (inSpace)
            data[write++] = ' ';
        inSpace = false;
        data[write++] = data[i];
    }
    text.resize(write);
}

std::string simplified(std::string_view text) {
    std::string result(text);
    simplifyInPlace(result);
    return result;
}

int readInteger(std::string_view text) {
    const std::string_view core = trimmedView(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < core.size() && (core[i] == '+' || core[i] == '-')) {
        negative = core[i] == '-';
        ++i;
    }
    if (i >= core.size())
        return 0;
    std::int64_t value = 0;
    for (; i < core.size(); ++i) {
        const char c = core[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int so that the digits of -2147483648 get through;
        // the range test after the loop rejects the same digits without a minus. Testing after
        // each digit also keeps the 64-bit value from overflowing, however long the number.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

void toLatin1Upper(std::string& text) {
    for (char& c : text)
        c = latin1Upper(c);
}

void toLatin1Lower(std::string& text) {
    for (char& c : text)
        c = latin1Lower(c);
}

std::size_t indexOfText(std::string_view text, std::string_view pattern, std::size_t from,
                        LetterCase letterCase) {
    const std::size_t n = pattern.size();
    // An empty pattern matches at from itself, the end of the text included.
    if (n == 0)
        return from <= text.size() ? from : std::string_view::npos;
    // from is tested first because the unsigned subtraction would wrap; passing both tests also
    // keeps last from wrapping below.
    if (from > text.size() || text.size() - from < n)
        return std::string_view::npos;
    if (letterCase == LetterCase::Exact)
        return text.find(pattern, from);
    const char first = foldAscii(pattern[0]);
    const std::size_t last = text.size() - n;
    const char* data = text.data();
    const auto restMatches = [&](std::size_t i) {
        std::size_t j = 1;
        while (j < n && foldAscii(data[i + j]) == foldAscii(pattern[j]))
            ++j;
        return j == n;
    };
    // Folding leaves a first byte that is no letter unchanged, so a plain search for it finds
    // every candidate.
    if (first < 'A' || first > 'Z') {
        for (std::size_t i = text.find(first, from); i != std::string_view::npos && i <= last;
             i = text.find(first, i + 1)) {
            if (restMatches(i))
                return i;
        }
        return std::string_view::npos;
    }
    // A letter and its other case differ only in the bit 0x20, and no other byte joins them.
    const char firstLower = char(first | 0x20);
    for (std::size_t i = from; i <= last; ++i) {
        // A whole word is loaded only where it fits in the text; the remaining bytes are tested
        // one at a time.
        if (i + byteWordSize <= text.size()) {
            const ByteWord marks =
                equalByteMarks(loadByteWord(data + i) | everyByte(0x20), (unsigned char)firstLower);
            if (marks == 0) {
                // The loop's own increment adds the last byte of the step.
                i += byteWordSize - 1;
                continue;
            }
            i += firstMarkedByte(marks);
            // The word may reach beyond last, where the pattern no longer fits.
            if (i > last)
                break;
        } else if (char(data[i] | 0x20) != firstLower) {
            continue;
        }
        if (restMatches(i))
            return i;
    }
    return std::string_view::npos;
}

// pattern and replacement must not view text's own bytes, which are overwritten while the views
// are still in use.
bool replaceAll(std::string& text, std::string_view pattern, std::string_view replacement,
                LetterCase letterCase) {
    if (pattern.empty())
        return false;
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t pos = indexOfText(text, pattern, 0, letterCase);
    if (pos == npos)
        return false;
    if (replacement.size() <= pattern.size()) {
        // The write position never passes the read position, so the text still to be searched
        // is always the text as it stood before the call.
        char* data = text.data();
        std::size_t write = pos;
        std::size_t read = pos;
        while (pos != npos) {
            if (write != read)
                std::memmove(data + write, data + read, pos - read);
            write += pos - read;
            // An empty replacement may have no storage at all.
            if (!replacement.empty())
                std::memcpy(data + write, replacement.data(), replacement.size());
            write += replacement.size();
            read = pos + pattern.size();
            pos = indexOfText(std::string_view(data, text.size()), pattern, read, letterCase);
        }
        const std::size_t tail = text.size() - read;
        if (write != read)
            std::memmove(data + write, data + read, tail);
        text.resize(write + tail);
        return true;
    }
    // Growing: the matches are found first, then the text is moved apart from its end, so the
    // string keeps its buffer.
    std::size_t local[64];
    std::vector<std::size_t> many;
    std::size_t count = 0;
    for (; pos != npos; pos = indexOfText(text, pattern, pos + pattern.size(), letterCase)) {
        if (count < std::size(local)) {
            local[count] = pos;
        } else {
            // The 65th match copies the 64 local ones over, so many is either empty or holds them
            // all.
            if (many.empty())
                many.assign(local, local + count);
            many.push_back(pos);
        }
        ++count;
    }
    const std::size_t* matches = many.empty() ? local : many.data();
    const std::size_t oldSize = text.size();
    const std::size_t growth = replacement.size() - pattern.size();
    text.resize(oldSize + count * growth);
    char* data = text.data();
    std::size_t readEnd = oldSize;
    std::size_t writeEnd = text.size();
    // Going backwards, each move lands on bytes already dealt with. Replacing "-" by "--" in
    // "a-b-c" grows 5 bytes to 7: "c" moves to 6, "--" goes to 4, "b" to 3, "--" to 1, and "a"
    // stays.
    for (std::size_t k = count; k-- > 0;) {
        const std::size_t matchEnd = matches[k] + pattern.size();
        const std::size_t tail = readEnd - matchEnd;
        writeEnd -= tail;
        std::memmove(data + writeEnd, data + matchEnd, tail);
        writeEnd -= replacement.size();
        std::memcpy(data + writeEnd, replacement.data(), replacement.size());
        readEnd = matches[k];
    }
    return true;
}

std::size_t splitNonEmpty(std::string_view text, char separator, std::string_view* pieces,
                          std::size_t maxPieces) {
    std::size_t count = 0;
    std::size_t start = 0;
    // i also takes the value text.size(), so the end closes the last piece as a separator would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start) {
                // Pieces beyond maxPieces are counted but not stored: "a,,b" with room for one
                // stores "a" and returns 2.
                if (count < maxPieces)
                    pieces[count] = text.substr(start, i - start);
                ++count;
            }
            start = i + 1;
        }
    }
    return count;
}
