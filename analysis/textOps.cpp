// Text helpers shared by every stage.
#include "textOps.h"

#include <algorithm>
#include <limits>

// Trims, folds, searches and rewrites text, keeping no state between calls. What counts as white
// space comes from isWhiteSpace, and matching without regard to case goes through foldAscii, so a
// change to either inline helper reaches the functions here that use it. Searching rests on
// indexOfText, which containsText and replaceAll call, while replaced runs replaceAll on its own
// copy. Returned views point into the caller's text, which must outlive them and stay unmodified;
// returned QStrings are independent of it.
QStringView trimmedView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmed(QStringView text) {
    return trimmedView(text).toString();
}

QString trimmedRight(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && isWhiteSpace(text[end - 1]))
        --end;
    return text.left(end).toString();
}

void simplifyInPlace(QString& text) {
    const qsizetype n = text.size();
    qsizetype begin = 0;
    while (begin < n && isWhiteSpace(text[begin]))
        ++begin;
    bool changed = begin > 0;
    for (qsizetype i = begin; i < n && !changed; ++i) {
        // White space inside the text may stay only as one plain blank with a visible character
        // after it. A tab, a blank at the end or the first of two blanks forces the rewrite.
        if (isWhiteSpace(text[i]) && (text[i] != u' ' || i + 1 == n || isWhiteSpace(text[i + 1])))
            changed = true;
    }
    if (!changed)
        return;
    QChar* data = text.data();
    qsizetype write = 0;
    bool inSpace = false;
    for (qsizetype i = begin; i < n; ++i) {
        if (isWhiteSpace(data[i])) {
            inSpace = true;
            continue;
        }
        // A run of white space is written as one blank only once a visible character follows, so a
        // trailing run vanishes. The write position cannot overtake i, because that blank takes
        // the place of at least one skipped character: "a", blank, tab, "b" becomes "a b" with
        // write ending at 3.
        if (inSpace)
            data[write++] = u' ';
        inSpace = false;
        data[write++] = data[i];
    }
    text.resize(write);
}

QString simplified(QStringView text) {
    const QStringView core = trimmedView(text);
    QString result;
    result.reserve(core.size());
    bool inSpace = false;
    for (QChar c : core) {
        if (isWhiteSpace(c)) {
            inSpace = true;
            continue;
        }
        if (inSpace)
            result += u' ';
        inSpace = false;
        result += c;
    }
    return result;
}

int readInteger(QStringView text) {
    const QStringView core = trimmedView(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < core.size() && (core[i] == u'+' || core[i] == u'-')) {
        negative = core[i] == u'-';
        ++i;
    }
    // Empty text and a sign with no digits both end here.
    if (i >= core.size())
        return 0;
    qint64 value = 0;
    for (; i < core.size(); ++i) {
        const char16_t u = core[i].unicode();
        if (u < u'0' || u > u'9')
            return 0;
        value = value * 10 + (u - u'0');
        // Testing after each digit keeps value far below the 64-bit limit, however long the input
        // is. The bound is one above the largest int so that "-2147483648" gets through; the same
        // digits without the minus sign are turned to 0 by the range test below.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

QChar latin1Upper(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - 32));
    // In this range upper and lower case lie 32 apart, except 0xF7, the division sign. 0xFF is
    // left out because its upper case lies outside Latin-1.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return QChar(char16_t(u - 32));
    return c;
}

QChar latin1Lower(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(char16_t(u + 32));
    // 0xD7 is the multiplication sign, and 0xDF, the sharp s, is already a lower-case letter.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return QChar(char16_t(u + 32));
    return c;
}

QString toLatin1Upper(QString text) {
    for (QChar& c : text)
        c = latin1Upper(c);
    return text;
}

QString toLatin1Lower(QString text) {
    for (QChar& c : text)
        c = latin1Lower(c);
    return text;
}

// Both sides are folded, so the pattern may be written in either case. An empty pattern matches
// any text.
bool startsWithFold(QStringView text, QStringView pattern) {
    if (text.size() < pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (foldAscii(text[i].unicode()) != foldAscii(pattern[i].unicode()))
            return false;
    }
    return true;
}

qsizetype indexOfText(QStringView text, QStringView pattern, qsizetype from, bool ignoreCase) {
    const qsizetype n = pattern.size();
    if (n == 0)
        return from <= text.size() ? from : -1;
    // Negative when the pattern is longer than the text, so neither loop runs. There is no lower
    // check on from, which must not be negative.
    const qsizetype last = text.size() - n;
    const QChar* data = text.data();
    if (!ignoreCase) {
        // Short patterns in short texts: a plain scan beats the library's general search.
        const char16_t first = pattern[0].unicode();
        for (qsizetype i = from; i <= last; ++i) {
            if (data[i].unicode() != first)
                continue;
            qsizetype j = 1;
            while (j < n && data[i + j] == pattern[j])
                ++j;
            if (j == n)
                return i;
        }
        return -1;
    }
    const char16_t first = foldAscii(pattern[0].unicode());
    // Comparing with both cases of the first character rejects a position without folding it; for
    // a non-letter the two values are equal.
    const char16_t firstLower = (first >= u'A' && first <= u'Z') ? char16_t(first + 32) : first;
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t u = data[i].unicode();
        if (u != first && u != firstLower)
            continue;
        qsizetype j = 1;
        while (j < n && foldAscii(data[i + j].unicode()) == foldAscii(pattern[j].unicode()))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

bool containsText(QStringView text, QStringView pattern, bool ignoreCase) {
    return indexOfText(text, pattern, 0, ignoreCase) >= 0;
}

bool replaceAll(QString& text, QStringView pattern, QStringView replacement, bool ignoreCase) {
    // An empty pattern would be found again at the same position without end, since the search
    // resumes at pos plus the pattern size.
    if (pattern.isEmpty())
        return false;
    qsizetype pos = indexOfText(text, pattern, 0, ignoreCase);
    if (pos < 0)
        return false;
    if (replacement.size() <= pattern.size()) {
        // In place: the write position never passes the read position, so the text still to be
        // searched is always the text as it stood before the call.
        QChar* data = text.data();
        qsizetype write = pos;
        qsizetype read = pos;
        while (pos >= 0) {
            if (write != read)
                std::copy(data + read, data + pos, data + write);
            write += pos - read;
            // Neither pattern nor replacement may be a view into text, because this buffer is
            // overwritten while both are still needed. With "XX" to "Y", "aXXbXX" gets "Y" at 1,
            // "b" at 2 and "Y" at 3, and is then cut to "aYbY".
            std::copy(replacement.begin(), replacement.end(), data + write);
            write += replacement.size();
            read = pos + pattern.size();
            pos = indexOfText(QStringView(data, text.size()), pattern, read, ignoreCase);
        }
        const qsizetype tail = text.size() - read;
        if (write != read)
            std::copy(data + read, data + text.size(), data + write);
        text.resize(write + tail);
        return true;
    }
    QString result;
    result.reserve(text.size() + 16);
    qsizetype done = 0;
    const QStringView source(text);
    while (pos >= 0) {
        result += source.mid(done, pos - done);
        result += replacement;
        done = pos + pattern.size();
        pos = indexOfText(source, pattern, done, ignoreCase);
    }
    result += source.mid(done);
    // Assigned last, because source views the old buffer until the tail has been copied.
    text = std::move(result);
    return true;
}

QString replaced(QString text, QStringView pattern, QStringView replacement, bool ignoreCase) {
    replaceAll(text, pattern, replacement, ignoreCase);
    return text;
}

QList<QStringView> splitNonEmpty(QStringView text, QChar separator) {
    QList<QStringView> pieces;
    qsizetype start = 0;
    // Runs one step past the last character so that the end closes the final piece as a separator
    // would: "a,,b" gives "a" and "b", and empty text gives an empty list.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            if (i > start)
                pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}
