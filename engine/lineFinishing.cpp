// Line finishing: indentation, punctuation spacing, reserved-word escaping and line cutting.
#include "lineFinishing.h"

#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"

#include <algorithm>
#include <cstdint>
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
    // Every punctuation character grows by at most one blank.
    QString result(n * 2, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(result.data());
    char16_t* out = begin;
    bool emptyParentheses = false;
    // The two parts are read as one text: a neighbour across the seam comes from the other
    // part, and a missing neighbour counts as a non-blank character.
    const auto spaceRun = [&](const char16_t* run, qsizetype length, int before, int after) {
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = run[i];
            if (c != u'(' && c != u')' && c != u',') {
                *out++ = c;
                continue;
            }
            const int next = i + 1 < length ? run[i + 1] : after;
            if (c == u')') {
                const int previous = i > 0 ? run[i - 1] : before;
                if (previous != u' ')
                    *out++ = u' ';
                *out++ = c;
                continue;
            }
            *out++ = c;
            if (next != u' ')
                *out++ = u' ';
            if (c == u'(' && (next == u')' || next == u' '))
                emptyParentheses = true;
        }
    };
    const char16_t* p = prefix.utf16();
    const char16_t* t = text.utf16();
    spaceRun(p, prefix.size(), -1, text.isEmpty() ? -1 : t[0]);
    spaceRun(t, text.size(), prefix.isEmpty() ? -1 : p[prefix.size() - 1], -1);
    if (emptyParentheses) {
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
        out = write;
    }
    result.resize(out - begin);
    return result;
}

QString spacePunctuation(QString text) {
    return spacePunctuationAfter(QStringView(), text);
}

namespace {

struct ReservedRow {
    QStringView word;
    QString upper;
    QString guarded;
};

std::array<ReservedRow, 32> makeReservedRows() {
    std::array<ReservedRow, 32> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringView word = reservedWordTable[i];
        rows[i] = {word, word.toString().toUpper(), u' ' + word.toString() + u' '};
    }
    return rows;
}

static const std::array<ReservedRow, 32> reservedRows = makeReservedRows();

// Which words stand between two blanks: exactly the lower-case runs with a blank on each side.
std::uint32_t guardedWords(QStringView text) {
    std::uint32_t found = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (text[i] != u' ' || text[i + 1] < u'a' || text[i + 1] > u'z')
            continue;
        qsizetype end = i + 1;
        while (end < n && text[end] >= u'a' && text[end] <= u'z')
            ++end;
        if (end < n && text[end] == u' ') {
            const QStringView run = text.mid(i + 1, end - i - 1);
            for (std::size_t w = 0; w < reservedRows.size(); ++w) {
                if (reservedRows[w].word == run)
                    found |= std::uint32_t(1) << w;
            }
        }
        i = end - 1;
    }
    return found;
}

} // namespace

void escapeReservedWords(QString& text) {
    // Upper-casing never creates a new blank-delimited lower-case word, so only the words found
    // here can apply; each is tested again against the text as the earlier words left it.
    const std::uint32_t candidates = guardedWords(text);
    if (candidates == 0)
        return;
    for (std::size_t w = 0; w < reservedRows.size(); ++w) {
        if (!(candidates & (std::uint32_t(1) << w)))
            continue;
        const ReservedRow& row = reservedRows[w];
        if (indexOfText(text, row.guarded, 0, false) >= 0)
            replaceAll(text, row.word, row.upper, false);
    }
}

qsizetype findBreakChar(QChar c, QString text) {
    const qsizetype start =
        std::max<qsizetype>(qsizetype(conversionSettings.MaxLineLength) - 15, 0);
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
