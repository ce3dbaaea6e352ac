// SPDX-License-Identifier: MIT
// StructuredBlocks through the file layer and the programs: a whole file, the report of the
// blocks the source left open, the settings file and the batch option.
#include "app/batch/batchReport.h"
#include "convert/blockStack.h"
#include "emit/conversionPass.h"
#include "testSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The mode on, every other setting at its default.
ConversionOptions structuredOptions() {
    ConversionOptions options;
    options.StructuredBlocks = 1;
    return options;
}

// A realistic FUNCTION unit: shared and labelled loop ends, one-line IFs, branches, DO WHILE,
// "!" comments.
TEST(StructuredGolden, ConvertsToExactlyTheExpectedBytes) {
    ConversionOptions options = structuredOptions();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("structured.f"));
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("structured.f")), input));
    ASSERT_TRUE(convertFile(input, options));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("structured.cpp"))),
              readBytes(testDataPath(QStringLiteral("structured.cpp"))));
}

TEST(StructuredReport, RecordsEveryBlockTheSourceLeftOpen) {
    ConversionOptions options = structuredOptions();
    const std::string text = "      SUBROUTINE A\n"
                             "      IF (X) THEN\n"
                             "      DO 10 I = 1, N\n"
                             "      END\n"
                             "      SUBROUTINE B\n"
                             "      FUNCTION C(X)\n"
                             "      DO WHILE (X)\n";
    ListSink sink;
    std::vector<StatementRecord> records;
    std::vector<ForcedClose> closes;
    ASSERT_TRUE(convertText(text, options, sink, &records, &closes));
    ASSERT_EQ(closes.size(), 5u);
    const struct {
        BlockType type;
        std::int64_t opened;
        std::int64_t closed;
        CloseCause cause;
    } expected[] = {{BlockType::Do, 3, 4, CloseCause::End},
                    {BlockType::If, 2, 4, CloseCause::End},
                    {BlockType::Unit, 5, 6, CloseCause::NewUnit},
                    {BlockType::DoWhile, 7, 7, CloseCause::EndOfFile},
                    {BlockType::Unit, 6, 7, CloseCause::EndOfFile}};
    for (std::size_t i = 0; i < closes.size(); ++i) {
        EXPECT_EQ(closes[i].type, expected[i].type) << i;
        EXPECT_EQ(closes[i].openedAt, expected[i].opened) << i;
        EXPECT_EQ(closes[i].closedAt, expected[i].closed) << i;
        EXPECT_EQ(closes[i].cause, expected[i].cause) << i;
    }
    const QString report =
        QString::fromStdString(batchReport({{"x.f", records, closes}}, BlockMode::Structured));
    EXPECT_TRUE(report.contains(QStringLiteral("| DO | 3 | END | 4 |"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("| unit | 5 | a new unit | 6 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| DO WHILE | 7 | the end of the file | 7 |")));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "5 blocks closed by END, a new unit or the end of the file; by END: 2; by a new unit: 1; "
        "by the end of the file: 2.")));
}

// The setting reaches both programs: the settings file for f77cxx, --structured for the batch
// program, which overrides a settings file that says 0.
TEST(StructuredPrograms, SettingsFileAndOption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray source = "      REAL FUNCTION F(X)\n      IF (X .LT. 0) RETURN\n      END\n";
    const QByteArray expected = "float F( X )\n{\n  if ( X < 0 ) return F;\n}\n";
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("f.f")), source));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("convert.info")), "StructuredBlocks = 1\n"));
    QProcess converter;
    converter.setWorkingDirectory(dir.path());
    converter.start(QStringLiteral(F77CXX_PROGRAM), {QStringLiteral("f.f")});
    ASSERT_TRUE(converter.waitForFinished(30000));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("f.cpp"))), expected);

    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("convert.info")), "StructuredBlocks = 0\n"));
    QProcess batch;
    batch.setWorkingDirectory(dir.path());
    batch.start(
        QStringLiteral(F77CXX_BATCH_PROGRAM),
        {QStringLiteral("--structured"), QStringLiteral("--stdout"), QStringLiteral("f.f")});
    ASSERT_TRUE(batch.waitForFinished(30000));
    EXPECT_EQ(batch.readAllStandardOutput(), expected);

    QProcess help;
    help.start(QStringLiteral(F77CXX_BATCH_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_TRUE(help.readAllStandardOutput().contains("--structured"));
}

} // namespace
