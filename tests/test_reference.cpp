// The fast text operations against plain reference forms written straight from their rules,
// on many random texts over a small alphabet that makes matches, seams and overlaps common.
#include "analysis/classifyLine.h"
#include "analysis/textOps.h"
#include "engine/conversionPass.h"
#include "engine/lineFinishing.h"
#include "rewrite/rewriteTables.h"
#include "testSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The length is drawn once, before the loop, and runs from 0 to maxLength inclusive, so empty
// texts come up too. The alphabet must hold at least one character, because pick has size() - 1 as
// its upper bound; a character listed twice is drawn twice as often.
QString randomText(std::mt19937& random, const QString& alphabet, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    QString text;
    for (int i = length(random); i > 0; --i)
        text += alphabet[pick(random)];
    return text;
}

// Left to right, without overlap, in the text as it stood before.
QString referenceReplace(const QString& text, const QString& pattern, const QString& replacement,
                         bool ignoreCase) {
    // A match moves i past the whole pattern and the output goes to a separate string, so inserted
    // text is never searched: "aa" to "x" in "aaa" gives "xa". The pattern must not be empty,
    // since an empty one would match without moving i.
    QString result;
    int i = 0;
    while (i < text.size()) {
        if (text.mid(i, pattern.size())
                    .compare(pattern, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0 &&
            i + pattern.size() <= text.size()) {
            result += replacement;
            i += int(pattern.size());
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Both blank checks look at the text as given, not at the result, so a blank already there is not
// doubled: "(a, b)" becomes "( a, b )". "()" first becomes "(  )", one blank from each
// parenthesis, and the closing replacement turns it back into "()"; "( )" keeps its single blank.
QString referenceSpacing(const QString& text) {
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool nextBlank = i + 1 < text.size() && text[i + 1] == u' ';
        const bool previousBlank = i > 0 && text[i - 1] == u' ';
        if (c == u'(')
            result += nextBlank ? QStringLiteral("(") : QStringLiteral("( ");
        else if (c == u')')
            result += previousBlank ? QStringLiteral(")") : QStringLiteral(" )");
        else if (c == u',')
            result += nextBlank ? QStringLiteral(",") : QStringLiteral(", ");
        else
            result += c;
    }
    return referenceReplace(result, QStringLiteral("(  )"), QStringLiteral("()"), false);
}

// A word counts as present only between two blanks, but then its other occurrences change too,
// even inside a longer name: for the word "new", " new renew" becomes " NEW reNEW". Each word is
// tested on the text left by the words before it, so table order matters.
void referenceEscape(QString& text) {
    for (QStringView word : reservedWordTable) {
        if (text.contains(u' ' + word.toString() + u' '))
            text = referenceReplace(text, word.toString(), word.toString().toUpper(), false);
    }
}

TEST(Reference, ReplaceAll) {
    std::mt19937 random(7);
    const QStringList patterns = {"ab", "aa", "aba", "A", "b", "then", "(  )"};
    // The text has to shrink, keep its size and grow; "ab" and "aaaa" contain patterns themselves
    // and would expose a search that rescans what it has just inserted.
    const QStringList replacements = {"", "x", "XY", "ab", "aaaa"};
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, QStringLiteral("abAB( )then"), 24);
        // The indices and the parity of round give all 7 * 5 * 2 = 70 combinations in every 70
        // rounds: the replacement moves on after seven patterns, and 35 is odd, so each pair meets
        // both case modes.
        const QString& pattern = patterns[round % patterns.size()];
        const QString& replacement = replacements[(round / 7) % replacements.size()];
        const bool ignoreCase = round % 2 == 0;
        QString actual = text;
        replaceAll(actual, pattern, replacement, ignoreCase);
        ASSERT_EQ(actual, referenceReplace(text, pattern, replacement, ignoreCase))
            << text.toStdString() << " / " << pattern.toStdString() << " / "
            << replacement.toStdString();
    }
}

TEST(Reference, SpacingAcrossTheSeam) {
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        const QString prefix = randomText(random, QStringLiteral(" (),x"), 5);
        const QString text = randomText(random, QStringLiteral(" (),x"), 16);
        // The prefix goes in unspaced, and the answer must be that for the joined text: "(" and
        // ")" give "()", not "(  )".
        ASSERT_EQ(spacePunctuationAfter(prefix, text), referenceSpacing(prefix + text))
            << '"' << prefix.toStdString() << "\" + \"" << text.toStdString() << '"';
    }
}

TEST(Reference, ReservedWords) {
    std::mt19937 random(13);
    // Pieces are joined without separators, so a word is delimited only where " " falls on both
    // sides of it, and "unsigned" carries "signed" inside.
    const QStringList pieces = {" ", "int",  "signed", "unsigned", "new",
                                "x", "char", "struct", "A"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = round % 9; i >= 0; --i)
            text += pieces[pick(random)];
        QString actual = text;
        escapeReservedWords(actual);
        QString expected = text;
        referenceEscape(expected);
        ASSERT_EQ(actual, expected) << text.toStdString();
    }
}

TEST(Reference, SimplifyAndLineSplitting) {
    std::mt19937 random(17);
    for (int round = 0; round < 20000; ++round) {
        // fromLatin1 turns the last two bytes into U+00A0 and U+0085, which Qt counts as white
        // space outside ASCII.
        const QString text = randomText(random, QString::fromLatin1(" a\t\r\n\xa0\x85"), 12);
        QString inPlace = text;
        simplifyInPlace(inPlace);
        ASSERT_EQ(inPlace, simplified(text));

        // A line ends at LF or CR LF; the piece after the last LF is a line unless empty.
        QStringList expected = text.split(u'\n');
        // No LF follows the last piece, so it is taken out before the CR step and keeps a trailing
        // CR: "a\r\nb\r" gives "a" and "b\r". An empty text has just this one empty piece and
        // expects no lines.
        const QString last = expected.takeLast();
        for (QString& line : expected) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        if (!last.isEmpty())
            expected.append(last);
        QStringList actual;
        for (QStringView line : splitSourceLines(text))
            actual.append(line.toString());
        ASSERT_EQ(actual, expected) << text.toStdString();
    }
}

TEST(Reference, LineShapeAgreesWithTheClassifier) {
    std::mt19937 random(19);
    for (int round = 0; round < 50000; ++round) {
        const QString line = randomText(random, QStringLiteral(" 0\t&cC*#1X="), 9);
        bool continuation = false;
        const StatementKind kind = classifyLineKind(line, continuation);
        const LineShape shape = lineShape(line);
        // Comparing the two conditions checks both directions: a comment that lineShape misses
        // fails just like one it invents.
        ASSERT_EQ(shape == LineShape::Comment, kind == StatementKind::Comment)
            << line.toStdString();
        ASSERT_EQ(shape == LineShape::Continuation, continuation) << line.toStdString();
    }
}

} // namespace

namespace {
// The type rows applied one after another with the plain replacement, as the rules say.
QString referenceTypes(QString text, bool toC) {
    // Longer names stand before the names they begin with; with REAL first, "REAL*8" would become
    // "float*8". Later rows also see what earlier rows wrote: "REAL*8 PRECISION" becomes "double
    // PRECISION" and then, by the last row, "double".
    static const char* const fortran[] = {
        "CHARACTER", "BYTE",      "LOGICAL*4", "LOGICAL*2",       "LOGICAL*1",
        "LOGICAL",   "INTEGER*4", "INTEGER*2", "INTEGER",         "REAL*16",
        "REAL*8",    "REAL*4",    "REAL",      "DOUBLEPRECISION", "DOUBLE PRECISION"};
    // Paired with the FORTRAN names by index, so a new row needs an entry in both arrays and a
    // higher bound in the loop below.
    static const char* const c[] = {"char",   "char",  "int",   "short",  "char",
                                    "int",    "int",   "short", "int",    "long double",
                                    "double", "float", "float", "double", "double"};
    for (int row = 0; row < 15; ++row)
        text = referenceReplace(text, QString::fromLatin1(fortran[row]),
                                toC ? QString::fromLatin1(c[row]) : QString(), true);
    return text;
}

TEST(Reference, TypeNames) {
    std::mt19937 random(23);
    const QStringList pieces = {"REAL",    "*8",   "*16",   " ",   "PRECISION", "DOUBLE",
                                "int",     "eger", "INTEG", "ER",  "byte",      "Character",
                                "LOGICAL", "*1",   "X",     "real"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = round % 7; i >= 0; --i)
            text += pieces[pick(random)];
        ASSERT_EQ(convertTypeNames(text, true), referenceTypes(text, true)) << text.toStdString();
        // Removing a name can join its neighbours: "INTEGbyteER" ends up empty, because the BYTE
        // row runs before INTEGER, while "INTEGREALER" leaves "INTEGER", because REAL runs after
        // it.
        ASSERT_EQ(convertTypeNames(text, false), referenceTypes(text, false)) << text.toStdString();
    }
}
} // namespace

namespace {
TEST(Reference, LogicalOperators) {
    // Row order decides who gets a shared dot: in ".EQ.AND." the .AND. row runs first and leaves
    // ".EQ&&", which no longer holds a complete .EQ. for the second row.
    static const char* const fortran[] = {".AND.", ".EQ.", ".OR.",  ".NE.",   ".LT.",   ".LE.",
                                          ".GT.",  ".GE.", ".NOT.", ".TRUE.", ".FALSE."};
    static const char* const c[] = {
        "&&", "==", "||", "!=", "<", "<=", ">", ">=", "!", "TRUE", "FALSE"};
    std::mt19937 random(29);
    const QStringList pieces = {".",     "EQ", "ne", "AND", "TRUE", "false",
                                ".NOT.", "x",  "GE", "Lt",  "OR"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = round % 9; i >= 0; --i)
            text += pieces[pick(random)];
        QString expected = text;
        // Each row makes one pass, so "..TRUE.." becomes ".TRUE." and stays that way.
        for (int row = 0; row < 11; ++row)
            expected = referenceReplace(expected, QString::fromLatin1(fortran[row]),
                                        QString::fromLatin1(c[row]), true);
        ASSERT_EQ(convertLogicalOperators(text), expected) << text.toStdString();
    }
}
} // namespace
