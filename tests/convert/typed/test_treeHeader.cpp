// SPDX-License-Identifier: MIT
// Prototypes of the units of a tree and of callees outside it, the COMMON structs, and the
// header of a whole tree compiled by the C++ compiler against the runtime.
#include "convert/typed/treeHeader.h"

#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Scans each path and source pair on its own, with default options, and joins the results into one
// tree. The order of the pairs is kept in the list that is handed on, so a test that reads
// files[0].units[0] gets the first unit of the first source it gave.
TypedTree treeOf(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<TypedFile> scanned;
    for (const auto& [path, source] : files)
        scanned.push_back({path, scanTypedUnits(source, ConversionOptions())});
    // The scanned files are moved into the tree, so the local list must not be read after this
    // call.
    return buildTypedTree(std::move(scanned));
}

// The body decides the prototype as much as the declarations do. INFO and an element of IPIV are
// assigned, so neither may be const, while M, N and LDA are only read. A is merely handed to
// IDAMAX, which does not write it. J and JP are undeclared and so take FORTRAN's implicit INTEGER
// type.
const char* const dgetf2 = "      SUBROUTINE DGETF2( M, N, A, LDA, IPIV, INFO )\n"
                           "      INTEGER            INFO, LDA, M, N\n"
                           "      INTEGER            IPIV( * )\n"
                           "      DOUBLE PRECISION   A( LDA, * )\n"
                           "      INTEGER            IDAMAX\n"
                           "      INFO = 0\n"
                           "      IF( M.LT.0 ) INFO = -1\n"
                           "      IF( INFO.NE.0 ) THEN\n"
                           "         CALL XERBLA( 'DGETF2', -INFO )\n"
                           "         RETURN\n"
                           "      END IF\n"
                           "      DO 10 J = 1, MIN( M, N )\n"
                           "         JP = J - 1 + IDAMAX( M-J+1, A( J, J ), 1 )\n"
                           "         IPIV( J ) = JP\n"
                           "   10 CONTINUE\n"
                           "      END\n";
// The units differ in what their signatures need: results of type INTEGER, LOGICAL, CHARACTER and
// DOUBLE PRECISION, text of fixed and of assumed length, a dummy procedure, CHARACTER arrays, and
// a named and a blank COMMON. OUT is called by NOARGS but defined in neither source, so its
// parameters can come only from that call.
const char* const blas = "      INTEGER FUNCTION IDAMAX( N, DX, INCX )\n"
                         "      INTEGER INCX, N\n"
                         "      DOUBLE PRECISION DX( * )\n"
                         "      IDAMAX = 1\n"
                         "      END\n"
                         "      SUBROUTINE XERBLA( SRNAME, INFO )\n"
                         "      CHARACTER*(*) SRNAME\n"
                         "      INTEGER INFO\n"
                         "      WRITE( *, FMT = 9999 ) SRNAME, INFO\n"
                         " 9999 FORMAT( A, I4 )\n"
                         "      STOP\n"
                         "      END\n"
                         "      LOGICAL FUNCTION LSAME( CA, CB )\n"
                         "      CHARACTER CA, CB\n"
                         "      LSAME = CA.EQ.CB\n"
                         "      END\n"
                         "      CHARACTER*1 FUNCTION FIRST( S )\n"
                         "      CHARACTER*(*) S\n"
                         "      FIRST = S( 1:1 )\n"
                         "      END\n"
                         "      DOUBLE PRECISION FUNCTION APPLY( F, X, N )\n"
                         "      EXTERNAL F\n"
                         "      DOUBLE PRECISION F, X( N )\n"
                         "      COMMON /STATE/ CALLS, W( 4 )\n"
                         "      INTEGER CALLS\n"
                         "      CALLS = CALLS + 1\n"
                         "      APPLY = F( X( 1 ), N, X )\n"
                         "      END\n"
                         "      SUBROUTINE NAMES( LIST, N, ANY )\n"
                         "      CHARACTER*6 LIST( N )\n"
                         "      CHARACTER*(*) ANY( N )\n"
                         "      LIST( 1 ) = ANY( 1 )\n"
                         "      END\n"
                         "      SUBROUTINE NOARGS\n"
                         "      COMMON R\n"
                         "      CALL OUT( 1, 'A', R )\n"
                         "      END\n";

TEST(TreeHeaderTest, PrototypesOfTheTreeAndOfCalleesOutsideIt) {
    const TypedTree tree = treeOf({{"dgetf2.f", dgetf2}, {"blas.f", blas}});
    // Yields the text for a name, or "none" when the tree has no signature for it. A missing
    // signature then shows up as a failed comparison rather than a null dereference.
    const auto prototype = [&](const char* name) {
        const TypedSignature* signature = tree.signature(name);
        if (!signature)
            return std::string("none");
        const TypedUnit* unit = nullptr;
        // Keeps the first unit that matches, since the condition stops replacing the pointer once
        // it is set. For a callee without a unit, such as OUT, the pointer stays null and the
        // prototype is written without dummy names.
        for (const TypedFile& file : tree.files)
            for (const TypedUnit& u : file.units)
                unit = !unit && u.name == name ? &u : unit;
        return typedPrototype(*signature, unit);
    };
    // Array dummies come as restrict pointers with an underscore after their name, and scalars
    // come as references. Const is dropped exactly on IPIV and INFO, the two dummies that the body
    // assigns.
    EXPECT_EQ(prototype("DGETF2"),
              "void DGETF2( int const& M, int const& N, double const* __restrict A_, "
              "int const& LDA, int* __restrict IPIV_, int& INFO )");
    EXPECT_EQ(prototype("IDAMAX"),
              "int IDAMAX( int const& N, double const* __restrict DX_, int const& INCX )");
    // CHARACTER*(*) has no length of its own and gives str<0>, whereas the plain CHARACTER dummies
    // of LSAME below have length one and give str<1>.
    EXPECT_EQ(prototype("XERBLA"), "void XERBLA( f77::str<0> SRNAME, int const& INFO )");
    EXPECT_EQ(prototype("LSAME"), "bool LSAME( f77::str<1> CA, f77::str<1> CB )");
    EXPECT_EQ(prototype("FIRST"), "f77::chars<1> FIRST( f77::str<0> S )");
    // Mended: an element passed to a procedure dummy is its value (double const&), as the call
    // is written and as the functions handed in take their scalars; it was a pointer.
    EXPECT_EQ(prototype("APPLY"),
              "double APPLY( double (*F)(double const&, int const&, double const*), "
              "double const* __restrict X_, int const& N )");
    EXPECT_EQ(prototype("NOARGS"), "void NOARGS()");
    // CHARACTER arrays come as their bytes, whatever their length.
    EXPECT_EQ(prototype("NAMES"), "void NAMES( char* __restrict LIST_, int const& N, "
                                  "char const* __restrict ANY_ )");
    // Outside the tree: the types alone, every argument written.
    EXPECT_EQ(prototype("OUT"), "void OUT( int&, f77::str<0>, float& )");
    // Names that C++ reserves are written in upper case, as the statements write them.
    const TypedTree lower = treeOf({{"new.f", "      subroutine new( char, n )\n"
                                              "      character char\n"
                                              "      real n( * )\n"
                                              "      end\n"}});
    // The signature is looked up in upper case although the source is in lower case. Here new and
    // char would be keywords in C++, so they change to upper case, while n is harmless and keeps
    // its spelling.
    EXPECT_EQ(typedPrototype(*lower.signature("NEW"), &lower.files[0].units[0]),
              "void NEW( f77::str<1> CHAR, float const* __restrict n_ )");
    // Without its unit, a signature of the tree is written with the types alone too.
    EXPECT_EQ(typedParameterList(*tree.signature("IDAMAX"), nullptr),
              "int const&, double const*, int const&");
}

TEST(TreeHeaderTest, TheHeaderListsCommonsAndSortedPrototypes) {
    const TypedTree tree = treeOf({{"dgetf2.f", dgetf2}, {"blas.f", blas}});
    const std::string header = typedTreeHeader(tree);
    // The members of a COMMON struct follow the order of the statement, because that order is the
    // storage layout. CALLS is declared INTEGER; W has no type statement and is REAL by its first
    // letter, so W( 4 ) becomes four floats. A blank COMMON gets a struct name of its own.
    const std::string expected = "#pragma once\n"
                                 "#include <f77cxx/fortran.hpp>\n"
                                 "#include <complex>\n"
                                 "#include <cmath>\n"
                                 "#include <algorithm>\n"
                                 "\n"
                                 "struct f77_common_STATE_t {\n"
                                 "  int CALLS;\n"
                                 "  f77::fixed<float, 4> W;\n"
                                 "};\n"
                                 "extern f77_common_STATE_t f77_common_STATE;\n"
                                 "\n"
                                 "struct f77_common__BLNK__t {\n"
                                 "  float R;\n"
                                 "};\n"
                                 "extern f77_common__BLNK__t f77_common__BLNK_;\n"
                                 "\n";
    // Only the opening part is compared exactly. The prototypes that follow are checked by
    // position below, so adding a unit to the sources does not disturb this text.
    EXPECT_EQ(header.substr(0, expected.size()), expected);
    // The prototypes go by name and not by file: APPLY stands before DGETF2 although dgetf2.f is
    // the first file of the tree.
    const std::size_t apply = header.find("double APPLY(");
    const std::size_t dgetf2At = header.find("void DGETF2(");
    const std::size_t xerbla = header.find("void XERBLA(");
    EXPECT_NE(apply, std::string::npos);
    EXPECT_LT(apply, dgetf2At);
    EXPECT_LT(dgetf2At, xerbla);
    EXPECT_NE(header.find("void OUT( int&, f77::str<0>, float& );\n"), std::string::npos);
}

// The header of a tree must compile as the first thing every typed output includes.
TEST(TreeHeaderTest, TheHeaderCompiles) {
    // A nonzero status from the shell means that g++ was not found, and the test is then skipped
    // instead of failing.
    if (std::system("command -v g++ >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++";
    const TypedTree tree = treeOf({{"dgetf2.f", dgetf2}, {"blas.f", blas}});
    const std::string folder = testing::TempDir();
    // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file. The compiler started below therefore reads complete files.
    std::ofstream(folder + "/f77cxx.hpp") << typedTreeHeader(tree);
    // The header declares the COMMON structs extern, so this source supplies a definition of one.
    // The compiler then checks that the definition agrees with the declaration and that CALLS can
    // be returned as an int.
    std::ofstream(folder + "/uses.cpp") << "#include \"f77cxx.hpp\"\n"
                                           "f77_common_STATE_t f77_common_STATE;\n"
                                           "int main() { return f77_common_STATE.CALLS; }\n";
    // With -fsyntax-only nothing is linked or written, and -Werror turns a mere warning in the
    // header into a failure. The -I folder serves the runtime include, while f77cxx.hpp is found
    // beside uses.cpp. The single quotes keep paths with blanks in one piece.
    const std::string command = "g++ -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I '" +
                                std::string(F77CXX_RUNTIME_INCLUDE) + "' '" + folder + "/uses.cpp'";
    EXPECT_EQ(std::system(command.c_str()), 0) << typedTreeHeader(tree);
}

} // namespace
