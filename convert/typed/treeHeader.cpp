// SPDX-License-Identifier: MIT
// Signatures, COMMON structs and the tree's header text.
#include "convert/typed/treeHeader.h"

#include "convert/reservedWords.h"
#include "convert/typed/typedDeclarations.h"
#include "source/textOps.h"

#include <algorithm>
#include <vector>

namespace {

// A type the table leaves unknown (an expression of undeclared names under IMPLICIT NONE) is
// written as INTEGER, the type an unknown actual most often has.
std::string valueType(TypedType type, std::string_view charLength) {
    if (type == TypedType::Character)
        return "f77::chars<" + std::string(isAllDigits(charLength) ? charLength : "1") + ">";
    const std::string_view name = cxxTypeName(type);
    return std::string(name.empty() ? std::string_view("int") : name);
}

// The element type behind an array's pointer: a CHARACTER array comes as the bytes it is made
// of, whatever its length, as the typed declarations view it.
std::string elementType(TypedType type) {
    return type == TypedType::Character ? "char" : valueType(type, {});
}

std::string textType(std::string_view charLength) {
    return "f77::str<" + std::string(isAllDigits(charLength) ? charLength : "0") + ">";
}

// A FORTRAN name as C++ spells it: a reserved word in upper case, as the statements write it.
std::string cxxSpelling(std::string_view spelling) {
    std::string name(spelling);
    escapeReservedWords(name);
    return name;
}

bool takesNoParameter(const TypedParam& param) {
    return param.shape == TypedParam::Shape::Scalar && param.type == TypedType::None;
}

void appendParam(std::string& out, const TypedParam& param, std::string_view name);

// R (*NAME)(params): a procedure's parameters are all read-only to the caller.
void appendProcedure(std::string& out, const TypedParam& param, std::string_view name) {
    out += valueType(param.type, {});
    out += " (*";
    out += cxxSpelling(name);
    out += ")(";
    bool first = true;
    for (const TypedParam& inner : param.procedureParams) {
        if (takesNoParameter(inner))
            continue;
        if (!first)
            out += ", ";
        first = false;
        TypedParam readOnly = inner;
        readOnly.written = false;
        appendParam(out, readOnly, {});
    }
    out += ')';
}

void appendParam(std::string& out, const TypedParam& param, std::string_view name) {
    switch (param.shape) {
    case TypedParam::Shape::Scalar:
        out += valueType(param.type, {});
        out += param.written ? "&" : " const&";
        break;
    case TypedParam::Shape::Array:
        out += elementType(param.type);
        out += param.written ? "*" : " const*";
        if (!name.empty())
            out += " __restrict";
        break;
    case TypedParam::Shape::Text:
        out += textType(param.charLength);
        break;
    case TypedParam::Shape::Procedure:
        appendProcedure(out, param, name);
        return;
    }
    if (name.empty())
        return;
    out += ' ';
    out += cxxSpelling(name);
    if (param.shape == TypedParam::Shape::Array)
        out += '_';
}

std::string resultType(const TypedSignature& signature) {
    if (signature.kind != UnitKind::Function)
        return "void";
    return valueType(signature.result, signature.resultCharLength);
}

// An extent the header can write: digits with a lower bound of 1; empty, ok false, otherwise.
std::string constantExtent(const TypedBound& bound, bool& ok) {
    if (!bound.lower.empty() && bound.lower != "1") {
        ok = false;
        return {};
    }
    if (!isAllDigits(bound.upper)) {
        ok = false;
        return {};
    }
    return bound.upper;
}

} // namespace

std::string typedParameterList(const TypedSignature& signature, const TypedUnit* unit) {
    std::string out;
    bool first = true;
    for (std::size_t k = 0; k < signature.params.size(); ++k) {
        const TypedParam& param = signature.params[k];
        if (takesNoParameter(param))
            continue;
        std::string_view name;
        if (unit && k < unit->dummies.size()) {
            const TypedName* dummy = unit->find(unit->dummies[k]);
            if (dummy)
                name = dummy->spelling;
        }
        if (!first)
            out += ", ";
        first = false;
        appendParam(out, param, name);
    }
    return out;
}

std::string typedPrototype(const TypedSignature& signature, const TypedUnit* unit) {
    std::string out = resultType(signature);
    out += ' ';
    out += cxxSpelling(signature.spelling.empty() ? signature.name : signature.spelling);
    const std::string params = typedParameterList(signature, unit);
    if (params.empty()) {
        out += "()";
    } else {
        out += "( ";
        out += params;
        out += " )";
    }
    return out;
}

namespace {

std::string typedCommonType(const TypedCommon& block) {
    return typedCommonObject(block) + "_t";
}

} // namespace

bool typedCommonDeclared(const TypedCommon& block) {
    for (const TypedName& member : block.members) {
        if (member.type == TypedType::Character &&
            (!member.bounds.empty() ||
             (!member.charLength.empty() && !isAllDigits(member.charLength))))
            return false;
        for (const TypedBound& bound : member.bounds) {
            bool ok = true;
            constantExtent(bound, ok);
            if (!ok)
                return false;
        }
    }
    return !block.members.empty();
}

std::string typedCommonStruct(const TypedCommon& block) {
    std::string out = "struct " + typedCommonType(block) + " {\n";
    for (const TypedName& member : block.members) {
        // The declaring unit's implicit rule is not at hand here: an undeclared member takes
        // the default rule, as nearly every COMMON member does.
        TypedType type = member.type;
        if (type == TypedType::Implicit && !member.spelling.empty()) {
            const char c = foldAscii(member.spelling[0]);
            type = c >= 'I' && c <= 'N' ? TypedType::Integer : TypedType::Real;
        }
        out += "  ";
        if (member.bounds.empty()) {
            out += valueType(type, member.charLength.empty() ? "1" : member.charLength);
        } else {
            out += "f77::fixed<" + valueType(type, {});
            for (const TypedBound& bound : member.bounds) {
                bool ok = true;
                out += ", " + constantExtent(bound, ok);
            }
            out += '>';
        }
        out += ' ';
        out += member.spelling;
        out += ";\n";
    }
    out += "};\n";
    return out;
}

std::string typedTreeHeader(const TypedTree& tree) {
    std::string out = "#pragma once\n"
                      "#include <f77cxx/fortran.hpp>\n"
                      "#include <complex>\n"
                      "#include <cmath>\n"
                      "#include <algorithm>\n";
    std::vector<const TypedCommon*> commons;
    for (const auto& entry : tree.commons)
        commons.push_back(&entry.second);
    std::sort(commons.begin(), commons.end(),
              [](const TypedCommon* a, const TypedCommon* b) { return a->name < b->name; });
    for (const TypedCommon* block : commons) {
        out += '\n';
        if (!typedCommonDeclared(*block)) {
            out += "// COMMON /" + block->name + "/: not typed\n";
            continue;
        }
        out += typedCommonStruct(*block);
        out += "extern " + typedCommonType(*block) + ' ' + typedCommonObject(*block) + ";\n";
    }
    // Units are found by signature name, so that a unit's own parameter names are written.
    std::unordered_map<std::string, const TypedUnit*> units;
    for (const TypedFile& file : tree.files) {
        for (const TypedUnit& unit : file.units) {
            if (!unit.name.empty())
                units.emplace(unit.name, &unit);
        }
    }
    std::vector<const TypedSignature*> signatures;
    for (const auto& entry : tree.signatures)
        signatures.push_back(&entry.second);
    std::sort(signatures.begin(), signatures.end(),
              [](const TypedSignature* a, const TypedSignature* b) { return a->name < b->name; });
    out += '\n';
    for (const TypedSignature* signature : signatures) {
        const auto it = units.find(signature->name);
        const TypedUnit* unit = signature->inTree && it != units.end() ? it->second : nullptr;
        out += typedPrototype(*signature, unit);
        out += ";\n";
    }
    return out;
}
