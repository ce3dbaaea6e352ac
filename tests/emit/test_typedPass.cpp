// SPDX-License-Identifier: MIT
// Whole files through the pass in the typed mode, with tables made by hand: the mode is off
// unless both the key and the tree are given, a typed unit's form, and an untyped unit written
// as the structured C++ forms write it.
#include "convert/typed/treeHeader.h"
#include "convert/typed/unitScan.h"
#include "emit/conversionPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The last line gets its line end too. The conversion and the scan both take their text from here,
// so the line numbers in the hand-made tables fit both.
std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// A null typed means no tree is given. The success check doesn't stop the test, so the lines
// written up to a failure are still returned and compared.
Lines convert(const Lines& source, const ConversionOptions& options, const TypedInput* typed) {
    ListSink sink;
    EXPECT_TRUE(convertText(joined(source), options, sink, nullptr, nullptr, nullptr, typed));
    // A member of a local isn't moved implicitly on return, so without std::move the list would be
    // copied.
    return std::move(sink.lines);
}

// An argument of -1 marks a name that is no dummy, such as the local I. The name is set as
// referenced, but not as written; a caller that needs that sets it afterwards, as is done for X.
TypedName name(std::string spelling, TypedType type, int argument = -1,
               std::vector<TypedBound> bounds = {}) {
    TypedName n;
    n.spelling = std::move(spelling);
    n.type = type;
    n.argument = argument;
    n.bounds = std::move(bounds);
    n.referenced = true;
    return n;
}

// The index is keyed by the upper-case name, while the entry keeps its spelling. The cast matters
// because toupper is undefined for a negative char.
void add(TypedUnit& unit, TypedName n) {
    std::string upper = n.spelling;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Has to come before the push_back: the size at this point is the position the new entry will
    // get.
    unit.index[upper] = unit.names.size();
    unit.names.push_back(std::move(n));
}

void implicitRule(TypedUnit& unit) {
    for (std::size_t c = 0; c < 26; ++c)
        unit.implicitTypes[c] =
            (c >= 'I' - 'A' && c <= 'N' - 'A') ? TypedType::Integer : TypedType::Real;
}

// A scaling loop: SCAL1( N, A, X ) with X( * ) written.
const Lines scal1 = {
    "      SUBROUTINE SCAL1( N, A, X )",
    "      INTEGER N",
    "      DOUBLE PRECISION A, X( * )",
    "      INTEGER I",
    "      DO 10 I = 1, N",
    "         X( I ) = A*X( I )",
    "   10 CONTINUE",
    "      RETURN",
    "      END",
};

// The statements of the source's unit as the scan keeps them for the pass, given to unit.
void keepStatementsOf(const Lines& source, TypedUnit& unit) {
    // Throws if the scan finds no unit. Just the statements and their text are taken over; the
    // names, loops and line numbers stay as the test set them.
    TypedUnit scanned = scanTypedUnits(joined(source), ConversionOptions()).at(0);
    unit.statements = std::move(scanned.statements);
    unit.statementText = std::move(scanned.statementText);
}

struct Tree {
    TypedTree tree;
    // Reads files[0] unchecked, so the tree needs its file first. The tests make their changes to
    // the tree before they call this.
    TypedInput input() const { return {tree, tree.files[0]}; }
};

// The tables must agree with one another: N, A and X have arguments 0, 1 and 2, and stand in that
// order in the dummies and in the signature's params.
Tree scal1Tree() {
    TypedUnit unit;
    unit.kind = UnitKind::Subroutine;
    unit.name = unit.spelling = "SCAL1";
    unit.dummies = {"N", "A", "X"};
    implicitRule(unit);
    add(unit, name("N", TypedType::Integer, 0));
    add(unit, name("A", TypedType::Double, 1));
    TypedName x = name("X", TypedType::Double, 2, {{"", "*"}});
    x.written = true;
    add(unit, x);
    add(unit, name("I", TypedType::Integer));
    LoopFacts loop;
    // Lines count from 0, so 4 is the DO statement and the unit runs from 0 to 8, its END.
    loop.line = 4;
    loop.boundsInvariant = true;
    loop.variableUsedAfter = false;
    unit.loops.push_back(loop);
    unit.firstLine = 0;
    unit.lastLine = 8;
    keepStatementsOf(scal1, unit);
    TypedSignature signature;
    signature.name = signature.spelling = "SCAL1";
    signature.inTree = true;
    signature.params = {{TypedType::Integer, TypedParam::Shape::Scalar, false, {}, {}},
                        {TypedType::Double, TypedParam::Shape::Scalar, false, {}, {}},
                        {TypedType::Double, TypedParam::Shape::Array, true, {}, {}}};
    Tree t;
    t.tree.files.push_back({"scal1.f", {unit}});
    t.tree.signatures["SCAL1"] = signature;
    return t;
}

// Compares against two baselines, since the tree must be ignored both with default options and
// with the structured C++ forms on, as long as TypedUnits is not set.
TEST(TypedPass, OffUnlessBothTheKeyAndTheTreeAreGiven) {
    const Tree t = scal1Tree();
    const TypedInput input = t.input();
    ConversionOptions options;
    const Lines plain = convert(scal1, options, nullptr);
    // The tree without the key, and the key without the tree, change nothing.
    EXPECT_EQ(convert(scal1, options, &input), plain);
    options.TypedUnits = 1;
    EXPECT_EQ(convert(scal1, options, nullptr), plain);
    ConversionOptions structured;
    structured.StructuredBlocks = 1;
    structured.CxxForms = 1;
    const Lines forms = convert(scal1, structured, nullptr);
    EXPECT_EQ(convert(scal1, structured, &input), forms);
}

TEST(TypedPass, TheHeaderIncludeComesFirstThenTheTypedUnit) {
    const Tree t = scal1Tree();
    const TypedInput input = t.input();
    ConversionOptions options;
    options.TypedUnits = 1;
    options.FileHeader = {"// converted"};
    // Loops are 1-based whatever AutoDecIndex says.
    options.AutoDecIndex = 1;
    // The include stands above even the FileHeader line. The prototype is taken from
    // typedPrototype, so this checks its place and not its wording. The source's declarations stay
    // as comments, and label 10 with its CONTINUE leaves no line.
    const Lines expected = {
        "#include \"f77cxx.hpp\"",
        "// converted",
        typedPrototype(t.tree.signatures.at("SCAL1"), &t.tree.files[0].units[0]),
        "{",
        "  //INTEGER N",
        "  //DOUBLE PRECISION A, X( * )",
        "  //INTEGER I",
        "  f77::array<double, 1> X( X_, f77::star );",
        "  for ( int I = 1; I <= N; I++ )",
        "  {",
        "    X( I ) = A*X( I );",
        "  }",
        "  return;",
        "}",
    };
    EXPECT_EQ(convert(scal1, options, &input), expected);
}

TEST(TypedPass, AnUntypedUnitIsWrittenAsTheStructuredFormsWriteIt) {
    Tree t = scal1Tree();
    t.tree.files[0].units[0].untypedReason = "it uses EQUIVALENCE";
    const TypedInput input = t.input();
    // Sets TypedUnits alone: the fallback has to turn on the structured C++ forms for the unit by
    // itself.
    ConversionOptions options;
    options.TypedUnits = 1;
    ConversionOptions structured;
    structured.StructuredBlocks = 1;
    structured.CxxForms = 1;
    Lines expected = convert(scal1, structured, nullptr);
    // Both insertions go to the front, so the last one made, the include, ends up above the
    // reason.
    expected.insert(expected.begin(), "// f77cxx: not typed: it uses EQUIVALENCE");
    expected.insert(expected.begin(), "#include \"f77cxx.hpp\"");
    EXPECT_EQ(convert(scal1, options, &input), expected);
}

TEST(TypedPass, LinesBetweenUnitsBelongToNone) {
    // A comment before the unit and after it: the unit's lines are its header to its END.
    Lines source = scal1;
    source.insert(source.begin(), "C     scales X");
    source.push_back("C     done");
    Tree t = scal1Tree();
    TypedUnit& unit = t.tree.files[0].units[0];
    // The comment put in front moves the unit down by one: 0 to 8 becomes 1 to 9, and the loop
    // goes from 4 to 5. The statements are scanned again because those kept earlier came from the
    // source without that comment.
    unit.firstLine = 1;
    unit.lastLine = 9;
    unit.loops[0].line = 5;
    keepStatementsOf(source, unit);
    const TypedInput input = t.input();
    ConversionOptions options;
    options.TypedUnits = 1;
    const Lines out = convert(source, options, &input);
    // Stops the test on a short result, because the checks below index up to out[4].
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[1], "/*");
    EXPECT_EQ(out[2], "**    scales X");
    EXPECT_EQ(out[3], "*/");
    EXPECT_EQ(out[4], typedPrototype(t.tree.signatures.at("SCAL1"), &unit));
    EXPECT_EQ(out.back(), "*/");
    EXPECT_EQ(out[out.size() - 2], "**    done");
    EXPECT_NE(std::find(out.begin(), out.end(), "  for ( int I = 1; I <= N; I++ )"), out.end());
}

} // namespace
