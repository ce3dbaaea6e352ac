// SPDX-License-Identifier: MIT
// The tree over scanned files: signatures of its units and of callees outside it, written
// dummies decided over call chains, COMMON blocks, loop facts that depend on calls, and the
// first of two units of one name winning.
#include "convert/typed/writeAnalysis.h"

#include "convert/typed/unitScan.h"
#include "typedFacts.h"

#include <gtest/gtest.h>

namespace {

TypedTree treeOf(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<TypedFile> scanned;
    for (const auto& [path, source] : files)
        scanned.push_back({path, scanTypedUnits(source, ConversionOptions())});
    return buildTypedTree(std::move(scanned));
}

// "Scalar:I:w Array:D:r Text:C*1:r Procedure:None(...)"
std::string paramFacts(const TypedParam& param) {
    static const char* const shapes[] = {"Scalar", "Array", "Text", "Procedure"};
    std::string out = shapes[int(param.shape)];
    out += ':' + typeFacts(param.type);
    if (!param.charLength.empty())
        out += '*' + param.charLength;
    if (param.shape == TypedParam::Shape::Procedure) {
        out += '(';
        for (std::size_t k = 0; k < param.procedureParams.size(); ++k)
            out += (k ? " " : "") + paramFacts(param.procedureParams[k]);
        out += ')';
        return out;
    }
    out += param.written ? ":w" : ":r";
    return out;
}

std::string signatureFacts(const TypedTree& tree, const char* name) {
    const TypedSignature* signature = tree.signature(name);
    if (!signature)
        return "none";
    std::string out = signature->spelling + (signature->inTree ? " tree" : " outside");
    if (signature->kind == UnitKind::Function)
        out += " -> " + typeFacts(signature->result);
    out += ':';
    for (const TypedParam& param : signature->params)
        out += ' ' + paramFacts(param);
    return out;
}

TEST(WriteAnalysisTest, WritingPropagatesThroughACallChain) {
    // TOP passes X to MID, which passes it to LEAF, which assigns it; the other dummies are
    // only read along the same chain.
    const TypedTree tree = treeOf({
        {"top.f", "      SUBROUTINE TOP( X, N, V )\n"
                  "      DOUBLE PRECISION X, V( * )\n"
                  "      CALL MID( X, N, V )\n"
                  "      END\n"},
        {"mid.f", "      SUBROUTINE MID( Y, M, W )\n"
                  "      DOUBLE PRECISION Y, W( M )\n"
                  "      CALL LEAF( M, Y, W( 2 ) )\n"
                  "      END\n"},
        {"leaf.f", "      SUBROUTINE LEAF( K, Z, U )\n"
                   "      DOUBLE PRECISION Z, U( * )\n"
                   "      Z = U( K )\n"
                   "      END\n"},
    });
    EXPECT_EQ(signatureFacts(tree, "LEAF"), "LEAF tree: Scalar:I:r Scalar:D:w Array:D:r");
    EXPECT_EQ(signatureFacts(tree, "MID"), "MID tree: Scalar:D:w Scalar:I:r Array:D:r");
    EXPECT_EQ(signatureFacts(tree, "TOP"), "TOP tree: Scalar:D:w Scalar:I:r Array:D:r");
    EXPECT_TRUE(tree.files[0].units[0].find("X")->written);
    EXPECT_FALSE(tree.files[0].units[0].find("N")->written);
}

TEST(WriteAnalysisTest, ACalleeOutsideTheTreeWritesAllItsArguments) {
    const TypedTree tree = treeOf({
        {"a.f", "      SUBROUTINE A( N, X, S, T, Q, F )\n"
                "      INTEGER N\n"
                "      DOUBLE PRECISION X( N ), T, DLAMCH, ANORM\n"
                "      CHARACTER*(*) S\n"
                "      LOGICAL Q\n"
                "      EXTERNAL F\n"
                "      T = DLAMCH( 'E' ) + ANORM( N, X )\n"
                "      CALL OUT( N, X, X( 2 ), S, 'C', S( 1:1 ), N+1, 2.0, Q, F, T )\n"
                "      CALL OUT( T )\n"
                "      CALL F( N, X )\n"
                "      END\n"},
    });
    // From its first call; the second call changes nothing.
    EXPECT_EQ(signatureFacts(tree, "OUT"),
              "OUT outside: Scalar:I:w Array:D:w Array:D:w Text:C**:w Text:C**:w Text:C**:w "
              "Scalar:I:w Scalar:R:w Scalar:L:w Procedure:None() Scalar:D:w");
    EXPECT_EQ(signatureFacts(tree, "DLAMCH"), "DLAMCH outside -> D: Text:C**:w");
    EXPECT_EQ(signatureFacts(tree, "ANORM"), "ANORM outside -> D: Scalar:I:w Array:D:w");
    // A procedure dummy gets no signature of its own; its parameters come from its calls and
    // are read-only.
    EXPECT_EQ(signatureFacts(tree, "F"), "none");
    EXPECT_EQ(signatureFacts(tree, "A"),
              "A tree: Scalar:I:w Array:D:w Text:C**:w Scalar:D:w Scalar:L:w "
              "Procedure:None(Scalar:I:r Array:D:r)");
}

TEST(WriteAnalysisTest, AProcedureDummyPassedOnTakesTheParametersOfItsCallee) {
    const TypedTree tree = treeOf({
        {"p.f", "      SUBROUTINE OUTER( G, Y )\n"
                "      EXTERNAL G\n"
                "      CALL INNER( G, Y )\n"
                "      END\n"
                "      SUBROUTINE INNER( F, X )\n"
                "      EXTERNAL F\n"
                "      CALL F( X, 2 )\n"
                "      END\n"},
    });
    EXPECT_EQ(signatureFacts(tree, "INNER"),
              "INNER tree: Procedure:None(Scalar:R:r Scalar:I:r) Scalar:R:r");
    EXPECT_EQ(signatureFacts(tree, "OUTER"),
              "OUTER tree: Procedure:None(Scalar:R:r Scalar:I:r) Scalar:R:r");
}

TEST(WriteAnalysisTest, AnUntypedUnitMayWriteAllItsArguments) {
    // The scan reads no statement of a unit once it is left untyped, so its writes are not
    // known; its declarations still are.
    const TypedTree tree = treeOf({
        {"z.f", "      SUBROUTINE ZUSE( N, X, Z )\n"
                "      COMPLEX Z\n"
                "      DOUBLE PRECISION X( * )\n"
                "      EQUIVALENCE ( Y, W )\n"
                "      COMMON /LATE/ K\n"
                "      Y = X( N )\n"
                "      END\n"},
        {"t.f", "      SUBROUTINE T( M, V )\n"
                "      DOUBLE PRECISION V( * )\n"
                "      CALL ZUSE( M, V, 1.0 )\n"
                "      END\n"},
    });
    EXPECT_EQ(signatureFacts(tree, "ZUSE"), "ZUSE tree: Scalar:I:w Array:D:w Scalar:Z:w");
    EXPECT_EQ(signatureFacts(tree, "T"), "T tree: Scalar:I:w Array:D:w");
    // Nor does it give a COMMON block its layout.
    EXPECT_EQ(tree.commons.count("LATE"), 0u);
}

TEST(WriteAnalysisTest, TheFirstUnitOfANameWins) {
    const TypedTree tree = treeOf({
        {"SRC/dgetrf.f", "      SUBROUTINE DGETRF( M, INFO )\n      INFO = M\n      END\n"},
        {"SRC/VARIANTS/dgetrf.f", "      SUBROUTINE DGETRF( M, INFO )\n      M = 0\n      END\n"},
        {"use.f", "      SUBROUTINE USE( K )\n      CALL DGETRF( 3, K )\n      END\n"},
    });
    EXPECT_EQ(signatureFacts(tree, "DGETRF"), "DGETRF tree: Scalar:I:r Scalar:I:w");
    EXPECT_EQ(signatureFacts(tree, "USE"), "USE tree: Scalar:I:w");
    // The second copy keeps its own facts for its own output.
    EXPECT_TRUE(tree.files[1].units[0].find("M")->written);
}

TEST(WriteAnalysisTest, CommonBlocksTakeTheFirstDeclaringUnit) {
    const TypedTree tree = treeOf({
        {"one.f", "      SUBROUTINE ONE\n"
                  "      COMMON /WORK/ A( 10 ), N\n"
                  "      COMMON B\n"
                  "      END\n"},
        {"two.f", "      SUBROUTINE TWO\n"
                  "      COMMON /WORK/ X( 5 ), Y( 5 ), K\n"
                  "      END\n"},
    });
    ASSERT_EQ(tree.commons.size(), 2u);
    const TypedCommon& work = tree.commons.at("WORK");
    EXPECT_EQ(work.definingFile, "one.f");
    ASSERT_EQ(work.members.size(), 2u);
    EXPECT_EQ(work.members[0].spelling, "A");
    EXPECT_EQ(work.members[1].spelling, "N");
    EXPECT_EQ(tree.commons.at("_BLNK_").members.at(0).spelling, "B");
}

struct InvariantCase {
    const char* body; // statements of a loop «DO 10 I = 1, N» over dummies N, X and local K
    bool invariant;
};

TEST(WriteAnalysisTest, LoopBoundsAreInvariantUnlessTheBodyMayWriteThem) {
    const InvariantCase cases[] = {
        {"      X( I ) = 0\n", true},
        {"      N = N - 1\n", false},
        {"      CALL SETS( N )\n", false},  // SETS writes its dummy
        {"      CALL READS( N )\n", true},  // READS only reads it
        {"      CALL OUTER( N )\n", false}, // outside the tree: writes all
        {"      CALL OUTER( K )\n", true},
        {"      CALL SETS( K )\n", true},
        {"      IF( I.GT.1 ) CALL SETS( N )\n", false},
    };
    for (const InvariantCase& c : cases) {
        const std::string source = std::string("      SUBROUTINE L( N, X )\n"
                                               "      REAL X( * )\n"
                                               "      DO 10 I = 1, N\n") +
                                   c.body +
                                   "   10 CONTINUE\n"
                                   "      CALL SETS( N )\n"
                                   "      END\n";
        const TypedTree tree = treeOf({
            {"l.f", source},
            {"s.f", "      SUBROUTINE SETS( M )\n      M = 1\n      END\n"
                    "      SUBROUTINE READS( M )\n      X = M\n      END\n"},
        });
        const std::vector<LoopFacts>& loops = tree.files[0].units[0].loops;
        ASSERT_EQ(loops.size(), 1u) << c.body;
        EXPECT_EQ(loops[0].boundsInvariant, c.invariant) << c.body;
    }
    // A bound in COMMON may change with any call of the body.
    const TypedTree tree = treeOf({
        {"c.f", "      SUBROUTINE C\n"
                "      COMMON /SIZES/ N\n"
                "      DO 10 I = 1, N\n"
                "      CALL READS( I )\n"
                "   10 CONTINUE\n"
                "      END\n"
                "      SUBROUTINE READS( M )\n      X = M\n      END\n"},
    });
    EXPECT_FALSE(tree.files[0].units[0].loops.at(0).boundsInvariant);
}

} // namespace
