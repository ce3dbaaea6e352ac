// Where the pass writes its output lines: a byte buffer in the 8-bit file encoding, or a list.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class LineSink {
  public:
    virtual ~LineSink() = default;
    // Writes first + second as one line followed by a line feed.
    virtual void writeLine(QStringView first, QStringView second = QStringView()) = 0;
};

// Appends Latin-1 bytes, one "\n" per line; a character outside Latin-1 is written as "?".
class ByteSink : public LineSink {
  public:
    void writeLine(QStringView first, QStringView second = QStringView()) override;
    QByteArray bytes;
};

class ListSink : public LineSink {
  public:
    void writeLine(QStringView first, QStringView second = QStringView()) override;
    QStringList lines;
};
