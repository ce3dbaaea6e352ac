// SPDX-License-Identifier: MIT
// The typed forms of FORTRAN's intrinsic functions. C++ functions that compute exactly what
// FORTRAN does are used as they are; the rest come from the runtime (f77::).
#include "convert/typed/exprIntrinsics.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using Form = TypedIntrinsic::Form;
// In the result column Same reads as "the type of the arguments"; it is the Implicit that the
// result field of TypedIntrinsic defines, not a type of its own.
constexpr TypedType Same = TypedType::Implicit;
constexpr TypedType Int = TypedType::Integer;
constexpr TypedType Real = TypedType::Real;
constexpr TypedType Dbl = TypedType::Double;
constexpr TypedType Logical = TypedType::Logical;
constexpr TypedType Text = TypedType::Character;
constexpr TypedType Cplx = TypedType::Complex;
constexpr TypedType DCplx = TypedType::DoubleComplex;

// Sorted by name, for the lookup.
constexpr TypedIntrinsic typedIntrinsics[] = {
    {"ABS", "std::abs", Form::Call, Same, {}},
    {"ACHAR", "f77::character", Form::Call, Text, {}},
    {"ACOS", "std::acos", Form::Call, Same, {}},
    {"AIMAG", "std::imag", Form::Call, Real, {}},
    {"AINT", "f77::aint", Form::Call, Same, {}},
    {"ALOG", "std::log", Form::Call, Real, {}},
    {"ALOG10", "std::log10", Form::Call, Real, {}},
    {"AMAX0", "max", Form::Extremum, Real, "float"},
    {"AMAX1", "max", Form::Extremum, Real, {}},
    {"AMIN0", "min", Form::Extremum, Real, "float"},
    {"AMIN1", "min", Form::Extremum, Real, {}},
    {"AMOD", "f77::mod", Form::Call, Real, {}},
    {"ANINT", "f77::anint", Form::Call, Same, {}},
    {"ASIN", "std::asin", Form::Call, Same, {}},
    {"ATAN", "std::atan", Form::Call, Same, {}},
    {"ATAN2", "std::atan2", Form::Call, Same, {}},
    {"BTEST", "f77::btest", Form::Call, Logical, {}},
    {"CABS", "std::abs", Form::Call, Real, {}},
    {"CCOS", "std::cos", Form::Call, Cplx, {}},
    {"CEILING", "f77::ceiling", Form::Call, Int, {}},
    {"CEXP", "std::exp", Form::Call, Cplx, {}},
    {"CHAR", "f77::character", Form::Call, Text, {}},
    {"CLOG", "std::log", Form::Call, Cplx, {}},
    {"CMPLX", "std::complex<float>", Form::Call, Cplx, {}},
    {"CONJG", "std::conj", Form::Call, Same, {}},
    {"COS", "std::cos", Form::Call, Same, {}},
    {"COSH", "std::cosh", Form::Call, Same, {}},
    {"CSIN", "std::sin", Form::Call, Cplx, {}},
    {"CSQRT", "std::sqrt", Form::Call, Cplx, {}},
    {"DABS", "std::abs", Form::Call, Dbl, {}},
    {"DACOS", "std::acos", Form::Call, Dbl, {}},
    {"DASIN", "std::asin", Form::Call, Dbl, {}},
    {"DATAN", "std::atan", Form::Call, Dbl, {}},
    {"DATAN2", "std::atan2", Form::Call, Dbl, {}},
    {"DBLE", "double", Form::Call, Dbl, {}},
    {"DCMPLX", "std::complex<double>", Form::Call, DCplx, {}},
    {"DCONJG", "std::conj", Form::Call, DCplx, {}},
    {"DCOS", "std::cos", Form::Call, Dbl, {}},
    {"DCOSH", "std::cosh", Form::Call, Dbl, {}},
    {"DDIM", "f77::fdim", Form::Call, Dbl, {}},
    {"DEXP", "std::exp", Form::Call, Dbl, {}},
    {"DFLOAT", "double", Form::Call, Dbl, {}},
    {"DIGITS", "f77::digits", Form::Call, Int, {}},
    {"DIM", "f77::fdim", Form::Call, Same, {}},
    {"DIMAG", "std::imag", Form::Call, Dbl, {}},
    {"DINT", "f77::aint", Form::Call, Dbl, {}},
    {"DLOG", "std::log", Form::Call, Dbl, {}},
    {"DLOG10", "std::log10", Form::Call, Dbl, {}},
    {"DMAX1", "max", Form::Extremum, Dbl, {}},
    {"DMIN1", "min", Form::Extremum, Dbl, {}},
    {"DMOD", "f77::mod", Form::Call, Dbl, {}},
    {"DNINT", "f77::anint", Form::Call, Dbl, {}},
    {"DPROD", "f77::dprod", Form::Call, Dbl, {}},
    {"DREAL", "std::real", Form::Call, Dbl, {}},
    {"DSIGN", "f77::sign", Form::Call, Dbl, {}},
    {"DSIN", "std::sin", Form::Call, Dbl, {}},
    {"DSINH", "std::sinh", Form::Call, Dbl, {}},
    {"DSQRT", "std::sqrt", Form::Call, Dbl, {}},
    {"DTAN", "std::tan", Form::Call, Dbl, {}},
    {"DTANH", "std::tanh", Form::Call, Dbl, {}},
    {"EPSILON", "f77::epsilon", Form::Call, Same, {}},
    {"EXP", "std::exp", Form::Call, Same, {}},
    {"EXPONENT", "f77::exponent", Form::Call, Int, {}},
    {"FLOAT", "float", Form::Call, Real, {}},
    {"FLOOR", "f77::floor", Form::Call, Int, {}},
    {"HUGE", "f77::huge", Form::Call, Same, {}},
    {"IABS", "std::abs", Form::Call, Int, {}},
    {"IAND", "f77::iand", Form::Call, Int, {}},
    {"IBCLR", "f77::ibclr", Form::Call, Int, {}},
    {"IBSET", "f77::ibset", Form::Call, Int, {}},
    {"ICHAR", "f77::ichar", Form::Call, Int, {}},
    {"IDIM", "f77::fdim", Form::Call, Int, {}},
    {"IDINT", "int", Form::Call, Int, {}},
    {"IDNINT", "f77::nint", Form::Call, Int, {}},
    {"IEOR", "f77::ieor", Form::Call, Int, {}},
    {"IFIX", "int", Form::Call, Int, {}},
    {"INDEX", "f77::index", Form::Call, Int, {}},
    {"INT", "int", Form::Call, Int, {}},
    {"IOR", "f77::ior", Form::Call, Int, {}},
    {"ISHFT", "f77::ishft", Form::Call, Int, {}},
    {"ISIGN", "f77::sign", Form::Call, Int, {}},
    {"LEN", "f77::len", Form::Call, Int, {}},
    {"LEN_TRIM", "f77::len_trim", Form::Call, Int, {}},
    {"LGE", "f77::lge", Form::Call, Logical, {}},
    {"LGT", "f77::lgt", Form::Call, Logical, {}},
    {"LLE", "f77::lle", Form::Call, Logical, {}},
    {"LLT", "f77::llt", Form::Call, Logical, {}},
    {"LOG", "std::log", Form::Call, Same, {}},
    {"LOG10", "std::log10", Form::Call, Same, {}},
    {"MAX", "max", Form::Extremum, Same, {}},
    {"MAX0", "max", Form::Extremum, Int, {}},
    {"MAX1", "max", Form::Extremum, Int, "int"},
    {"MAXEXPONENT", "f77::maxexponent", Form::Call, Int, {}},
    {"MAXLOC", "", Form::Unwritten, Int, {}},
    {"MIN", "min", Form::Extremum, Same, {}},
    {"MIN0", "min", Form::Extremum, Int, {}},
    {"MIN1", "min", Form::Extremum, Int, "int"},
    {"MINEXPONENT", "f77::minexponent", Form::Call, Int, {}},
    {"MINLOC", "", Form::Unwritten, Int, {}},
    {"MOD", "f77::mod", Form::Call, Same, {}},
    {"NINT", "f77::nint", Form::Call, Int, {}},
    {"NOT", "f77::inot", Form::Call, Int, {}},
    {"RADIX", "f77::radix", Form::Call, Int, {}},
    {"REAL", "float", Form::Call, Real, {}},
    {"SIGN", "f77::sign", Form::Call, Same, {}},
    {"SIN", "std::sin", Form::Call, Same, {}},
    {"SINH", "std::sinh", Form::Call, Same, {}},
    {"SNGL", "float", Form::Call, Real, {}},
    {"SQRT", "std::sqrt", Form::Call, Same, {}},
    {"TAN", "std::tan", Form::Call, Same, {}},
    {"TANH", "std::tanh", Form::Call, Same, {}},
    {"TINY", "f77::tiny", Form::Call, Same, {}},
    {"TRANSFER", "", Form::Unwritten, Same, {}},
};

// The comparison is strict, so a name entered twice fails as well as one out of order. Order is by
// character code: a digit comes before a letter, which puts MAX1 ahead of MAXEXPONENT, and a name
// comes before its own extensions, as LEN before LEN_TRIM.
constexpr bool sortedByName() {
    // Starting at 1 keeps the row before k inside the table.
    for (std::size_t k = 1; k < std::size(typedIntrinsics); ++k) {
        if (!(typedIntrinsics[k - 1].fortranName < typedIntrinsics[k].fortranName))
            return false;
    }
    return true;
}
// findTypedIntrinsic searches by halving, which would miss rows in an unsorted table. A misplaced
// new row therefore stops the build instead of making a name unknown.
static_assert(sortedByName(), "the intrinsics are sorted by name, each once");

// One loop serves both limits, run at compile time: with longest true it keeps the greatest
// length, with false the smallest.
constexpr std::size_t nameLength(bool longest) {
    std::size_t length = typedIntrinsics[0].fortranName.size();
    // A row's length is taken when "longer than the best so far" equals the flag. From ABS (3) to
    // ACHAR (5), the comparison is true: the longest becomes 5, while the shortest stays 3.
    for (const TypedIntrinsic& row : typedIntrinsics)
        length = (row.fortranName.size() > length) == longest ? row.fortranName.size() : length;
    return length;
}
// These come out as 3 (ABS, for one) and 11 (MAXEXPONENT), and follow the table when rows are
// added. They let the lookup refuse many names by length alone.
constexpr std::size_t shortestName = nameLength(false);
constexpr std::size_t longestName = nameLength(true);

// The first row of each initial letter A..Z, and the end of the table after them.
constexpr std::array<std::size_t, 27> letterRows = [] {
    // There are 27 entries for 26 letters, so that the rows of Z, too, have an end at the next
    // index.
    std::array<std::size_t, 27> rows{};
    // Each entry counts the rows whose initial comes before the letter. The 16 names in A give
    // entry 1 the value 16, the row of BTEST, and entry 2 the value 17. For letter 26 no row stops
    // the scan, so the last entry is the table's size.
    for (std::size_t letter = 0; letter <= 26; ++letter) {
        std::size_t k = 0;
        while (k < std::size(typedIntrinsics) &&
               std::size_t(typedIntrinsics[k].fortranName[0] - 'A') < letter)
            ++k;
        // A letter with no names, such as J, gets the same value as the letter after it, which
        // makes its range empty. Names must begin with A to Z: a character below A would wrap to a
        // huge number and end the scan early.
        rows[letter] = k;
    }
    return rows;
}();

} // namespace

// The name is not folded here, so a lower-case one is not found. The result points into the
// constant table and is not the caller's to free. An Unwritten row such as MAXLOC is returned too,
// with an empty cxxName, so a caller must look at form as well as test for nullptr.
const TypedIntrinsic* findTypedIntrinsic(std::string_view upperName) {
    // This also refuses the empty name, which must happen before its first character is read
    // below.
    if (upperName.size() < shortestName || upperName.size() > longestName)
        return nullptr;
    const char first = upperName[0];
    // Past this test the letter index is 0 to 25, so both it and the index after it lie within
    // letterRows.
    if (first < 'A' || first > 'Z')
        return nullptr;
    // Only the rows of the first letter are searched, by the rest of the name.
    const std::size_t letter = std::size_t(first - 'A');
    // The two bounds enclose the rows sharing the name's initial; for a letter without rows they
    // are equal, and the search ends at once with no match.
    const auto begin = std::begin(typedIntrinsics) + letterRows[letter];
    const auto end = std::begin(typedIntrinsics) + letterRows[letter + 1];
    // The first character is known to match throughout the range, so it is dropped from the
    // comparisons.
    const std::string_view rest = upperName.substr(1);
    const auto row =
        std::lower_bound(begin, end, rest, [](const TypedIntrinsic& r, std::string_view name) {
            // Leaving out a shared first letter does not change the order of the rows, so the
            // range is still sorted for this comparison.
            return r.fortranName.substr(1) < name;
        });
    // The search gives the first row not less than the name, which need not be equal: MAXI lands
    // on MAXLOC and is refused by the comparison. ATAN3 sorts after ATAN2, the last name in A, so
    // row is end, which must be tested before row is read.
    return row != end && row->fortranName.substr(1) == rest ? row : nullptr;
}
