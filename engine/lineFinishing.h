// Operations that finish a statement line: indentation, punctuation spacing, escaping of C++
// reserved words and the cutting of long lines.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

inline constexpr std::array<QStringView, 32> reservedWordTable = {
    u"auto",     u"break",  u"case",     u"char",    u"class",     u"const",    u"default",
    u"delete",   u"double", u"enum",     u"extern",  u"float",     u"friend",   u"int",
    u"long",     u"new",    u"private",  u"public",  u"protected", u"register", u"short",
    u"signed",   u"sizeof", u"static",   u"struct",  u"switch",    u"typedef",  u"union",
    u"unsigned", u"void",   u"volatile", u"virtual",
};

// IndentString repeated IndentLength x level times; empty when that product is below 1.
QString indentation(int level);
// Number of characters indentation(level) would have, computed without building it.
qint64 indentationSize(int level);
// Longest indentation that is built; a longer one gives the empty text and is reported once by
// takeIndentationOverflow, so the file can fail instead of the process.
inline constexpr qint64 maxIndentationCharacters = qint64(1) << 26;
bool takeIndentationOverflow();

QString spacePunctuation(QString text);
// spacePunctuation(prefix + text) without building the joined text first.
QString spacePunctuationAfter(QStringView prefix, QStringView text);
// Upper-cases every occurrence of a reserved word that somewhere stands between two blanks.
void escapeReservedWords(QString& text);

qsizetype findBreakChar(QChar c, QString text);
QString splitLongLine(QString text, QString& rest);

// Where a line of prefix + tail is cut: the position of the last character of the head, as
// splitLongLine would choose it, looking only at the characters that can matter.
qsizetype breakPosition(QStringView prefix, QStringView tail);
