// SPDX-License-Identifier: MIT
// Keyword recognition: an index by initial letter over the keywords of the kind table, each
// keyword's first eight bytes compared at once.
#include "syntax/keywords.h"

#include "source/textOps.h"
#include "syntax/byteWords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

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

} // namespace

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

StatementKind directiveKind(std::string_view directive) {
    for (const StatementKindRow& row : statementKindTable) {
        if (row.directive && !row.keywords[0].empty() && startsWithFold(directive, row.keywords[0]))
            return row.kind;
    }
    return StatementKind::PpOther;
}
