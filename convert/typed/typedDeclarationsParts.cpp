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

// The names of a FORTRAN text (constants unmasked), upper case, added to names.
void addNamesOf(std::string_view fortran, NameSet& names, const NameSet* except) {
    if (fortran.empty())
        return;
    std::string masked(fortran);
    MaskedConstants constants;
    maskConstants(masked, constants);
    for (const Token& token : readTokens(masked)) {
        if (token.kind != TokenKind::Name)
            continue;
        std::string name = upperName(token.text(masked));
        if (!except || except->count(name) == 0)
            names.insert(std::move(name));
    }
}

// The names each declaration needs, added until none is new: a needed array's bounds, a
// needed constant's value, a needed statement function's body.
NameSet neededNames(const TypedUnit& unit, const TypedUnitPlan& plan) {
    NameSet needed = plan.used;
    if (unit.kind == UnitKind::Function)
        needed.insert(unit.name);
    std::vector<std::string> work(needed.begin(), needed.end());
    while (!work.empty()) {
        const std::string current = std::move(work.back());
        work.pop_back();
        const TypedName* name = unit.find(current);
        if (!name)
            continue;
        NameSet more;
        for (const TypedBound& bound : name->bounds) {
            addNamesOf(bound.lower, more);
            if (bound.upper != "*")
                addNamesOf(bound.upper, more);
        }
        if (name->charLength != "*")
            addNamesOf(name->charLength, more);
        addNamesOf(name->parameterValue, more);
        addNamesOf(name->dataValues, more);
        if (name->statementFunction) {
            NameSet arguments;
            for (const std::string& argument : name->statementFunctionArguments)
                arguments.insert(upperName(argument));
            addNamesOf(name->statementFunctionBody, more, &arguments);
        }
        for (const std::string& each : more) {
            if (needed.insert(each).second)
                work.push_back(each);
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
