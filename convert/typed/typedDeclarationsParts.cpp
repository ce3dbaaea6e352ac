// SPDX-License-Identifier: MIT
// What the declarations of a typed unit are made of: the names a declaration needs, bounds and
// extents as C++, DATA values as initializers, and the COMMON storage a file defines.
#include "convert/typed/typedDeclarationsParts.h"

#include "convert/typed/typedDeclarations.h"
#include "convert/typed/typedExpression.h"
#include "convert/typed/typedRulesForms.h"
#include "source/textOps.h"
#include "syntax/expressionTokens.h"
#include "syntax/listItems.h"
#include "syntax/maskedText.h"

#include <algorithm>

namespace {

// The largest DATA repeat count written out as values.
constexpr long long maxRepeat = 4096;

} // namespace

TypedType implicitType(const TypedUnit& unit, std::string_view spelling) {
    if (spelling.empty())
        return TypedType::Implicit;
    const char u = latin1Upper(spelling[0]);
    return (u >= 'A' && u <= 'Z') ? unit.implicitTypes[std::size_t(u - 'A')] : TypedType::Implicit;
}

TypedType typeOfName(const TypedUnit& unit, std::string_view spelling) {
    const TypedName* name = unit.find(upperName(spelling));
    return name ? unit.typeOf(*name) : implicitType(unit, spelling);
}

namespace {

// The unit's names in a FORTRAN text (constants unmasked) but for those in except (upper case),
// marked in needed; each one newly marked goes on work as well.
void markNamesOf(const TypedUnit& unit, std::string_view fortran, std::vector<bool>& needed,
                 std::vector<std::size_t>& work, const std::vector<std::string>* except = nullptr) {
    if (fortran.empty())
        return;
    std::string masked(fortran);
    MaskedConstants constants;
    maskConstants(masked, constants);
    for (const Token& token : readTokens(masked)) {
        if (token.kind != TokenKind::Name)
            continue;
        const std::string name = upperName(token.text(masked));
        if (except && std::find(except->begin(), except->end(), name) != except->end())
            continue;
        const auto found = unit.index.find(name);
        if (found != unit.index.end() && !needed[found->second]) {
            needed[found->second] = true;
            work.push_back(found->second);
        }
    }
}

} // namespace

std::vector<bool> neededNames(const TypedUnit& unit, const TypedUnitPlan& plan) {
    std::vector<bool> needed(unit.names.size(), false);
    std::vector<std::size_t> work;
    for (std::size_t i = 0; i < unit.names.size(); ++i) {
        if (plan.uses(i)) {
            needed[i] = true;
            work.push_back(i);
        }
    }
    if (unit.kind == UnitKind::Function) {
        const auto found = unit.index.find(unit.name);
        if (found != unit.index.end() && !needed[found->second]) {
            needed[found->second] = true;
            work.push_back(found->second);
        }
    }
    while (!work.empty()) {
        const TypedName& name = unit.names[work.back()];
        work.pop_back();
        for (const TypedBound& bound : name.bounds) {
            markNamesOf(unit, bound.lower, needed, work);
            if (bound.upper != "*")
                markNamesOf(unit, bound.upper, needed, work);
        }
        if (name.charLength != "*")
            markNamesOf(unit, name.charLength, needed, work);
        markNamesOf(unit, name.parameterValue, needed, work);
        markNamesOf(unit, name.dataValues, needed, work);
        if (name.statementFunction) {
            std::vector<std::string> arguments;
            for (const std::string& argument : name.statementFunctionArguments)
                arguments.push_back(upperName(argument));
            markNamesOf(unit, name.statementFunctionBody, needed, work, &arguments);
        }
    }
    return needed;
}

std::string declarationCode(const TypedScope& scope, std::string_view fortran) {
    return typedCode(trimmedView(fortran), scope);
}

// The extents of an array dummy's view or of a local array with a lower bound.
std::string viewExtent(const TypedScope& scope, const TypedBound& bound) {
    const std::string upper =
        bound.upper == "*" ? "f77::star" : declarationCode(scope, bound.upper);
    if (bound.lower.empty())
        return upper;
    return "f77::dim( " + declarationCode(scope, bound.lower) + ", " + upper + " )";
}

// An optionally signed integer literal of at most nine digits.
bool readDeclaredInteger(std::string_view text, long long& value) {
    text = trimmedView(text);
    return text == "0" ? (value = 0, true) : readLiteralStep(text, value);
}

// The number of elements of dimension bound as a constant expression.
std::string extentCount(const TypedScope& scope, const TypedBound& bound) {
    const std::string upper = declarationCode(scope, bound.upper);
    if (bound.lower.empty())
        return upper;
    long long lo = 0;
    long long hi = 0;
    if (readDeclaredInteger(bound.lower, lo) && readDeclaredInteger(bound.upper, hi))
        return std::to_string(hi - lo + 1);
    return "( " + upper + " ) - ( " + declarationCode(scope, bound.lower) + " ) + 1";
}

// The DATA values as C++ initializers, repeat counts written out; false when one cannot be.
bool dataInitializers(const TypedScope& scope, std::string_view values, std::string& out) {
    ListItems items(values);
    std::string_view item;
    bool first = true;
    while (items.next(item)) {
        item = trimmedView(item);
        long long repeat = 1;
        // A repeat count is digits and "*" before the value.
        std::size_t digits = 0;
        while (digits < item.size() && isAsciiDigit(item[digits]))
            ++digits;
        if (digits > 0 && digits < item.size() && item[digits] == '*') {
            if (!readLiteralStep(item.substr(0, digits), repeat) || repeat < 1 ||
                repeat > maxRepeat)
                return false;
            item = trimmedView(item.substr(digits + 1));
        }
        if (item.empty())
            return false;
        const std::string typed = declarationCode(scope, item);
        for (long long r = 0; r < repeat; ++r) {
            if (!first)
                out += ", ";
            out += typed;
            first = false;
        }
    }
    return !first;
}

// A C++ text that holds a call: a name followed by "(".
bool callsFunction(std::string_view text) {
    const std::vector<Token> tokens = readTokens(text);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Name && tokens[i + 1].kind == TokenKind::LeftParen)
            return true;
    }
    return false;
}

std::string typedValueType(const TypedScope& scope, TypedType type, const std::string& charLength) {
    if (type == TypedType::Character) {
        if (charLength.empty())
            return "f77::chars<1>";
        if (charLength == "*")
            return "f77::str<0>";
        return "f77::chars<" + typedCode(charLength, scope) + ">";
    }
    return std::string(cxxTypeName(type));
}

std::string typedCommonObject(const TypedCommon& common) {
    return "f77_common_" + common.name;
}

bool typedDataValues(const TypedScope& scope, std::string_view values, std::string& out) {
    return dataInitializers(scope, values, out);
}

std::string typedCommonDefinition(const TypedTree& tree, const TypedCommon& common) {
    const std::string object = typedCommonObject(common);
    std::string line = object + "_t " + object;
    // The members' values, from the BLOCK DATA unit that gives them.
    for (const TypedFile& file : tree.files) {
        for (const TypedUnit& unit : file.units) {
            if (unit.kind != UnitKind::BlockData || !unit.untypedReason.empty())
                continue;
            std::vector<std::string> values(common.members.size(), "{}");
            bool any = false;
            for (const TypedName& name : unit.names) {
                if (name.common != common.name || name.dataValues.empty() ||
                    name.commonPosition < 0 ||
                    std::size_t(name.commonPosition) >= common.members.size())
                    continue;
                std::string value;
                if (!dataInitializers({tree, unit}, name.dataValues, value))
                    continue;
                values[std::size_t(name.commonPosition)] =
                    name.bounds.empty() ? value : "{ " + value + " }";
                any = true;
            }
            if (!any)
                continue;
            line += " = { ";
            for (std::size_t k = 0; k < values.size(); ++k)
                line += (k > 0 ? ", " : "") + values[k];
            line += " }";
            return line + ";";
        }
    }
    return line + ";";
}
