// SPDX-License-Identifier: MIT
// Realism: every file of the LAPACK corpus converts in memory, the same way every time.
#include "convert/blockPolicy.h"
#include "convert/cxxFormsIntrinsics.h"
#include "convert/parameterStatement.h"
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
#include <set>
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

// What CxxForms must leave of FORTRAN-only syntax in the code lines of an output: nothing. The
// checks read the output as C++ (literals skipped), independently of how the forms are made.
bool isNameByteOf(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// The line with the contents of its C++ string literals left out.
std::string withoutLiterals(std::string_view line) {
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') {
            code += line[i];
            continue;
        }
        code += "\"\"";
        for (++i; i < line.size() && line[i] != '"'; ++i)
            i += line[i] == '\\' ? 1 : 0;
    }
    return code;
}

// A number with a D exponent that stands on its own (1.0D0, .5d-3, 2.D+1).
bool holdsDExponent(std::string_view code) {
    const auto digit = [&](std::size_t i) {
        return i < code.size() && code[i] >= '0' && code[i] <= '9';
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!digit(i) && !(code[i] == '.' && digit(i + 1)))
            continue;
        if (i > 0 && (isNameByteOf(code[i - 1]) || code[i - 1] == '.'))
            continue;
        std::size_t j = i;
        while (digit(j))
            ++j;
        if (j < code.size() && code[j] == '.')
            ++j;
        while (digit(j))
            ++j;
        if (j < code.size() && (code[j] == 'D' || code[j] == 'd')) {
            std::size_t k = j + 1;
            if (k < code.size() && (code[k] == '+' || code[k] == '-'))
                ++k;
            if (digit(k)) {
                while (digit(k))
                    ++k;
                if (k >= code.size() || !isNameByteOf(code[k]))
                    return true;
            }
        }
        i = j;
    }
    return false;
}

// The first name of the intrinsic table called under its FORTRAN name and not declared; empty
// when there is none. The C++ casts (int, float, double) are C++ already.
std::string undeclaredIntrinsic(std::string_view code, const std::set<std::string>& declared) {
    for (std::size_t i = 0; i < code.size();) {
        if (!isNameByteOf(code[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < code.size() && isNameByteOf(code[end]))
            ++end;
        std::size_t open = end;
        while (open < code.size() && code[open] == ' ')
            ++open;
        const bool call = open < code.size() && code[open] == '(' &&
                          (i == 0 || (code[i - 1] != ':' && code[i - 1] != '.'));
        std::string name(code.substr(i, end - i));
        toLatin1Upper(name);
        if (call && !declared.count(name)) {
            for (const IntrinsicForm& form : intrinsicFormTable) {
                if (form.fortranName == name && form.cxxName != code.substr(i, end - i))
                    return std::string(code.substr(i, end - i));
            }
        }
        i = end;
    }
    return {};
}

bool holdsWord(std::string_view code, std::string_view word) {
    for (std::size_t at = code.find(word); at != std::string_view::npos;
         at = code.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isNameByteOf(code[at - 1])) &&
            (end >= code.size() || !isNameByteOf(code[end])))
            return true;
    }
    return false;
}

// GotoLabel, digits and ":", with no statement after the label.
bool isBareLabelLine(std::string_view line, std::string_view gotoLabel) {
    if (line.substr(0, gotoLabel.size()) != gotoLabel)
        return false;
    std::size_t i = gotoLabel.size();
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    return i > digits && trimmedView(line.substr(i)) == ":";
}

// The names, upper-cased, that the declaration statements and unit headers of a source
// declare, for the whole file: the names outside parentheses of a declaration, the names
// before "=" of a PARAMETER, and the names of a unit header and its arguments.
std::set<std::string> declaredNamesOf(const std::vector<std::string_view>& lines) {
    enum class Names { None, TopLevel, Assigned, Header };
    static const std::pair<const char*, Names> heads[] = {
        {"INTEGER", Names::TopLevel},   {"REAL", Names::TopLevel},
        {"DOUBLE", Names::TopLevel},    {"COMPLEX", Names::TopLevel},
        {"LOGICAL", Names::TopLevel},   {"CHARACTER", Names::TopLevel},
        {"EXTERNAL", Names::TopLevel},  {"DIMENSION", Names::TopLevel},
        {"SAVE", Names::TopLevel},      {"NAMELIST", Names::TopLevel},
        {"PARAMETER", Names::Assigned}, {"SUBROUTINE", Names::Header},
        {"RECURSIVE", Names::Header},   {"PROGRAM", Names::Header}};
    std::set<std::string> names;
    Names reading = Names::None;
    int depth = 0;
    for (std::string_view line : lines) {
        if (line.empty() || line[0] == 'C' || line[0] == 'c' || line[0] == '*' || line[0] == '!')
            continue;
        std::string code(line.substr(std::min<std::size_t>(6, line.size())));
        toLatin1Upper(code);
        const bool continuation = line.size() > 5 && line[5] != ' ' && line[5] != '0';
        if (!continuation) {
            const std::string_view head = trimmedView(code);
            reading = Names::None;
            depth = 0;
            for (const auto& [word, names] : heads) {
                if (head.rfind(word, 0) == 0)
                    reading = names;
            }
            if (head.find("FUNCTION ") != std::string_view::npos)
                reading = Names::Header;
        }
        if (reading == Names::None)
            continue;
        for (std::size_t i = 0; i < code.size();) {
            const char c = code[i];
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            std::size_t end = i;
            while (end < code.size() && isNameByteOf(code[end]))
                ++end;
            if (end == i) {
                ++i;
                continue;
            }
            std::size_t next = end;
            while (next < code.size() && code[next] == ' ')
                ++next;
            const bool assigned = next < code.size() && code[next] == '=';
            if ((reading == Names::TopLevel && depth == 0) ||
                (reading == Names::Assigned && assigned) ||
                (reading == Names::Header && depth <= 1))
                names.insert(code.substr(i, end - i));
            i = end;
        }
    }
    return names;
}

// With CxxForms, in either block mode: no code line holds a D exponent, a "**", a TRUE or FALSE
// word, a label line without its statement, or an intrinsic of the table under its FORTRAN
// name that its file does not declare.
class CxxFormsLeft : public ::testing::TestWithParam<int> {};

TEST_P(CxxFormsLeft, NoFortranOnlySyntaxInCodeLines) {
    ConversionOptions options;
    options.CxxForms = 1;
    options.StructuredBlocks = GetParam();
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    std::size_t findings = 0;
    for (const std::string& file : files) {
        const std::string text = readRawBytes(file);
        ListSink output;
        ASSERT_TRUE(convertText(text, options, output)) << file;
        const std::set<std::string> declared = declaredNamesOf(splitSourceLines(text));
        bool comment = false;
        for (const std::string& line : output.lines) {
            if (line == "/*" || line == "*/") {
                comment = line == "/*";
                continue;
            }
            if (comment || trimmedView(line).substr(0, 2) == "//")
                continue;
            const std::string code = withoutLiterals(line);
            std::string left;
            if (holdsDExponent(code))
                left = "a D exponent";
            else if (code.find("**") != std::string::npos)
                left = "a **";
            else if (holdsWord(code, "TRUE") || holdsWord(code, "FALSE"))
                left = "TRUE or FALSE";
            else if (isBareLabelLine(line, options.GotoLabel))
                left = "a label line without a statement";
            else if (const std::string name = undeclaredIntrinsic(code, declared); !name.empty())
                left = "the intrinsic " + name;
            if (!left.empty() && ++findings <= 20)
                ADD_FAILURE() << file << ": " << left << " in: " << line;
        }
    }
    EXPECT_EQ(findings, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, CxxFormsLeft, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Structured" : "Counted";
                         });

} // namespace
