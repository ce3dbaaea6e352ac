// SPDX-License-Identifier: MIT
// Statement keywords where they stand.
#include "syntax/statementKeyword.h"

#include "source/textOps.h"
#include "syntax/wholeWords.h"

namespace {

// In capitals because thenPosition compares it with characters folded by foldAscii.
constexpr std::string_view thenWord = "THEN";

// Where the label digits of a DO WHILE head begin and end, and where WHILE ends; false when the
// text is no DO WHILE.
struct DoWhileHead {
    std::size_t labelBegin = 0;
    std::size_t labelEnd = 0;
    std::size_t end = 0;
};
// Accepts DO, optional label digits, an optional comma, WHILE and an opening parenthesis, with
// white space allowed between them. For "DO 10, WHILE (X)" the label is 3 to 5 and end is 12. On
// false the head may be partly filled, so callers read it only on true.
bool readDoWhileHead(std::string_view text, DoWhileHead& head) {
    if (!startsWithFold(text, "DO"))
        return false;
    std::size_t i = skipWhiteSpace(text, 2);
    head.labelBegin = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    head.labelEnd = i;
    i = skipWhiteSpace(text, i);
    if (i < text.size() && text[i] == ',')
        i = skipWhiteSpace(text, i + 1);
    if (!startsWithFold(text.substr(i), "WHILE"))
        return false;
    head.end = i + 5;
    // The parenthesis is required, so that a name such as DOWHILE in "DOWHILE = 1" is not taken
    // for a loop. It stays outside end, which leaves the condition untouched when the head is
    // replaced.
    const std::size_t open = skipWhiteSpace(text, head.end);
    return open < text.size() && text[open] == '(';
}

struct TwoWordKeyword {
    std::string_view first;
    std::string_view second;
    StatementKind kind;
};
constexpr TwoWordKeyword twoWordKeywords[] = {
    {"ELSE", "IF", StatementKind::ElseIf},
    {"END", "IF", StatementKind::EndIf},
    {"END", "DO", StatementKind::EndDo},
    {"GO", "TO", StatementKind::Goto},
};

} // namespace

StatementKind twoWordKeywordKind(std::string_view text) {
    const char first = text.empty() ? '\0' : foldAscii(text[0]);
    // DO WHILE is decided apart from the table because a label and a comma may stand between its
    // words. An empty text gives '\0', which matches no row.
    if (first == 'D')
        return doWhileHeadLength(text) != 0 ? StatementKind::DoWhile : StatementKind::Other;
    for (const TwoWordKeyword& keyword : twoWordKeywords) {
        if (keyword.first[0] != first)
            continue;
        if (leadingWordsLength(text, keyword.first, keyword.second) != 0)
            return keyword.kind;
    }
    return StatementKind::Other;
}

std::size_t doWhileHeadLength(std::string_view text) {
    DoWhileHead head;
    return readDoWhileHead(text, head) ? head.end : 0;
}

// Empty both when the text is no DO WHILE and when the loop has no label. The result points into
// text, so it must be used before that text is changed.
std::string_view doWhileLabel(std::string_view text) {
    DoWhileHead head;
    if (!readDoWhileHead(text, head))
        return {};
    return text.substr(head.labelBegin, head.labelEnd - head.labelBegin);
}

std::size_t firstGroupEnd(std::string_view text) {
    std::size_t i = text.find('(');
    if (i == std::string_view::npos)
        return i;
    // Every parenthesis counts, even one inside a character constant, so the text should have its
    // constants masked first.
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

namespace {

// Where the THEN after the first group begins; npos when no THEN alone follows it.
std::size_t thenPosition(std::string_view text) {
    const std::size_t groupEnd = firstGroupEnd(text);
    if (groupEnd == std::string_view::npos)
        return groupEnd;
    // Counts the letters of THEN found so far. White space is skipped even between them, so "TH
    // EN" matches, while any further character, as in "THENX", fails. For "IF (A) THEN" the group
    // ends at 5 and begin is 7.
    std::size_t matched = 0;
    std::size_t begin = std::string_view::npos;
    for (std::size_t i = groupEnd + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (isWhiteSpace(c))
            continue;
        if (matched == thenWord.size() || foldAscii(c) != thenWord[matched])
            return std::string_view::npos;
        if (matched == 0)
            begin = i;
        ++matched;
    }
    return matched == thenWord.size() ? begin : std::string_view::npos;
}

} // namespace

bool thenFollowsGroup(std::string_view text) {
    return thenPosition(text) != std::string_view::npos;
}

bool removeThenAfterGroup(std::string& text) {
    const std::size_t begin = thenPosition(text);
    if (begin == std::string::npos)
        return false;
    // Cutting to the end is enough because thenPosition allows nothing but white space after THEN;
    // blanks before it stay.
    text.resize(begin);
    return true;
}

bool replaceLeadingKeyword(std::string& text, std::string_view first, std::string_view second,
                           std::string_view replacement) {
    const std::size_t length = leadingWordsLength(text, first, second);
    if (length == 0)
        return false;
    replaceHead(text, length, replacement);
    return true;
}

bool removeLeadingKeyword(std::string& text, std::string_view first, std::string_view second) {
    const std::size_t length = leadingWordsLength(text, first, second);
    if (length == 0)
        return false;
    removeHeadAndTrim(text, length);
    return true;
}

bool removeSubroutineKeyword(std::string& text) {
    constexpr std::string_view keyword = "SUBROUTINE";
    if (removeLeadingKeyword(text, keyword))
        return true;
    // Reached when the keyword does not lead the text, as when a prefix stands before it; only the
    // keyword is erased and the prefix remains.
    const std::size_t p = findWholeWord(text, keyword, LetterCase::Ignored);
    if (p == std::string::npos)
        return false;
    text.erase(p, keyword.size());
    removeHeadAndTrim(text, 0);
    return true;
}

bool replaceDoWhileHead(std::string& text) {
    const std::size_t length = doWhileHeadLength(text);
    if (length == 0)
        return false;
    // The length runs from DO through WHILE, so the label and comma go too: "DO 10, WHILE (X)"
    // becomes "while (X)". A caller that needs the label must take it with doWhileLabel
    // beforehand.
    replaceHead(text, length, "while");
    return true;
}
