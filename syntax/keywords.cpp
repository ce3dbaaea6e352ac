// SPDX-License-Identifier: MIT
// The kind of a statement text by its keyword or type: an index by initial letter over the
// keywords of the kind table, each keyword's first eight bytes compared at once.
#include "syntax/keywords.h"

#include "source/byteWords.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/fortranTypeTable.h"
#include "syntax/statementKeyword.h"
#include "syntax/unitHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The first eight bytes of a text, upper-cased as foldAscii does, with zero bytes past its
// end; no keyword holds a zero byte, so a keyword longer than the text never matches.
ByteWord foldedHead(std::string_view text) {
    char head[byteWordSize] = {};
    if (!text.empty())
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
    std::string_view keyword;
    StatementKind kind = StatementKind::Other;
};

// For each initial letter, the statement keywords that begin with it, longest first: two
// keywords that both begin a text are one a prefix of the other, so the first that matches is
// the longest.
struct KeywordIndex {
    std::array<std::vector<KeywordHead>, 26> byLetter;
    KeywordIndex() {
        for (const StatementKindRow& row : statementKindTable) {
            if (row.directive)
                continue;
            for (std::string_view keyword : row.keywords) {
                if (keyword.empty())
                    continue;
                const std::size_t filled = std::min(keyword.size(), byteWordSize);
                const ByteWord mask =
                    filled == byteWordSize ? ~ByteWord(0) : (ByteWord(1) << (8 * filled)) - 1;
                byLetter[std::size_t(foldAscii(keyword[0]) - 'A')].push_back(
                    {foldedHead(keyword) & mask, mask, keyword, row.kind});
            }
        }
        for (std::vector<KeywordHead>& heads : byLetter)
            std::stable_sort(heads.begin(), heads.end(),
                             [](const KeywordHead& a, const KeywordHead& b) {
                                 return a.keyword.size() > b.keyword.size();
                             });
    }
};
const KeywordIndex keywordIndex;

// The kind of the longest keyword of a statement that the text begins with, letter case
// ignored; Other when none. The text is not empty.
StatementKind keywordKind(std::string_view text) {
    const char first = foldAscii(text[0]);
    if (first < 'A' || first > 'Z')
        return StatementKind::Other;
    const ByteWord head = foldedHead(text);
    for (const KeywordHead& entry : keywordIndex.byLetter[std::size_t(first - 'A')]) {
        if ((head & entry.mask) != entry.word)
            continue;
        const std::string_view word = entry.keyword;
        if (word.size() <= byteWordSize ||
            startsWithFold(text.substr(byteWordSize), word.substr(byteWordSize)))
            return entry.kind;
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

// True when the text begins with the words of a type, a length or anything after them.
bool beginsTypeStatement(std::string_view text, char first) {
    if (!isTypeNameInitial(first))
        return false;
    for (const TypeWords& words : typeWordTable) {
        if (words.second.empty() ? startsWithFold(text, words.first)
                                 : startsWithWordsFold(text, words.first, words.second))
            return true;
    }
    return false;
}

// The kind that the keywords and type names give a non-empty statement text.
StatementKind keywordOrTypeKind(std::string_view text, char first) {
    // ENDFILE is an I/O statement; read as END it would close the unit in its middle.
    if (first == 'E' && startsWithWordsFold(text, "end", "file"))
        return StatementKind::Other;
    // Two-word keywords are read with any white space between their words.
    if (first == 'E' || first == 'G' || first == 'D') {
        const StatementKind twoWords = twoWordKeywordKind(text);
        if (twoWords != StatementKind::Other)
            return twoWords;
    }
    const StatementKind kind = keywordKind(text);
    // DO begins DOUBLE PRECISION; no other keyword begins a type's words, so only a DO or no
    // keyword at all may be a type statement.
    if ((kind == StatementKind::Other || kind == StatementKind::Do) &&
        beginsTypeStatement(text, first))
        return StatementKind::Declaration;
    return kind;
}

} // namespace

StatementKind statementKindOf(std::string_view text, LineDialect dialect) {
    StatementKind kind = keywordOrTypeKind(text, foldAscii(text[0]));
    // A unit header wins over the type and keyword tests when typed headers are read. Those
    // tests give every header Other or Declaration (no keyword begins a header's first word),
    // so only these two kinds need the header test.
    if (dialect.unitHeaders == UnitHeaders::WithTypes &&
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

StatementKind directiveKind(std::string_view directive) {
    for (const StatementKindRow& row : statementKindTable) {
        if (row.directive && !row.keywords[0].empty() && startsWithFold(directive, row.keywords[0]))
            return row.kind;
    }
    return StatementKind::PpOther;
}
