// SPDX-License-Identifier: MIT
// Helpers shared by the test suites.
#pragma once

#include "convert/options.h"
#include "coreSupport.h"
#include "testFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

QByteArray readBytes(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);
QString testDataPath(const QString& name);
// The bytes of a Qt byte array, for comparisons with the converter's texts.
inline std::string bytesOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
// Folder of the LAPACK corpus, or empty when it cannot be had.
QString corpusFolder();

// Path adapters for suites that name files with Qt strings; the file layer takes bytes.
#include "io/convertFile.h"
#include "io/infoFile.h"
#include "io/outputFileName.h"

#include <QFile>

inline bool convertFile(const QString& path, const ConversionOptions& options) {
    return convertFile(QFile::encodeName(path).toStdString(), options);
}
inline bool readInfoFile(const QString& path, ConversionOptions& options) {
    return readInfoFile(QFile::encodeName(path).toStdString(), options);
}
inline QString outputFileName(const QString& path) {
    return QFile::decodeName(
        QByteArray::fromStdString(outputFileName(QFile::encodeName(path).toStdString())));
}

// The settings hold bytes; suites that still name texts with Qt types compare them through these.
inline bool operator==(const std::string& bytes, const QString& text) {
    return bytes == text.toLatin1().toStdString();
}
inline bool operator==(const std::vector<std::string>& lines, const QStringList& texts) {
    if (lines.size() != std::size_t(texts.size()))
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!(lines[i] == texts[qsizetype(i)]))
            return false;
    }
    return true;
}

#include <ostream>
// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toUtf8().constData() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* os) {
    *os << "[\n";
    for (const QString& line : lines)
        *os << "  \"" << line.toUtf8().constData() << "\"\n";
    *os << "]";
}
