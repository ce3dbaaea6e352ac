// SPDX-License-Identifier: MIT
// Line finishing: indentation, punctuation spacing, reserved-word escaping and line cutting.
#include "emit/lineFinishing.h"

#include "convert/options.h"
#include "convert/passState.h"
#include "source/textOps.h"
#include "syntax/byteWords.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <limits>

std::int64_t indentationSize(const ConversionOptions& options, int level) {
    const std::int64_t copies = std::int64_t(options.IndentLength) * level;
    const std::int64_t unit = std::int64_t(options.IndentString.size());
    if (copies < 1 || unit == 0)
        return 0;
    std::int64_t size = 0;
    return __builtin_mul_overflow(copies, unit, &size) ? std::numeric_limits<std::int64_t>::max()
                                                       : size;
}

std::string indentation(const ConversionOptions& options, int level) {
    const std::int64_t size = indentationSize(options, level);
    std::string text;
    if (size == 0 || size > maxIndentationCharacters)
        return text;
    text.reserve(std::size_t(size));
    while (text.size() < std::size_t(size))
        text.append(options.IndentString);
    return text;
}

std::string_view IndentationCache::compute(int level) {
    const std::int64_t size = indentationSize(options_, level);
    if (size == 0)
        return {};
    if (size > maxIndentationCharacters) {
        tooLarge = true;
        return {};
    }
    const std::string& unit = options_.IndentString;
    // The cache only grows by whole units, so it always holds the unit repeated.
    // A one-character unit (the usual case) needs no division to test the length.
    const bool wholeUnits = unit.size() == 1 || repeated_.size() % unit.size() == 0;
    if (!wholeUnits ||
        (!repeated_.empty() &&
         (repeated_[0] != unit[0] || std::string_view(repeated_).substr(0, unit.size()) != unit)))
        repeated_.clear();
    while (repeated_.size() < std::size_t(size))
        repeated_.append(unit);
    return std::string_view(repeated_).substr(0, std::size_t(size));
}

namespace {

enum class Quotes { Keep, Replace };

// Appends text to out with each apostrophe turned into a double quotation mark.
void appendReplacingQuotes(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    std::replace(out.begin() + std::ptrdiff_t(start), out.end(), '\'', '"');
}

// Marks the bytes that the spacing loop must look at; all others are copied as they are.
template <Quotes quotes> ByteWord spacedByteMarks(ByteWord w) {
    ByteWord marks = equalByteMarks(w, '(') | equalByteMarks(w, ')') | equalByteMarks(w, ',');
    if (quotes == Quotes::Replace)
        marks |= equalByteMarks(w, '\'');
    return marks;
}

// One part of the text spaced into write; before and after are the neighbours across the part's
// ends (-1 when missing). Each "(  )" is made "()" as its ")" is written: the pattern cannot
// overlap itself, and the written text before the ")" is the spaced text as it stood, so this
// is the left-to-right replacement over the whole result.
template <Quotes quotes>
char* spaceRun(std::string_view run, int before, int after, char* const begin, char* write) {
    const std::size_t length = run.size();
    const char* const data = run.data();
    std::size_t i = 0;
    while (i < length) {
        // Every input byte writes at most two, so the 8 bytes copied ahead of the write position
        // stay inside a buffer of twice the input.
        while (i + byteWordSize <= length) {
            const ByteWord marks = spacedByteMarks<quotes>(loadByteWord(data + i));
            std::memcpy(write, data + i, byteWordSize);
            if (marks == 0) {
                write += byteWordSize;
                i += byteWordSize;
                continue;
            }
            const std::size_t k = firstMarkedByte(marks);
            write += k;
            i += k;
            break;
        }
        if (i >= length)
            break;
        const char c = data[i];
        if (c == ')') {
            const int previous = i > 0 ? data[i - 1] : before;
            if (previous != ' ')
                *write++ = ' ';
            if (write - begin >= 3 && write[-1] == ' ' && write[-2] == ' ' && write[-3] == '(')
                write -= 2;
            *write++ = c;
        } else if (c == '(' || c == ',') {
            const int next = i + 1 < length ? data[i + 1] : after;
            *write++ = c;
            if (next != ' ')
                *write++ = ' ';
        } else if (quotes == Quotes::Replace && c == '\'') {
            *write++ = '"';
        } else {
            *write++ = c;
        }
        ++i;
    }
    return write;
}

// spacePunctuation(indent + text), quotes replaced when asked, written into out from position
// start; out only ever grows, so a reused buffer soon stops allocating. Returns the end.
template <Quotes quotes>
std::size_t spaceInto(std::string_view indent, std::string_view text, std::string& out,
                      std::size_t start) {
    const std::size_t needed = start + (indent.size() + text.size()) * 2;
    if (out.size() < needed)
        out.resize(needed);
    char* const begin = out.data() + start;
    char* write = spaceRun<quotes>(indent, -1, text.empty() ? -1 : text[0], begin, begin);
    write = spaceRun<quotes>(text, indent.empty() ? -1 : indent.back(), -1, begin, write);
    return std::size_t(write - out.data());
}

using ReservedWordSet = std::bitset<reservedWordTable.size()>;

constexpr std::size_t reservedWordLength(bool longest) {
    std::size_t length = reservedWordTable[0].size();
    for (std::string_view word : reservedWordTable)
        length = (word.size() > length) == longest ? word.size() : length;
    return length;
}
constexpr std::size_t shortestReservedWord = reservedWordLength(false);
constexpr std::size_t longestReservedWord = reservedWordLength(true);

// Position of the first lower-case letter at or after from; size when there is none.
std::size_t nextLowerCase(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    for (; from + byteWordSize <= n; from += byteWordSize) {
        const ByteWord marks = lowerCaseLetterMarks(loadByteWord(text.data() + from));
        if (marks != 0)
            return from + firstMarkedByte(marks);
    }
    while (from < n && (text[from] < 'a' || text[from] > 'z'))
        ++from;
    return from;
}

// Which words stand between two blanks: exactly the lower-case runs with a blank on each side.
ReservedWordSet guardedWords(std::string_view text) {
    ReservedWordSet found;
    const std::size_t n = text.size();
    for (std::size_t start = nextLowerCase(text, 0); start < n;
         start = nextLowerCase(text, start)) {
        std::size_t end = start + 1;
        while (end < n && text[end] >= 'a' && text[end] <= 'z')
            ++end;
        const std::size_t length = end - start;
        if (start > 0 && text[start - 1] == ' ' && end < n && text[end] == ' ' &&
            length >= shortestReservedWord && length <= longestReservedWord) {
            const std::string_view run = text.substr(start, length);
            for (std::size_t w = 0; w < reservedWordTable.size(); ++w) {
                if (reservedWordTable[w] == run)
                    found.set(w);
            }
        }
        start = end;
    }
    return found;
}

// True when the word stands somewhere between two blanks.
bool standsAlone(std::string_view text, std::string_view word) {
    for (std::size_t p = text.find(word, 1); p != std::string_view::npos;
         p = text.find(word, p + 1)) {
        if (text[p - 1] == ' ' && p + word.size() < text.size() && text[p + word.size()] == ' ')
            return true;
    }
    return false;
}

} // namespace

void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out) {
    out.resize(spaceInto<Quotes::Keep>(prefix, text, out, out.size()));
}

std::string spacePunctuation(std::string_view text) {
    std::string out;
    spacePunctuationAfter({}, text, out);
    return out;
}

namespace {

// Escapes within the characters of a buffer; upper case has the same length, so every
// occurrence changes in place.
void escapeReservedWordsIn(char* data, std::size_t size) {
    const std::string_view text(data, size);
    // Upper-casing never creates a new blank-delimited lower-case word, so only the words found
    // here can apply; each is tested again against the text as the earlier words left it.
    const ReservedWordSet candidates = guardedWords(text);
    if (candidates.none())
        return;
    for (std::size_t w = 0; w < reservedWordTable.size(); ++w) {
        const std::string_view word = reservedWordTable[w];
        if (!candidates.test(w) || !standsAlone(text, word))
            continue;
        for (std::size_t p = text.find(word); p != std::string_view::npos;
             p = text.find(word, p + word.size())) {
            for (std::size_t k = 0; k < word.size(); ++k)
                data[p + k] = char(word[k] - ('a' - 'A'));
        }
    }
}

} // namespace

void escapeReservedWords(std::string& text) {
    escapeReservedWordsIn(text.data(), text.size());
}

std::size_t findBreakChar(const ConversionOptions& options, char c, std::string_view text) {
    const std::int64_t start =
        std::max<std::int64_t>(std::int64_t(options.MaxLineLength) - breakSearchBackOff, 0);
    if (start >= std::int64_t(text.size()))
        return std::string_view::npos;
    return text.find(c, std::size_t(start));
}

std::int64_t breakPosition(const ConversionOptions& options, std::string_view prefix,
                           std::string_view tail) {
    const std::int64_t maxLength = options.MaxLineLength;
    const std::int64_t prefixSize = std::int64_t(prefix.size());
    const std::int64_t length = prefixSize + std::int64_t(tail.size());
    const std::int64_t start = std::max<std::int64_t>(maxLength - breakSearchBackOff, 0);
    // An occurrence after MaxLineLength is refused, so the search never needs to go further.
    const std::int64_t stop = std::min<std::int64_t>(length, maxLength + 1);
    const auto at = [&](std::int64_t i) {
        return i < prefixSize ? prefix[std::size_t(i)] : tail[std::size_t(i - prefixSize)];
    };
    for (char c : {')', ',', ' '}) {
        for (std::int64_t i = start; i < stop; ++i) {
            if (at(i) == c)
                return i;
        }
    }
    return maxLength - fallbackCutBackOff;
}

std::string splitLongLine(const ConversionOptions& options, std::string_view text,
                          std::string& rest) {
    rest.clear();
    const std::int64_t p = breakPosition(options, {}, text);
    // A MaxLineLength below the fallback back-off puts the cut before the text: the head is
    // then empty.
    if (p < 0) {
        rest = trimmedView(text);
        return std::string();
    }
    if (std::size_t(p) + 1 < text.size())
        rest = trimmedView(text.substr(std::size_t(p) + 1));
    return std::string(text.substr(0, std::size_t(p) + 1));
}

std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    if (kind == K::Blank) {
        // The spacing may move the buffer, so its data is taken only afterwards.
        const std::size_t blankLength = spaceInto<Quotes::Keep>(indent, text, buffer, 0);
        return std::string_view(buffer.data(), blankLength);
    }
    std::size_t length = 0;
    if (kind == K::PpInclude || kind == K::PpDefine || kind == K::PpIfdef || kind == K::PpEndif ||
        kind == K::Declaration) {
        buffer.clear();
        appendReplacingQuotes(buffer, text);
        length = buffer.size();
    } else {
        length = spaceInto<Quotes::Replace>(indent, text, buffer, 0);
    }
    // A FUNCTION header was escaped before its C type was inserted.
    if (kind != K::Other && kind != K::Declaration && kind != K::Function)
        escapeReservedWordsIn(buffer.data(), length);
    return std::string_view(buffer.data(), length);
}

void writeStatementLine(PassState& state, std::string_view text) {
    const std::int64_t maxLength = state.options.MaxLineLength;
    if (state.noWrap || std::int64_t(text.size()) <= maxLength) {
        state.writeLine(text);
        return;
    }
    // The line is cut as prefix + tail views, so a long line is never copied once per cut.
    const std::string_view continuationIndent = state.indentation(state.indentLevel + 1);
    std::string_view prefix;
    std::string_view tail = text;
    while (std::int64_t(prefix.size() + tail.size()) > maxLength) {
        const std::int64_t length = std::int64_t(prefix.size() + tail.size());
        const std::int64_t p = breakPosition(state.options, prefix, tail);
        // With the cut before the text, or inside the indentation, no cut makes it shorter.
        if (p < 0 || p + 1 < std::int64_t(prefix.size()))
            break;
        const std::size_t headOfTail = std::size_t(p) + 1 - prefix.size();
        const std::string_view rest = trimmedView(tail.substr(std::min(headOfTail, tail.size())));
        if (std::int64_t(continuationIndent.size() + rest.size()) >= length)
            break;
        state.writeLine(prefix, tail.substr(0, headOfTail));
        prefix = continuationIndent;
        tail = rest;
    }
    state.writeLine(prefix, tail);
}
