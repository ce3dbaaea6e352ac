// SPDX-License-Identifier: MIT
// The declarations of a typed unit. A name is declared when the unit's C++ code uses it or a
// declaration that is written needs it (a bound, a PARAMETER value, a statement function's
// body); a dummy the code never uses is named once as "(void)X;", so that the unit compiles
// without unused warnings.
#include "convert/typed/typedDeclarations.h"

#include "convert/typed/treeHeader.h"
#include "convert/typed/typedExpression.h"
#include "convert/typed/typedRulesForms.h"
#include "source/textOps.h"
#include "syntax/expressionTokens.h"
#include "syntax/listItems.h"
#include "syntax/maskedText.h"

#include <algorithm>
#include <unordered_set>

namespace {

using NameSet = std::unordered_set<std::string>;

// The largest DATA repeat count written out as values.
constexpr long long maxRepeat = 4096;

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
void addNamesOf(std::string_view fortran, NameSet& names, const NameSet* except = nullptr) {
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

std::string code(const TypedScope& scope, std::string_view fortran) {
    return typedCode(trimmedView(fortran), scope);
}

// The extents of an array dummy's view or of a local array with a lower bound.
std::string viewExtent(const TypedScope& scope, const TypedBound& bound) {
    const std::string upper = bound.upper == "*" ? "f77::star" : code(scope, bound.upper);
    if (bound.lower.empty())
        return upper;
    return "f77::dim( " + code(scope, bound.lower) + ", " + upper + " )";
}

// An optionally signed integer literal of at most nine digits.
bool readInteger(std::string_view text, long long& value) {
    text = trimmedView(text);
    return text == "0" ? (value = 0, true) : readLiteralStep(text, value);
}

// The number of elements of dimension bound as a constant expression.
std::string extentCount(const TypedScope& scope, const TypedBound& bound) {
    const std::string upper = code(scope, bound.upper);
    if (bound.lower.empty())
        return upper;
    long long lo = 0;
    long long hi = 0;
    if (readInteger(bound.lower, lo) && readInteger(bound.upper, hi))
        return std::to_string(hi - lo + 1);
    return "( " + upper + " ) - ( " + code(scope, bound.lower) + " ) + 1";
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
        const std::string typed = code(scope, item);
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

struct Group {
    std::string head; // "int", "static double", "[[maybe_unused]] int"
    std::vector<std::string> names;
};

void addToGroup(std::vector<Group>& groups, const std::string& head, const std::string& name) {
    for (Group& group : groups) {
        if (group.head == head) {
            group.names.push_back(name);
            return;
        }
    }
    groups.push_back({head, {name}});
}

class Declarations {
  public:
    Declarations(const TypedScope& scope, const TypedUnitPlan& plan, std::vector<std::string>& out)
        : scope_(scope), unit_(scope.unit), plan_(plan), out_(out),
          needed_(neededNames(scope.unit, plan)) {}

    void write() {
        parameters();
        for (const TypedName& name : unit_.names)
            commonMember(name);
        for (const TypedName& name : unit_.names)
            arrayDummy(name);
        for (const TypedName& name : unit_.names)
            local(name);
        result();
        for (const Group& group : scalars_)
            out_.push_back(joinGroup(group));
        for (std::string& line : arrays_)
            out_.push_back(std::move(line));
        for (std::string& line : initialized_)
            out_.push_back(std::move(line));
        statementFunctions();
        for (std::string& line : unusedDummies_)
            out_.push_back(std::move(line));
    }

  private:
    bool needed(const TypedName& name) const { return needed_.count(upperName(name.spelling)); }
    bool read(const TypedName& name) const {
        const std::string upper = upperName(name.spelling);
        return plan_.read.count(upper) || (needed_.count(upper) && !plan_.used.count(upper));
    }

    std::string typeOf(const TypedName& name) const {
        return typedValueType(scope_, unit_.typeOf(name), name.charLength);
    }

    // A name without a type under IMPLICIT NONE is reported and declared nothing.
    bool typed(const TypedName& name, std::string& type) {
        type = typeOf(name);
        if (!type.empty())
            return true;
        out_.push_back("// f77cxx: " + name.spelling + " has no type (IMPLICIT NONE)");
        return false;
    }

    void parameters() {
        std::vector<const TypedName*> order;
        for (const std::string& upper : plan_.parameterOrder) {
            const TypedName* name = unit_.find(upper);
            if (name && name->isParameter &&
                std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
        }
        for (const TypedName& name : unit_.names) {
            if (name.isParameter && std::find(order.begin(), order.end(), &name) == order.end())
                order.push_back(&name);
        }
        for (const TypedName* name : order) {
            if (!needed(*name))
                continue;
            const TypedType type = unit_.typeOf(*name);
            std::string value = code(scope_, name->parameterValue);
            if (type == TypedType::Character) {
                std::string length = name->charLength;
                if (length.empty())
                    length = "1";
                if (length == "*")
                    length = std::to_string(constantLength(name->parameterValue));
                out_.push_back("const f77::chars<" + code(scope_, length) + "> " +
                               cxxName(name->spelling) + "( " + value + " );");
                continue;
            }
            std::string cxx;
            if (!typed(*name, cxx))
                continue;
            // A value that calls a function may not be a constant expression: const then
            // serves, and an INTEGER one with a constant value still sizes arrays.
            const char* kind = callsFunction(value) ? "const " : "constexpr ";
            out_.push_back(kind + cxx + " " + cxxName(name->spelling) + " = " + value + ";");
        }
    }

    // The length of a character constant's content.
    static std::size_t constantLength(std::string_view fortran) {
        std::string masked(trimmedView(fortran));
        MaskedConstants constants;
        maskConstants(masked, constants);
        return constants.size() == 1 ? constants.content(0).size() : 1;
    }

    void commonMember(const TypedName& name) {
        if (name.common.empty() || name.isParameter || !needed(name))
            return;
        const auto it = scope_.tree.commons.find(name.common);
        if (it == scope_.tree.commons.end() || name.commonPosition < 0 ||
            std::size_t(name.commonPosition) >= it->second.members.size()) {
            out_.push_back("// f77cxx: " + cxxName(name.spelling) + " of COMMON /" + name.common +
                           "/ not found in the tree");
            return;
        }
        if (!typedCommonDeclared(it->second)) {
            out_.push_back("// f77cxx: COMMON /" + name.common +
                           "/ has no C++ struct: " + cxxName(name.spelling) + " is not declared");
            return;
        }
        const TypedName& member = it->second.members[std::size_t(name.commonPosition)];
        out_.push_back("auto& " + cxxName(name.spelling) + " = " + typedCommonObject(it->second) +
                       "." + member.spelling + ";");
    }

    void arrayDummy(const TypedName& name) {
        if (name.argument < 0 || name.isParameter)
            return;
        const bool array = !name.bounds.empty();
        if (!needed(name)) {
            // A procedure dummy and a dummy of no use still name their parameter.
            unusedDummies_.push_back("(void)" + cxxName(name.spelling) + (array ? "_;" : ";"));
            return;
        }
        if (!array)
            return;
        std::string type;
        if (!typed(name, type))
            return;
        // A CHARACTER array comes as the bytes it is made of, as its parameter says.
        if (unit_.typeOf(name) == TypedType::Character)
            type = "char";
        std::string line = "f77::array<";
        if (!name.written)
            line += "const ";
        line += type + ", " + std::to_string(name.bounds.size()) + "> " + cxxName(name.spelling) +
                "( " + cxxName(name.spelling) + "_";
        for (const TypedBound& bound : name.bounds)
            line += ", " + viewExtent(scope_, bound);
        line += " );";
        out_.push_back(std::move(line));
    }

    bool isLocal(const TypedName& name) const {
        if (name.argument >= 0 || name.isParameter || !name.common.empty() ||
            name.statementFunction || name.external || name.intrinsic)
            return false;
        if (upperName(name.spelling) == unit_.name)
            return false;
        if (name.bounds.empty() && (name.calledAsFunction || name.calledAsSubroutine))
            return false;
        return true;
    }

    void local(const TypedName& name) {
        if (!isLocal(name) || !needed(name))
            return;
        std::string type;
        if (!typed(name, type))
            return;
        const bool keep = name.saved || !name.dataValues.empty();
        const std::string storage = keep ? "static " : "";
        std::string initial;
        if (!name.dataValues.empty() && !dataInitializers(scope_, name.dataValues, initial)) {
            out_.push_back("// f77cxx: the DATA values of " + cxxName(name.spelling) +
                           " are not written");
            initial.clear();
        }
        if (name.bounds.empty()) {
            if (!initial.empty()) {
                initialized_.push_back(storage + type + " " + cxxName(name.spelling) + " = " +
                                       initial + ";");
                return;
            }
            const bool plain = type.find("::") == std::string::npos;
            const std::string unused = plain && !read(name) ? "[[maybe_unused]] " : "";
            addToGroup(scalars_, unused + storage + type, cxxName(name.spelling));
            return;
        }
        const std::string values = initial.empty() ? std::string() : "{ " + initial + " }";
        if (!constantBounds(name)) {
            automaticArray(name, type);
            return;
        }
        bool lowerBounds = false;
        for (const TypedBound& bound : name.bounds)
            lowerBounds = lowerBounds || !bound.lower.empty() || bound.upper == "*";
        if (!lowerBounds) {
            std::string line = storage + "f77::fixed<" + type;
            for (const TypedBound& bound : name.bounds)
                line += ", " + code(scope_, bound.upper);
            line += "> " + cxxName(name.spelling) + values + ";";
            arrays_.push_back(std::move(line));
            return;
        }
        // Storage of its own and a view with the bounds, since a local array begins at 1.
        std::string size;
        for (const TypedBound& bound : name.bounds) {
            if (!size.empty())
                size += " * ";
            const std::string count = extentCount(scope_, bound);
            long long value = 0;
            size +=
                readInteger(count, value) || name.bounds.size() == 1 ? count : "( " + count + " )";
        }
        arrays_.push_back(storage + type + " " + cxxName(name.spelling) + "_[" + size + "]" +
                          (values.empty() ? "{}" : values) + ";");
        std::string view = "f77::array<" + type + ", " + std::to_string(name.bounds.size()) + "> " +
                           cxxName(name.spelling) + "( " + cxxName(name.spelling) + "_";
        for (const TypedBound& bound : name.bounds)
            view += ", " + viewExtent(scope_, bound);
        view += " );";
        arrays_.push_back(std::move(view));
    }

    // Bounds that are constant expressions: numbers, PARAMETER constants and the functions of
    // them (MAX( M, N ) with M a dummy is none).
    bool constantBounds(const TypedName& name) const {
        for (const TypedBound& bound : name.bounds) {
            for (const std::string* text : {&bound.lower, &bound.upper}) {
                std::string masked(*text);
                MaskedConstants constants;
                maskConstants(masked, constants);
                const std::vector<Token> tokens = readTokens(masked);
                for (std::size_t i = 0; i < tokens.size(); ++i) {
                    if (tokens[i].kind != TokenKind::Name)
                        continue;
                    if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::LeftParen)
                        continue;
                    const TypedName* named = unit_.find(upperName(tokens[i].text(masked)));
                    if (!named || !named->isParameter)
                        return false;
                }
            }
        }
        return true;
    }

    // A local array whose bounds are known at entry only (automatic): storage made then, and a
    // view with the bounds.
    void automaticArray(const TypedName& name, const std::string& type) {
        const std::string spelling = cxxName(name.spelling);
        std::string size;
        for (const TypedBound& bound : name.bounds) {
            if (!size.empty())
                size += " * ";
            // An extent computed negative holds nothing, as the view takes it.
            size += "std::max( 0, " + extentCount(scope_, bound) + " )";
        }
        arrays_.push_back("std::vector<" + type + "> " + spelling + "_( std::size_t( " + size +
                          " ) );");
        std::string view = "f77::array<" + type + ", " + std::to_string(name.bounds.size()) + "> " +
                           spelling + "( " + spelling + "_.data()";
        for (const TypedBound& bound : name.bounds)
            view += ", " + viewExtent(scope_, bound);
        view += " );";
        arrays_.push_back(std::move(view));
    }

    // A FUNCTION's value is a local named like it.
    void result() {
        if (unit_.kind != UnitKind::Function)
            return;
        const TypedName* name = unit_.find(unit_.name);
        const std::string spelling = typedResultName(unit_);
        TypedType type = unit_.resultType;
        if (type == TypedType::Implicit || type == TypedType::None)
            type = name ? unit_.typeOf(*name) : implicitType(unit_, spelling);
        if (type == TypedType::Implicit)
            type = implicitType(unit_, spelling);
        const std::string cxx = typedValueType(scope_, type, unit_.resultCharLength);
        if (cxx.empty()) {
            out_.push_back("// f77cxx: " + spelling + " has no type (IMPLICIT NONE)");
            return;
        }
        addToGroup(scalars_, cxx, spelling);
    }

    void statementFunctions() {
        std::vector<const TypedName*> functions;
        for (const TypedName& name : unit_.names) {
            if (name.statementFunction && needed(name))
                functions.push_back(&name);
        }
        std::stable_sort(
            functions.begin(), functions.end(),
            [](const TypedName* a, const TypedName* b) { return a->firstLine < b->firstLine; });
        for (const TypedName* name : functions) {
            std::string type;
            if (!typed(*name, type))
                continue;
            std::string line = "auto " + cxxName(name->spelling) + " = [&](";
            bool first = true;
            for (const std::string& argument : name->statementFunctionArguments) {
                const std::string argumentType =
                    typedValueType(scope_, typeOfName(unit_, argument), std::string());
                line += first ? " " : ", ";
                line += (argumentType.empty() ? std::string("auto") : argumentType) + " const& " +
                        cxxName(argument);
                first = false;
            }
            line += first ? ")" : " )";
            std::string body(name->statementFunctionBody);
            MaskedConstants constants;
            maskConstants(body, constants);
            if (typedExpressionType(body, scope_) != unit_.typeOf(*name))
                line += " -> " + type;
            line += " { return " + code(scope_, name->statementFunctionBody) + "; };";
            out_.push_back(std::move(line));
        }
    }

    static std::string joinGroup(const Group& group) {
        std::string line = group.head + " ";
        for (std::size_t i = 0; i < group.names.size(); ++i) {
            if (i > 0)
                line += ", ";
            line += group.names[i];
        }
        line += ';';
        return line;
    }

    const TypedScope& scope_;
    const TypedUnit& unit_;
    const TypedUnitPlan& plan_;
    std::vector<std::string>& out_;
    NameSet needed_;
    std::vector<Group> scalars_;
    std::vector<std::string> arrays_;
    std::vector<std::string> initialized_;
    std::vector<std::string> unusedDummies_;
};

} // namespace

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

void appendTypedDeclarations(const TypedScope& scope, const TypedUnitPlan& plan,
                             std::vector<std::string>& lines) {
    Declarations(scope, plan, lines).write();
}
