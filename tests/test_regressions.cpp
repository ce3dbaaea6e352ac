// SPDX-License-Identifier: MIT
// Replays every fuzz input that once failed, through the same decoding as the fuzz targets.
#include "emit/conversionPass.h"
#include "fuzz/fuzzInput.h"
#include "io/infoFile.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList inputs(const char* kind) {
    const QDir dir(QStringLiteral(F77CXX_TEST_DATA "/../fuzz/regressions/") +
                   QString::fromLatin1(kind));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// What one replayed input gave: whether the pass succeeded, and the size and a hash of its
// output, so an expectation file stays small even for inputs whose output is megabytes.
class HashingSink : public LineSink {
  public:
    void writeLine(std::string_view first, std::string_view second) override {
        add(first);
        add(second);
        add("\n");
    }
    std::uint64_t hash = 14695981039346656037ull;
    std::uint64_t size = 0;

  private:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        }
        size += bytes.size();
    }
};

QString outcome(const QByteArray& input) {
    std::string text;
    ConversionOptions options;
    if (!decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                         std::size_t(input.size()), text, options))
        return QStringLiteral("too short\n");
    HashingSink sink;
    const bool converted = convertText(text, options, sink);
    return QStringLiteral("%1\n%2 bytes\n%3\n")
        .arg(converted ? QStringLiteral("converts") : QStringLiteral("fails"))
        .arg(sink.size)
        .arg(sink.hash, 16, 16, QLatin1Char('0'));
}

// Each input that once took a slow or rare path (deep nesting, long lines without a break
// character, extreme settings) has NAME.expected beside it; F77CXX_WRITE_EXPECTATIONS=1 writes
// the expectations of the inputs that lack one.
TEST(FuzzRegressions, PassInputs) {
    const bool writeMissing = qEnvironmentVariableIsSet("F77CXX_WRITE_EXPECTATIONS");
    int replayed = 0;
    for (const QString& file : inputs("pass")) {
        if (file.endsWith(QStringLiteral(".expected")))
            continue;
        ++replayed;
        const QString actual = outcome(readBytes(file));
        const QString expectationFile = file + QStringLiteral(".expected");
        if (!QFile::exists(expectationFile) && writeMissing)
            writeBytes(expectationFile, actual.toLatin1());
        ASSERT_TRUE(QFile::exists(expectationFile)) << "no expectation for " << file.toStdString();
        EXPECT_EQ(actual, QString::fromLatin1(readBytes(expectationFile))) << file.toStdString();
    }
    EXPECT_GT(replayed, 0) << "the regression folder is empty, so this test could not fail";
}

TEST(FuzzRegressions, InfoFileInputs) {
    ConversionOptions options;
    for (const QString& file : inputs("info")) {
        options = ConversionOptions();
        readInfoBytes(readBytes(file).toStdString(), options);
        boundSettingsForSample(options);
        CountingSink sink;
        EXPECT_TRUE(convertText(fuzzSampleSource(), options, sink)) << file.toStdString();
    }
}

} // namespace
