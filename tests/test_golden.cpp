// SPDX-License-Identifier: MIT
// Whole files converted and compared byte for byte with their expected C++.
#include "emit/conversionPass.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GoldenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenTest, ConvertsToExactlyTheExpectedBytes) {
    ConversionOptions options;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QString::fromLatin1(GetParam());
    const QString input = dir.filePath(name + QStringLiteral(".f"));
    ASSERT_TRUE(QFile::copy(testDataPath(name + QStringLiteral(".f")), input));
    ASSERT_TRUE(convertFile(input, options));
    EXPECT_EQ(readBytes(dir.filePath(name + QStringLiteral(".cpp"))),
              readBytes(testDataPath(name + QStringLiteral(".cpp"))));
}

// solver.cpp changed when keywords began to change only where they stand: the names DIFF and
// IFLAG are no longer written "DifF" and "ifLAG".
INSTANTIATE_TEST_SUITE_P(Files, GoldenTest,
                         ::testing::Values("sum", "common", "parameter", "solver"));

TEST(Golden, TheProgramWritesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("solver.f")),
                            dir.filePath(QStringLiteral("solver.f"))));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(F77CXX_PROGRAM), {QStringLiteral("solver.f")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("solver.cpp"))),
              readBytes(testDataPath(QStringLiteral("solver.cpp"))));
}

// CxxForms in both block modes: one unit with every form and the names and constants that
// keep their FORTRAN form (a declared SIGN, a character constant that holds the forms).
TEST(Golden, CxxFormsInBothBlockModes) {
    const struct {
        int structured;
        const char* expected;
    } modes[] = {{0, "cxxforms.cpp"}, {1, "cxxforms.structured.cpp"}};
    for (const auto& mode : modes) {
        ConversionOptions options;
        options.CxxForms = 1;
        options.StructuredBlocks = mode.structured;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString input = dir.filePath(QStringLiteral("cxxforms.f"));
        ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("cxxforms.f")), input));
        ASSERT_TRUE(convertFile(input, options));
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("cxxforms.cpp"))),
                  readBytes(testDataPath(QString::fromLatin1(mode.expected))))
            << "StructuredBlocks " << mode.structured;
    }
}

} // namespace
