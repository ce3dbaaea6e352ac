// Line finishing: indentation, punctuation spacing, reserved-word escaping and line cutting.
#include "lineFinishing.h"

#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"
#include "passState.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <limits>

std::int64_t indentationSize(int level) {
    const std::int64_t copies = std::int64_t(conversionSettings.IndentLength) * level;
    const std::int64_t unit = std::int64_t(conversionSettings.IndentString.size());
    if (copies < 1 || unit == 0)
        return 0;
    return copies > std::numeric_limits<std::int64_t>::max() / unit
               ? std::numeric_limits<std::int64_t>::max()
               : copies * unit;
}

std::string indentation(int level) {
    const std::int64_t size = indentationSize(level);
    std::string text;
    if (size == 0 || size > maxIndentationCharacters)
        return text;
    text.reserve(std::size_t(size));
    while (text.size() < std::size_t(size))
        text.append(conversionSettings.IndentString);
    return text;
}

std::string_view IndentationCache::of(int level) {
    const std::int64_t size = indentationSize(level);
    if (size == 0)
        return {};
    if (size > maxIndentationCharacters) {
        tooLarge = true;
        return {};
    }
    const std::string& unit = conversionSettings.IndentString;
    // The cache only grows by whole units, so it always holds the unit repeated.
    if (repeated_.size() % unit.size() != 0 ||
        (!repeated_.empty() && std::string_view(repeated_).substr(0, unit.size()) != unit))
        repeated_.clear();
    while (repeated_.size() < std::size_t(size))
        repeated_.append(unit);
    return std::string_view(repeated_).substr(0, std::size_t(size));
}

namespace {

enum class Quotes { Keep, Replace };

bool isSpaced(char c) {
    return c == '(' || c == ')' || c == ',';
}

// Appends text to out with each apostrophe turned into a double quotation mark.
void appendReplacingQuotes(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    std::replace(out.begin() + std::ptrdiff_t(start), out.end(), '\'', '"');
}

void spaceAfter(std::string_view prefix, std::string_view text, std::string& out, Quotes quotes) {
    const std::size_t start = out.size();
    out.reserve(start + (prefix.size() + text.size()) * 2);
    bool emptyParentheses = false;
    // The two parts are read as one text: a neighbour across the seam comes from the other
    // part, and a missing neighbour counts as a non-blank character.
    const auto spaceRun = [&](std::string_view run, int before, int after) {
        const std::size_t length = run.size();
        std::size_t i = 0;
        while (i < length) {
            std::size_t j = i;
            while (j < length && !isSpaced(run[j]))
                ++j;
            if (quotes == Quotes::Replace)
                appendReplacingQuotes(out, run.substr(i, j - i));
            else
                out.append(run.substr(i, j - i));
            if (j == length)
                break;
            const char c = run[j];
            const int next = j + 1 < length ? run[j + 1] : after;
            if (c == ')') {
                const int previous = j > 0 ? run[j - 1] : before;
                if (previous != ' ')
                    out.push_back(' ');
                out.push_back(c);
            } else {
                out.push_back(c);
                if (next != ' ')
                    out.push_back(' ');
                if (c == '(' && (next == ')' || next == ' '))
                    emptyParentheses = true;
            }
            i = j + 1;
        }
    };
    spaceRun(prefix, -1, text.empty() ? -1 : text[0]);
    spaceRun(text, prefix.empty() ? -1 : prefix.back(), -1);
    if (emptyParentheses) {
        // Every "(  )" becomes "()", left to right, in one pass over the spaced text.
        char* const begin = out.data() + start;
        char* const end = out.data() + out.size();
        char* write = begin;
        for (char* read = begin; read < end;) {
            if (read[0] == '(' && end - read >= 4 && read[1] == ' ' && read[2] == ' ' &&
                read[3] == ')') {
                *write++ = '(';
                *write++ = ')';
                read += 4;
            } else {
                *write++ = *read++;
            }
        }
        out.resize(std::size_t(write - out.data()));
    }
}

using ReservedWordSet = std::bitset<reservedWordTable.size()>;

// Which words stand between two blanks: exactly the lower-case runs with a blank on each side.
ReservedWordSet guardedWords(std::string_view text) {
    ReservedWordSet found;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (text[i] != ' ' || text[i + 1] < 'a' || text[i + 1] > 'z')
            continue;
        std::size_t end = i + 1;
        while (end < n && text[end] >= 'a' && text[end] <= 'z')
            ++end;
        if (end < n && text[end] == ' ') {
            const std::string_view run = text.substr(i + 1, end - i - 1);
            for (std::size_t w = 0; w < reservedWordTable.size(); ++w) {
                if (reservedWordTable[w] == run)
                    found.set(w);
            }
        }
        i = end - 1;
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
    spaceAfter(prefix, text, out, Quotes::Keep);
}

std::string spacePunctuation(std::string_view text) {
    std::string out;
    spaceAfter({}, text, out, Quotes::Keep);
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

std::size_t findBreakChar(char c, std::string_view text) {
    const std::int64_t start = std::max<std::int64_t>(
        std::int64_t(conversionSettings.MaxLineLength) - breakSearchBackOff, 0);
    if (start >= std::int64_t(text.size()))
        return std::string_view::npos;
    return text.find(c, std::size_t(start));
}

std::int64_t breakPosition(std::string_view prefix, std::string_view tail) {
    const std::int64_t maxLength = conversionSettings.MaxLineLength;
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

std::string splitLongLine(std::string_view text, std::string& rest) {
    rest.clear();
    const std::int64_t p = breakPosition({}, text);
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

namespace {

// What the finishing loop does with a character.
enum class CharClass : unsigned char { Plain, Open, Close, Comma, Quote };

constexpr std::array<CharClass, 256> makeCharClasses() {
    std::array<CharClass, 256> classes{};
    classes[(unsigned char)'('] = CharClass::Open;
    classes[(unsigned char)')'] = CharClass::Close;
    classes[(unsigned char)','] = CharClass::Comma;
    classes[(unsigned char)'\''] = CharClass::Quote;
    return classes;
}
constexpr std::array<CharClass, 256> charClasses = makeCharClasses();

// indent + text spaced and with quotes replaced, written into out from its start; out only ever
// grows, so after the first statements no call allocates or clears memory. Returns the length.
std::size_t spaceIntoBuffer(std::string_view indent, std::string_view text, std::string& out) {
    const std::size_t needed = (indent.size() + text.size()) * 2;
    if (out.size() < needed)
        out.resize(needed);
    char* const begin = out.data();
    char* write = begin;
    bool emptyParentheses = false;
    const auto spaceRun = [&](std::string_view run, int before, int after) {
        const std::size_t length = run.size();
        const char* data = run.data();
        for (std::size_t i = 0; i < length; ++i) {
            const char c = data[i];
            switch (charClasses[(unsigned char)c]) {
            case CharClass::Plain:
                *write++ = c;
                break;
            case CharClass::Quote:
                *write++ = '"';
                break;
            case CharClass::Close: {
                const int previous = i > 0 ? data[i - 1] : before;
                if (previous != ' ')
                    *write++ = ' ';
                *write++ = c;
                break;
            }
            case CharClass::Open:
            case CharClass::Comma: {
                const int next = i + 1 < length ? data[i + 1] : after;
                *write++ = c;
                if (next != ' ')
                    *write++ = ' ';
                if (c == '(' && (next == ')' || next == ' '))
                    emptyParentheses = true;
                break;
            }
            }
        }
    };
    spaceRun(indent, -1, text.empty() ? -1 : text[0]);
    spaceRun(text, indent.empty() ? -1 : indent.back(), -1);
    char* end = write;
    if (emptyParentheses) {
        write = begin;
        for (char* read = begin; read < end;) {
            if (read[0] == '(' && end - read >= 4 && read[1] == ' ' && read[2] == ' ' &&
                read[3] == ')') {
                *write++ = '(';
                *write++ = ')';
                read += 4;
            } else {
                *write++ = *read++;
            }
        }
        end = write;
    }
    return std::size_t(end - begin);
}

} // namespace

std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    if (kind == K::Blank) {
        buffer.clear();
        spaceAfter(indent, text, buffer, Quotes::Keep);
        return buffer;
    }
    std::size_t length = 0;
    if (kind == K::PpInclude || kind == K::PpDefine || kind == K::PpIfdef || kind == K::PpEndif ||
        kind == K::Declaration) {
        buffer.clear();
        appendReplacingQuotes(buffer, text);
        length = buffer.size();
    } else {
        length = spaceIntoBuffer(indent, text, buffer);
    }
    // A FUNCTION header was escaped before its C type was inserted.
    if (kind != K::Other && kind != K::Declaration && kind != K::Function)
        escapeReservedWordsIn(buffer.data(), length);
    return std::string_view(buffer.data(), length);
}

void writeStatementLine(PassState& state, std::string_view text) {
    const std::int64_t maxLength = conversionSettings.MaxLineLength;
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
        const std::int64_t p = breakPosition(prefix, tail);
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
