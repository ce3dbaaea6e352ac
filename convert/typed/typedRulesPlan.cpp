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
    std::string variable;
    bool scoped = false; // written with a variable of its own
    std::size_t line = 0;
};

class Planner {
  public:
    Planner(TypedUnitPlan& plan, const TypedScope& scope, LineDialect dialect)
        : plan_(plan), scope_(scope), dialect_(dialect) {
        plan_.nameUses.assign(scope.unit.names.size(), 0);
    }

    void statement(StatementKind kind, std::string_view masked, std::size_t line) {
        switch (kind) {
        case K::Do:
            doStatement(masked, line);
            break;
        case K::DoWhile: {
            const std::size_t head = doWhileHeadLength(masked);
            names(masked.substr(head), Use::Read);
            loops_.push_back({std::string(typedLabel(doWhileLabel(masked))), {}, false, line});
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
            if (isAssignment(masked))
                names(masked, Use::Assigned);
            break;
        case K::Return:
        case K::End:
            if (scope_.unit.kind == UnitKind::Function)
                use(scope_.unit.name, Use::Read);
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
        if (head.readable && !scoped)
            use(upperName(head.variable), Use::Read);
        loops_.push_back({std::string(typedLabel(doTerminalLabel(masked))),
                          head.readable ? upperName(head.variable) : std::string(), scoped, line});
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
            // Only the unit's own names are ever declared.
            const auto found = scope_.unit.index.find(name_);
            if (found != scope_.unit.index.end())
                use(name_, kind, found->second);
        }
    }

    // A variable of a loop written with a variable of its own is the loop's: noted there.
    bool loopVariable(const std::string& name) {
        // The innermost loop of that variable is the one whose variable this is.
        for (auto loop = loops_.rbegin(); loop != loops_.rend(); ++loop) {
            if (loop->scoped && loop->variable == name) {
                plan_.loopVariableUsed.insert(loop->line);
                return true;
            }
        }
        return false;
    }

    void use(const std::string& name, Use how) {
        if (loopVariable(name))
            return;
        // Only the unit's own names are ever declared.
        const auto found = scope_.unit.index.find(name);
        if (found != scope_.unit.index.end())
            note(how, found->second);
    }

    // The same for the unit's name at index.
    void use(const std::string& name, Use how, std::size_t index) {
        if (!loopVariable(name))
            note(how, index);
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
    bool beforeCode = true;
    plan.statements.reserve(unit.statements.size());
    for (const TypedSourceStatement& statement : unit.statements) {
        const StatementKind kind = statement.kind;
        const std::size_t first = statement.line;
        label.assign(typedLabel(statement.label));
        text.assign(statement.masked);
        convertLogicalConstants(text);
        TypedWrittenText ahead;
        const TypedStatement what = typedStatement(kind, text, scope, dialect, beforeCode, &ahead);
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
        if (what == TypedStatement::Code && !header)
            planner.statement(kind, text, first);
        if (!label.empty())
            planner.label(label);
    }
    return plan;
}
