// SPDX-License-Identifier: MIT
// The fast text operations against plain reference forms written straight from their rules,
// on many random texts over a small alphabet that makes matches, seams and overlaps common.
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementFinishing.h"
#include "coreSupport.h"
#include "emit/lineFinishing.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/classifyLine.h"
#include "syntax/maskedText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string randomText(std::mt19937& random, std::string_view alphabet, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::string text;
    for (int i = length(random); i > 0; --i)
        text += alphabet[std::size_t(pick(random))];
    return text;
}

std::string randomPieces(std::mt19937& random, const std::vector<std::string>& pieces, int count) {
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::string text;
    for (int i = count; i >= 0; --i)
        text += pieces[std::size_t(pick(random))];
    return text;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool matchesAt(const std::string& text, std::size_t i, const std::string& pattern,
               bool ignoreCase) {
    if (i + pattern.size() > text.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char a = text[i + k];
        const char b = pattern[k];
        if (ignoreCase ? asciiLower(a) != asciiLower(b) : a != b)
            return false;
    }
    return true;
}

// Left to right, without overlap, in the text as it stood before.
std::string referenceReplace(const std::string& text, const std::string& pattern,
                             const std::string& replacement, bool ignoreCase) {
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (matchesAt(text, i, pattern, ignoreCase)) {
            result += replacement;
            i += pattern.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string referenceSpacing(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool nextBlank = i + 1 < text.size() && text[i + 1] == ' ';
        const bool previousBlank = i > 0 && text[i - 1] == ' ';
        if (c == '(')
            result += nextBlank ? "(" : "( ";
        else if (c == ')')
            result += previousBlank ? ")" : " )";
        else if (c == ',')
            result += nextBlank ? "," : ", ";
        else
            result += c;
    }
    return referenceReplace(result, "(  )", "()", false);
}

bool referenceNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// Every name (a run of letters, digits, "_" and "$") that is a reserved word is written in upper
// case. Reserved words are escaped as whole words wherever they stand (were: only in a text where
// one stood between blanks, and then inside longer words too).
void referenceEscape(std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!referenceNameByte(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && referenceNameByte(text[end]))
            ++end;
        const std::string name = text.substr(i, end - i);
        for (std::string_view word : reservedWordTable) {
            if (name == word) {
                for (std::size_t k = i; k < end; ++k)
                    text[k] = char(text[k] - 32);
            }
        }
        i = end;
    }
}

// The constants of a text as FORTRAN reads them, each written back as a C++ literal, and the
// text with each one as constantMark.
struct ReferenceMasked {
    std::string code;
    std::vector<std::string> literals;
};
ReferenceMasked referenceMask(const std::string& text) {
    ReferenceMasked masked;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char quote = text[i];
        if (quote == constantMark) {
            masked.code += constantMark;
            masked.literals.push_back(std::string(1, constantMark));
            continue;
        }
        if (quote != '\'' && quote != '"') {
            masked.code += quote;
            continue;
        }
        std::string literal = "\"";
        for (++i; i < text.size(); ++i) {
            if (text[i] == quote && (i + 1 >= text.size() || text[i + 1] != quote))
                break;
            if (text[i] == quote)
                ++i;
            if (text[i] == '"' || text[i] == '\\')
                literal += '\\';
            literal += text[i];
        }
        masked.code += constantMark;
        masked.literals.push_back(literal + "\"");
    }
    return masked;
}
std::string referenceUnmask(const std::string& code, const std::vector<std::string>& literals) {
    std::string text;
    std::size_t next = 0;
    for (char c : code)
        text += c == constantMark && next < literals.size() ? literals[next++] : std::string(1, c);
    return text;
}

bool referenceWhiteSpace(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || u == 0xA0 || (u >= 9 && u <= 13);
}

// The words between runs of white space, joined by one blank.
std::string referenceSimplified(const std::string& text) {
    std::string result;
    std::string word;
    for (char c : text + ' ') {
        if (!referenceWhiteSpace(c)) {
            word += c;
            continue;
        }
        if (!word.empty())
            result += (result.empty() ? "" : " ") + word;
        word.clear();
    }
    return result;
}

TEST(Reference, ReplaceAll) {
    std::mt19937 random(7);
    const std::vector<std::string> patterns = {"ab", "aa", "aba", "A", "b", "then", "(  )"};
    const std::vector<std::string> replacements = {"", "x", "XY", "ab", "aaaa"};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomText(random, "abAB( )then", 24);
        const std::string& pattern = patterns[std::size_t(round) % patterns.size()];
        const std::string& replacement = replacements[std::size_t(round / 7) % replacements.size()];
        const bool ignoreCase = round % 2 == 0;
        std::string actual = text;
        replaceAll(actual, pattern, replacement,
                   ignoreCase ? LetterCase::Ignored : LetterCase::Exact);
        ASSERT_EQ(actual, referenceReplace(text, pattern, replacement, ignoreCase))
            << text << " / " << pattern << " / " << replacement;
    }
}

TEST(Reference, ReplaceAllWithManyGrowingMatches) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomText(random, "aab", 400);
        std::string actual = text;
        replaceAll(actual, "a", "xyz", LetterCase::Exact);
        ASSERT_EQ(actual, referenceReplace(text, "a", "xyz", false)) << text;
    }
}

TEST(Reference, SpacingAcrossTheSeam) {
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        const std::string prefix = randomText(random, " (),x", 5);
        const std::string text = randomText(random, " (),x", 16);
        std::string actual = "kept";
        spacePunctuationAfter(prefix, text, actual);
        ASSERT_EQ(actual, "kept" + referenceSpacing(prefix + text))
            << '"' << prefix << "\" + \"" << text << '"';
    }
}

// Texts long enough for the scans that test eight bytes at once, with the bytes they look for
// at every offset and high bytes whose lower seven bits look like them.
TEST(Reference, ReplaceAllOverLongTexts) {
    std::mt19937 random(31);
    const std::vector<std::string> patterns = {"then", "T", "(  )", ".EQ.", "::", "x"};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomText(random, "tThHeEnN( ).x:\xd4\xf4\xa8", 70);
        const std::string& pattern = patterns[std::size_t(round) % patterns.size()];
        const bool ignoreCase = round % 3 != 0;
        std::string actual = text;
        replaceAll(actual, pattern, "", ignoreCase ? LetterCase::Ignored : LetterCase::Exact);
        ASSERT_EQ(actual, referenceReplace(text, pattern, "", ignoreCase))
            << text << " / " << pattern;
    }
}

// The finished statement line: the constants taken out, reserved words escaped and the
// indentation and text spaced as one outside them, "(  )" closed up, and each constant written
// back as a C++ literal (were: spaced, escaped and quote-replaced inside constants too).
TEST(Reference, FinishedStatementLine) {
    std::mt19937 random(37);
    const std::vector<std::string> pieces = {
        "(",   ")",     ",",      " ",        "  ",   "'",    "\"",   "''", "x",  "AB",
        "int", " new ", "signed", "unsigned", "\xa9", "\xe9", "(  )", "()", "\\", "\x01"};
    std::string buffer;
    MaskedConstants constants;
    for (int round = 0; round < 20000; ++round) {
        const std::string indent = randomText(random, " (", 4);
        const std::string text = randomPieces(random, pieces, round % 40);
        const ReferenceMasked reference = referenceMask(text);
        std::string code = reference.code;
        referenceEscape(code);
        const std::string expected =
            referenceUnmask(referenceSpacing(indent + code), reference.literals);
        std::string masked = text;
        maskConstants(masked, constants);
        ASSERT_EQ(finishStatement(StatementKind::Call, masked, constants, indent, buffer), expected)
            << '"' << indent << "\" + \"" << text << '"';
    }
}

TEST(Reference, ReservedWords) {
    std::mt19937 random(13);
    const std::vector<std::string> pieces = {" ", "int",  "signed", "unsigned", "new",
                                             "x", "char", "struct", "A"};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomPieces(random, pieces, round % 30);
        std::string actual = text;
        escapeReservedWords(actual);
        std::string expected = text;
        referenceEscape(expected);
        ASSERT_EQ(actual, expected) << text;
    }
}

TEST(Reference, SimplifyAndLineSplitting) {
    std::mt19937 random(17);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomText(random, " a\t\r\n\xa0\x85", 12);
        std::string inPlace = text;
        simplifyInPlace(inPlace);
        ASSERT_EQ(inPlace, referenceSimplified(text));

        // A line ends at LF or CR LF; the piece after the last LF is a line unless empty.
        std::vector<std::string> expected;
        std::string line;
        for (char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            expected.push_back(line);
            line.clear();
        }
        if (!line.empty())
            expected.push_back(line);
        std::vector<std::string> actual;
        for (std::string_view piece : splitSourceLines(text))
            actual.emplace_back(piece);
        ASSERT_EQ(actual, expected) << text;
    }
}

TEST(Reference, LineShapeAgreesWithTheClassifier) {
    std::mt19937 random(19);
    std::string expansion;
    for (int round = 0; round < 50000; ++round) {
        const std::string line = randomText(random, " 0\t&cC*#1X=", 9);
        const LineClass c = classifyLine(line, expansion);
        const LineShape shape = lineShape(line, expansion);
        ASSERT_EQ(shape == LineShape::Comment, c.kind == StatementKind::Comment) << line;
        ASSERT_EQ(shape == LineShape::Continuation, c.continuation) << line;
    }
}

// Keywords are compared eight folded bytes at once; the plain rule folds byte by byte, so a
// statement's kind never depends on letter case, and a keyword cut short by the text's end,
// on either side of the eighth byte, never matches.
TEST(Reference, KeywordsIgnoreLetterCaseAcrossTheEighthByte) {
    const std::vector<std::string> pieces = {
        "end",      "if",         "do",      "while",     " ",    "go",    "to",   "else",
        "continue", "subroutine", "x",       "=",         "(",    ")",     "\xe9", "a",
        "common",   "file",       "program", "structure", "data", "write", "call", "return"};
    std::mt19937 random(23);
    std::uniform_int_distribution<int> count(0, 3);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomPieces(random, pieces, count(random));
        for (std::size_t length = 1; length <= text.size(); ++length) {
            const std::string head = text.substr(0, length);
            std::string upper = head;
            std::string mixed = head;
            for (char& c : upper)
                c = foldAscii(c);
            for (char& c : mixed)
                c = coin(random) ? foldAscii(c) : asciiLower(c);
            const StatementKind kind = statementTextKind(head, LineDialect());
            ASSERT_EQ(statementTextKind(upper, LineDialect()), kind) << head;
            ASSERT_EQ(statementTextKind(mixed, LineDialect()), kind) << head;
        }
    }
    const std::pair<std::string_view, StatementKind> cut[] = {
        {"subrouti", StatementKind::Other},
        {"subroutin", StatementKind::Other},
        {"SUBROUTINE S", StatementKind::Subroutine},
        {"continu", StatementKind::Other},
        {"CONTINUE", StatementKind::Continue},
        {"en", StatementKind::Other},
        {"End", StatementKind::End},
        {"end d", StatementKind::End},
        {"END DO", StatementKind::EndDo}};
    for (const auto& [text, kind] : cut)
        EXPECT_EQ(statementTextKind(text, LineDialect()), kind) << text;
}

// The length of a type spelling at i, a blank in it standing for any run of blanks and tabs or
// none, and blanks and tabs allowed around its "*"; npos when it does not match there.
std::size_t referenceSpellingLength(const std::string& text, std::size_t i,
                                    std::string_view spelling) {
    const auto blanks = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        return at;
    };
    std::size_t end = i;
    for (const char c : spelling) {
        if (c == ' ') {
            end = blanks(end);
        } else if (c == '*') {
            end = blanks(end);
            if (end >= text.size() || text[end] != '*')
                return std::string::npos;
            end = blanks(end + 1);
        } else if (end < text.size() && asciiLower(text[end]) == asciiLower(c)) {
            ++end;
        } else {
            return std::string::npos;
        }
    }
    return end - i;
}

// Type names read left to right as whole words, the first row in table order that matches at a
// place winning, and what was inserted not read again (were: the rows applied one after
// another as plain replacements, inside longer names too, and the words of a type only with
// one blank between them and none around a "*").
std::string referenceTypes(const std::string& text, bool toC) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (std::size_t row = 0; row < fortranTypeTable.size() && !replaced; ++row) {
            const std::size_t length = referenceSpellingLength(text, i, fortranTypeTable[row]);
            const std::size_t end = i + length;
            if (length != std::string::npos && (i == 0 || !referenceNameByte(text[i - 1])) &&
                (end >= text.size() || !referenceNameByte(text[end]))) {
                result += toC ? cTypeTable[row] : std::string_view();
                i = end;
                replaced = true;
            }
        }
        if (!replaced)
            result += text[i++];
    }
    return result;
}

TEST(Reference, TypeNames) {
    std::mt19937 random(23);
    const std::vector<std::string> pieces = {
        "REAL", "*8",   "*16",       " ",       "PRECISION", "DOUBLE", "int",  "eger", "INTEG",
        "ER",   "byte", "Character", "LOGICAL", "*1",        "X",      "real", "\t",   "complex"};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomPieces(random, pieces, round % 23);
        std::string toC = text;
        convertTypeNamesToC(toC);
        ASSERT_EQ(toC, referenceTypes(text, true)) << text;
        std::string deleted = text;
        deleteTypeNames(deleted);
        ASSERT_EQ(deleted, referenceTypes(text, false)) << text;
    }
}

TEST(Reference, LogicalOperators) {
    // Operator words are read left to right, each from a dot to its closing dot, and .EQV. and
    // .NEQV. are among them (were: the rows applied one after another, without those two).
    static const char* const fortran[] = {".AND.",   ".EQ.",  ".OR.",  ".NE.",  ".LT.",
                                          ".LE.",    ".GT.",  ".GE.",  ".NOT.", ".TRUE.",
                                          ".FALSE.", ".EQV.", ".NEQV."};
    static const char* const c[] = {"&&", "==", "||",   "!=",    "<",  "<=", ">",
                                    ">=", "!",  "TRUE", "FALSE", "==", "!="};
    std::mt19937 random(29);
    const std::vector<std::string> pieces = {".", "EQ", "ne", "AND", "TRUE", "false", ".NOT.",
                                             "x", "GE", "Lt", "OR",  "eqv",  "NEQV"};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomPieces(random, pieces, round % 9);
        std::string expected;
        for (std::size_t i = 0; i < text.size();) {
            bool replaced = false;
            for (int row = 0; row < 13 && !replaced; ++row) {
                if (matchesAt(text, i, fortran[row], true)) {
                    expected += c[row];
                    i += std::string(fortran[row]).size();
                    replaced = true;
                }
            }
            if (!replaced)
                expected += text[i++];
        }
        std::string actual = text;
        convertLogicalOperators(actual);
        ASSERT_EQ(actual, expected) << text;
    }
}

} // namespace

// The fast test rejects texts without "=" before its scan; texts with and without one, with
// quotes and parentheses around it, must get the answer of the plain scan.
TEST(Reference, AssignmentTest) {
    std::mt19937 random(13);
    const std::vector<std::string> pieces = {"I", "FLAG", "DO", "1",  " ", "=", "==",   "(",
                                             ")", ",",    "'",  "\"", "$", "_", "A(1)", ".EQ."};
    for (int round = 0; round < 20000; ++round) {
        const std::string text = round % 2 ? randomPieces(random, pieces, round % 9)
                                           : randomText(random, "IF D=(),'\" 1", 12);
        EXPECT_EQ(isAssignment(text), scansAsAssignment(text)) << text;
    }
}
