// Output sinks of the pass.
#include "lineSink.h"

namespace {

void appendLatin1(QByteArray& bytes, QStringView text) {
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = u < 256 ? char(u) : '?';
    }
}

} // namespace

void ByteSink::writeLine(QStringView first, QStringView second) {
    appendLatin1(bytes, first);
    appendLatin1(bytes, second);
    bytes.append('\n');
}

void ListSink::writeLine(QStringView first, QStringView second) {
    QString line = first.toString();
    line += second;
    lines.append(line);
}
