// Fixed-form line classifier: comment mark in column 1, label in columns 1-5, continuation mark
// in column 6, statement text from column 7, keyword recognition on the statement text.
#include "classifyLine.h"

#include "fortranTypeTable.h"
#include "textOps.h"

#include <array>
#include <vector>

namespace {

struct Keyword {
    QStringView word;
    StatementKind kind;
};

// Tried in this order; a longer keyword stands before every shorter one that it begins with.
static const Keyword keywordChain[] = {
    {u"program", StatementKind::Program},
    {u"subroutine", StatementKind::Subroutine},
    {u"parameter", StatementKind::Parameter},
    {u"write", StatementKind::Write},
    {u"read", StatementKind::Read},
    {u"open", StatementKind::Open},
    {u"close", StatementKind::Close},
    {u"data", StatementKind::Data},
    {u"print", StatementKind::Print},
    {u"format", StatementKind::Format},
    {u"equivalence", StatementKind::Equivalence},
    {u"implicit", StatementKind::Implicit},
    {u"intrinsic", StatementKind::Intrinsic},
    {u"pointer", StatementKind::Pointer},
    {u"structure", StatementKind::Structure},
    {u"endstructure", StatementKind::EndStructure},
    {u"union", StatementKind::Union},
    {u"endunion", StatementKind::EndUnion},
    {u"block", StatementKind::Block},
    {u"common", StatementKind::Common},
    {u"external", StatementKind::External},
    {u"if", StatementKind::If},
    {u"elseif", StatementKind::ElseIf},
    {u"else", StatementKind::Else},
    {u"endif", StatementKind::EndIf},
    {u"end if", StatementKind::EndIf},
    {u"do while", StatementKind::DoWhile},
    {u"do", StatementKind::Do},
    {u"enddo", StatementKind::EndDo},
    {u"end do", StatementKind::EndDo},
    {u"continue", StatementKind::Continue},
    {u"return", StatementKind::Return},
    {u"call", StatementKind::Call},
    {u"goto", StatementKind::Goto},
    {u"go to", StatementKind::Goto},
    {u"end", StatementKind::End},
};

static const Keyword preprocessorKeywords[] = {
    {u"include", StatementKind::PpInclude},
    {u"define", StatementKind::PpDefine},
    {u"ifdef", StatementKind::PpIfdef},
    {u"endif", StatementKind::PpEndif},
};

bool isAsciiLetter(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
bool isAsciiDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

// Moves i past a quoted text that starts at i; false when the quote never closes.
bool skipQuoted(QStringView text, qsizetype& i) {
    const QChar quote = text[i];
    const qsizetype close = text.indexOf(quote, i + 1);
    if (close < 0)
        return false;
    i = close + 1;
    return true;
}

// For each initial letter, the keywords that begin with it, in chain order; the chain order is
// kept, so the first match is the same as with a walk over the whole chain.
struct KeywordIndex {
    std::array<std::vector<const Keyword*>, 26> byLetter;
    KeywordIndex() {
        for (const Keyword& keyword : keywordChain)
            byLetter[std::size_t(foldAscii(keyword.word[0].unicode()) - u'A')].push_back(&keyword);
    }
};

StatementKind keywordKind(QStringView text) {
    static const KeywordIndex index;
    if (text.isEmpty())
        return StatementKind::Blank;
    const char16_t first = foldAscii(text[0].unicode());
    if (first < u'A' || first > u'Z')
        return StatementKind::Blank;
    for (const Keyword* keyword : index.byLetter[std::size_t(first - u'A')]) {
        if (startsWithFold(text, keyword->word))
            return keyword->kind;
    }
    return StatementKind::Blank;
}

// Copies the view into target, reusing target's buffer when it is its own and large enough.
void assignView(QString& target, QStringView view) {
    target.resize(view.size());
    std::copy(view.utf16(), view.utf16() + view.size(), reinterpret_cast<char16_t*>(target.data()));
}

bool containsTab(QStringView line) {
    for (QChar c : line) {
        if (c == u'\t')
            return true;
    }
    return false;
}

// True when text begins with first, then any run of white space (or none), then second.
bool startsWithWordsFold(QStringView text, QStringView first, QStringView second) {
    if (!startsWithFold(text, first))
        return false;
    qsizetype i = first.size();
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    return startsWithFold(text.mid(i), second);
}

// COMPLEX, DOUBLE COMPLEX and DOUBLE PRECISION with any spacing declare variables although
// the keyword chain would read them as DO or leave them to the default rule.
bool isTypeStatementWithoutTableEntry(QStringView text) {
    return startsWithFold(text, u"complex") || startsWithWordsFold(text, u"double", u"precision") ||
           startsWithWordsFold(text, u"double", u"complex");
}

} // namespace

bool isAssignment(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (n == 0 || !isAsciiLetter(text[0].unicode()))
        return false;
    while (i < n) {
        const char16_t u = text[i].unicode();
        if (!(isAsciiLetter(u) || isAsciiDigit(u) || u == u'_' || u == u'$' || u == u' '))
            break;
        ++i;
    }
    for (int groups = 0; groups < 2 && i < n && text[i] == u'('; ++groups) {
        int depth = 0;
        bool closed = false;
        while (i < n && !closed) {
            const char16_t u = text[i].unicode();
            if (u == u'\'' || u == u'"') {
                if (!skipQuoted(text, i))
                    return false;
                continue;
            }
            if (u == u'(')
                ++depth;
            else if (u == u')' && --depth == 0)
                closed = true;
            ++i;
        }
        if (!closed)
            return false;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i >= n || text[i] != u'=' || (i + 1 < n && text[i + 1] == u'='))
        return false;
    int depth = 0;
    for (++i; i < n;) {
        const char16_t u = text[i].unicode();
        if (u == u'\'' || u == u'"') {
            if (!skipQuoted(text, i))
                return true;
            continue;
        }
        if (u == u'(')
            ++depth;
        else if (u == u')')
            --depth;
        else if (u == u',' && depth <= 0)
            return false;
        ++i;
    }
    return true;
}

StatementKind classifyLineView(QStringView line, QString* statementText, QString* label,
                               bool& continuation) {
    continuation = false;
    if (statementText)
        statementText->resize(0);
    if (label && !label->isEmpty())
        label->resize(0);

    QString expanded;
    if (containsTab(line)) {
        expanded = line.toString();
        expanded.replace(u'\t', QStringLiteral("      "));
        line = expanded;
    }
    const qsizetype length = line.size();
    if (length == 0)
        return StatementKind::Blank;

    const QChar mark = line[0];
    if (mark == u'c' || mark == u'C' || mark == u'*') {
        if (statementText && length > 2)
            assignView(*statementText, line.mid(2));
        return StatementKind::Comment;
    }
    if (mark == u'#') {
        if (statementText)
            assignView(*statementText, line);
        const QStringView directive = line.mid(1);
        for (const Keyword& keyword : preprocessorKeywords) {
            if (startsWithFold(directive, keyword.word))
                return keyword.kind;
        }
        return StatementKind::PpOther;
    }

    const QStringView labelField = line.left(5);
    const QStringView text = length < 6 ? trimmedView(line) : trimmedView(line.mid(6));
    const bool hasMark = length >= 6;
    if (mark == u'&' || !hasMark || (line[5] != u'0' && line[5] != u' ')) {
        continuation = true;
        if (label && mark != u'&')
            assignView(*label, trimmedView(labelField));
        if (statementText)
            assignView(*statementText, text);
        return StatementKind::Other;
    }

    const QStringView labelText = trimmedView(labelField);
    if (label)
        assignView(*label, labelText);
    if (statementText)
        assignView(*statementText, text);

    if (text.isEmpty())
        return labelText.isEmpty() ? StatementKind::Blank : StatementKind::LabelOnly;
    // An assignment to a variable whose name begins with a keyword (IFLAG = 0, DONE = .TRUE.)
    // must not open blocks or lose its terminator.
    if (isAssignment(text))
        return StatementKind::Other;
    if (isTypeStatementWithoutTableEntry(text))
        return StatementKind::Declaration;
    // ENDFILE is an I/O statement; read as END it would close the unit in its middle.
    if (startsWithWordsFold(text, u"end", u"file"))
        return StatementKind::Other;
    if (startsWithFold(text, u"else if"))
        return StatementKind::ElseIf;
    const StatementKind kind = keywordKind(text);
    if (kind != StatementKind::Blank)
        return kind;
    // Every type name begins with one of these letters.
    const char16_t first = foldAscii(text[0].unicode());
    if (first == u'C' || first == u'B' || first == u'L' || first == u'I' || first == u'R' ||
        first == u'D') {
        for (QStringView typeName : fortranTypeTable) {
            if (startsWithFold(text, typeName))
                return StatementKind::Declaration;
        }
    }
    return StatementKind::Other;
}

StatementKind classifyLine(QString line, QString& statementText, QString& label,
                           bool& continuation) {
    return classifyLineView(line, &statementText, &label, continuation);
}

StatementKind classifyLineKind(QStringView line, bool& continuation) {
    return classifyLineView(line, nullptr, nullptr, continuation);
}

LineShape lineShape(QStringView line) {
    // Tabs move column 6; such lines take the full path.
    const qsizetype head = qMin<qsizetype>(line.size(), 6);
    for (qsizetype i = 0; i < head; ++i) {
        if (line[i] == u'\t') {
            bool continuation = false;
            const StatementKind kind = classifyLineKind(line, continuation);
            return kind == StatementKind::Comment ? LineShape::Comment
                   : continuation                 ? LineShape::Continuation
                                                  : LineShape::Initial;
        }
    }
    if (line.isEmpty())
        return LineShape::Initial;
    const QChar mark = line[0];
    if (mark == u'c' || mark == u'C' || mark == u'*')
        return LineShape::Comment;
    if (mark == u'#')
        return LineShape::Initial;
    if (mark == u'&' || line.size() < 6 || (line[5] != u'0' && line[5] != u' '))
        return LineShape::Continuation;
    return LineShape::Initial;
}
