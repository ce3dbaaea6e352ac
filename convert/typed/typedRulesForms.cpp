// SPDX-License-Identifier: MIT
// The readings of statements that the typed rules and the unit's plan share.
#include "convert/typed/typedRulesForms.h"

#include "convert/reservedWords.h"
#include "convert/typed/typedExpression.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/classifyLine.h"
#include "syntax/expressionTokens.h"
#include "syntax/statementKeyword.h"
#include "syntax/wholeWords.h"

namespace {

using K = StatementKind;

// The text after a leading keyword of one or two words (white space between them allowed),
// trimmed; false when the text does not begin with it.
bool afterKeyword(std::string_view text, std::string_view first, std::string_view second,
                  std::string_view& rest) {
    // White space is dropped before each word but not required, so "GO TO 10", "GOTO 10" and
    // "GOTO10" all leave "10". Nothing checks that the keyword ends where a word ends: a caller
    // that needs this tests it itself, as readStop does. rest is written only on success.
    text = trimmedView(text);
    if (!startsWithFold(text, first))
        return false;
    text = trimmedView(text.substr(first.size()));
    if (!second.empty()) {
        if (!startsWithFold(text, second))
            return false;
        text = trimmedView(text.substr(second.size()));
    }
    rest = text;
    return true;
}

// Whether the masked text holds the name as a name token, letter case ignored.
bool namesWord(std::string_view masked, std::string_view name) {
    for (const Token& token : readTokens(masked)) {
        if (token.kind != TokenKind::Name)
            continue;
        const std::string_view text = token.text(masked);
        // Equal lengths keep name[i] in range in the loop below.
        if (text.size() != name.size())
            continue;
        bool equal = true;
        for (std::size_t i = 0; equal && i < text.size(); ++i)
            equal = latin1Upper(text[i]) == latin1Upper(name[i]);
        if (equal)
            return true;
    }
    return false;
}

} // namespace

std::string upperName(std::string_view name) {
    std::string upper(name);
    toLatin1Upper(upper);
    return upper;
}

std::string cxxName(std::string_view spelling) {
    std::string name(spelling);
    escapeReservedWords(name);
    return name;
}

std::string typedResultName(const TypedUnit& unit) {
    // The table's spelling of the unit's name comes first; the unit's own spelling serves when the
    // table has no entry or an empty spelling.
    const TypedName* name = unit.find(unit.name);
    return cxxName(name && !name->spelling.empty() ? std::string_view(name->spelling)
                                                   : std::string_view(unit.spelling));
}

std::string_view typedLabel(std::string_view label) {
    label = trimmedView(label);
    // The last digit stays even when it is a zero: "0010" becomes "10" and "000" becomes "0".
    // Jumps and label lists thus agree on one form of a label.
    while (label.size() > 1 && label[0] == '0')
        label.remove_prefix(1);
    return label;
}

TypedIfPieces readIfPieces(std::string_view masked) {
    TypedIfPieces pieces;
    const std::size_t open = masked.find('(');
    const std::size_t close = firstGroupEnd(masked);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return pieces;
    // Both pieces are views into the caller's text, which must outlive them; typedIfRule also
    // subtracts the two data pointers to find where the statement starts. "IF (A(1) .GT. 0) GO TO
    // 10" gives "A(1) .GT. 0" and "GO TO 10".
    pieces.condition = trimmedView(masked.substr(open + 1, close - open - 1));
    pieces.statement = trimmedView(masked.substr(close + 1));
    // THEN is tested first, since it would otherwise pass for a one-line statement. With nothing
    // after the parentheses the form stays Unread, although the condition is already filled in.
    if (thenFollowsGroup(masked))
        pieces.form = TypedIfPieces::Form::Block;
    else if (!pieces.statement.empty() && isAsciiDigit(pieces.statement[0]))
        pieces.form = TypedIfPieces::Form::Arithmetic;
    else if (!pieces.statement.empty())
        pieces.form = TypedIfPieces::Form::OneLine;
    return pieces;
}

bool readLabelList(std::string_view text, std::vector<std::string_view>& labels) {
    labels.clear();
    std::size_t start = 0;
    // The index runs one past the last character so that the end of the text closes the last label
    // as a comma would: "10, 020" gives "10" and "20". On failure the labels read so far stay in
    // the list.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',')
            continue;
        const std::string_view label = trimmedView(text.substr(start, i - start));
        if (!isAllDigits(label))
            return false;
        labels.push_back(typedLabel(label));
        start = i + 1;
    }
    return !labels.empty();
}

TypedGotoForm readGoto(std::string_view masked, std::string_view& label,
                       TypedComputedGoto& computed) {
    std::string_view rest;
    if (!afterKeyword(masked, "GO", "TO", rest))
        return TypedGotoForm::Unread;
    if (isAllDigits(rest)) {
        label = typedLabel(rest);
        return TypedGotoForm::Label;
    }
    if (rest.empty() || rest[0] != '(')
        return TypedGotoForm::Unread;
    // rest begins with "(", so the list is what lies between index 1 and close: for "(10, 20), K"
    // close is 7 and the six characters "10, 20" are read. The labels may be filled even when the
    // answer is Unread, so callers must go by the form.
    const std::size_t close = firstGroupEnd(rest);
    if (close == std::string_view::npos ||
        !readLabelList(rest.substr(1, close - 1), computed.labels))
        return TypedGotoForm::Unread;
    // The comma after the list is optional: "(10, 20), K" and "(10, 20) K" both give the selector
    // K.
    std::string_view expression = trimmedView(rest.substr(close + 1));
    if (!expression.empty() && expression[0] == ',')
        expression = trimmedView(expression.substr(1));
    if (expression.empty())
        return TypedGotoForm::Unread;
    computed.expression = expression;
    return TypedGotoForm::Computed;
}

std::string typedCallText(std::string_view masked) {
    std::string text(masked);
    removeLeadingKeyword(text, "CALL");
    // FORTRAN may call without parentheses, but in C++ the bare name would call nothing.
    if (text.find('(') == std::string::npos)
        text += "()";
    text += ';';
    return text;
}

std::string typedAssignmentText(std::string_view masked) {
    // typedStatement tests this same text and the rules write it, so a change here alters both
    // what counts as code and what is written.
    std::string text(trimmedView(masked));
    text += ';';
    return text;
}

std::string_view loopJump(std::string_view masked) {
    const std::string_view text = trimmedView(masked);
    // The exact length turns away "EXIT OUTER", which names a construct: break and continue reach
    // only the innermost loop.
    if (text.size() == 4 && startsWithFold(text, "EXIT"))
        return "break;";
    if (text.size() == 5 && startsWithFold(text, "CYCLE"))
        return "continue;";
    return {};
}

bool readStop(std::string_view masked, std::string_view& rest) {
    // STOPX as one word is a name, not the keyword.
    const std::string_view word = leadingName(trimmedView(masked));
    // An empty second word makes afterKeyword stop after STOP; a bare STOP leaves rest empty.
    if (word.size() != 4 || !afterKeyword(masked, "STOP", {}, rest))
        return false;
    return true;
}

bool isStatementFunctionStatement(std::string_view masked, const TypedUnit& unit) {
    if (!isAssignment(masked))
        return false;
    const TypedName* name = unit.find(upperName(leadingName(trimmedView(masked))));
    // A name with bounds is an array, so its NAME(I) = ... stores an element and is no definition.
    return name && name->statementFunction && name->bounds.empty();
}

namespace {

// Whether typedFinish can write the text; with ahead, the text and what it writes go there.
bool canWrite(std::string text, const TypedScope& scope, TypedWrittenText* ahead,
              TypedNamePlaces* names) {
    if (!ahead)
        return typedCanWrite(text, scope, nullptr, names);
    // The text moves into ahead before the test, so that it outlives this call. It stays there
    // even when the answer is false: a filled masked means code only together with the
    // TypedStatement result.
    ahead->masked = std::move(text);
    return typedCanWrite(ahead->masked, scope, ahead, names);
}

} // namespace

TypedStatement typedStatement(StatementKind kind, std::string_view masked, const TypedScope& scope,
                              LineDialect dialect, bool beforeCode, TypedWrittenText* ahead,
                              TypedNamePlaces* names) {
    switch (kind) {
    case K::Program:
    case K::Subroutine:
    case K::Function:
    case K::BlockData:
    case K::End:
    case K::Else:
    case K::EndIf:
    case K::EndDo:
    case K::Continue:
    case K::Return:
    case K::Do:
    case K::DoWhile:
    case K::ElseIf:
    case K::LabelOnly:
    case K::Blank:
    case K::Comment:
    case K::PpInclude:
    case K::PpDefine:
    case K::PpIfdef:
    case K::PpEndif:
        // The kind alone decides here. The rules still read the text: typedReturnRule keeps an
        // alternate return as a comment, and typedElseIfRule keeps an ELSE IF whose pieces are
        // unread.
        return TypedStatement::Code;
    case K::Declaration:
    case K::Dimension:
    case K::Parameter:
    case K::Common:
    case K::Save:
    case K::Data:
    case K::External:
    case K::Intrinsic:
    case K::Implicit:
    case K::Namelist:
    case K::Equivalence:
    case K::Structure:
    case K::EndStructure:
    case K::Union:
    case K::EndUnion:
        return TypedStatement::Specification;
    case K::Call:
        return canWrite(typedCallText(masked), scope, ahead, names) ? TypedStatement::Code
                                                                    : TypedStatement::Kept;
    case K::Goto: {
        std::string_view label;
        TypedComputedGoto computed;
        const TypedGotoForm form = readGoto(masked, label, computed);
        if (form == TypedGotoForm::Unread)
            return TypedStatement::Kept;
        // Only the selector has an expression to type; a plain label needs no such test.
        if (form == TypedGotoForm::Computed && !typedCanWrite(computed.expression, scope))
            return TypedStatement::Kept;
        return TypedStatement::Code;
    }
    case K::If: {
        const TypedIfPieces pieces = readIfPieces(masked);
        if (pieces.form == TypedIfPieces::Form::Unread)
            return TypedStatement::Kept;
        if (pieces.form == TypedIfPieces::Form::Arithmetic) {
            std::vector<std::string_view> labels;
            // The three labels are the targets for a negative, zero and positive value; a list of
            // two or four is kept as a comment.
            return readLabelList(pieces.statement, labels) && labels.size() == 3 &&
                           typedCanWrite(pieces.condition, scope)
                       ? TypedStatement::Code
                       : TypedStatement::Kept;
        }
        // The condition is not tested here, unlike in the other forms. typedIfRule opens the If
        // block only for code, and typedElseIfRule needs that block innermost.
        if (pieces.form == TypedIfPieces::Form::Block)
            return TypedStatement::Code;
        if (!typedCanWrite(pieces.condition, scope))
            return TypedStatement::Kept;
        const StatementKind inner = statementTextKind(pieces.statement, dialect);
        // Only a simple statement stands in a logical IF.
        if (inner != K::Call && inner != K::Goto && inner != K::Other && inner != K::Return)
            return TypedStatement::Kept;
        // The recursion goes one level at most, since inner is never an IF. ahead and names are
        // not passed on, so a call or assignment inside a logical IF records nothing there.
        return typedStatement(inner, pieces.statement, scope, dialect, false);
    }
    case K::Other: {
        // Assignments are tested before STOP, because readStop would also accept "STOP = 1" for a
        // variable of that name.
        if (isAssignment(masked)) {
            // F(X) = X * 2 looks the same as an assignment to an array element; only its place
            // before the code and the unit's table tell them apart.
            if (beforeCode && isStatementFunctionStatement(masked, scope.unit))
                return TypedStatement::Specification;
            return canWrite(typedAssignmentText(masked), scope, ahead, names)
                       ? TypedStatement::Code
                       : TypedStatement::Kept;
        }
        std::string_view rest;
        return readStop(masked, rest) || !loopJump(masked).empty() ? TypedStatement::Code
                                                                   : TypedStatement::Kept;
    }
    default:
        return TypedStatement::Kept;
    }
}

bool readLiteralStep(std::string_view text, long long& value) {
    text = trimmedView(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text = trimmedView(text.substr(1));
    }
    // Nine digits at most keep the value below 1,000,000,000, so the sum below cannot overflow.
    if (!isAllDigits(text) || text.size() > 9)
        return false;
    long long v = 0;
    for (char c : text)
        v = v * 10 + (c - '0');
    value = negative ? -v : v;
    // A zero step is refused, but value has been written by then. "- 2" gives -2 and true, "0"
    // gives 0 and false.
    return v != 0;
}

TypedLoopForm typedLoopForm(const DoHeadPieces& head, const TypedUnit& unit, std::size_t line) {
    if (!head.readable)
        return TypedLoopForm::Unread;
    const LoopFacts* facts = nullptr;
    for (const LoopFacts& loop : unit.loops) {
        // Facts are matched by the loop's own line. Without a match facts stays null, and a
        // readable head ends as RangeOnVariable, the form that assumes least.
        if (loop.line == line) {
            facts = &loop;
            break;
        }
    }
    const TypedName* variable = unit.find(upperName(head.variable));
    // A variable of its own only for a local INTEGER that nothing outside the loop sees.
    const bool scoped = facts && !facts->variableUsedAfter && variable && variable->argument < 0 &&
                        variable->common.empty() && !variable->saved &&
                        variable->dataValues.empty() && !variable->isParameter &&
                        variable->bounds.empty() && unit.typeOf(*variable) == TypedType::Integer;
    long long step = 1;
    // With two bounds the step is 1 and bounds[2] is not read. A literal step has a known sign,
    // and so a known direction for the loop's test.
    const bool literalStep = head.boundCount == 2 || readLiteralStep(head.bounds[2], step);
    // A C for tests its bound at every trip: a bound that names the variable itself changes
    // with it («DO 20, IX = IX, IX» runs once).
    const bool boundNamesVariable = namesWord(head.bounds[1], head.variable);
    if (literalStep && facts && facts->boundsInvariant && !boundNamesVariable)
        return scoped ? TypedLoopForm::Counted : TypedLoopForm::CountedOnVariable;
    return scoped ? TypedLoopForm::Range : TypedLoopForm::RangeOnVariable;
}
