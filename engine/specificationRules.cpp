// Rules for declarations (gathered at the top of a unit, or "#define" when a PARAMETER follows),
// named COMMON blocks, include lines and BLOCK DATA.
#include "../analysis/classifyLine.h"
#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"
#include "../rewrite/rewriteTables.h"
#include "lineFinishing.h"
#include "statementRules.h"

// Rewrites declaration-type statements through the shared PassState, changing statementText in
// place, setting flags or writing lines directly. Ordinary declarations become bracketed entries
// gathered in pendingDeclarations, and a COMMON statement looks its variables up there, so it
// finds only those declared before it. The COMMON block goes straight to the output, while its own
// text stays behind as a comment.
void declarationRule(PassState& state) {
    QString& text = state.statementText;
    replaceAll(text, u"(", u"[", false);
    replaceAll(text, u")", u"]", false);
    replaceAll(text, u"::", u"", false);

    const qsizetype next = state.current + 1;
    const QStringView nextLine =
        next < qsizetype(state.sourceLines.size()) ? state.sourceLines[next] : QStringView();
    QString nextLineText;
    bool nextContinuation = false;
    const StatementKind nextKind =
        classifyLineView(nextLine, &nextLineText, nullptr, nextContinuation);

    if (nextKind == StatementKind::Parameter) {
        text = toLatin1Upper(std::move(text));
        const QList<QStringView> pieces = splitNonEmpty(nextLineText, u'=');
        const QStringView value = pieces.size() > 1 ? pieces[1] : QStringView();
        text += QString(33, u' ');
        // With PARAMETER (N=10) as the next line's text, the piece after the equals sign is "10)",
        // so its parenthesis closes the one added here.
        text += u'(';
        text += value;
        text = spacePunctuation(std::move(text));
        escapeReservedWords(text);
        text = QStringLiteral("#define ") + convertTypeNames(std::move(text), false);
        return;
    }

    // Escaping comes before the type conversion; otherwise an inserted C type such as int could be
    // upper-cased too.
    escapeReservedWords(text);
    text = convertTypeNames(std::move(text), true);
    simplifyInPlace(text);
    const qsizetype blank = text.indexOf(u' ');
    const qsizetype typeLength = blank < 0 ? text.size() : blank;
    QString entry = text.left(typeLength);
    // Types shorter than six characters are padded so that names line up: "int n" and "double x"
    // both put the name at index 7.
    if (entry.size() < 6)
        entry += QString(6 - entry.size(), u' ');
    entry += QStringView(text).mid(typeLength);
    entry += conversionSettings.EndOfStatement;
    state.pendingDeclarations.append(entry);
    state.withheld = true;
}

void commonRule(PassState& state) {
    QString& text = state.statementText;
    text.prepend(u"//");
    // The comment line is never cut, like every other comment line.
    state.noWrap = true;
    // Empty pieces are dropped, so "//COMMON /BLK/ A,B" gives "COMMON ", "BLK" and " A,B". Without
    // a block name the count differs, and the statement stays a comment.
    const QList<QStringView> pieces = splitNonEmpty(text, u'/');
    if (pieces.size() != 3) {
        state.statementConverted = false;
        return;
    }

    const QString& end = conversionSettings.EndOfStatement;
    // Nesting is tracked in a copy, which leaves the indent level of the following statements
    // unchanged.
    int level = state.indentLevel;
    state.writeLine(indentation(level), u"extern \"C\"");
    state.writeLine(indentation(level), u"{");
    ++level;
    QString commonName = toLatin1Upper(pieces[1].toString());
    state.writeLine(indentation(level), QString(QStringLiteral("extern struct ") + commonName));
    commonName = toLatin1Lower(commonName) + u'_';
    state.writeLine(indentation(level), u"{");
    ++level;

    const auto writeMatching = [&](QStringView variable) {
        // The leading blank stops X from matching the end of MAX. The first matching entry is
        // written, and a variable without one adds no line.
        const QString key = u' ' + trimmed(variable);
        for (const QString& entry : std::as_const(state.pendingDeclarations)) {
            if (entry.contains(key)) {
                state.writeLine(indentation(level), entry);
                return;
            }
        }
    };
    const QList<QStringView> variables = splitNonEmpty(pieces[2], u',');
    if (variables.isEmpty())
        writeMatching(pieces[2]);
    for (QStringView variable : variables)
        writeMatching(variable);

    --level;
    state.writeLine(indentation(level), QString(QStringLiteral("} ") + commonName + end));
    --level;
    state.writeLine(indentation(level), u"}");
}

void ppIncludeRule(PassState& state) {
    replaceAll(state.statementText, u"INCLUDE", u"include", false);
}

void blockRule(PassState& state) {
    state.openBraceAfter = true;
}
