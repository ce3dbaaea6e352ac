// SPDX-License-Identifier: MIT
// The finished statement line: spacing, quote replacement and reserved-word escaping as the
// statement's kind asks.
#include "emit/lineFinishing.h"

#include "convert/punctuation.h"
#include "convert/reservedWords.h"

std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    if (kind == K::Blank) {
        // The spacing may move the buffer, so its data is taken only afterwards.
        const std::size_t blankLength =
            spacePunctuationInto(indent, text, buffer, 0, QuoteMarks::Keep);
        return std::string_view(buffer.data(), blankLength);
    }
    std::size_t length = 0;
    if (kind == K::PpInclude || kind == K::PpDefine || kind == K::PpIfdef || kind == K::PpEndif ||
        kind == K::Declaration) {
        buffer.clear();
        appendReplacingQuotes(buffer, text);
        length = buffer.size();
    } else {
        length = spacePunctuationInto(indent, text, buffer, 0, QuoteMarks::Replace);
    }
    // A FUNCTION header was escaped before its C type was inserted.
    if (kind != K::Other && kind != K::Declaration && kind != K::Function)
        escapeReservedWordsIn(buffer.data(), length);
    return std::string_view(buffer.data(), length);
}
