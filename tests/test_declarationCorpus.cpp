// SPDX-License-Identifier: MIT
// The declarations of every LAPACK unit hold in both block modes: each PARAMETER name has one
// whole "#define" line and no other declaration, each COMMON struct declares each of its members
// once, no CHARACTER length is left in a type, and no declaration leaves its unit.
#include "convert/blockPolicy.h"
#include "convert/characterLength.h"
#include "convert/declarators.h"
#include "convert/parameterStatement.h"
#include "corpusFiles.h"
#include "emit/conversionPass.h"
#include "keptText.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Lines = std::vector<std::string>;

enum class Mode { Counted, Structured };

ConversionOptions optionsFor(Mode mode) {
    ConversionOptions options;
    options.StructuredBlocks = mode == Mode::Structured ? 1 : 0;
    return options;
}

// The mode reads lines its own way ("!" comment lines in the structured mode).
LineDialect dialectOf(Mode mode) {
    return blockPolicyFor(optionsFor(mode)).dialect;
}

Lines convert(std::string_view text, Mode mode) {
    const ConversionOptions options = optionsFor(mode);
    ListSink sink;
    EXPECT_TRUE(convertText(text, options, sink));
    return std::move(sink.lines);
}

// The source cut after each END: one text per unit, comments before a unit belonging to it.
std::vector<std::string> unitsOf(std::string_view text, Mode mode) {
    std::vector<std::string> units;
    std::string unit;
    std::string expansion;
    for (std::string_view line : splitSourceLines(text)) {
        unit.append(line);
        unit += '\n';
        const LineClass c = classifyLine(line, expansion, dialectOf(mode));
        if (c.kind == StatementKind::End && !c.continuation) {
            units.push_back(std::move(unit));
            unit.clear();
        }
    }
    if (!unit.empty())
        units.push_back(std::move(unit));
    return units;
}

// The names a FORTRAN declaration declares, read the way its converted form is read.
void addDeclaredNames(const std::string& declaration, NameSet& names) {
    std::string text;
    if (!characterLengthsAsBounds(declaration, text))
        text = declaration;
    std::replace(text.begin(), text.end(), '(', '[');
    std::replace(text.begin(), text.end(), ')', ']');
    replaceAll(text, "::", "", LetterCase::Exact);
    Declarators declarators(text);
    Declarator d;
    while (declarators.next(d))
        names.add(d.name);
}

struct CommonBlock {
    std::vector<std::string> members;
    NameSet declaredBefore; // declared and pending when the COMMON statement comes
};

struct UnitFacts {
    std::vector<std::string> parameterNames; // one per assignment, in order
    NameSet parameterSet;
    std::vector<CommonBlock> commons; // the statements with one named block
    std::size_t unreadParameters = 0;
};

UnitFacts factsOf(std::string_view unit, Mode mode) {
    UnitFacts facts;
    NameSet declared;
    std::vector<ParameterAssignment> assignments;
    for (const SourceStatement& s : joinedStatements(unit, dialectOf(mode))) {
        if (s.kind == StatementKind::Declaration) {
            addDeclaredNames(s.text, declared);
        } else if (s.kind == StatementKind::Parameter) {
            if (!readParameterAssignments(s.text, assignments))
                ++facts.unreadParameters;
            for (const ParameterAssignment& a : assignments) {
                facts.parameterNames.emplace_back(a.name);
                facts.parameterSet.add(a.name);
            }
        } else if (s.kind == StatementKind::Common) {
            std::string_view pieces[3];
            const std::string text = "//" + s.text;
            if (splitNonEmpty(text, '/', pieces, 3) != 3)
                continue;
            CommonBlock block;
            block.declaredBefore = declared;
            std::string_view list = pieces[2];
            std::size_t depth = 0, start = 0;
            for (std::size_t i = 0; i <= list.size(); ++i) {
                const char c = i < list.size() ? list[i] : ',';
                depth += c == '(';
                depth -= c == ')' && depth > 0;
                if (c == ',' && depth == 0) {
                    const std::string_view item = list.substr(start, i - start);
                    const std::string_view name = trimmedView(item.substr(0, item.find('(')));
                    if (!name.empty())
                        block.members.emplace_back(name);
                    start = i + 1;
                }
            }
            facts.commons.push_back(std::move(block));
        }
    }
    return facts;
}

const std::set<std::string_view> declarationTypeWords = {"char",   "int",   "short",   "long",
                                                         "double", "float", "COMPLEX", "DOUBLE"};

// A converted declaration as the pass writes it: a C type word first, the end of statement last.
bool isDeclarationLine(std::string_view trimmed) {
    if (trimmed.empty() || trimmed.back() != ';' || trimmed.find('=') != std::string_view::npos)
        return false;
    const std::size_t word = trimmed.find_first_of(" *");
    return declarationTypeWords.count(trimmed.substr(0, word)) == 1;
}

std::vector<std::string_view> declaredIn(std::string_view trimmedDeclaration) {
    std::vector<std::string_view> names;
    Declarators declarators(trimmedDeclaration.substr(0, trimmedDeclaration.size() - 1));
    Declarator d;
    while (declarators.next(d))
        names.push_back(d.name);
    return names;
}

bool balanced(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        depth += c == '(';
        depth -= c == ')';
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

std::string folded(std::string_view name) {
    std::string f(name);
    for (char& c : f)
        c = foldAscii(c);
    return f;
}

const std::string unitMark = "C @@UNIT";
const std::string writtenUnitMark = "**@@UNIT";

// The declaration and "#define" lines of an output, one set for the lines before the first
// mark and one after each mark.
std::vector<std::multiset<std::string>> declarationsBetweenMarks(const Lines& output) {
    std::vector<std::multiset<std::string>> sets(1);
    for (const std::string& line : output) {
        const std::string_view trimmed = trimmedView(line);
        if (trimmed == writtenUnitMark)
            sets.emplace_back();
        else if (isDeclarationLine(trimmed) || trimmed.substr(0, 7) == "#define")
            sets.back().emplace(trimmed);
    }
    return sets;
}

// Checks one unit converted alone; failures name the file, the mode and the line.
void checkUnit(const std::string& where, std::string_view unit, Mode mode, const Lines& output,
               std::size_t& defines, std::size_t& members) {
    const UnitFacts facts = factsOf(unit, mode);
    EXPECT_EQ(facts.unreadParameters, 0u) << where << ": a PARAMETER statement was not read";

    std::map<std::string, int> expectedDefines;
    for (const std::string& name : facts.parameterNames)
        ++expectedDefines[folded(name)];
    std::map<std::string, int> written;
    std::size_t structIndex = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const std::string& line = output[i];
        const std::string_view trimmed = trimmedView(line);
        if (trimmed.substr(0, 7) == "#define") {
            const std::string_view rest = trimmedView(trimmed.substr(7));
            const std::string_view name = rest.substr(0, rest.find(' '));
            const std::string_view value = trimmedView(rest.substr(name.size()));
            EXPECT_EQ(name.find(','), std::string_view::npos) << where << ": " << line;
            EXPECT_TRUE(!value.empty() && value.front() == '(' && value.back() == ')' &&
                        balanced(value))
                << where << ": cut or garbled: " << line;
            ++written[folded(name)];
            ++defines;
            continue;
        }
        if (isDeclarationLine(trimmed)) {
            // A typed CHARACTER FUNCTION header keeps its form.
            if (!containsText(trimmed, "FUNCTION", LetterCase::Ignored)) {
                EXPECT_NE(trimmed.substr(0, 5), "char*")
                    << where << ": a CHARACTER length left in the type: " << line;
            }
            for (std::string_view name : declaredIn(trimmed))
                EXPECT_FALSE(facts.parameterSet.contains(name))
                    << where << ": a PARAMETER name declared: " << line;
        }
        if (trimmed.substr(0, 14) != "extern struct ")
            continue;
        // One struct, its member lines up to the line that names its instance.
        const std::string_view blockName = trimmed.substr(14);
        EXPECT_EQ(trimmedView(blockName), blockName) << where << ": " << line;
        ASSERT_LT(structIndex, facts.commons.size()) << where << ": a struct of no COMMON";
        const CommonBlock& block = facts.commons[structIndex++];
        std::vector<std::string_view> entries;
        std::size_t j = i + 2;
        for (; j < output.size() && trimmedView(output[j]).substr(0, 2) != "} "; ++j)
            entries.push_back(trimmedView(output[j]));
        ASSERT_LT(j, output.size()) << where << ": struct not closed";
        std::string instance = "} " + std::string(blockName) + "_;";
        toLatin1Lower(instance);
        EXPECT_EQ(trimmedView(output[j]), instance) << where;
        std::set<std::string_view> distinct(entries.begin(), entries.end());
        EXPECT_EQ(distinct.size(), entries.size()) << where << ": an entry twice in " << line;
        NameSet memberSet;
        for (const std::string& m : block.members)
            memberSet.add(m);
        for (std::string_view entry : entries) {
            bool declaresMember = false;
            for (std::string_view name : declaredIn(entry))
                declaresMember = declaresMember || memberSet.contains(name);
            EXPECT_TRUE(declaresMember) << where << ": no member of " << line << ": " << entry;
        }
        for (const std::string& member : block.members) {
            int holding = 0;
            for (std::string_view entry : entries) {
                for (std::string_view name : declaredIn(entry))
                    holding += sameName(name, member);
            }
            const bool declared =
                block.declaredBefore.contains(member) && !facts.parameterSet.contains(member);
            EXPECT_EQ(holding, declared ? 1 : 0)
                << where << ": member " << member << " of " << line;
            ++members;
        }
    }
    EXPECT_EQ(written, expectedDefines) << where;
}

TEST(DeclarationCorpus, DeclarationsHoldInEveryUnitInBothModes) {
    const std::vector<std::string> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    std::size_t defines = 0;
    std::size_t members = 0;
    for (const std::string& file : files) {
        const std::string text = readRawBytes(file);
        for (Mode mode : {Mode::Counted, Mode::Structured}) {
            const std::vector<std::string> units = unitsOf(text, mode);
            const std::string where =
                file + (mode == Mode::Structured ? " (structured)" : " (counted)");
            // Each unit's declarations stay in it: with a marking comment before each unit, the
            // lines between two marks declare what the unit declares converted alone.
            std::string marked;
            for (const std::string& unit : units)
                marked += unitMark + '\n' + unit;
            const std::vector<std::multiset<std::string>> inFile =
                declarationsBetweenMarks(convert(marked, mode));
            ASSERT_EQ(inFile.size(), units.size() + 1) << where;
            EXPECT_TRUE(inFile[0].empty()) << where;
            for (std::size_t u = 0; u < units.size(); ++u) {
                const std::string unitWhere = where + " unit " + std::to_string(u + 1);
                const Lines alone = convert(units[u], mode);
                checkUnit(unitWhere, units[u], mode, alone, defines, members);
                EXPECT_EQ(inFile[u + 1], declarationsBetweenMarks(alone)[0]) << unitWhere;
            }
        }
        // One file's faults are enough to read; the others would repeat them.
        if (::testing::Test::HasFailure())
            break;
    }
    // A reader that finds nothing checks nothing. (LAPACK holds no named COMMON block: the rule
    // suites check those.)
    EXPECT_NE(defines, 0u);
}

} // namespace
