// SPDX-License-Identifier: MIT
// The pieces the declaration rules are built from: PARAMETER assignments, CHARACTER lengths as
// bounds, declarators found by name and COMMON members.
#include "convert/characterLength.h"
#include "convert/commonMembers.h"
#include "convert/declarators.h"
#include "convert/parameterStatement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

using Assignments = std::vector<std::pair<std::string, std::string>>;

// Tables of declaration texts and what each reader or rewriter should make of them, from PARAMETER
// lists and CHARACTER lengths to declarators and COMMON members. NameSet links the last two
// groups: it is filled with names and then decides which declarators are removed or which
// declarations belong to a COMMON list. Most functions under test write to an argument passed in,
// and the tests preset it with a stale value, so a row also shows whether the function replaces it
// or leaves it alone.
struct ParameterCase {
    const char* text;
    std::optional<Assignments> assignments; // nullopt: the statement defines nothing
};

// A comma ends an assignment only outside parentheses and quotes, so MAX(1, N) and 'A,B' each stay
// one value. Blanks around names and values are trimmed, those inside a value remain, and the
// letter case is kept. One bad item refuses the whole statement, as the trailing comma in (N = 1,)
// does.
TEST(ParameterStatement, AssignmentsWithNamesAsWritten) {
    const ParameterCase cases[] = {
        {"PARAMETER (N = 10)", Assignments{{"N", "10"}}},
        {"PARAMETER ( ZERO = 0.0D+0, ONE = 1.0D+0 )",
         Assignments{{"ZERO", "0.0D+0"}, {"ONE", "1.0D+0"}}},
        {"PARAMETER ( LDA = MAX(1, N) )", Assignments{{"LDA", "MAX(1, N)"}}},
        {"parameter (n = 10)", Assignments{{"n", "10"}}},
        {"PARAMETER(N=10,M=20)", Assignments{{"N", "10"}, {"M", "20"}}},
        {"PARAMETER (S = 'A,B', T = 1)", Assignments{{"S", "'A,B'"}, {"T", "1"}}},
        {"PARAMETER (S = \x01, T = 1)", Assignments{{"S", "\x01"}, {"T", "1"}}},
        {"PARAMETER (X$1 = -1.5E-3, N_2 = (3+4)*2)",
         Assignments{{"X$1", "-1.5E-3"}, {"N_2", "(3+4)*2"}}},
        // Texts that are no list of NAME = VALUE define nothing, rather than something wrong.
        {"PARAMETER N = 10", std::nullopt},
        {"PARAMETER (N)", std::nullopt},
        {"PARAMETER (N = )", std::nullopt},
        {"PARAMETER (N = 10", std::nullopt},
        {"PARAMETER (N = 10) X", std::nullopt},
        {"PARAMETER (1N = 2)", std::nullopt},
        {"PARAMETER (N = 1,)", std::nullopt},
        {"PARAMETER (A B = 1)", std::nullopt},
        {"PARAMETER ()", std::nullopt},
    };
    for (const ParameterCase& c : cases) {
        // The stale entry has to disappear in both outcomes: a refused statement must leave an
        // empty list, not the previous content.
        std::vector<ParameterAssignment> read = {{"stale", "stale"}};
        const bool ok = readParameterAssignments(c.text, read);
        ASSERT_EQ(ok, c.assignments.has_value()) << c.text;
        Assignments got;
        for (const ParameterAssignment& a : read)
            got.emplace_back(std::string(a.name), std::string(a.value));
        EXPECT_EQ(got, c.assignments.value_or(Assignments{})) << c.text;
    }
}

// With a one-letter name, two blanks after #define and 33 after the name put the opening
// parenthesis in column 44. The added parentheses keep the value one operand wherever the macro is
// expanded, and the old content of the line is replaced.
TEST(ParameterStatement, DefineLineKeepsTheColumnOfItsValue) {
    std::string line = "stale";
    defineLine({"n", "MAX(1, N)"}, line);
    EXPECT_EQ(line, "#define  n" + std::string(33, ' ') + "(MAX(1, N))");
}

struct CharacterCase {
    const char* text;
    std::optional<std::string> rewritten; // nullopt: the common declaration form stays
};

// The length becomes the innermost dimension, so B(10) with length 6 turns into B[10][6], ten
// strings of six characters. A length on a declarator wins over the one after CHARACTER: in
// CHARACTER*8 A,B*2,C only B gets 2. It may stand before or after the bounds, and A*4(10) equals
// A(10)*4. The length (*) gives no bound and makes the declarator a pointer.
TEST(CharacterLength, LengthsBecomeTheLastBound) {
    // One length anywhere is enough for a rewrite: in CHARACTER S*4, T the T simply stays plain.
    // CHARACTER C, D(5) has none, so it is refused and D keeps its parentheses.
    const CharacterCase cases[] = {
        {"CHARACTER*8 S", "CHARACTER S[8]"},
        {"CHARACTER*6 A, B(10)", "CHARACTER A[6], B[10][6]"},
        {"CHARACTER S*4, T", "CHARACTER S[4], T"},
        {"CHARACTER*(*) S", "CHARACTER *S"},
        {"CHARACTER*(N) S", "CHARACTER S[N]"},
        {"CHARACTER*(LEN(X)) S", "CHARACTER S[LEN(X)]"},
        {"CHARACTER*8 S(MAX(1,N))", "CHARACTER S[MAX[1,N]][8]"},
        {"character*8 s", "character s[8]"},
        {"CHARACTER * 8 S", "CHARACTER S[8]"},
        {"CHARACTER*8S", "CHARACTER S[8]"},
        {"CHARACTER*8, S", "CHARACTER S[8]"},
        {"CHARACTER*8 :: S", "CHARACTER S[8]"},
        {"CHARACTER*8 A,B*2,C", "CHARACTER A[8], B[2], C[8]"},
        {"CHARACTER A(10)*4", "CHARACTER A[10][4]"},
        {"CHARACTER A*4(10)", "CHARACTER A[10][4]"},
        {"CHARACTER*1 S(*)", "CHARACTER S[*][1]"},
        {"CHARACTER*(*) NAMES(10), T*3", "CHARACTER *NAMES[10], T[3]"},
        {"CHARACTER*( N + 1 ) S", "CHARACTER S[ N + 1 ]"},
        {"CHARACTER*(\x01) S", "CHARACTER S[\x01]"},
        {"CHARACTER*8 S /\x01/", "CHARACTER S[8] /\x01/"},
        // No length to move, a FUNCTION header, or a text that reads as no such declaration.
        {"CHARACTER C", std::nullopt},
        {"CHARACTER C, D(5)", std::nullopt},
        {"CHARACTER*8 FUNCTION F(X)", std::nullopt},
        {"CHARACTER*(N) FUNCTION F(X)", std::nullopt},
        {"CHARACTER FUNCTION F*8(X)", std::nullopt},
        {"CHARACTER*", std::nullopt},
        {"CHARACTER*8", std::nullopt},
        {"CHARACTER*X S", std::nullopt},
        {"CHARACTER*(N S", std::nullopt},
        {"CHARACTER*8 S(10", std::nullopt},
        {"CHARACTER*8 A,,B", std::nullopt},
        {"CHARACTER*8 (A)", std::nullopt},
        {"INTEGER*8 K", std::nullopt},
    };
    for (const CharacterCase& c : cases) {
        // A refused text must leave the output untouched, unlike readParameterAssignments, which
        // empties its list.
        std::string out = "untouched";
        const bool ok = characterLengthsAsBounds(c.text, out);
        ASSERT_EQ(ok, c.rewritten.has_value()) << c.text << " gave " << out;
        EXPECT_EQ(out, c.rewritten.value_or("untouched")) << c.text;
    }
}

// Steps through the declaration until next returns false, reusing one Declarator. The optional
// list receives the bare names, without star, bounds or initial value.
Texts declaratorTexts(std::string_view declaration, Texts* names = nullptr) {
    Texts texts;
    Declarators reader(declaration);
    Declarator d;
    while (reader.next(d)) {
        // The offsets count from the start of the whole declaration, and end is one past the last
        // character of the declarator.
        texts.emplace_back(declaration.substr(d.begin, d.end - d.begin));
        if (names)
            names->emplace_back(d.name);
    }
    return texts;
}

struct DeclaratorCase {
    const char* declaration;
    Texts texts;
    Texts names;
};

TEST(Declarators, NamesOfAConvertedDeclaration) {
    // The type has to be passed over before the first name, whether it is two words, as in long
    // double X, or carries a length, as in int*8  K. Commas inside brackets separate nothing, so
    // Y[M,N] is one declarator. An item that is no name, such as 10, yields none.
    const DeclaratorCase cases[] = {
        {"float  A[10], *S, B", {"A[10]", "*S", "B"}, {"A", "S", "B"}},
        {"int    N, I", {"N", "I"}, {"N", "I"}},
        {"long   double X", {"X"}, {"X"}},
        {"int*8  K", {"K"}, {"K"}},
        {"char   *S", {"*S"}, {"S"}},
        // A name in another declarator's bounds declares nothing.
        {"float  X[N], Y[M,N]", {"X[N]", "Y[M,N]"}, {"X", "Y"}},
        {"char   S[LEN(X)], T[10][6]", {"S[LEN(X)]", "T[10][6]"}, {"S", "T"}},
        {"float  A /1.0/, B", {"A /1.0/", "B"}, {"A", "B"}},
        {"DOUBLE COMPLEX Z, W", {"Z", "W"}, {"Z", "W"}},
        {"int   ", {}, {}},
        {"int    I, 10", {"I"}, {"I"}},
    };
    for (const DeclaratorCase& c : cases) {
        Texts names;
        EXPECT_EQ(declaratorTexts(c.declaration, &names), c.texts) << c.declaration;
        EXPECT_EQ(names, c.names) << c.declaration;
    }
}

NameSet namesOf(std::initializer_list<std::string_view> names) {
    NameSet set;
    for (std::string_view name : names)
        set.add(name);
    return set;
}

TEST(Declarators, NameSetIgnoresLetterCaseOnly) {
    // Adding A twice does no harm. Whole names are compared, so NMA, the beginning of Nmax, is not
    // found, and neither is ABC through ab.
    const NameSet set = namesOf({"Nmax", "A", "ab", "A"});
    EXPECT_TRUE(set.contains("NMAX"));
    EXPECT_TRUE(set.contains("nmax"));
    EXPECT_TRUE(set.contains("a"));
    EXPECT_TRUE(set.contains("AB"));
    EXPECT_FALSE(set.contains("ABC"));
    EXPECT_FALSE(set.contains("NMA"));
    EXPECT_FALSE(set.contains(""));
    EXPECT_FALSE(NameSet().contains("A"));
}

struct RemovalCase {
    const char* entry;
    std::initializer_list<std::string_view> names;
    Removal removal;
    // The same as entry for All as well as None: when no declarator would remain the text is not
    // edited, and only the returned value tells the two apart.
    const char* after;
};

// Each removed name takes one comma with it, wherever it stands, and the type with its spacing
// remains: dropping A and C from A, B, C, D leaves B, D. A star goes with its name, so removing s
// turns char   *S, T[8] into char   T[8].
TEST(Declarators, RemovedNamesLeaveTheOthersAsWritten) {
    const RemovalCase cases[] = {
        {"int    I, NMAX;", {"NMAX"}, Removal::Some, "int    I;"},
        {"int    NMAX, I;", {"NMAX"}, Removal::Some, "int    I;"},
        {"int    I,NMAX,  J;", {"nmax"}, Removal::Some, "int    I,  J;"},
        {"int    A, B, C, D;", {"A", "C"}, Removal::Some, "int    B, D;"},
        {"char   *S, T[8];", {"s"}, Removal::Some, "char   T[8];"},
        {"long   double X, Y;", {"X"}, Removal::Some, "long   double Y;"},
        // A name in another declarator's bounds stays where it is.
        {"int    N, M[N];", {"N"}, Removal::Some, "int    M[N];"},
        {"double ZERO, ONE;", {"ZERO", "ONE"}, Removal::All, "double ZERO, ONE;"},
        {"float  A, B;", {"C", "AB"}, Removal::None, "float  A, B;"},
        {"float  AB;", {"A"}, Removal::None, "float  AB;"},
    };
    for (const RemovalCase& c : cases) {
        std::string entry = c.entry;
        const std::size_t end = entry.size() - 1; // the end of statement stays
        EXPECT_EQ(removeDeclarators(entry, end, namesOf(c.names)), c.removal) << c.entry;
        EXPECT_EQ(entry, c.after) << c.entry;
    }
}

TEST(Declarators, EndOfStatementIsNoPartOfTheLastName) {
    std::string entry = "int    I, N END";
    // Four less than the size stops before the blank and END, so the last name read is N. The text
    // behind that offset then follows the shortened list unchanged.
    EXPECT_EQ(removeDeclarators(entry, entry.size() - 4, namesOf({"N"})), Removal::Some);
    EXPECT_EQ(entry, "int    I END");
}

struct MembersCase {
    std::vector<std::string_view> declarations;
    const char* list;
    // Positions in declarations, ascending, whatever the order of the names in the list.
    std::vector<std::size_t> found;
};

// Only declarator names count: float  X[N] does not declare N, and float  AB does not match A. A
// declaration that holds two members is reported once. Empty items and a lone parenthesis in the
// list add no member.
TEST(CommonMembers, DeclarationsFoundByDeclaratorNameEachOnce) {
    const MembersCase cases[] = {
        {{"float  AB", "float  A"}, " A", {1}},
        {{"float  A, B"}, " A, B", {0}},
        {{"float  A[10]", "int    N"}, " A(10), N", {0, 1}},
        {{"int    N", "float  A[10]"}, " A(10), N", {0, 1}},
        {{"float  X[N]"}, " N", {}},
        {{"float  a", "int    N"}, "A,n", {0, 1}},
        {{"float  A", "float  B"}, " B, (", {1}},
        {{"float  A"}, " ,, ", {}},
        {{}, " A", {}},
    };
    for (const MembersCase& c : cases) {
        NameSet members;
        // Bounds in the COMMON list are dropped, so A(10) matches the declaration of A[10].
        commonMemberNames(c.list, members);
        // No row has a position 99, so a result that was appended to instead of replaced would
        // fail.
        std::vector<std::size_t> found = {99};
        declarationsOfMembers(c.declarations, members, found);
        EXPECT_EQ(found, c.found) << c.list;
    }
}

// Blanks and tabs are removed at the ends only; the blank inside W K is kept.
TEST(CommonMembers, BlockNameIsTrimmed) {
    EXPECT_EQ(commonBlockName(" WORK "), "WORK");
    EXPECT_EQ(commonBlockName("BLK"), "BLK");
    EXPECT_EQ(commonBlockName("\tW K "), "W K");
}

} // namespace
