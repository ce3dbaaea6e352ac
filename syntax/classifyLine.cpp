// SPDX-License-Identifier: MIT
// Fixed-form line classifier: comment mark in column 1, label in columns 1-5, continuation mark
// in column 6, statement text from column 7, keyword recognition on the statement text.
#include "syntax/classifyLine.h"

#include "source/bangComment.h"
#include "syntax/byteWords.h"
#include "syntax/fortranTypeTable.h"
#include "source/textOps.h"
#include "syntax/unitHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// A tab stands for this many blanks when columns are counted.
constexpr std::size_t tabWidth = 6;
// Columns 1-5 hold the label, column 6 the continuation mark; the statement starts after it.
constexpr std::size_t labelFieldWidth = 5;
constexpr std::size_t statementColumn = 6;

struct Keyword {
    std::string_view word;
    StatementKind kind;
};

// Tried in this order; a longer keyword stands before every shorter one that it begins with.
constexpr Keyword keywordChain[] = {
    {"program", StatementKind::Program},
    {"subroutine", StatementKind::Subroutine},
    {"parameter", StatementKind::Parameter},
    {"write", StatementKind::Write},
    {"read", StatementKind::Read},
    {"open", StatementKind::Open},
    {"close", StatementKind::Close},
    {"data", StatementKind::Data},
    {"print", StatementKind::Print},
    {"format", StatementKind::Format},
    {"equivalence", StatementKind::Equivalence},
    {"implicit", StatementKind::Implicit},
    {"intrinsic", StatementKind::Intrinsic},
    {"pointer", StatementKind::Pointer},
    {"structure", StatementKind::Structure},
    {"endstructure", StatementKind::EndStructure},
    {"union", StatementKind::Union},
    {"endunion", StatementKind::EndUnion},
    {"block", StatementKind::Block},
    {"common", StatementKind::Common},
    {"external", StatementKind::External},
    {"if", StatementKind::If},
    {"elseif", StatementKind::ElseIf},
    {"else", StatementKind::Else},
    {"endif", StatementKind::EndIf},
    {"end if", StatementKind::EndIf},
    {"do while", StatementKind::DoWhile},
    {"do", StatementKind::Do},
    {"enddo", StatementKind::EndDo},
    {"end do", StatementKind::EndDo},
    {"continue", StatementKind::Continue},
    {"return", StatementKind::Return},
    {"call", StatementKind::Call},
    {"goto", StatementKind::Goto},
    {"go to", StatementKind::Goto},
    {"end", StatementKind::End},
};

constexpr Keyword preprocessorKeywords[] = {
    {"include", StatementKind::PpInclude},
    {"define", StatementKind::PpDefine},
    {"ifdef", StatementKind::PpIfdef},
    {"endif", StatementKind::PpEndif},
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Moves i past a quoted text that starts at i; false when the quote never closes.
bool skipQuoted(std::string_view text, std::size_t& i) {
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos)
        return false;
    i = close + 1;
    return true;
}

// The first eight bytes of a text, upper-cased as foldAscii does, with zero bytes past its
// end; no keyword holds a zero byte, so a keyword longer than the text never matches.
ByteWord foldedHead(std::string_view text) {
    char head[byteWordSize] = {};
    std::memcpy(head, text.data(), std::min(text.size(), byteWordSize));
    const ByteWord w = loadByteWord(head);
    // 'a' to 'z' differ from their capitals in the bit 0x20 alone.
    return w ^ (lowerCaseLetterMarks(w) >> 2);
}

// A keyword's first eight bytes as foldedHead gives them, and the mask of the bytes it fills;
// the rest of a longer keyword is compared byte by byte.
struct KeywordHead {
    ByteWord word = 0;
    ByteWord mask = 0;
    const Keyword* keyword = nullptr;
};

// For each initial letter, the keywords that begin with it, in chain order; the chain order is
// kept, so the first match is the same as with a walk over the whole chain.
struct KeywordIndex {
    std::array<std::vector<KeywordHead>, 26> byLetter;
    KeywordIndex() {
        for (const Keyword& keyword : keywordChain) {
            const std::size_t filled = std::min(keyword.word.size(), byteWordSize);
            const ByteWord mask =
                filled == byteWordSize ? ~ByteWord(0) : (ByteWord(1) << (8 * filled)) - 1;
            byLetter[std::size_t(foldAscii(keyword.word[0]) - 'A')].push_back(
                {foldedHead(keyword.word) & mask, mask, &keyword});
        }
    }
};
const KeywordIndex keywordIndex;

// The kind of the first keyword of the chain that the text begins with; Other when none.
StatementKind keywordKind(std::string_view text) {
    const char first = foldAscii(text[0]);
    if (first < 'A' || first > 'Z')
        return StatementKind::Other;
    const ByteWord head = foldedHead(text);
    for (const KeywordHead& entry : keywordIndex.byLetter[std::size_t(first - 'A')]) {
        if ((head & entry.mask) != entry.word)
            continue;
        const std::string_view word = entry.keyword->word;
        if (word.size() <= byteWordSize ||
            startsWithFold(text.substr(byteWordSize), word.substr(byteWordSize)))
            return entry.keyword->kind;
    }
    return StatementKind::Other;
}

// True when text begins with first, then any run of white space (or none), then second.
bool startsWithWordsFold(std::string_view text, std::string_view first, std::string_view second) {
    if (!startsWithFold(text, first))
        return false;
    std::size_t i = first.size();
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    return startsWithFold(text.substr(i), second);
}

// COMPLEX, DOUBLE COMPLEX and DOUBLE PRECISION with any spacing declare variables although
// the keyword chain would read them as DO or leave them to the default rule.
bool isTypeStatementWithoutTableEntry(std::string_view text) {
    return startsWithFold(text, "complex") || startsWithWordsFold(text, "double", "precision") ||
           startsWithWordsFold(text, "double", "complex");
}

bool isTypeName(std::string_view text) {
    if (!isTypeNameInitial(foldAscii(text[0])))
        return false;
    for (std::string_view typeName : fortranTypeTable) {
        if (startsWithFold(text, typeName))
            return true;
    }
    return false;
}

// The kind that the keywords and type names give a non-empty statement text. Each special form
// begins with its own letter, so the first letter chooses the tests.
StatementKind keywordOrTypeKind(std::string_view text, char first) {
    if ((first == 'C' || first == 'D') && isTypeStatementWithoutTableEntry(text))
        return StatementKind::Declaration;
    // ENDFILE is an I/O statement; read as END it would close the unit in its middle.
    if (first == 'E' && startsWithWordsFold(text, "end", "file"))
        return StatementKind::Other;
    if (first == 'E' && startsWithFold(text, "else if"))
        return StatementKind::ElseIf;
    const StatementKind kind = keywordKind(text);
    if (kind == StatementKind::Other && isTypeName(text))
        return StatementKind::Declaration;
    return kind;
}

// The kind of a non-empty statement text of an initial line.
StatementKind statementKind(std::string_view text, BlockMode mode) {
    StatementKind kind = keywordOrTypeKind(text, foldAscii(text[0]));
    // Structured mode: a unit header wins over the type and keyword tests. Those tests give
    // every header Other or Declaration (no keyword begins a header's first word), so only
    // these two kinds need the header test.
    if (mode == BlockMode::Structured &&
        (kind == StatementKind::Other || kind == StatementKind::Declaration)) {
        const StatementKind header = readUnitHeader(text).kind;
        if (header != StatementKind::Other)
            kind = header;
    }
    // An assignment to a variable whose name begins with a keyword (IFLAG = 0, DONE = .TRUE.)
    // must not open blocks or lose its terminator. Only a keyword match needs the longer test.
    if (kind != StatementKind::Other && isAssignment(text))
        return StatementKind::Other;
    return kind;
}

// The line with every tab replaced by its blanks, in one pass.
std::string_view expandTabs(std::string_view line, std::string& expansion) {
    expansion.clear();
    expansion.reserve(line.size() + 16);
    for (char c : line) {
        if (c == '\t')
            expansion.append(tabWidth, ' ');
        else
            expansion.push_back(c);
    }
    return expansion;
}

bool isCommentMark(char c) {
    return c == 'c' || c == 'C' || c == '*';
}

// Structured mode: the "!" that makes the line a comment line, or null. The fields are already
// trimmed, so the first character other than white space is the label's first, column 6, or the
// statement text's first; one in column 6 is the continuation mark.
const char* commentLineMark(std::string_view line, std::string_view label, std::string_view text) {
    if (!label.empty())
        return label[0] == '!' ? label.data() : nullptr;
    if (line.size() >= statementColumn && !isWhiteSpace(line[statementColumn - 1]))
        return nullptr;
    return !text.empty() && text[0] == '!' ? text.data() : nullptr;
}

} // namespace

bool isAssignment(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (n == 0 || !isAsciiLetter(text[0]))
        return false;
    // Without any "=" the scan below must fail; most keyword statements (CALL, WRITE, END,
    // RETURN, ...) have none, and one search is cheaper than the scan through their parentheses.
    if (!std::memchr(text.data(), '=', n))
        return false;
    while (i < n) {
        const char u = text[i];
        if (!(isAsciiLetter(u) || isAsciiDigit(u) || u == '_' || u == '$' || u == ' '))
            break;
        ++i;
    }
    for (int groups = 0; groups < 2 && i < n && text[i] == '('; ++groups) {
        int depth = 0;
        bool closed = false;
        while (i < n && !closed) {
            const char u = text[i];
            if (u == '\'' || u == '"') {
                if (!skipQuoted(text, i))
                    return false;
                continue;
            }
            if (u == '(')
                ++depth;
            else if (u == ')' && --depth == 0)
                closed = true;
            ++i;
        }
        if (!closed)
            return false;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i >= n || text[i] != '=' || (i + 1 < n && text[i + 1] == '='))
        return false;
    int depth = 0;
    for (++i; i < n;) {
        const char u = text[i];
        if (u == '\'' || u == '"') {
            if (!skipQuoted(text, i))
                return true;
            continue;
        }
        if (u == '(')
            ++depth;
        else if (u == ')')
            --depth;
        else if (u == ',' && depth <= 0)
            return false;
        ++i;
    }
    return true;
}

StatementKind statementTextKind(std::string_view text, BlockMode mode) {
    return text.empty() ? StatementKind::Blank : statementKind(text, mode);
}

LineClass classifyLine(std::string_view line, std::string& expansion, BlockMode mode) {
    LineClass result;
    // An empty view may have no storage, which memchr must not be given.
    if (!line.empty() && std::memchr(line.data(), '\t', line.size()))
        line = expandTabs(line, expansion);
    const std::size_t length = line.size();
    if (length == 0)
        return result;

    const char mark = line[0];
    if (isCommentMark(mark)) {
        result.kind = StatementKind::Comment;
        if (length > 2)
            result.text = line.substr(2);
        return result;
    }
    if (mark == '#') {
        result.text = line;
        result.kind = StatementKind::PpOther;
        const std::string_view directive = line.substr(1);
        for (const Keyword& keyword : preprocessorKeywords) {
            if (startsWithFold(directive, keyword.word)) {
                result.kind = keyword.kind;
                break;
            }
        }
        return result;
    }

    const std::string_view labelField = line.substr(0, labelFieldWidth);
    const std::string_view label = trimmedView(labelField);
    result.text =
        length < statementColumn ? trimmedView(line) : trimmedView(line.substr(statementColumn));
    if (mode == BlockMode::Structured) {
        if (const char* bang = commentLineMark(line, label, result.text)) {
            result.kind = StatementKind::Comment;
            result.text = line.substr(std::size_t(bang - line.data()) + 1);
            return result;
        }
        const std::size_t bang = bangCommentStart(result.text);
        if (bang != noBangComment) {
            result.trailingComment = result.text.substr(bang + 1);
            result.text = trimmedView(result.text.substr(0, bang));
        }
    }
    const char continuationMark = length < statementColumn ? '\0' : line[statementColumn - 1];
    if (mark == '&' || length < statementColumn ||
        (continuationMark != '0' && continuationMark != ' ')) {
        result.continuation = true;
        result.kind = StatementKind::Other;
        if (mark != '&')
            result.label = label;
        return result;
    }

    result.label = label;
    if (result.text.empty())
        result.kind = result.label.empty() ? StatementKind::Blank : StatementKind::LabelOnly;
    else
        result.kind = statementKind(result.text, mode);
    return result;
}

LineShape lineShape(std::string_view line, std::string& expansion, BlockMode mode) {
    // Tabs move column 6; such lines take the full path.
    const std::size_t head = std::min(line.size(), statementColumn);
    if (head > 0 && std::memchr(line.data(), '\t', head)) {
        const LineClass c = classifyLine(line, expansion, mode);
        return c.kind == StatementKind::Comment ? LineShape::Comment
               : c.continuation                 ? LineShape::Continuation
                                                : LineShape::Initial;
    }
    if (line.empty())
        return LineShape::Initial;
    const char mark = line[0];
    if (isCommentMark(mark))
        return LineShape::Comment;
    if (mark == '#')
        return LineShape::Initial;
    if (mode == BlockMode::Structured && bangCommentLineMark(line) != noBangComment)
        return LineShape::Comment;
    if (mark == '&' || line.size() < statementColumn ||
        (line[statementColumn - 1] != '0' && line[statementColumn - 1] != ' '))
        return LineShape::Continuation;
    return LineShape::Initial;
}
