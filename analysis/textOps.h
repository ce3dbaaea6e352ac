// Text helpers shared by every stage: white space, integer reading, Latin-1 letter case and
// plain substring replacement with the converter's semantics (left to right, no overlap, no
// rescanning of inserted text).
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Blank, no-break space and the control characters 9 to 13; nothing else counts as white space.
inline bool isWhiteSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x00A0 || (u >= 9 && u <= 13);
}

QStringView trimmedView(QStringView text);
QString trimmed(QStringView text);
QString simplified(QStringView text);
// simplified without a new string when the text is its own.
void simplifyInPlace(QString& text);
QString trimmedRight(QStringView text);

// Optional white space, optional sign, decimal digits, optional white space; anything else,
// or a value outside the signed 32-bit range, reads as 0.
int readInteger(QStringView text);

// Letter case within Latin-1: characters whose other case lies outside Latin-1 stay as they are.
QChar latin1Upper(QChar c);
QChar latin1Lower(QChar c);
QString toLatin1Upper(QString text);
QString toLatin1Lower(QString text);

// ASCII letters fold to upper case; used for case-insensitive matching against ASCII patterns.
inline char16_t foldAscii(char16_t u) {
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

bool startsWithFold(QStringView text, QStringView pattern);
qsizetype indexOfText(QStringView text, QStringView pattern, qsizetype from, bool ignoreCase);
bool containsText(QStringView text, QStringView pattern, bool ignoreCase = false);

// Replaces every occurrence of pattern, found left to right without overlap in the text as it
// stood before the call. Returns true when anything was replaced.
bool replaceAll(QString& text, QStringView pattern, QStringView replacement, bool ignoreCase);
QString replaced(QString text, QStringView pattern, QStringView replacement, bool ignoreCase);

// Splits at every occurrence of the separator and drops the empty pieces.
QList<QStringView> splitNonEmpty(QStringView text, QChar separator);
