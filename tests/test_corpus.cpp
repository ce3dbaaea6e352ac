// SPDX-License-Identifier: MIT
// Realism: every file of the LAPACK corpus converts in memory, the same way every time.
#include "convert/parameterStatement.h"
#include "convert/blockPolicy.h"
#include "convert/passState.h"
#include "convert/statementRules.h"
#include "corpusFiles.h"
#include "emit/conversionPass.h"
#include "keptText.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "testFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include <gtest/gtest.h>

namespace {

// The converted form of every declaration of the input, built the way the declaration rule
// builds it from the joined statement, without the names that a PARAMETER statement of its unit
// defines (a declaration left with none is expected nowhere).
std::vector<std::string> expectedDeclarations(const std::vector<std::string_view>& lines,
                                              const ConversionOptions& options) {
    std::vector<std::string> expected;
    std::vector<std::string> unit;
    NameSet defined;
    std::vector<ParameterAssignment> assignments;
    const auto endUnit = [&] {
        for (std::string& entry : unit) {
            const std::size_t end = entry.size() - options.EndOfStatement.size();
            if (removeDeclarators(entry, end, defined) != Removal::All)
                expected.push_back(std::move(entry));
        }
        unit.clear();
        defined.clear();
    };
    std::string expansion;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineClass line = classifyLine(lines[i], expansion);
        if (line.continuation)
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
        if (line.kind == StatementKind::End)
            endUnit();
        if (line.kind == StatementKind::Parameter && readParameterAssignments(text, assignments)) {
            for (const ParameterAssignment& assignment : assignments)
                defined.add(assignment.name);
        }
        if (line.kind != StatementKind::Declaration)
            continue;
        PassState state(options);
        state.sourceLines = lines;
        state.current = i;
        state.currentKind = StatementKind::Declaration;
        state.statementText = text;
        declarationRule(state);
        if (state.writes.withheld)
            unit.emplace_back(state.pendingDeclarations[state.pendingDeclarations.size() - 1]);
    }
    endUnit();
    return expected;
}

TEST(Corpus, NoDeclarationIsLost) {
    ConversionOptions options;
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    std::size_t declarations = 0;
    for (const std::string& file : files) {
        const std::string text = readRawBytes(file);
        ListSink output;
        ASSERT_TRUE(convertText(text, options, output)) << file;
        const std::unordered_set<std::string> written(output.lines.begin(), output.lines.end());
        for (const std::string& declaration :
             expectedDeclarations(splitSourceLines(text), options)) {
            ++declarations;
            EXPECT_TRUE(written.count(declaration) == 1) << file << ": " << declaration;
        }
    }
    EXPECT_GT(declarations, 10000u);
}

TEST(Corpus, EveryFileConvertsAndConvertsAlike) {
    ConversionOptions options;
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    EXPECT_GT(files.size(), 2000u);
    std::size_t lines = 0;
    for (const std::string& file : files) {
        const std::string text = readRawBytes(file);
        ByteSink first;
        std::vector<StatementRecord> records;
        ASSERT_TRUE(convertText(text, options, first, &records)) << file;
        ByteSink second;
        ASSERT_TRUE(convertText(text, options, second));
        ASSERT_EQ(first.bytes, second.bytes) << file;
        // Every line that holds anything comes out somewhere: no output is shorter than the
        // statements it records.
        EXPECT_GE(std::size_t(std::count(first.bytes.begin(), first.bytes.end(), '\n')),
                  records.size())
            << file;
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
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    for (const std::string& file : files) {
        const std::string text = readRawBytes(file);
        ListSink output;
        std::vector<StatementRecord> records;
        std::vector<ForcedClose> closes;
        ASSERT_TRUE(convertText(text, options, output, &records, &closes)) << file;
        for (const ForcedClose& close : closes)
            ADD_FAILURE() << file << ": " << blockTypeName(close.type) << " of line "
                          << close.openedAt << " closed by " << closeCauseName(close.cause)
                          << " at line " << close.closedAt;
        for (const StatementRecord& record : records) {
            if (isClosingKind(record.kind)) {
                EXPECT_TRUE(record.converted)
                    << file << ": line " << record.lineNumber << " kept as //";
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
        EXPECT_TRUE(depth == 0 && !negative) << file << ": braces do not balance";
    }
}

// Nothing silently changed: in both block modes, no output holds a name its source lacks, every
// character constant appears as its C++ literal, and every DO head keeps its variable, its
// start and the sign of its step.
class KeptText : public ::testing::TestWithParam<int> {};

TEST_P(KeptText, NamesConstantsAndLoopsStayWhatTheyAre) {
    ConversionOptions options;
    options.StructuredBlocks = GetParam();
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    std::size_t loops = 0;
    for (const std::string& file : files) {
        const std::string source = readRawBytes(file);
        ListSink sink;
        ASSERT_TRUE(convertText(source, options, sink)) << file;
        for (const std::string& fault :
             keptTextFaults(source, sink.lines, options, blockPolicyFor(options).dialect))
            ADD_FAILURE() << file << ": " << fault;
        for (const std::string& line : sink.lines)
            loops += trimmedView(line).substr(0, 5) == "for (" ? 1 : 0;
    }
    EXPECT_GT(loops, 10000u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, KeptText, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Structured" : "Counted";
                         });

} // namespace
