// SPDX-License-Identifier: MIT
// StructuredBlocks through the file layer: a whole file converted to exactly the expected bytes.
#include "testSupport.h"

#include <QFile>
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
// "!" comments. structured.cpp changed with the text layer: a "*>" comment keeps its ">", the
// DO WHILE lost its DO, and a DO's start that is a name became "IX - 1" (was -1).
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

} // namespace
