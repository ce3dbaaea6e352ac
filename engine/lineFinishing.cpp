// Line finishing: indentation, punctuation spacing, reserved-word escaping and line cutting.
#include "lineFinishing.h"

#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"
#include "../rewrite/charMask.h"

#include <algorithm>
#include <limits>

qint64 indentationSize(int level) {
    const qint64 copies = qint64(conversionSettings.IndentLength) * qint64(level);
    const qint64 unit = conversionSettings.IndentString.size();
    if (copies < 1 || unit == 0)
        return 0;
    return copies > std::numeric_limits<qint64>::max() / unit ? std::numeric_limits<qint64>::max()
                                                              : copies * unit;
}

namespace {
thread_local bool indentationTooLarge = false;
}

bool takeIndentationOverflow() {
    const bool overflowed = indentationTooLarge;
    indentationTooLarge = false;
    return overflowed;
}

QString indentation(int level) {
    const qint64 copies = qint64(conversionSettings.IndentLength) * qint64(level);
    if (copies < 1 || conversionSettings.IndentString.isEmpty())
        return QString();
    if (indentationSize(level) > maxIndentationCharacters) {
        indentationTooLarge = true;
        return QString();
    }
    // Most calls ask for the level of the call before; the copy shares the cached text.
    thread_local QString cached;
    thread_local qint64 cachedCopies = -1;
    thread_local QString cachedUnit;
    if (copies != cachedCopies || cachedUnit != conversionSettings.IndentString) {
        cachedUnit = conversionSettings.IndentString;
        cachedCopies = copies;
        cached = cachedUnit.repeated(qsizetype(copies));
    }
    return cached;
}

QString spacePunctuationAfter(QStringView prefix, QStringView text) {
    const qsizetype n = prefix.size() + text.size();
    QString result(n * 2, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(result.data());
    // The joined text goes to the back half of the buffer; the spaced text is written from the
    // front and never overtakes the character being read, since it grows by at most one blank
    // per character.
    char16_t* const source = begin + n;
    std::copy(prefix.utf16(), prefix.utf16() + prefix.size(), source);
    std::copy(text.utf16(), text.utf16() + text.size(), source + prefix.size());
    char16_t* out = begin;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = source[i];
        if (c != u'(' && c != u')' && c != u',') {
            *out++ = c;
            continue;
        }
        // A missing neighbour counts as a non-blank character.
        if (c == u')') {
            if (!(i > 0 && source[i - 1] == u' '))
                *out++ = u' ';
            *out++ = c;
        } else {
            *out++ = c;
            if (!(i + 1 < n && source[i + 1] == u' '))
                *out++ = u' ';
        }
    }
    // Every "(  )" becomes "()", left to right, in one pass over the spaced text.
    char16_t* write = begin;
    for (char16_t* read = begin; read < out;) {
        if (read[0] == u'(' && out - read >= 4 && read[1] == u' ' && read[2] == u' ' &&
            read[3] == u')') {
            *write++ = u'(';
            *write++ = u')';
            read += 4;
        } else {
            *write++ = *read++;
        }
    }
    result.resize(write - begin);
    return result;
}

QString spacePunctuation(QString text) { return spacePunctuationAfter(QStringView(), text); }

namespace {

struct ReservedRow {
    QStringView word;
    QString upper;
    QString guarded;
    CharMask needs;
};

std::array<ReservedRow, 32> makeReservedRows() {
    std::array<ReservedRow, 32> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringView word = reservedWordTable[i];
        rows[i] = {word, word.toString().toUpper(), u' ' + word.toString() + u' ',
                   CharMask::of(word, false)};
    }
    return rows;
}

static const std::array<ReservedRow, 32> reservedRows = makeReservedRows();

} // namespace

void escapeReservedWords(QString& text) {
    // Every word is lower case and needs a blank before it; upper-casing never creates a new
    // occurrence, so a text without a blank before a lower-case letter has nothing to do.
    bool candidate = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (text[i] == u' ' && text[i + 1] >= u'a' && text[i + 1] <= u'z') {
            candidate = true;
            break;
        }
    }
    if (!candidate)
        return;
    CharMask present = CharMask::of(text, false);
    for (const ReservedRow& row : reservedRows) {
        if (!present.covers(row.needs))
            continue;
        if (indexOfText(text, row.guarded, 0, false) >= 0)
            replaceAll(text, row.word, row.upper, false);
    }
}

qsizetype findBreakChar(QChar c, QString text) {
    const qsizetype start = std::max<qsizetype>(qsizetype(conversionSettings.MaxLineLength) - 15, 0);
    if (start >= text.size())
        return -1;
    return text.indexOf(c, start);
}

qsizetype breakPosition(QStringView prefix, QStringView tail) {
    const qint64 maxLength = conversionSettings.MaxLineLength;
    const qint64 length = prefix.size() + tail.size();
    const qint64 start = std::max<qint64>(maxLength - 15, 0);
    // An occurrence after MaxLineLength is refused, so the search never needs to go further.
    const qint64 stop = std::min<qint64>(length, maxLength + 1);
    const auto at = [&](qint64 i) {
        return i < prefix.size() ? prefix[qsizetype(i)] : tail[qsizetype(i - prefix.size())];
    };
    for (QChar c : {QChar(u')'), QChar(u','), QChar(u' ')}) {
        for (qint64 i = start; i < stop; ++i) {
            if (at(i) == c)
                return qsizetype(i);
        }
    }
    return qsizetype(maxLength - 5);
}

QString splitLongLine(QString text, QString& rest) {
    rest.clear();
    const qsizetype p = breakPosition(QStringView(), text);
    // A MaxLineLength below 5 puts the fallback before the text: the head is then empty.
    if (p < 0) {
        rest = trimmed(text);
        return QString();
    }
    if (p + 1 < text.size())
        rest = trimmed(QStringView(text).mid(p + 1));
    return text.left(p + 1);
}
