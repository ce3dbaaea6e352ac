// SPDX-License-Identifier: MIT
// What the typed writing knows of a tree before it converts a file: for every unit its kind,
// dummies and the names it uses (type, bounds, CHARACTER length, PARAMETER value, COMMON
// block, what writes them), its calls and DO loops; for the whole tree, the signature of every
// procedure called (units of the tree and callees outside it) and the COMMON blocks.
// Names are keyed in upper case (FORTRAN ignores letter case) and written in the spelling of
// their first appearance in the unit, so that the C++ names agree with one another.
#pragma once

#include "convert/typed/nameIndex.h"
#include "syntax/statementKind.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class TypedType {
    Implicit, // not declared: the unit's implicit rule decides
    Integer,
    Real,
    Double,
    Logical,
    Character,
    Complex,
    DoubleComplex,
    None, // a SUBROUTINE's result, or a name of no value (a subroutine passed as EXTERNAL)
};

// The C++ type a FORTRAN type is written as in typed output.
inline std::string_view cxxTypeName(TypedType type) {
    switch (type) {
    case TypedType::Integer:
        return "int";
    case TypedType::Real:
        return "float";
    case TypedType::Double:
        return "double";
    case TypedType::Logical:
        return "bool";
    case TypedType::Complex:
        return "std::complex<float>";
    case TypedType::DoubleComplex:
        return "std::complex<double>";
    case TypedType::None:
        return "void";
    default:
        return {};
    }
}

// Numeric types widen in this order (a mixed operation is computed in the wider); 0 for the
// types that do not mix with numbers.
inline int numericRank(TypedType type) {
    switch (type) {
    case TypedType::Integer:
        return 1;
    case TypedType::Real:
        return 2;
    case TypedType::Double:
        return 3;
    case TypedType::Complex:
        return 4;
    case TypedType::DoubleComplex:
        return 5;
    default:
        return 0;
    }
}

// One dimension's bounds as the source writes them (FORTRAN text, constants unmasked): lower
// empty for 1; upper "*" for an assumed-size last dimension.
struct TypedBound {
    std::string lower;
    std::string upper;
};

struct TypedName {
    std::string spelling; // as first written in the unit
    TypedType type = TypedType::Implicit;
    // CHARACTER length as written without brackets ("1", "N", "*" for *(*)); empty when the
    // declaration gives none (length 1) or the name is not CHARACTER.
    std::string charLength;
    std::vector<TypedBound> bounds; // empty for a scalar
    int argument = -1;              // 0-based position among the unit's dummies; -1: none
    bool isParameter = false;
    std::string parameterValue; // FORTRAN text of the PARAMETER value
    bool external = false;      // named by EXTERNAL (or called: a procedure)
    bool intrinsic = false;     // named by INTRINSIC
    std::string common;         // the COMMON block (upper case; "" blank COMMON is "_BLNK_")
    int commonPosition = -1;    // position in its block; -1 when in none
    bool saved = false;         // SAVE names it, or a SAVE without names stands in the unit
    std::string dataValues;     // the DATA values as written, separated by ", "; "" for none
    // Assigned (whole or an element), read into, a DO variable, or passed to a dummy that is
    // written: found over the whole tree (buildTypedTree).
    bool written = false;
    bool referenced = false;       // used by an executable statement or a bound
    bool calledAsFunction = false; // NAME(...) in an expression and not an array: a function
    bool calledAsSubroutine = false;
    // A statement function NAME(ARGS) = BODY: its dummies (spellings) and body (FORTRAN text).
    bool statementFunction = false;
    std::vector<std::string> statementFunctionArguments;
    std::string statementFunctionBody;
    std::size_t firstLine = 0; // 0-based source line where the unit first names it
};

// An actual argument of a call, as the caller writes it.
struct TypedActual {
    enum class Form {
        Name,       // a bare name: a variable, a whole array, a PARAMETER or a procedure
        Element,    // NAME(subscripts) of an array
        Substring,  // NAME(i:j) or NAME(subscripts)(i:j)
        Constant,   // a character constant
        Expression, // anything else (a number, an operation, a function's value)
    };
    Form form = Form::Expression;
    std::string name; // upper case, for Name, Element and Substring
    // The actual's type as far as the caller's declarations tell it: the named variable's, a
    // constant's, or the widest of an expression's operands (Logical for a comparison);
    // Implicit when unknown.
    TypedType type = TypedType::Implicit;
};

struct TypedCall {
    std::string callee; // upper case
    std::vector<TypedActual> actuals;
    std::size_t line = 0;    // 0-based source line of the statement
    bool subroutine = false; // CALL, not a function reference
};

// A DO loop's facts, for its statement at line (0-based, the DO statement's first line).
struct LoopFacts {
    std::size_t line = 0;
    bool boundsInvariant = false;  // no statement of the body writes a name of the bounds or step
    bool variableUsedAfter = true; // the DO variable is used after the loop, outside loops it heads
    // What the tree needs to decide boundsInvariant: the DO variable and the names of the
    // start, bound and step (upper case), the last line of the statement that ends the loop,
    // and whether a statement of the body writes one of those names itself (not by a call).
    std::string variable;
    std::vector<std::string> boundNames;
    std::size_t lastLine = 0;
    bool boundsWrittenInBody = false;
};

enum class UnitKind { Program, Subroutine, Function, BlockData };

// A statement of a unit as the scan read it: continuation lines joined, constants masked. Its
// label field and its text are kept in the unit's statementText, one after the other.
struct TypedSourceStatement {
    std::size_t line = 0; // 0-based source line where it begins
    StatementKind kind = StatementKind::Other;
    std::size_t begin = 0;       // where its label begins in the unit's statementText
    std::size_t labelLength = 0; // the label field as it holds it
    std::size_t textLength = 0;  // the masked text, after the label
};

struct TypedUnit {
    UnitKind kind = UnitKind::Program;
    std::string name;                       // upper case
    std::string spelling;                   // as the header writes it
    TypedType resultType = TypedType::None; // a FUNCTION's (Implicit: by the implicit rule)
    std::string resultCharLength;
    std::vector<std::string> dummies; // upper case, in order; "*" for an alternate return
    std::vector<TypedName> names;
    TypedNameIndex index; // upper-case name -> names
    // The implicit type of each initial letter A..Z (IMPLICIT statements change it); with
    // implicitNone, an undeclared name has none and is reported.
    std::array<TypedType, 26> implicitTypes{};
    bool implicitNone = false;
    std::vector<TypedCall> calls;
    std::vector<LoopFacts> loops;
    // Non-empty: the unit is written untyped, and this line (a sentence) says why.
    std::string untypedReason;
    // The unit's statements, in order, from its header (or first statement) to its END: the
    // pass plans a typed unit from them rather than read its lines once more. Their labels and
    // texts are in one string, so that keeping them costs no allocation each.
    std::vector<TypedSourceStatement> statements;
    std::string statementText;
    std::string_view labelOf(const TypedSourceStatement& statement) const {
        return std::string_view(statementText).substr(statement.begin, statement.labelLength);
    }
    std::string_view maskedOf(const TypedSourceStatement& statement) const {
        return std::string_view(statementText)
            .substr(statement.begin + statement.labelLength, statement.textLength);
    }
    std::size_t firstLine = 0; // 0-based source lines of its header (or first statement)
    std::size_t lastLine = 0;  // and of its END

    const TypedName* find(std::string_view upperName) const {
        const auto it = index.find(upperName);
        return it == index.end() ? nullptr : &names[it->second];
    }
    // The type a name has here: declared, else by the implicit rule (Implicit under IMPLICIT
    // NONE).
    TypedType typeOf(const TypedName& name) const {
        if (name.type != TypedType::Implicit || name.spelling.empty())
            return name.type;
        const char c = name.spelling[0];
        const char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        return (u >= 'A' && u <= 'Z') ? implicitTypes[std::size_t(u - 'A')] : TypedType::Implicit;
    }
};

// How a procedure takes one argument.
struct TypedParam {
    enum class Shape { Scalar, Array, Text, Procedure };
    TypedType type = TypedType::Implicit;
    Shape shape = Shape::Scalar;
    bool written = true; // the callee (or one it passes it to) may write it
    // Text: "" or "*" for any length (str<0>), else the length. An Array of CHARACTER: the
    // length of its elements as declared ("" for 1, "*" for any).
    std::string charLength;
    // Procedure: its value's type in type (None for a subroutine) and how it takes its
    // arguments, read off the calls to it.
    std::vector<TypedParam> procedureParams;
};

struct TypedSignature {
    std::string name; // upper case
    std::string spelling;
    UnitKind kind = UnitKind::Subroutine;
    TypedType result = TypedType::None;
    std::string resultCharLength;
    std::vector<TypedParam> params;
    bool inTree = false; // false: a callee outside the tree, its signature read off a call
};

struct TypedCommon {
    std::string name;               // upper case; "_BLNK_" for blank COMMON
    std::vector<TypedName> members; // as the first unit that declares it lists them
    std::string definingFile;       // the input whose output defines the block's storage
};

// One input file of the tree: its path as the run names it and its units in source order.
struct TypedFile {
    std::string path;
    std::vector<TypedUnit> units;
};

struct TypedTree {
    std::vector<TypedFile> files;
    std::unordered_map<std::string, TypedSignature> signatures; // upper-case name
    std::unordered_map<std::string, TypedCommon> commons;       // upper-case block name

    const TypedSignature* signature(std::string_view upperName) const {
        return signature(std::string(upperName));
    }
    const TypedSignature* signature(const std::string& upperName) const {
        const auto it = signatures.find(upperName);
        return it == signatures.end() ? nullptr : &it->second;
    }
    const TypedSignature* signature(const char* upperName) const {
        return signature(std::string(upperName));
    }
};

// A code text of a unit that was written ahead (when the unit's plan checked it), and what
// typedFinish writes for it.
// The places in a unit's names of the name tokens of a text, in order.
struct TypedNamePlaces {
    static constexpr std::size_t none = std::size_t(-1); // a name token that names none of them
    std::vector<std::size_t> places;
};

struct TypedWrittenText {
    std::string masked;
    std::string written;
    bool unchanged = false; // written is masked itself: not copied
};

// What the writing of one statement sees: the tree and the unit the statement belongs to, and
// the statement's text when it was written ahead (typedFinish then takes it for that text).
struct TypedScope {
    const TypedTree& tree;
    const TypedUnit& unit;
    const TypedWrittenText* writtenAhead = nullptr;
};
