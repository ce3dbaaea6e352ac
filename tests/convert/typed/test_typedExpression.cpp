// SPDX-License-Identifier: MIT
// Typed expressions: names in their spelling, array elements and substrings, arguments passed
// as the callee takes them, intrinsics, numbers, powers and operators, over units built here.
#include "convert/typed/typedExpression.h"

#include "convert/options.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using T = TypedType;
using Shape = TypedParam::Shape;

// Enters a name as a scan would: the table key is in upper case, the name keeps the spelling
// given. The returned reference points into the unit's list, which may move its elements when it
// grows, so callers set the extra fields before they add the next name.
TypedName& addName(TypedUnit& unit, const std::string& spelling, TypedType type, int rank = 0) {
    std::string upper = spelling;
    for (char& c : upper)
        c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    // The place is taken before the push, when the size still equals the position the new name
    // will get.
    unit.index[upper] = unit.names.size();
    TypedName name;
    name.spelling = spelling;
    name.type = type;
    // Only the last dimension is assumed-size: rank 2 gives the upper bounds N and *, rank 1 gives
    // * alone, and rank 0 leaves a scalar without bounds.
    for (int k = 0; k < rank; ++k)
        name.bounds.push_back({"", k + 1 == rank ? "*" : "N"});
    unit.names.push_back(name);
    return unit.names.back();
}

// Makes an empty subroutine with FORTRAN's default implicit types, so that names added as Implicit
// can still be given a type.
TypedUnit makeUnit(const std::string& name) {
    TypedUnit unit;
    unit.kind = UnitKind::Subroutine;
    unit.name = name;
    unit.spelling = name;
    for (std::size_t c = 0; c < 26; ++c)
        unit.implicitTypes[c] = (c >= 'I' - 'A' && c <= 'N' - 'A') ? T::Integer : T::Real;
    return unit;
}

TypedParam param(TypedType type, Shape shape, bool written) {
    TypedParam p;
    p.type = type;
    p.shape = shape;
    p.written = written;
    return p;
}

// Registers a callee under its upper-case name but keeps its spelling apart, as calls are written
// in the callee's spelling. A result of None makes it a subroutine. The entry is marked as lying
// in the tree, like a procedure whose source was scanned.
void addSignature(TypedTree& tree, const std::string& spelling, TypedType result,
                  std::initializer_list<TypedParam> params) {
    std::string upper = spelling;
    for (char& c : upper)
        c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    TypedSignature& s = tree.signatures[upper];
    s.name = upper;
    s.spelling = spelling;
    s.kind = result == T::None ? UnitKind::Subroutine : UnitKind::Function;
    s.result = result;
    s.params = params;
    s.inTree = true;
}

// The facts of a DGETF2-like unit and of the procedures it calls.
struct Facts {
    TypedTree tree;
    TypedUnit unit = makeUnit("DGETF2");
    // A second unit over the same tree, needed because in it ABS is an array. One unit cannot show
    // ABS both as the intrinsic and as an array.
    TypedUnit other = makeUnit("OTHER");

    // Builds the tables by hand so that each rule can be tested without relying on the scan. The
    // expected texts below depend on these exact types, ranks and written flags, so a change here
    // can alter the outcome of many cases.
    Facts() {
        for (const char* n : {"M", "N", "LDA", "INFO", "I", "J", "JP"})
            addName(unit, n, T::Integer);
        addName(unit, "A", T::Double, 2);
        addName(unit, "IPIV", T::Integer, 1);
        // Spelled in lower case on purpose: statements that say DX must come out with dx.
        addName(unit, "dx", T::Double, 1);
        addName(unit, "new", T::Integer);
        // Lower bounds other than 1 show where a whole array starts. Passed to a scalar dummy, W
        // has to become W(0,-1) and not W(1,1).
        TypedName& w = addName(unit, "W", T::Integer, 2);
        w.bounds[0].lower = "0";
        w.bounds[1].lower = "-1";
        for (const char* n : {"SFMIN", "X", "Y"})
            addName(unit, n, T::Double);
        // Its type is left to the implicit rule, which makes R a REAL. Cases such as J**R becoming
        // std::pow(float(J),R) depend on that lookup.
        addName(unit, "R", T::Implicit);
        addName(unit, "L", T::Logical);
        // A PARAMETER has a name but no storage that a callee may write. Passed to a written dummy
        // it must go through f77::tmp, although it looks like a variable.
        TypedName& one = addName(unit, "ONE", T::Double);
        one.isParameter = true;
        one.parameterValue = "1.0D+0";
        TypedName& nb = addName(unit, "NB", T::Integer);
        nb.isParameter = true;
        nb.parameterValue = "64";
        // S is a scalar, so S(I:J) is a substring. C on the next line is an array of texts, where
        // the first parentheses select an element and only a second pair is a substring.
        addName(unit, "S", T::Character).charLength = "10";
        addName(unit, "C", T::Character, 1).charLength = "4";
        // A call of F is left as F(X), neither indexed like an array nor given addresses like the
        // arguments of a callee.
        TypedName& f = addName(unit, "F", T::Double);
        f.statementFunction = true;
        f.statementFunctionArguments = {"X"};
        f.statementFunctionBody = "X+1";
        addName(unit, "IDAMAX", T::Integer).calledAsFunction = true;
        // The unit spells it foo and the signature below spells it Foo. The calls must come out as
        // Foo, so the callee's spelling wins.
        addName(unit, "foo", T::Implicit).calledAsSubroutine = true;
        TypedName& fun = addName(unit, "FUN", T::Double);
        // The place counts from zero, so 5 refers to the sixth parameter in the signature of
        // DGETF2 below. That entry says how FUN takes its arguments.
        fun.argument = 5;
        fun.external = true;
        // A type statement leaves an intrinsic intrinsic; a dummy procedure hides it.
        TypedName& dsqrt = addName(unit, "DSQRT", T::Double);
        dsqrt.external = true;
        dsqrt.calledAsFunction = true;
        TypedName& cosine = addName(unit, "COS", T::Real);
        // As a dummy argument COS is the caller's procedure, so COS(R) must stay as it is instead
        // of turning into std::cos. The signature of DGETF2 ends at place 5 and describes no
        // parameters for it.
        cosine.argument = 6;
        cosine.external = true;
        addName(unit, "DSIN", T::Double).intrinsic = true;
        // ABS is an array here, not the intrinsic.
        addName(other, "ABS", T::Real, 1);
        addName(other, "K", T::Integer);

        // The second parameter is an array that is not written. An element given there is passed
        // by its address, while the two scalars are passed as plain values.
        addSignature(tree, "IDAMAX", T::Integer,
                     {param(T::Integer, Shape::Scalar, false),
                      param(T::Double, Shape::Array, false),
                      param(T::Integer, Shape::Scalar, false)});
        addSignature(
            tree, "XERBLA", T::None,
            {param(T::Character, Shape::Text, false), param(T::Integer, Shape::Scalar, false)});
        // Both arrays are written, so a mere value handed to one of them needs a temporary that
        // the callee can store into.
        addSignature(tree, "DSWAP", T::None,
                     {param(T::Integer, Shape::Scalar, false), param(T::Double, Shape::Array, true),
                      param(T::Integer, Shape::Scalar, false), param(T::Double, Shape::Array, true),
                      param(T::Integer, Shape::Scalar, false)});
        // The scalar factor is only read and therefore takes an expression such as ONE/A(J,J)
        // directly, in contrast to the written array next to it.
        addSignature(tree, "DSCAL", T::None,
                     {param(T::Integer, Shape::Scalar, false),
                      param(T::Double, Shape::Scalar, false), param(T::Double, Shape::Array, true),
                      param(T::Integer, Shape::Scalar, false)});
        // Its dummy is written: an expression reaches it through a temporary.
        addSignature(tree, "Foo", T::None, {param(T::Integer, Shape::Scalar, true)});
        // The unit has no name DLAMCH, so its DOUBLE PRECISION result can come only from here. The
        // letter D alone would make it REAL.
        addSignature(tree, "DLAMCH", T::Double, {param(T::Character, Shape::Text, false)});
        // The unit's own header: FUN, its sixth dummy, takes an array and a scalar.
        TypedParam function = param(T::Double, Shape::Procedure, false);
        // The array comes first and the scalar second. This is why FUN(X,1.5) becomes
        // FUN(&X,1.5f): X is passed by address and the number by value.
        function.procedureParams = {param(T::Double, Shape::Array, false),
                                    param(T::Double, Shape::Scalar, false)};
        addSignature(tree, "DGETF2", T::None,
                     {param(T::Integer, Shape::Scalar, false),
                      param(T::Integer, Shape::Scalar, false), param(T::Double, Shape::Array, true),
                      param(T::Integer, Shape::Scalar, false),
                      param(T::Integer, Shape::Array, true), function});
        // Takes a procedure as its first argument. A dummy procedure such as FUN can be handed on
        // by name, whereas the intrinsic DSIN cannot be written there.
        addSignature(
            tree, "SOLVE", T::None,
            {param(T::Double, Shape::Procedure, false), param(T::Double, Shape::Array, false)});
    }
    TypedScope scope() const { return {tree, unit}; }
    TypedScope otherScope() const { return {tree, other}; }
};

// The input is masked text, in which the character \x01 stands in the place of a character
// constant. The rewriting therefore never sees the contents of a constant.
struct FinishCase {
    const char* masked;
    const char* expected;
};

// Finishes a copy of each text in place and compares it exactly, blanks included. The masked input
// is added to the message, since one test runs many cases through the same check.
void expectFinished(const TypedScope& scope, std::initializer_list<FinishCase> cases) {
    for (const FinishCase& c : cases) {
        std::string text = c.masked;
        typedFinish(text, scope);
        EXPECT_EQ(text, c.expected) << c.masked;
    }
}

// Texts that are already C++ have to pass through unchanged, among them loop headers, goto and
// return, because the statements arrive partly converted. Only what is still FORTRAN changes: .LT.
// in either case, or the MIN(M,N) inside the range header. Empty text and a sign without an
// operand must neither fail nor gain anything.
TEST(TypedExpression, WritesStatementsAsTheRulesLeaveThem) {
    const Facts facts;
    expectFinished(facts.scope(), {
                                      {"A(J+I,J)=A(J+I,J)/A(J,J)", "A(J+I,J)=A(J+I,J)/A(J,J)"},
                                      {"if(M<0)", "if(M<0)"},
                                      {"if(M.LT.0.OR.N.lt.0)", "if(M<0||N<0)"},
                                      {"else if(INFO.EQ.0)", "else if(INFO==0)"},
                                      {"while(.NOT.L)", "while(!L)"},
                                      {"return", "return"},
                                      {"return INFO", "return INFO"},
                                      {"for ( int J = 1; J <= std::min( M, N ); J++ )",
                                       "for ( int J = 1; J <= std::min( M, N ); J++ )"},
                                      {"for ( int J : f77::range( 1, MIN(M,N), NB ) )",
                                       "for ( int J : f77::range( 1, std::min(M,N), NB ) )"},
                                      {"goto L10;", "goto L10;"},
                                      {"  X = Y  ", "  X = Y  "},
                                      // A sign with nothing after it, at the end of the text.
                                      {"X = Y+-", "X = Y+-"},
                                      {"X*-", "X*-"},
                                      {"", ""},
                                  });
}

// Z is unknown to the unit and is left alone. X1D0 is one name: reading the number 1D0 out of its
// tail would turn it into X1e0.
TEST(TypedExpression, WritesNamesInTheirSpelling) {
    const Facts facts;
    expectFinished(facts.scope(), {
                                      {"DX(I) = 0", "dx(I) = 0"},
                                      {"FOO(N)", "Foo(N)"},
                                      {"X = Z", "X = Z"},
                                      {"X = X1D0", "X = X1D0"},
                                      // The pass escapes a reserved word before: NEW stays.
                                      {"NEW = NEW+1", "NEW = NEW+1"},
                                  });
}

// The form of an argument depends on both sides, on what the argument is and on how the signature
// takes it. In IDAMAX( M-J+1, A( J, J ), 1 ) the second parameter is an array, so the element
// gains an ampersand, while the scalars stay. In FOO(N-1) the scalar is written, so the value is
// wrapped in f77::tmp, but FOO(J) passes the variable so that the caller sees the change.
TEST(TypedExpression, PassesArgumentsAsTheCalleeTakesThem) {
    const Facts facts;
    expectFinished(
        facts.scope(),
        {
            {"XERBLA(\x01,-INFO)", "XERBLA(\x01,-INFO)"},
            {"JP = J - 1 + IDAMAX( M-J+1, A( J, J ), 1 )",
             "JP = J - 1 + IDAMAX( M-J+1, &A( J, J ), 1 )"},
            {"DSWAP(N,A(J,1),LDA,A(JP,1),LDA)", "DSWAP(N,&A(J,1),LDA,&A(JP,1),LDA)"},
            {"DSCAL(M-J,ONE/A(J,J),A(J+1,J),1)", "DSCAL(M-J,ONE/A(J,J),&A(J+1,J),1)"},
            // A whole array as itself, scalars to array dummies by their address.
            {"DSWAP(N,A,1,dx,1)", "DSWAP(N,A,1,dx,1)"},
            {"DSWAP(1,X,1,Y,1)", "DSWAP(1,&X,1,&Y,1)"},
            // Values to a written dummy go through a temporary; an element is written itself.
            {"DSWAP(1,X+1,1,ONE,1)", "DSWAP(1,f77::tmp(X+1),1,f77::tmp(ONE),1)"},
            {"FOO(N-1)", "Foo(f77::tmp(N-1))"},
            {"FOO(NB)", "Foo(f77::tmp(NB))"},
            {"FOO(3)", "Foo(f77::tmp(3))"},
            {"FOO(IPIV(J))", "Foo(IPIV(J))"},
            {"FOO(J)", "Foo(J)"},
            // A whole array to a scalar dummy: its first element, from its lower bounds.
            {"FOO(IPIV)", "Foo(IPIV(1))"},
            {"FOO(W)", "Foo(W(0,-1))"},
            {"X = DLAMCH(\x01)", "X = DLAMCH(\x01)"},
            {"SOLVE(FUN,dx)", "SOLVE(FUN,dx)"},
            // A dummy procedure takes them as the unit's header declares it.
            {"X = FUN(X,1.5)", "X = FUN(&X,1.5f)"},
            {"X = FUN(A(1,J),Y)", "X = FUN(&A(1,J),Y)"},
            // Arguments are written too.
            {"FOO(MAX(1,N)**2)", "Foo(f77::tmp(f77::pow(std::max(1,N),2)))"},
        });
}

// A FORTRAN constant without a D exponent is single precision, whereas an unmarked C++ one is
// double, so 0.1 needs the f. A D exponent becomes e without a suffix and stays double. Leading
// zeros must go, because 010 means ten in FORTRAN but is octal eight in C++.
TEST(TypedExpression, WritesNumbersInFortransPrecision) {
    const Facts facts;
    expectFinished(facts.scope(), {
                                      {"X = 0.1", "X = 0.1f"},
                                      {"X = 1.E5", "X = 1.E5f"},
                                      {"X = 2.", "X = 2.f"},
                                      {"X = .5e-3", "X = .5e-3f"},
                                      {"X = 1.0D+0", "X = 1.0e+0"},
                                      {"X = 1d0", "X = 1e0"},
                                      {"J = 010", "J = 10"},
                                      {"J = 0", "J = 0"},
                                      // Written once already: the suffix stays alone.
                                      {"X = 0.1f", "X = 0.1f"},
                                  });
}

// An integer exponent goes to f77::pow and a real one to std::pow. The base of J**R is cast
// because std::pow of an int and a float computes in double. Powers group from the right: 2**3**2
// is 2**9, which is 512, and not 8**2, which is 64. A leading minus stays outside the power.
TEST(TypedExpression, WritesPowersByTheirExponentsType) {
    const Facts facts;
    expectFinished(facts.scope(),
                   {
                       {"X**2", "f77::pow(X,2)"},
                       {"X**N", "f77::pow(X,N)"},
                       {"X**(N-1)", "f77::pow(X,(N-1))"},
                       {"X**-1", "f77::pow(X,-1)"},
                       {"X**Y", "std::pow(X,Y)"},
                       {"X**2.5D0", "std::pow(X,2.5e0)"},
                       {"R**0.5", "std::pow(R,0.5f)"},
                       // An integer base of a real power computes in the power's type.
                       {"J**R", "std::pow(float(J),R)"},
                       {"A(I,J)**2", "f77::pow(A(I,J),2)"},
                       {"ABS(X)**2", "f77::pow(std::abs(X),2)"},
                       {"-X**2+1", "-f77::pow(X,2)+1"},
                       {"2**N**2", "f77::pow(2,f77::pow(N,2))"},
                       {"X**Y**2", "std::pow(X,f77::pow(Y,2))"},
                       {"Y = (X+1)**M*2", "Y = f77::pow((X+1),M)*2"},
                   });
}

// Parentheses appear where C++ would group differently. For M equal to 5, .NOT.M.EQ.1 is true, yet
// !M==1 compares 0 with 1 and is false. With L false, L.AND.L.EQV.L is true, but L&&L==L would be
// false, since && binds looser than ==. The pair in L||(L&&L) changes no value but avoids a
// warning of g++ under -Wall.
TEST(TypedExpression, WritesOperatorsAsCBindsThem) {
    const Facts facts;
    expectFinished(facts.scope(), {
                                      {"1.EQ.2", "1==2"},
                                      {"L = .TRUE.", "L = true"},
                                      {"L = .false.", "L = false"},
                                      {"L.NEQV..FALSE.", "L!=false"},
                                      {".NOT.L.AND.M.GT.0", "!L&&M>0"},
                                      // .NOT. binds looser than a comparison in FORTRAN.
                                      {".NOT.M.EQ.0", "!(M==0)"},
                                      {".NOT.(M.EQ.0)", "!(M==0)"},
                                      // .EQV. binds loosest.
                                      {"L.EQV.M.GT.0", "L==(M>0)"},
                                      {"L.AND.L.EQV.L", "(L&&L)==L"},
                                      {"L.OR.L.AND.L", "L||(L&&L)"},
                                      {"M .GE. N .AND. L", "M >= N && L"},
                                      {"X.NE.Y", "X!=Y"},
                                  });
}

// std::max takes two arguments of one type, so MAX(M,N) may use it, while the mixed MAX(M,X) and
// the three-way MAX(1,M,N) go to f77::max. The old specific names carry a conversion: MAX1
// compares reals and gives an integer, AMIN0 compares integers and gives a real, hence the casts
// around them.
TEST(TypedExpression, WritesIntrinsicsInTheirTypedForms) {
    const Facts facts;
    expectFinished(facts.scope(), {
                                      {"ABS(X)", "std::abs(X)"},
                                      {"DSQRT(X)+SQRT(R)", "std::sqrt(X)+std::sqrt(R)"},
                                      {"ATAN2(Y,X)", "std::atan2(Y,X)"},
                                      {"MAX(M,N)", "std::max(M,N)"},
                                      {"MIN(X,0.5D0)", "std::min(X,0.5e0)"},
                                      {"MAX(M,X)", "f77::max(M,X)"},
                                      {"MAX(1,M,N)", "f77::max(1,M,N)"},
                                      {"MAX0(1,M)", "std::max(1,M)"},
                                      {"MAX1(X,Y)", "int(std::max(X,Y))"},
                                      {"AMIN0(M,N)", "float(std::min(M,N))"},
                                      {"MOD(J,2)", "f77::mod(J,2)"},
                                      {"SIGN(ONE,X)", "f77::sign(ONE,X)"},
                                      {"ISIGN(1,J)", "f77::sign(1,J)"},
                                      {"NINT(X)", "f77::nint(X)"},
                                      {"INT(X)", "int(X)"},
                                      {"REAL(J)", "float(J)"},
                                      {"DBLE(R)", "double(R)"},
                                      {"DIM(X,Y)", "f77::fdim(X,Y)"},
                                      {"AINT(R)+ANINT(R)", "f77::aint(R)+f77::anint(R)"},
                                      {"DPROD(R,R)", "f77::dprod(R,R)"},
                                      {"LEN(S)", "f77::len(S)"},
                                      {"ICHAR(S(1:1))", "f77::ichar(S(1,1))"},
                                      {"INDEX(S,\x01)", "f77::index(S,\x01)"},
                                      {"LGE(S,\x01)", "f77::lge(S,\x01)"},
                                      {"DSQRT(X)", "std::sqrt(X)"},
                                      {"COS(R)", "COS(R)"},
                                      {"CEILING(X)+FLOOR(R)", "f77::ceiling(X)+f77::floor(R)"},
                                      // Blanks inside a dotted operator, as fixed form allows them.
                                      {"(M.LT.N) .AND .( . NOT.L)", "(M<N) &&( !L)"},
                                      {"L = . TRUE.", "L = true"},
                                  });
    // A unit's array named like an intrinsic is an array.
    expectFinished(facts.otherScope(), {
                                           {"ABS(K) = 1", "ABS(K) = 1"},
                                           {"X = ABS(K)**2", "X = f77::pow(ABS(K),2)"},
                                       });
}

// A missing first bound becomes 1 and a missing last one becomes the length, so S(I+1:) gives
// S(I+1,f77::len(S)). A chain of concatenations turns into a single f77::cat with all its
// operands. Comparing two bare literals in C++ would compare addresses, so the first is wrapped.
TEST(TypedExpression, WritesSubstringsAndStatementFunctions) {
    const Facts facts;
    expectFinished(facts.scope(),
                   {
                       {"S(I:J)", "S(I,J)"},
                       {"S(:J)", "S(1,J)"},
                       {"S(I+1:)", "S(I+1,f77::len(S))"},
                       {"C(I)(2:3)", "C(I)(2,3)"},
                       {"C(I)", "C(I)"},
                       {"S = \x01", "S = \x01"},
                       {"S = S(2:)//\x01//C(I)", "S = f77::cat(S(2,f77::len(S)),\x01,C(I))"},
                       {"XERBLA(\x01//S(1:2),INFO)", "XERBLA(f77::cat(\x01,S(1,2)),INFO)"},
                       {"S(1:2)//\x01.EQ.\x01", "f77::cat(S(1,2),\x01)==\x01"},
                       // Two literals compare as CHARACTER values, not as pointers.
                       {"\x01.EQ.\x01", "f77::str<0>(\x01)==\x01"},
                       {"S.LT.\x01", "S<\x01"},
                       {"Y = F(X)+1", "Y = F(X)+1"},
                   });
}

TEST(TypedExpression, TypesExpressionsByFortransRules) {
    const Facts facts;
    // The mixed cases follow the usual promotion: M/2*R divides integers first but is REAL as a
    // whole, and R*X is DOUBLE PRECISION. Implicit is the answer when no type can be told, both
    // for the unknown name Z and for the unfinished text A(1, at the end.
    const struct {
        const char* masked;
        TypedType type;
    } cases[] = {
        {"M+N", T::Integer},         {"M/2*R", T::Real},
        {"R*X", T::Double},          {"1.5", T::Real},
        {"1.5D0", T::Double},        {"M.GT.0", T::Logical},
        {".NOT.L", T::Logical},      {"S", T::Character},
        {"\x01", T::Character},      {"IDAMAX(N,dx,1)", T::Integer},
        {"DLAMCH(\x01)", T::Double}, {"MAX(M,R)", T::Real},
        {"NINT(X)", T::Integer},     {"DBLE(M)", T::Double},
        {"ABS(R)", T::Real},         {"A(I,J)**2", T::Double},
        {"M**0.5", T::Real},         {"F(X)", T::Double},
        {"S(1:2)", T::Character},    {"Z", T::Implicit},
        {"A(1,", T::Implicit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedExpressionType(c.masked, facts.scope()), c.type) << c.masked;
}

// Here the input is unmasked FORTRAN text, unlike the cases above. Character constants must come
// back as C++ strings with their contents untouched, even when they look like an intrinsic call or
// a power.
TEST(TypedExpression, CodeOfFortranTextKeepsItsConstants) {
    const Facts facts;
    EXPECT_EQ(typedCode("N*2+1", facts.scope()), "N*2+1");
    EXPECT_EQ(typedCode("1.0D0/3", facts.scope()), "1.0e0/3");
    EXPECT_EQ(typedCode("MAX(1,N)", facts.scope()), "std::max(1,N)");
    // A constant is never read as code.
    EXPECT_EQ(typedCode("'MAX(1,2)**2'", facts.scope()), "\"MAX(1,2)**2\"");
    EXPECT_EQ(typedCode("XERBLA('DGETF2',-INFO)", facts.scope()), "XERBLA(\"DGETF2\",-INFO)");
}

TEST(TypedExpression, SaysWhichTextsItCannotWrite) {
    const Facts facts;
    // Concatenation is written (f77::cat) since the runtime has it: no more a "//" line.
    EXPECT_TRUE(typedCanWrite("S = S(1:2)//\x01", facts.scope()));
    // These two are ordinary statements that must not be refused: the answer no is meant for
    // particular forms, not for anything that holds a division or a constant.
    EXPECT_TRUE(typedCanWrite("X = Y/2", facts.scope()));
    EXPECT_TRUE(typedCanWrite("S = \x01", facts.scope()));
    // The colon selects a section of an integer array, not a substring, and such an assignment to
    // several elements has no typed form.
    EXPECT_FALSE(typedCanWrite("IPIV(1:3) = 0", facts.scope()));
    EXPECT_FALSE(typedCanWrite("J = MAXLOC(dx(1:N),1)", facts.scope()));
    // DSIN is handed over as a procedure here, which is refused. Calling it, as the next line
    // does, is allowed because the call becomes an ordinary function call.
    EXPECT_FALSE(typedCanWrite("SOLVE(DSIN,dx)", facts.scope()));
    EXPECT_TRUE(typedCanWrite("X = DSIN(X)", facts.scope()));
    // C is an array, so its first parentheses with a colon select a section of elements. In the
    // next line C(I) picks the element first, and the colon then selects characters within it.
    EXPECT_FALSE(typedCanWrite("C(1:2) = \x01", facts.scope()));
    EXPECT_TRUE(typedCanWrite("C(I)(1:2) = S(2:3)", facts.scope()));
}

} // namespace

namespace {

// The unit of the expressions below: a few variables of every type, with values.
struct Variable {
    // The name is used in both generated programs; with a v in front it also names the volatile
    // copy that holds the starting value.
    const char* name;
    TypedType type;
    const char* value; // FORTRAN constant; the C++ one is its typedCode
};
const Variable variables[] = {
    {"I", T::Integer, "7"},        {"J", T::Integer, "-3"},     {"N", T::Integer, "5"},
    {"X", T::Real, "1.1"},         {"Y", T::Real, "-0.7"},      {"D", T::Double, "2.5D0"},
    {"E", T::Double, "0.3D0"},     {"L", T::Logical, ".TRUE."}, {"S", T::Character, "'ABCDEF'"},
    {"LF", T::Logical, ".FALSE."},
};

// Expressions of every kind the typed writing rewrites; each is computed by gfortran and by the
// C++ that typedCode writes for it.
const char* const computedExpressions[] = {
    "X**3",
    "X**N",
    "D**(-2)",
    "D**J",
    "ABS(Y)**X",
    "I**2",
    "2**N**2/1000",
    "-X**2",
    "2.0**(-3)",
    "E**0.5",
    "I**0.5",
    "I/2*X",
    "X*0.1+D",
    "0.1D0*3",
    "1.E-1*I",
    ".5*X+1.5E3",
    "MOD(I,N)",
    "MOD(J,N)",
    "MOD(X,0.3)",
    "SIGN(X,Y)",
    "ISIGN(I,J)",
    "NINT(D)",
    "INT(Y*10)",
    "MAX(I,J,N)",
    "MIN(X,D)",
    "MAX(X,Y)",
    "DBLE(X)*E",
    "REAL(D)/3",
    "FLOAT(I)/3",
    "SQRT(X)",
    "EXP(Y)",
    "LOG(D)",
    "ATAN2(Y,X)",
    "ABS(J)",
    "DIM(X,Y)",
    "DPROD(X,Y)",
    "ANINT(D)",
    "AINT(Y)",
    "LEN(S)",
    "INDEX(S,'CD')",
    "ICHAR(S(2:2))",
    "LEN_TRIM(S(2:))",
    ".NOT.L.EQV.I.GT.J",
    ".NOT.I.EQ.J.AND.L",
    "L.AND.X.LT.Y.OR..NOT.L",
    "S(2:4).EQ.'BCD'",
    "S.LT.'ABD'",
    "'AB'.EQ.'AB '.AND.'A'.LT.'B'",
    "LGE(S(:3),'ABC')",
    "LEN('AB'//S)+INDEX(S//'XY','FX')",
    "S(1:2)//'Z'.EQ.'ABZ'.AND.'A'//S(6:).LT.S",
    "X.GE.0.AND.D.NE.2.5",
    "CEILING(Y)+FLOOR(Y)*10",
    "(X+D)*(I-N)/3",
    "-J/2+MOD(-J,2)*X",
    "X**(-N)+(-X)**3",
    "2.5**I*D**(N/2)",
    "ABS(X-D)+MIN(I,N,J)",
    "SIGN(D,-0.0D0)",
    "NINT(-X)+INT(D*3)/2",
    "I*X.EQ.7.7.OR.X.LT.D",
    "FLOAT(I)/FLOAT(N)+DBLE(I)/3",
    "1/(X*X)-1.0D0/D**2",
    "EXPONENT(D)",
};

// True only for a zero status, so both a compiler error and a generated program that fails count
// as failure.
bool runCommand(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Reads one number per line. The values are matched to the expressions by position alone, so each
// program must print exactly one line for each expression.
std::vector<double> printedValues(const std::string& path) {
    std::vector<double> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        values.push_back(std::strtod(line.c_str(), nullptr));
    return values;
}

// Each expression computed by gfortran and by the C++ typedCode writes for it, bit for bit.
void expectComputedAsGfortranDoes(const std::vector<std::string>& expressions,
                                  const std::string& name, const std::string& cxxFlags) {
    // Skipping, like a failed ASSERT further down, returns from this helper only and not from the
    // test. Both tests call it as their last statement, so nothing runs on after an early return.
    if (!runCommand("gfortran --version >/dev/null 2>&1 && g++ --version >/dev/null 2>&1"))
        GTEST_SKIP() << "gfortran or g++ is not installed";
    // The tree stays empty, so the expressions can use only the variables and intrinsics, not
    // procedures of their own.
    TypedTree tree;
    TypedUnit unit = makeUnit("EXPRS");
    for (const Variable& v : variables)
        addName(unit, v.name, v.type).charLength = v.type == T::Character ? "6" : "";
    const TypedScope scope{tree, unit};

    const std::string dir = ::testing::TempDir();
    // The caller's name is the stem of all six files, so the two tests that use this helper do not
    // overwrite each other's programs.
    const std::string base = dir + name;
    std::ofstream fortran(base + ".f90");
    std::ofstream cxx(base + ".cpp");
    fortran << "program expressions\n";
    cxx << "#include <f77cxx/fortran.hpp>\n#include <cstdio>\nint main() {\n";
    // This loop writes only declarations on the FORTRAN side, because they must all stand before
    // the first executable statement. The assignments from the volatile copies wait for the next
    // loop.
    for (const Variable& v : variables) {
        const char* type = v.type == T::Integer   ? "integer"
                           : v.type == T::Real    ? "real"
                           : v.type == T::Double  ? "double precision"
                           : v.type == T::Logical ? "logical"
                                                  : "character(len=6)";
        // Through a volatile first, so that no compiler folds the values into the expressions.
        fortran << "  " << type << ", volatile :: v" << v.name << " = " << v.value << "\n";
        fortran << "  " << type << " :: " << v.name << "\n";
        const std::string cxxType = v.type == T::Character ? std::string("f77::chars<6>")
                                                           : std::string(cxxTypeName(v.type));
        // The text value is a constant without a volatile copy; the other types are read back
        // through one. The starting values go through typedCode as well, so 2.5D0 arrives as 2.5e0
        // and .TRUE. as true.
        if (v.type == T::Character)
            cxx << "  const " << cxxType << " " << v.name << "(" << typedCode(v.value, scope)
                << ");\n";
        else
            cxx << "  volatile " << cxxType << " v" << v.name << " = " << typedCode(v.value, scope)
                << ";\n  const " << cxxType << " " << v.name << " = v" << v.name << ";\n";
    }
    for (const Variable& v : variables) {
        fortran << "  " << v.name << " = v" << v.name << "\n";
        // Marks the variable as used. Without it, one that no expression mentions would raise a
        // warning, and -Werror would make that stop the build.
        cxx << "  (void)" << v.name << ";\n";
    }
    for (const std::string& e : expressions) {
        std::string masked = e;
        MaskedConstants constants;
        // The type question expects masked text, so the constants are taken out of a copy. The
        // original expression is still what both programs receive.
        maskConstants(masked, constants);
        const bool logical = typedExpressionType(masked, scope) == T::Logical;
        // DBLE does not accept a LOGICAL, so MERGE turns it into 1 or 0. On the C++ side the
        // conversion of a bool to double gives the same two numbers.
        if (logical)
            fortran << "  write(*,'(ES26.17E3)') merge(1d0, 0d0, " << e << ")\n";
        else
            fortran << "  write(*,'(ES26.17E3)') dble(" << e << ")\n";
        // Both formats print 18 significant digits, more than the 17 needed to recover a double
        // exactly. Single precision results widen to double without loss, so a difference in their
        // last bit stays visible as well.
        cxx << "  std::printf(\"%.17e\\n\", double(" << typedCode(e, scope) << "));\n";
    }
    fortran << "end program\n";
    cxx << "}\n";
    // Both streams are closed before the compilers start, as text still held in a buffer would be
    // missing from the sources.
    fortran.close();
    cxx.close();
    // From here on each step needs the files of the one before, so a failure ends the helper at
    // once. The generated files then remain in the temporary folder, since the removal at the end
    // is not reached.
    ASSERT_TRUE(runCommand("gfortran -O2 -o '" + base + "_f' '" + base + ".f90'"));
    ASSERT_TRUE(runCommand("g++ -std=c++17 -O2 -Wall -Wextra -Werror " + cxxFlags + " -I '" +
                           std::string(F77CXX_RUNTIME_INCLUDE) + "' -o '" + base + "_c' '" + base +
                           ".cpp'"));
    ASSERT_TRUE(runCommand("'" + base + "_f' > '" + base + "_f.txt'"));
    ASSERT_TRUE(runCommand("'" + base + "_c' > '" + base + "_c.txt'"));
    const std::vector<double> want = printedValues(base + "_f.txt");
    const std::vector<double> got = printedValues(base + "_c.txt");
    // The counts are checked before the loop indexes both lists and the expressions with the same
    // k. A program that stopped early would otherwise lead to reads past the end.
    ASSERT_EQ(want.size(), expressions.size());
    ASSERT_EQ(got.size(), want.size());
    // Comparing bytes is stricter than ==, which holds 0.0 and -0.0 to be equal. A lost sign of
    // zero is therefore reported as a difference.
    for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_EQ(std::memcmp(&want[k], &got[k], sizeof(double)), 0)
            << expressions[k] << " -> " << typedCode(expressions[k], scope) << ": gfortran "
            << want[k] << ", C++ " << got[k];
    for (const char* suffix : {".f90", ".cpp", "_f", "_c", "_f.txt", "_c.txt"})
        std::remove((base + suffix).c_str());
}

TEST(TypedExpression, ComputesWhatGfortranComputes) {
    expectComputedAsGfortranDoes(
        std::vector<std::string>(std::begin(computedExpressions), std::end(computedExpressions)),
        "f77cxx_typed_expressions", "");
}

// Expressions made at random (from a fixed seed) out of every operator, without parentheses
// where FORTRAN's precedence decides, so that C's must be made to agree.
class ExpressionMaker {
  public:
    // Joins one to three terms without parentheses, so the meaning of the text rests on the
    // precedence of .AND., .OR., .EQV. and .NEQV. alone. The C++ side has to reproduce that
    // grouping.
    std::string logical(int depth) {
        std::string out = logicalTerm(depth);
        for (int n = pick(3); n > 0; --n) {
            static const char* const ops[] = {".AND.", ".OR.", ".EQV.", ".NEQV."};
            out += ops[pick(4)] + logicalTerm(depth);
        }
        return out;
    }
    // One to three terms, with a minus in front in about a quarter of the cases. The sign is
    // unparenthesized, so -X**2 can come out, where the power has to be taken before the sign.
    std::string arithmetic(int depth) {
        std::string out = pick(4) == 0 ? "-" : "";
        out += term(depth);
        for (int n = pick(3); n > 0; --n)
            out += (pick(2) ? "+" : "-") + term(depth);
        return out;
    }

  private:
    // Gives a number from 0 to n-1, so n must be positive. The state is a linear congruential
    // sequence whose unsigned product simply wraps around. The shift drops the low bits, which
    // repeat after short periods in such a sequence and would make small choices regular.
    int pick(int n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return int((state_ >> 33) % unsigned(n));
    }
    std::string logicalTerm(int depth) {
        std::string out = pick(3) == 0 ? ".NOT." : "";
        // At depth 0 only the first two kinds can be drawn, and neither calls logical again. The
        // last kind passes on depth - 1, so the recursion ends.
        switch (depth > 0 ? pick(4) : pick(2)) {
        case 0:
            return out + (pick(2) ? "L" : "LF");
        case 1:
            return out + "(" + arithmetic(0) + ")." + relations[pick(6)] + "." +
                   arithmetic(depth - 1 > 0 ? 1 : 0);
        case 2:
            // The left side may end in a number, which puts a digit directly before the dotted
            // operator, as in 2.EQ.I. The dot must then be read as part of .EQ. and not as a
            // decimal point.
            return out + arithmetic(1) + "." + relations[pick(6)] + "." + arithmetic(0);
        default:
            return out + "(" + logical(depth - 1) + ")";
        }
    }
    std::string term(int depth) {
        std::string out = factor(depth);
        for (int n = pick(2); n > 0; --n)
            out += (pick(3) ? "*" : "/2*") + factor(depth);
        return out;
    }
    std::string factor(int depth) {
        static const char* const primaries[] = {"I", "J", "X", "Y", "D", "E", "2", "3", "0.5"};
        // Parentheses need a remaining depth and pass on one less, so nesting is bounded. The draw
        // below 9 must match the number of primaries in the list above.
        std::string out =
            depth > 0 && pick(3) == 0 ? "(" + arithmetic(depth - 1) + ")" : primaries[pick(9)];
        // The exponents are small and positive, so a base of zero gives no division and the powers
        // stay moderate.
        if (pick(4) == 0)
            out += pick(2) ? "**2" : "**3";
        return out;
    }
    // The order does not matter, but pick(6) above relies on there being six entries.
    static constexpr const char* relations[] = {"EQ", "NE", "LT", "LE", "GT", "GE"};
    // Each draw advances this number. Another start value, or one more draw anywhere, changes the
    // expressions that follow.
    unsigned long long state_ = 20261221;
};

TEST(TypedExpression, ComputesMadeUpExpressionsAsGfortranDoes) {
    ExpressionMaker maker;
    std::vector<std::string> expressions;
    while (expressions.size() < 120) {
        // The kind depends on how many expressions are kept so far. One that is rejected does not
        // change the count, so the same kind is tried again and the 120 come out as 60 of each.
        const std::string e = expressions.size() % 2 ? maker.logical(2) : maker.arithmetic(2);
        // With the 42 characters that the longest WRITE puts around an expression, a line has at
        // most 122. That stays within the 132 columns of free-form FORTRAN.
        if (e.size() <= 80)
            expressions.push_back(e);
    }
    // L.NEQV.L may come out, which g++ calls a self-comparison.
    expectComputedAsGfortranDoes(expressions, "f77cxx_made_expressions",
                                 "-Wno-tautological-compare");
}

} // namespace

namespace {

// The tables as the scan and the tree read them from FORTRAN, and statements of the unit
// finished over them.
const char* const factorSource = R"(      SUBROUTINE DGETF2( M, N, A, LDA, IPIV, INFO )
      INTEGER            INFO, LDA, M, N
      INTEGER            IPIV( * )
      DOUBLE PRECISION   A( LDA, * )
      DOUBLE PRECISION   ONE, ZERO
      PARAMETER          ( ONE = 1.0D+0, ZERO = 0.0D+0 )
      DOUBLE PRECISION   SFMIN
      INTEGER            I, J, JP
      INTEGER            IDAMAX
      EXTERNAL           IDAMAX, XERBLA, DSWAP, DSCAL, BUMP
      INTRINSIC          ABS, MAX, MIN
      INFO = 0
      IF( M.LT.0 ) INFO = -1
      IF( INFO.NE.0 ) THEN
         CALL XERBLA( 'DGETF2', -INFO )
         RETURN
      END IF
      SFMIN = 1.0D-300
      DO 10 J = 1, MIN( M, N )
         JP = J - 1 + IDAMAX( M-J+1, A( J, J ), 1 )
         IPIV( J ) = JP
         IF( A( JP, J ).NE.ZERO ) THEN
            IF( JP.NE.J ) CALL DSWAP( N, A( J, 1 ), LDA, A( JP, 1 ), LDA )
            IF( ABS(A( J, J )) .GE. SFMIN ) THEN
               CALL DSCAL( M-J, ONE / A( J, J ), A( J+1, J ), 1 )
            ELSE
               DO 20 I = 1, M - J
                  A( J+I, J ) = A( J+I, J ) / A( J, J )
   20          CONTINUE
            END IF
         ELSE IF( INFO.EQ.0 ) THEN
            INFO = J
         END IF
         CALL BUMP( N-1 )
         CALL BUMP( I )
   10 CONTINUE
      RETURN
      END
)";

// The bodies are short, but what they assign matters, because the written flags are derived from
// it. IDAMAX only reads its dummies, DSWAP writes both arrays, DSCAL writes DX but not DA, and
// BUMP writes its scalar K.
const char* const calleeSource = R"(      INTEGER FUNCTION IDAMAX( N, DX, INCX )
      INTEGER N, INCX
      DOUBLE PRECISION DX( * )
      IDAMAX = 1
      IF( N.LT.1 .OR. INCX.LE.0 ) IDAMAX = 0
      RETURN
      END
      SUBROUTINE XERBLA( SRNAME, INFO )
      CHARACTER*(*) SRNAME
      INTEGER INFO
      RETURN
      END
      SUBROUTINE DSWAP( N, DX, INCX, DY, INCY )
      INTEGER N, INCX, INCY
      DOUBLE PRECISION DX( * ), DY( * ), T
      T = DX( 1 )
      DX( 1 ) = DY( 1 )
      DY( 1 ) = T
      RETURN
      END
      SUBROUTINE DSCAL( N, DA, DX, INCX )
      INTEGER N, INCX
      DOUBLE PRECISION DA, DX( * )
      DX( 1 ) = DA*DX( 1 )
      RETURN
      END
      SUBROUTINE BUMP( K )
      INTEGER K
      K = K + 1
      RETURN
      END
)";

// Joins the steps that the tests above take apart: the two sources are scanned, the tree is built,
// and statements of DGETF2 are written from the tables that come out. An error in scanning or in
// finding written dummies shows here as a wrong argument form.
TEST(TypedExpression, FinishesTheStatementsOfAScannedUnit) {
    std::vector<TypedFile> files;
    files.push_back({"dgetf2.f", scanTypedUnits(factorSource, ConversionOptions())});
    files.push_back({"blas.f", scanTypedUnits(calleeSource, ConversionOptions())});
    const TypedTree tree = buildTypedTree(std::move(files));
    // These checks stop the test before files[0] and units[0] are used, as indexing an empty list
    // would be undefined.
    ASSERT_FALSE(tree.files.empty());
    ASSERT_FALSE(tree.files[0].units.empty());
    // Refers to the unit inside the tree rather than to a copy, so the tree has to outlive it.
    const TypedUnit& unit = tree.files[0].units[0];
    ASSERT_EQ(unit.name, "DGETF2");
    ASSERT_EQ(unit.untypedReason, "");
    const TypedScope scope{tree, unit};
    // The inputs carry their character constants and blanks as written in the source. The blanks
    // reappear in the expected text, except inside f77::tmp( ), where the argument stands trimmed.
    const struct {
        const char* fortran;
        const char* cxx;
    } cases[] = {
        {"M.LT.0", "M<0"},
        {"XERBLA( 'DGETF2', -INFO )", "XERBLA( \"DGETF2\", -INFO )"},
        {"SFMIN = 1.0D-300", "SFMIN = 1.0e-300"},
        {"MIN( M, N )", "std::min( M, N )"},
        {"JP = J - 1 + IDAMAX( M-J+1, A( J, J ), 1 )",
         "JP = J - 1 + IDAMAX( M-J+1, &A( J, J ), 1 )"},
        {"A( JP, J ).NE.ZERO", "A( JP, J )!=ZERO"},
        {"DSWAP( N, A( J, 1 ), LDA, A( JP, 1 ), LDA )",
         "DSWAP( N, &A( J, 1 ), LDA, &A( JP, 1 ), LDA )"},
        {"ABS(A( J, J )) .GE. SFMIN", "std::abs(A( J, J )) >= SFMIN"},
        {"DSCAL( M-J, ONE / A( J, J ), A( J+1, J ), 1 )",
         "DSCAL( M-J, ONE / A( J, J ), &A( J+1, J ), 1 )"},
        {"A( J+I, J ) = A( J+I, J ) / A( J, J )", "A( J+I, J ) = A( J+I, J ) / A( J, J )"},
        // BUMP writes its dummy: a value reaches it through a temporary, a variable as itself.
        {"BUMP( N-1 )", "BUMP( f77::tmp(N-1) )"},
        {"BUMP( I )", "BUMP( I )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedCode(c.fortran, scope), c.cxx) << c.fortran;
    // The type of a call is that of the callee's result, INTEGER, and the DOUBLE PRECISION array
    // among its arguments has no influence on it.
    EXPECT_EQ(typedExpressionType("IDAMAX( M, A, 1 )", scope), T::Integer);
    EXPECT_EQ(typedExpressionType("ONE / A( J, J )", scope), T::Double);
}

} // namespace
