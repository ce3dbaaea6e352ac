// SPDX-License-Identifier: MIT
// The declarations of a typed unit. A name is declared when the unit's C++ code uses it or a
// declaration that is written needs it (a bound, a PARAMETER value, a statement function's
// body); a dummy the code never uses is named once as "(void)X;", so that the unit compiles
// without unused warnings.
#include "convert/typed/typedDeclarations.h"

#include "convert/typed/typedDeclarationsParts.h"

#include "convert/typed/complexForms.h"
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

// One output line that declares several names of the same type. The head carries storage and
// attribute as well as type, so "static int" and "int" make separate lines.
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

// Writes one unit's declarations in an order that C++ accepts. PARAMETER constants, COMMON
// references and dummy array views go straight to out_, while locals are sorted into lists that
// write() appends later. Whether a name is declared at all rests on needed_, which neededNames
// works out once from the unit and the plan.
class Declarations {
  public:
    Declarations(const TypedScope& scope, const TypedUnitPlan& plan, std::vector<std::string>& out)
        : scope_(scope), unit_(scope.unit), plan_(plan), out_(out),
          needed_(neededNames(scope.unit, plan)) {
        // Each name's place in the unit's names under the upper case of its spelling.
        places_.reserve(unit_.names.size());
        // needed_ and the plan are indexed by the place that unit_.index gives, so each name's
        // place is looked up once here. A spelling absent from the index gets noPlace and then
        // counts as neither needed nor read.
        for (const TypedName& name : unit_.names) {
            const auto found = unit_.index.find(upperName(name.spelling));
            places_.push_back(found == unit_.index.end() ? noPlace : found->second);
        }
    }

    // Constants come first because array bounds and initial values may use them. Scalars precede
    // arrays since an automatic array's size can name them, and the unused dummies close the block
    // as plain statements. Messages about locals go to out_ at once, so they stand ahead of the
    // collected lines.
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
        // The lambdas come after the variables because their bodies may name any of those, and a
        // captured name must already be declared.
        statementFunctions();
        for (std::string& line : unusedDummies_)
            out_.push_back(std::move(line));
    }

  private:
    // The place is found by address, so name must be an element of unit_.names itself. A copy, or
    // a member of the tree's COMMON table, would give a meaningless offset.
    std::size_t place(const TypedName& name) const {
        return places_[std::size_t(&name - unit_.names.data())];
    }
    bool needed(const TypedName& name) const {
        const std::size_t at = place(name);
        return at != noPlace && needed_[at];
    }
    // A name the code does not use but another declaration needs, such as a bound, counts as read
    // too. A local that is only assigned does not, which is what earns it [[maybe_unused]] in
    // local().
    bool read(const TypedName& name) const {
        const std::size_t at = place(name);
        return at != noPlace && (plan_.reads(at) || (needed_[at] && !plan_.uses(at)));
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

    // A constant's value may refer to another constant, so the plan's order is followed first.
    // PARAMETER names the plan does not list follow in table order, and the searches keep a name
    // from being declared twice.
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
            std::string value = declarationCode(scope_, name->parameterValue);
            if (type == TypedType::Character) {
                std::string length = name->charLength;
                if (length.empty())
                    length = "1";
                // A length of "*" takes the length of the value: a constant with the content ABC
                // gives f77::chars<3>. With no length written, the length is 1.
                if (length == "*")
                    length = std::to_string(constantLength(name->parameterValue));
                out_.push_back("const f77::chars<" + declarationCode(scope_, length) + "> " +
                               cxxName(name->spelling) + "( " + value + " );");
                continue;
            }
            std::string cxx;
            if (!typed(*name, cxx))
                continue;
            // A value that calls a function may not be a constant expression: const then
            // serves, and an INTEGER one with a constant value still sizes arrays.
            const char* kind = callsFunction(value) || !constantComplexValue(type, value)
                                   ? "const "
                                   : "constexpr ";
            out_.push_back(kind + cxx + " " + cxxName(name->spelling) + " = " + value + ";");
        }
    }

    // The length of a character constant's content.
    static std::size_t constantLength(std::string_view fortran) {
        std::string masked(trimmedView(fortran));
        MaskedConstants constants;
        maskConstants(masked, constants);
        // The content is counted only when the text holds exactly one character constant. Anything
        // else, such as the name of another constant, yields 1.
        return constants.size() == 1 ? constants.content(0).size() : 1;
    }

    // Binds the unit's name to the shared storage by reference, so assignments reach the other
    // units that use the block.
    void commonMember(const TypedName& name) {
        if (name.common.empty() || name.isParameter || !needed(name))
            return;
        const auto it = scope_.tree.commons.find(name.common);
        // The end test must stand first, since the later tests dereference the iterator. The sign
        // is tested before the position is converted to an unsigned index.
        if (it == scope_.tree.commons.end() || name.commonPosition < 0 ||
            std::size_t(name.commonPosition) >= it->second.members.size()) {
            out_.push_back("// f77cxx: " + cxxName(name.spelling) + " of COMMON /" + name.common +
                           "/ not found in the tree");
            return;
        }
        // For such a block the tree header writes only a remark, with no object that a reference
        // could bind to.
        if (!typedCommonDeclared(it->second)) {
            out_.push_back("// f77cxx: COMMON /" + name.common +
                           "/ has no C++ struct: " + cxxName(name.spelling) + " is not declared");
            return;
        }
        // Members are matched by position, not by name, because each unit may name them
        // differently. If this unit calls position 0 K and the struct calls it N, the line is
        // "auto& K = f77_common_WORK.N;".
        const TypedName& member = it->second.members[std::size_t(name.commonPosition)];
        out_.push_back("auto& " + cxxName(name.spelling) + " = " + typedCommonObject(it->second) +
                       "." + member.spelling + ";");
    }

    void arrayDummy(const TypedName& name) {
        if (name.argument < 0 || name.isParameter)
            return;
        const bool array = !name.bounds.empty();
        // An array parameter carries a trailing underscore in the signature, so the statement has
        // to name X_ where a scalar's names X.
        if (!needed(name)) {
            // A procedure dummy and a dummy of no use still name their parameter.
            unusedDummies_.push_back("(void)" + cxxName(name.spelling) + (array ? "_;" : ";"));
            return;
        }
        // A scalar or procedure dummy that is used needs no declaration, since its parameter
        // already bears the name.
        if (!array)
            return;
        std::string type;
        if (!typed(name, type))
            return;
        // A CHARACTER array comes as the bytes it is made of, as its parameter says.
        if (unit_.typeOf(name) == TypedType::Character)
            type = "char";
        // The view takes the FORTRAN name and the parameter keeps the underscore, so A is built
        // over A_. Its element type is const unless the unit writes the array, which lets it stand
        // on a pointer to const.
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

    // Says which names get storage of their own. Dummies, constants, COMMON members and statement
    // functions are declared by other methods here, and external or intrinsic names are
    // procedures.
    bool isLocal(const TypedName& name) const {
        if (name.argument >= 0 || name.isParameter || !name.common.empty() ||
            name.statementFunction || name.external || name.intrinsic)
            return false;
        // The unit's own name is left to result(), which would otherwise declare it a second time.
        if (upperName(name.spelling) == unit_.name)
            return false;
        // A scalar that is called is a procedure, not a variable. A name with bounds stays an
        // array whatever the call flags say.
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
        // A value must survive from one call to the next for a SAVE name, and DATA sets it once
        // only, so either one makes the local static.
        const bool keep = name.saved || !name.dataValues.empty();
        const std::string storage = keep ? "static " : "";
        std::string initial;
        if (!name.dataValues.empty() && !dataInitializers(scope_, name.dataValues, initial)) {
            out_.push_back("// f77cxx: the DATA values of " + cxxName(name.spelling) +
                           " are not written");
            // The name is still declared, and still static, but without the values. Clearing drops
            // any partial text the failed conversion may have left.
            initial.clear();
        }
        if (name.bounds.empty()) {
            // A scalar with a value gets its own line after the arrays, because the grouped lines
            // hold bare names only.
            if (!initial.empty()) {
                initialized_.push_back(storage + type + " " + cxxName(name.spelling) + " = " +
                                       initial + ";");
                return;
            }
            // Only types without "::" in their text, such as int, are marked when never read. The
            // mark becomes part of the group's head, so marked and unmarked names do not share a
            // line.
            const bool plain = type.find("::") == std::string::npos;
            const std::string unused = plain && !read(name) ? "[[maybe_unused]] " : "";
            addToGroup(scalars_, unused + storage + type, cxxName(name.spelling));
            return;
        }
        const std::string values = initial.empty() ? std::string() : "{ " + initial + " }";
        // This test must precede the forms below: a template argument or the size of a static
        // array has to be a constant expression.
        if (!constantBounds(name)) {
            automaticArray(name, type);
            return;
        }
        // A written lower bound selects the storage-and-view form even when it is 1, so X(10)
        // becomes f77::fixed while X(1:10) and X(0:9) do not.
        bool lowerBounds = false;
        for (const TypedBound& bound : name.bounds)
            lowerBounds = lowerBounds || !bound.lower.empty() || bound.upper == "*";
        if (!lowerBounds) {
            std::string line = storage + "f77::fixed<" + type;
            for (const TypedBound& bound : name.bounds)
                line += ", " + declarationCode(scope_, bound.upper);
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
            // The counts are multiplied as text, so one that is not a plain number needs brackets.
            // Counts "N + 1" and "5" give "( N + 1 ) * 5"; without them only the 1 would be
            // multiplied. A single dimension has no product and needs none.
            size += readDeclaredInteger(count, value) || name.bounds.size() == 1
                        ? count
                        : "( " + count + " )";
        }
        // Without DATA values the empty braces set every element to zero. The storage takes the
        // underscore so that the view on the next line can have the FORTRAN name.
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
            // Both bounds are tested, and an omitted one passes because it has no tokens. Masking
            // keeps the inside of a character constant from being read as names.
            for (const std::string* text : {&bound.lower, &bound.upper}) {
                std::string masked(*text);
                MaskedConstants constants;
                maskConstants(masked, constants);
                const std::vector<Token> tokens = readTokens(masked);
                for (std::size_t i = 0; i < tokens.size(); ++i) {
                    if (tokens[i].kind != TokenKind::Name)
                        continue;
                    // A name before a bracket is taken as a function and passed over, but the loop
                    // still reaches its arguments. MAX( N, 5 ) is therefore constant exactly when
                    // N is a PARAMETER.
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
            // Each extent is limited by itself, not the product: extents of -2 and -3 would
            // multiply to 6 elements, whereas here they give 0.
            if (!size.empty())
                size += " * ";
            // An extent computed negative holds nothing, as the view takes it.
            size += "std::max( 0, " + extentCount(scope_, bound) + " )";
        }
        arrays_.push_back("std::vector<" + type + "> " + spelling + "_( std::size_t( " + size +
                          " ) );");
        // The view holds the vector's data pointer, so the vector's line must come first. The
        // vector owns the elements and releases them when the unit returns.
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
        // The type written for the function itself wins, then the type known for its name in the
        // unit, then the implicit rule for its spelling.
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
        // The result joins the scalars, so it can share a line with locals of its type. It must be
        // added before write() appends that list.
        addToGroup(scalars_, cxx, spelling);
    }

    void statementFunctions() {
        std::vector<const TypedName*> functions;
        for (const TypedName& name : unit_.names) {
            if (name.statementFunction && needed(name))
                functions.push_back(&name);
        }
        // A statement function may call one defined earlier, and a lambda must be declared before
        // its use, so they follow source order. Equal lines keep their table order.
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
                // An argument has the type its name has in the unit. When no type is known, auto
                // makes the lambda take whatever type the call passes.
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
            // A lambda returns the type of its body unless told otherwise. An INTEGER function
            // with a REAL body gets "-> int", so the result is converted as an assignment to the
            // function's name would be.
            if (typedExpressionType(body, scope_) != unit_.typeOf(*name))
                line += " -> " + type;
            line += " { return " + declarationCode(scope_, name->statementFunctionBody) + "; };";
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
    // Indexed by a name's place in the unit's index, whereas places_ follows the order of
    // unit_.names; place() leads from one to the other.
    std::vector<bool> needed_;
    static constexpr std::size_t noPlace = std::size_t(-1);
    std::vector<std::size_t> places_;
    std::vector<Group> scalars_;
    std::vector<std::string> arrays_;
    std::vector<std::string> initialized_;
    std::vector<std::string> unusedDummies_;
};

} // namespace

// Appends to lines and leaves what is already there. The writer keeps references to all three
// arguments, and lives only for this one statement.
void appendTypedDeclarations(const TypedScope& scope, const TypedUnitPlan& plan,
                             std::vector<std::string>& lines) {
    Declarations(scope, plan, lines).write();
}
