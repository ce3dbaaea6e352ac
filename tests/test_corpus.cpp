// SPDX-License-Identifier: MIT
// Realism: every file of the LAPACK corpus converts in memory, the same way every time.
#include "convert/passState.h"
#include "convert/statementRules.h"
#include "emit/conversionPass.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "testSupport.h"

#include <unordered_set>

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList corpusFiles() {
    QStringList files;
    const QString folder = corpusFolder();
    if (folder.isEmpty())
        return files;
    QDirIterator it(folder, {"*.f", "*.F"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// The converted form of every ordinary declaration of the input (one not followed by
// PARAMETER), built the way the declaration rule builds it from the joined statement.
std::vector<std::string> expectedDeclarations(const std::vector<std::string_view>& lines,
                                              const ConversionOptions& options) {
    std::vector<std::string> expected;
    std::string expansion;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineClass line = classifyLine(lines[i], expansion);
        if (line.kind != StatementKind::Declaration || line.continuation)
            continue;
        std::string text(line.text);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const LineClass more = classifyLine(lines[j], expansion);
            if (more.kind == StatementKind::Comment)
                continue;
            if (!more.continuation)
                break;
            text += ' ';
            text.append(more.text);
        }
        PassState state(options);
        state.sourceLines = lines;
        state.current = i;
        state.currentKind = StatementKind::Declaration;
        state.statementText = text;
        declarationRule(state);
        if (state.withheld)
            expected.emplace_back(state.pendingDeclarations[state.pendingDeclarations.size() - 1]);
    }
    return expected;
}

TEST(Corpus, NoDeclarationIsLost) {
    ConversionOptions options;
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    std::size_t declarations = 0;
    for (const QString& file : files) {
        const std::string text = bytesOf(readBytes(file));
        ListSink output;
        ASSERT_TRUE(convertText(text, options, output)) << file.toStdString();
        const std::unordered_set<std::string> written(output.lines.begin(), output.lines.end());
        for (const std::string& declaration :
             expectedDeclarations(splitSourceLines(text), options)) {
            ++declarations;
            EXPECT_TRUE(written.count(declaration) == 1)
                << file.toStdString() << ": " << declaration;
        }
    }
    EXPECT_GT(declarations, 10000u);
}

TEST(Corpus, EveryFileConvertsAndConvertsAlike) {
    ConversionOptions options;
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    EXPECT_GT(files.size(), 2000);
    std::size_t lines = 0;
    for (const QString& file : files) {
        const std::string text = bytesOf(readBytes(file));
        ByteSink first;
        std::vector<StatementRecord> records;
        ASSERT_TRUE(convertText(text, options, first, &records)) << file.toStdString();
        ByteSink second;
        ASSERT_TRUE(convertText(text, options, second));
        ASSERT_EQ(first.bytes, second.bytes) << file.toStdString();
        // Every line that holds anything comes out somewhere: no output is shorter than the
        // statements it records.
        EXPECT_GE(std::size_t(std::count(first.bytes.begin(), first.bytes.end(), '\n')),
                  records.size())
            << file.toStdString();
        lines += splitSourceLines(text).size();
    }
    EXPECT_GT(lines, 900000u);
}

bool isClosingKind(StatementKind kind) {
    using K = StatementKind;
    return kind == K::End || kind == K::EndIf || kind == K::EndDo || kind == K::Else ||
           kind == K::ElseIf;
}

// With StructuredBlocks every block is closed where the source closes it: none by END, a new
// unit or the end of the file, no closing statement left as "//", and the braces balance.
TEST(Corpus, InTheStructuredModeEveryBlockClosesWhereTheSourceClosesIt) {
    ConversionOptions options;
    options.StructuredBlocks = 1;
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    for (const QString& file : files) {
        const std::string text = bytesOf(readBytes(file));
        ListSink output;
        std::vector<StatementRecord> records;
        std::vector<ForcedClose> closes;
        ASSERT_TRUE(convertText(text, options, output, &records, &closes)) << file.toStdString();
        for (const ForcedClose& close : closes)
            ADD_FAILURE() << file.toStdString() << ": " << blockTypeName(close.type) << " of line "
                          << close.openedAt << " closed by " << closeCauseName(close.cause)
                          << " at line " << close.closedAt;
        for (const StatementRecord& record : records) {
            if (isClosingKind(record.kind)) {
                EXPECT_TRUE(record.converted)
                    << file.toStdString() << ": line " << record.lineNumber << " kept as //";
            }
        }
        int depth = 0;
        bool negative = false;
        for (const std::string& line : output.lines) {
            const std::string_view brace = trimmedView(line);
            if (brace == "{")
                ++depth;
            else if (!brace.empty() && brace[0] == '}')
                negative = --depth < 0 || negative;
        }
        EXPECT_TRUE(depth == 0 && !negative) << file.toStdString() << ": braces do not balance";
    }
}

} // namespace
