// SPDX-License-Identifier: MIT
// COMPLEX in typed C++: what FORTRAN does with complex values, in the forms of std::complex and
// of the runtime, chosen by the types the expression writer computes.
#include "convert/typed/complexForms.h"

#include "source/textOps.h"

namespace {

using Piece = TypedExpressionWriter::Piece;
// Real and Dbl shorten the two types a complex value's parts can have; the tests below compare
// against them directly.
constexpr TypedType Real = TypedType::Real;
constexpr TypedType Dbl = TypedType::Double;

// Unknown types such as Implicit count as not complex, so a piece whose type was not found falls
// through the complex rules unchanged.
bool isComplex(TypedType type) {
    return type == TypedType::Complex || type == TypedType::DoubleComplex;
}

// The type of a complex value's parts.
TypedType partType(TypedType complexType) {
    // The argument must already be known to be complex: any type but DoubleComplex, Integer
    // included, comes out as Real here.
    return complexType == TypedType::DoubleComplex ? Dbl : Real;
}

// What a name of an intrinsic gives for a complex argument, by the kind of value it is.
enum class Meaning { None, Modulus, RealPart, DoubleRealPart, Truncated, ImaginaryPart, Conjugate };

// One row ties a specific or generic name to a meaning, so ABS, CABS and ZABS of a complex
// argument share one case in complexIntrinsicForm.
struct NameMeaning {
    std::string_view name; // upper case
    Meaning meaning;
};

// The row order is free, since the lookup is a plain scan. CMPLX and DCMPLX are absent because
// complexIntrinsicForm answers them before it looks here.
constexpr NameMeaning meanings[] = {
    {"ABS", Meaning::Modulus},      {"AIMAG", Meaning::ImaginaryPart},
    {"CABS", Meaning::Modulus},     {"CDABS", Meaning::Modulus},
    {"CONJG", Meaning::Conjugate},  {"DBLE", Meaning::DoubleRealPart},
    {"DCONJG", Meaning::Conjugate}, {"DIMAG", Meaning::ImaginaryPart},
    {"DREAL", Meaning::RealPart},   {"IDINT", Meaning::Truncated},
    {"IFIX", Meaning::Truncated},   {"IMAG", Meaning::ImaginaryPart},
    {"INT", Meaning::Truncated},    {"REAL", Meaning::RealPart},
    {"ZABS", Meaning::Modulus},
};

// The match is exact, so the name must be in upper case already; a name with no row gives None,
// which complexIntrinsicForm turns into false.
Meaning meaningOf(std::string_view upperName) {
    for (const NameMeaning& row : meanings) {
        if (row.name == upperName)
            return row.meaning;
    }
    return Meaning::None;
}

// A part of a complex constant: a signed integer or real constant, or a PARAMETER name; its
// type, Implicit when it is none of those.
TypedType partOf(const std::vector<Token>& tokens, std::string_view text, const TypedUnit& unit,
                 std::size_t begin, std::size_t end) {
    // One leading sign is stepped over and no more. In "-1.5" begin moves on to the number; a
    // second sign would be left as the token to judge and be refused by the switch.
    if (begin < end && tokens[begin].kind == TokenKind::Operator) {
        const std::string_view sign = tokens[begin].text(text);
        if (sign != "+" && sign != "-")
            return TypedType::Implicit;
        ++begin;
    }
    // Exactly one token must remain. This refuses an empty part, a lone sign (begin has reached
    // end) and an expression such as 1+2.
    if (end != begin + 1)
        return TypedType::Implicit;
    switch (tokens[begin].kind) {
    case TokenKind::Integer:
        return TypedType::Integer;
    case TokenKind::Real:
        return Real;
    case TokenKind::Double:
        return Dbl;
    case TokenKind::Name: {
        // The name is folded to upper case for the lookup. A variable, an array or an unknown name
        // makes the bracket no constant.
        const TypedName* name = unit.find(upperCased(tokens[begin].text(text)));
        if (!name || !name->isParameter || !name->bounds.empty())
            return TypedType::Implicit;
        const TypedType type = unit.typeOf(*name);
        // A PARAMETER of logical, character or complex type cannot be a part, so its type is not
        // passed on.
        return type == TypedType::Integer || type == Real || type == Dbl ? type
                                                                         : TypedType::Implicit;
    }
    default:
        return TypedType::Implicit;
    }
}

// The complex type an operation of the two (one of them complex) is computed in: double
// complex when either has double precision.
TypedType operationType(TypedType a, TypedType b) {
    // Double precision on either side widens the result: COMPLEX with DOUBLE PRECISION gives
    // DoubleComplex, a type neither operand had. An INTEGER or REAL beside a COMPLEX leaves it
    // Complex.
    return a == TypedType::DoubleComplex || b == TypedType::DoubleComplex || a == Dbl || b == Dbl
               ? TypedType::DoubleComplex
               : TypedType::Complex;
}

void convertTo(TypedType type, Piece& piece) {
    // A piece of the right type keeps its text and binding, so no needless constructor call is
    // written around it.
    if (piece.type == type)
        return;
    // The constructor's own parentheses enclose the old text, so a sum A+B needs none added. That
    // is why the binding becomes Primary, whatever it was before.
    piece.text = std::string(cxxTypeName(type)) + "(" + piece.text + ")";
    piece.type = type;
    piece.binding = TypedExpressionWriter::Binding::Primary;
}

// Ordering relations, logical operators and concatenation are left out, so their operands are
// never converted. Powers do not come this way: readPower writes them itself.
bool isArithmeticOrEquality(std::string_view op) {
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "==" || op == "!=";
}

} // namespace

ComplexConstant complexConstantAt(const std::vector<Token>& tokens, std::string_view text,
                                  const TypedUnit& unit, std::size_t open, std::size_t close) {
    ComplexConstant constant;
    std::size_t comma = open + 1;
    // The search stops at the first comma, even one inside a nested call. In (F(1,2),3) the first
    // part is then "F(1", three tokens, which partOf refuses.
    while (comma < close && tokens[comma].kind != TokenKind::Comma)
        ++comma;
    if (comma >= close)
        return constant;
    const TypedType re = partOf(tokens, text, unit, open + 1, comma);
    const TypedType im = partOf(tokens, text, unit, comma + 1, close);
    if (re == TypedType::Implicit || im == TypedType::Implicit)
        return constant;
    // The type is set only once both parts are accepted, so a caller can test it alone. (1,2)
    // gives Complex and (1.0,2D0) gives DoubleComplex. The ranges are half open and leave out
    // comma and brackets.
    constant.type = re == Dbl || im == Dbl ? TypedType::DoubleComplex : TypedType::Complex;
    constant.realBegin = open + 1;
    constant.realEnd = comma;
    constant.imagBegin = comma + 1;
    constant.imagEnd = close;
    return constant;
}

bool complexIntrinsicForm(std::string_view upperName, const std::vector<TypedType>& argumentTypes,
                          ComplexIntrinsicForm& form) {
    // These two build a complex value from arguments of any type, so they must be answered before
    // the test for a complex argument. CMPLX stays single precision even for double arguments.
    if (upperName == "CMPLX" || upperName == "DCMPLX") {
        const TypedType type = upperName == "CMPLX" ? TypedType::Complex : TypedType::DoubleComplex;
        form = {cxxTypeName(type), {}, type};
        return true;
    }
    // The first argument alone decides, and an empty list counts as Implicit. On false, form is
    // left as the caller passed it.
    const TypedType argument = argumentTypes.empty() ? TypedType::Implicit : argumentTypes[0];
    if (!isComplex(argument))
        return false;
    const TypedType part = partType(argument);
    switch (meaningOf(upperName)) {
    case Meaning::Modulus:
        // The modulus is a real number of the parts' precision: Real for Complex, Double for
        // DoubleComplex.
        form = {"std::abs", {}, part};
        return true;
    case Meaning::RealPart:
        // gfortran gives REAL of a double complex in double precision.
        form = {"std::real", {}, part};
        return true;
    case Meaning::DoubleRealPart:
        // std::real of a single complex is a float, so it needs the cast to double; for a double
        // complex the cast stays empty.
        form = {"std::real", part == Dbl ? std::string_view() : "double", Dbl};
        return true;
    case Meaning::Truncated:
        // The int cast drops the fraction toward zero, so (2.7,1.0) gives 2 and the imaginary part
        // is ignored.
        form = {"std::real", "int", TypedType::Integer};
        return true;
    case Meaning::ImaginaryPart:
        form = {"std::imag", {}, part};
        return true;
    case Meaning::Conjugate:
        // A conjugate is still complex, so the result is the argument's type and not that of its
        // parts.
        form = {"std::conj", {}, argument};
        return true;
    default:
        return false;
    }
}

void convertComplexOperands(std::string_view cOperator, Piece& left, Piece& right) {
    if (!isArithmeticOrEquality(cOperator) || (!isComplex(left.type) && !isComplex(right.type)))
        return;
    // An operand of unknown or no numeric type is left as it is.
    if (numericRank(left.type) == 0 || numericRank(right.type) == 0)
        return;
    // Both sides end in this one type, and a side that has it already is untouched. Integer +
    // Complex wraps the integer alone; Complex * Double wraps both as DoubleComplex.
    const TypedType type = operationType(left.type, right.type);
    convertTo(type, left);
    convertTo(type, right);
}

// A complex target, or one of unknown type, leaves the value as it is.
void assignComplexTo(TypedType target, Piece& value) {
    if (!isComplex(value.type) || (target != TypedType::Integer && target != Real && target != Dbl))
        return;
    value.text = "std::real(" + value.text + ")";
    // The recorded type is that of the real part, even for an INTEGER target: the conversion to
    // int is left to the C++ assignment.
    value.type = partType(value.type);
    value.binding = TypedExpressionWriter::Binding::Primary;
}

std::string_view integerPowerFunction(const Piece& base, const Piece& exponent) {
    // A constant, signed or bracketed: (-3).
    const bool constant = exponent.text.find_first_of("0123456789") != std::string::npos &&
                          exponent.text.find_first_not_of("0123456789()+- ") == std::string::npos;
    // The test reads the written text: 2 and (-3) are constants, while N+1 holds a letter and is
    // not. For a base that is not complex the exponent makes no difference.
    return isComplex(base.type) && !constant ? "f77::libraryPow" : "f77::pow";
}

bool constantComplexValue(TypedType type, std::string_view cxxValue) {
    if (!isComplex(type))
        return true;
    std::vector<Token> tokens;
    readTokens(cxxValue, tokens);
    // Only operators outside all parentheses count. The minus in std::complex<float>(-1.0f,0.0f)
    // is at depth 1 and passes; the one in -CONE is at depth 0 and gives false.
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::LeftParen)
            ++depth;
        else if (token.kind == TokenKind::RightParen)
            --depth;
        else if (depth == 0 && token.kind == TokenKind::Operator) {
            // The brackets of std::complex<double> are no operation.
            const std::string_view op = token.text(cxxValue);
            if (op != "<" && op != ">")
                return false;
        }
    }
    return true;
}

// The types must be equal, so convertComplexOperands has to run first, as joinChain does.
// DoubleComplex / Integer then arrives as two DoubleComplex operands; an operand of unknown type
// was not converted, and the plain operator stays.
bool isComplexDivision(std::string_view cOperator, const Piece& left, const Piece& right) {
    return cOperator == "/" && isComplex(left.type) && right.type == left.type;
}
