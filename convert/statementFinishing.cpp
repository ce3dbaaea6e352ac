// SPDX-License-Identifier: MIT
// The statement's text finished as its kind asks: punctuation spacing, apostrophes turned into
// double quotation marks, reserved words escaped.
#include "convert/statementFinishing.h"

#include "convert/reservedWords.h"
#include "source/byteWords.h"

#include <algorithm>
#include <cstring>

// Appends text to out with each apostrophe turned into a double quotation mark.
void appendReplacingQuotes(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    std::replace(out.begin() + std::ptrdiff_t(start), out.end(), '\'', '"');
}

namespace {

// Marks the bytes that the spacing loop must look at; all others are copied as they are.
template <QuoteMarks quotes> ByteWord spacedByteMarks(ByteWord w) {
    ByteWord marks = equalByteMarks(w, '(') | equalByteMarks(w, ')') | equalByteMarks(w, ',');
    if (quotes == QuoteMarks::Replace)
        marks |= equalByteMarks(w, '\'');
    return marks;
}

// One part of the text spaced into write; before and after are the neighbours across the part's
// ends (-1 when missing). Each "(  )" is made "()" as its ")" is written: the pattern cannot
// overlap itself, and the written text before the ")" is the spaced text as it stood, so this
// is the left-to-right replacement over the whole result.
template <QuoteMarks quotes>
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
        } else if (quotes == QuoteMarks::Replace && c == '\'') {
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
template <QuoteMarks quotes>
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

} // namespace

void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out) {
    out.resize(spaceInto<QuoteMarks::Keep>(prefix, text, out, out.size()));
}

std::string spacePunctuation(std::string_view text) {
    std::string out;
    spacePunctuationAfter({}, text, out);
    return out;
}

std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    if (kind == K::Blank) {
        // The spacing may move the buffer, so its data is taken only afterwards.
        const std::size_t blankLength = spaceInto<QuoteMarks::Keep>(indent, text, buffer, 0);
        return std::string_view(buffer.data(), blankLength);
    }
    std::size_t length = 0;
    if (kind == K::PpInclude || kind == K::PpDefine || kind == K::PpIfdef || kind == K::PpEndif ||
        kind == K::Declaration) {
        buffer.clear();
        appendReplacingQuotes(buffer, text);
        length = buffer.size();
    } else {
        length = spaceInto<QuoteMarks::Replace>(indent, text, buffer, 0);
    }
    // A FUNCTION header was escaped before its C type was inserted.
    if (kind != K::Other && kind != K::Declaration && kind != K::Function)
        escapeReservedWordsIn(buffer.data(), length);
    return std::string_view(buffer.data(), length);
}
