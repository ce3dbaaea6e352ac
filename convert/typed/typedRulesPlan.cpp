// SPDX-License-Identifier: MIT
// The plan of a typed unit: its statements read once, as the pass will read them, for what the
// C++ code will use. A name used only in "//" lines, or only as the variable of loops that
// declare their own, gets no declaration, so that the output compiles without unused-variable
// warnings; a label no jump names gets no label line.
#include "convert/typed/typedRulesState.h"

#include "convert/blockStack.h"
#include "convert/cxxForms.h"
#include "convert/parameterStatement.h"
#include "convert/typed/typedRulesForms.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/classifyLine.h"
#include "syntax/expressionTokens.h"
#include "syntax/statementKeyword.h"

namespace {

using K = StatementKind;

struct OpenLoop {
    std::string label; // without leading zeros; empty for a loop closed by END DO
    std::size_t variable = TypedNamePlaces::none; // its place in the unit's names
    bool scoped = false;                          // written with a variable of its own
    std::size_t line = 0;
};

class Planner {
  public:
    Planner(TypedUnitPlan& plan, const TypedScope& scope, LineDialect dialect)
        : plan_(plan), scope_(scope), dialect_(dialect) {
        plan_.nameUses.assign(scope.unit.names.size(), 0);
    }

    // Whether a statement of kind Other is an assignment: known when the plan wrote it ahead.
    enum class Assignment { ToBeRead, Known, NotOne };

    // With places, the names of a call or an assignment, as its writing found them.
    void statement(StatementKind kind, std::string_view masked, std::size_t line,
                   Assignment assignment = Assignment::ToBeRead,
                   const TypedNamePlaces* places = nullptr) {
        switch (kind) {
        case K::Do:
            doStatement(masked, line);
            break;
        case K::DoWhile: {
            const std::size_t head = doWhileHeadLength(masked);
            names(masked.substr(head), Use::Read);
            loops_.push_back({std::string(typedLabel(doWhileLabel(masked))), TypedNamePlaces::none,
                              false, line});
            break;
        }
        case K::EndDo:
            if (!loops_.empty())
                loops_.pop_back();
            break;
        case K::If:
            ifStatement(masked, line);
            break;
        case K::ElseIf: {
            const TypedIfPieces pieces = readIfPieces(masked);
            names(pieces.condition, Use::Read);
            break;
        }
        case K::Call: {
            if (places) {
                usePlaces(*places, Use::Read);
                break;
            }
            std::string text(masked);
            removeLeadingKeyword(text, "CALL");
            names(text, Use::Read);
            break;
        }
        case K::Goto: {
            std::string_view label;
            TypedComputedGoto computed;
            switch (readGoto(masked, label, computed)) {
            case TypedGotoForm::Label:
                plan_.jumpTargets.insert(std::string(label));
                break;
            case TypedGotoForm::Computed:
                for (std::string_view target : computed.labels)
                    plan_.jumpTargets.insert(std::string(target));
                names(computed.expression, Use::Read);
                break;
            case TypedGotoForm::Unread:
                break;
            }
            break;
        }
        case K::Other:
            if (assignment == Assignment::Known && places)
                usePlaces(*places, Use::Assigned);
            else if (assignment == Assignment::ToBeRead ? isAssignment(masked)
                                                        : assignment == Assignment::Known)
                names(masked, Use::Assigned);
            break;
        case K::Return:
        case K::End:
            if (scope_.unit.kind == UnitKind::Function)
                use(placeOf(scope_.unit.name), Use::Read);
            break;
        default:
            break;
        }
    }

    // A labelled statement ends the loops that end on its label.
    void label(std::string_view label) {
        while (!loops_.empty() && !loops_.back().label.empty() && loops_.back().label == label)
            loops_.pop_back();
    }

  private:
    enum class Use { Read, Assigned, Written };

    void doStatement(std::string_view masked, std::size_t line) {
        const DoHeadPieces head = readDoHead(masked);
        const TypedLoopForm form = typedLoopForm(head, scope_.unit, line);
        plan_.loops[line] = form;
        if (!head.readable) {
            names(head.rest, Use::Read);
        } else {
            for (std::size_t b = 0; b < head.boundCount; ++b)
                names(head.bounds[b], Use::Read);
        }
        const bool scoped = form == TypedLoopForm::Counted || form == TypedLoopForm::Range;
        const std::size_t variable =
            head.readable ? placeOf(upperName(head.variable)) : TypedNamePlaces::none;
        if (head.readable && !scoped)
            use(variable, Use::Read);
        loops_.push_back(
            {std::string(typedLabel(doTerminalLabel(masked))), variable, scoped, line});
    }

    void ifStatement(std::string_view masked, std::size_t line) {
        const TypedIfPieces pieces = readIfPieces(masked);
        switch (pieces.form) {
        case TypedIfPieces::Form::Block:
            names(pieces.condition, Use::Read);
            break;
        case TypedIfPieces::Form::Arithmetic: {
            std::vector<std::string_view> labels;
            readLabelList(pieces.statement, labels);
            for (std::string_view target : labels)
                plan_.jumpTargets.insert(std::string(target));
            names(pieces.condition, Use::Read);
            break;
        }
        case TypedIfPieces::Form::OneLine:
            names(pieces.condition, Use::Read);
            statement(statementTextKind(pieces.statement, dialect_), pieces.statement, line);
            break;
        case TypedIfPieces::Form::Unread:
            break;
        }
    }

    // Every name of the masked text; with Assigned, the first is the one assigned.
    void names(std::string_view masked, Use how) {
        readTokens(masked, tokens_);
        bool first = true;
        for (const Token& token : tokens_) {
            if (token.kind != TokenKind::Name)
                continue;
            const Use kind = first && how == Use::Assigned ? Use::Written : Use::Read;
            first = false;
            name_.assign(token.text(masked));
            toLatin1Upper(name_);
            use(placeOf(name_), kind);
        }
    }

    // The same for the names a writing found.
    void usePlaces(const TypedNamePlaces& names, Use how) {
        bool first = true;
        for (const std::size_t place : names.places) {
            use(place, first && how == Use::Assigned ? Use::Written : Use::Read);
            first = false;
        }
    }

    // Only the unit's own names are ever declared: the others have no place.
    std::size_t placeOf(std::string_view upper) const {
        const auto found = scope_.unit.index.find(upper);
        return found != scope_.unit.index.end() ? found->second : TypedNamePlaces::none;
    }

    // A variable of a loop written with a variable of its own is the loop's: noted there.
    bool loopVariable(std::size_t place) {
        // The innermost loop of that variable is the one whose variable this is.
        for (auto loop = loops_.rbegin(); loop != loops_.rend(); ++loop) {
            if (loop->scoped && loop->variable == place) {
                plan_.loopVariableUsed.insert(loop->line);
                return true;
            }
        }
        return false;
    }

    void use(std::size_t place, Use how) {
        if (place != TypedNamePlaces::none && !loopVariable(place))
            note(how, place);
    }

    // A name read is used as well.
    void note(Use how, std::size_t index) {
        plan_.nameUses[index] |= how == Use::Read
                                     ? TypedUnitPlan::nameUsed | TypedUnitPlan::nameRead
                                     : TypedUnitPlan::nameUsed;
    }

    TypedUnitPlan& plan_;
    const TypedScope& scope_;
    LineDialect dialect_;
    std::vector<OpenLoop> loops_;
    std::vector<Token> tokens_;
    std::string name_;
};

} // namespace

TypedUnitPlan planTypedUnit(const TypedTree& tree, const TypedUnit& unit, LineDialect dialect) {
    TypedUnitPlan plan;
    plan.unit = &unit;
    plan.declarationsLine = unit.lastLine;
    const TypedScope scope{tree, unit};
    Planner planner(plan, scope, dialect);
    std::string text;
    std::string label;
    std::vector<ParameterAssignment> assignments;
    TypedNamePlaces places;
    bool beforeCode = true;
    plan.statements.reserve(unit.statements.size());
    for (const TypedSourceStatement& statement : unit.statements) {
        const StatementKind kind = statement.kind;
        const std::size_t first = statement.line;
        label.assign(typedLabel(unit.labelOf(statement)));
        text.assign(unit.maskedOf(statement));
        convertLogicalConstants(text);
        TypedWrittenText ahead;
        places.places.clear();
        const TypedStatement what =
            typedStatement(kind, text, scope, dialect, beforeCode, &ahead, &places);
        if (what != TypedStatement::Code)
            ahead = {};
        plan.statements.push_back({first, kind, what, std::move(ahead)});
        const bool header = kind == K::Program || kind == K::Subroutine || kind == K::Function ||
                            kind == K::BlockData;
        if (beforeCode && !header && what != TypedStatement::Specification && kind != K::Format) {
            beforeCode = false;
            plan.declarationsLine = first;
        }
        if (kind == K::Parameter && readParameterAssignments(text, assignments)) {
            for (const ParameterAssignment& assignment : assignments)
                plan.parameterOrder.push_back(upperName(assignment.name));
        }
        // A statement of kind Other that is code is an assignment when it was written ahead.
        if (what == TypedStatement::Code && !header)
            planner.statement(kind, text, first,
                              plan.statements.back().written.masked.empty()
                                  ? Planner::Assignment::NotOne
                                  : Planner::Assignment::Known,
                              &places);
        if (!label.empty())
            planner.label(label);
    }
    return plan;
}
