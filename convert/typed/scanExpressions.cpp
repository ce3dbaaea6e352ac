// SPDX-License-Identifier: MIT
// The typed scan of what executable statements hold: input and output lists, expressions with
// the names they use and the functions they call, and each call's actuals with their forms and
// types.
#include "convert/typed/scanUnit.h"

#include "convert/typed/complexForms.h"
#include "convert/typed/exprIntrinsics.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "syntax/listItems.h"
#include "syntax/statementKeyword.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

// Walks token ranges, half open from b to e, and records in the unit what they assign, use and
// call. targets and controlList cut lists at top-level commas and hand each piece to target, which
// marks a leading name as written, or to expression, which notes uses and tells arrays,
// substrings, intrinsics and function calls apart. A call goes to recordCall, which describes its
// arguments through actual and, for anything compound, expressionType. Names are resolved by
// lookup first, and key() is read after it for the same spelling, so no other lookup should come
// between the two.
bool isComparisonOrLogical(std::string_view op) {
    const std::string_view c = cOperator(op);
    return c == "==" || c == "!=" || c == "<" || c == "<=" || c == ">" || c == ">=" || c == "&&" ||
           c == "||" || c == "!";
}

} // namespace

// An input list (names and elements read into) or an output list (expressions), with implied
// DO lists «(A(I), I = 1, N)», whose variables both assign.
void UnitScanner::targets(std::string_view text, const std::vector<Token>& t, std::size_t b,
                          std::size_t e, ScanList items) {
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        // The bracket must close on the last token of the piece, so (A)+B is not taken for a list.
        // In (A(I), I = 1, N) the piece A(I) is handled as an item, then I = 1 is recognised as
        // the start of the DO part.
        if (t[b].kind == TokenKind::LeftParen && closingToken(t, b) == end - 1) {
            // The DO part begins at the first piece «NAME = ...».
            std::size_t inner = b + 1;
            const std::size_t innerEnd = end - 1;
            while (inner < innerEnd) {
                const std::size_t pieceStop = pieceEnd(t, inner, innerEnd);
                if (pieceStop - inner >= 2 && t[inner].kind == TokenKind::Name &&
                    t[inner + 1].kind == TokenKind::Equals) {
                    const std::size_t variable = nameIndex(t[inner].text(text));
                    // The DO variable is both written and referenced, and the limits are read up
                    // to the closing bracket in one go, commas included. Nothing can follow them,
                    // hence the break.
                    write(variable);
                    reference(variable);
                    expression(text, t, inner + 2, innerEnd);
                    break;
                }
                // Recursion keeps the read or write mode, so nested implied DO lists work to any
                // depth.
                targets(text, t, inner, pieceStop, items);
                inner = pieceStop + 1;
            }
        } else if (items == ScanList::Read) {
            target(text, t, b, end);
        } else {
            expression(text, t, b, end);
        }
        b = end + 1;
    }
}

void UnitScanner::target(std::string_view text, const std::vector<Token>& t, std::size_t b,
                         std::size_t e) {
    if (b < e && t[b].kind == TokenKind::Name) {
        const std::size_t index = nameIndex(t[b].text(text));
        write(index);
        reference(index);
        ++b;
    }
    expression(text, t, b, e);
}

void UnitScanner::controlList(std::string_view text, const std::vector<Token>& t, std::size_t b,
                              std::size_t e, ScanControl control) {
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        // The keyword before = is never looked up as a name of the unit. Items without one, such
        // as a leading unit number, are read as expressions.
        if (end - b >= 2 && t[b].kind == TokenKind::Name && t[b + 1].kind == TokenKind::Equals) {
            const std::string key = upperCased(t[b].text(text));
            // These specifiers return a value, so their variable is assigned. INQUIRE reverses the
            // rule: whatever is not UNIT, FILE or ERR is an answer written to the variable given.
            const bool writes =
                key == "IOSTAT" || key == "IOMSG" || key == "SIZE" ||
                (control == ScanControl::Inquire && key != "UNIT" && key != "FILE" && key != "ERR");
            if (writes)
                target(text, t, b + 2, end);
            else
                expression(text, t, b + 2, end);
        } else {
            expression(text, t, b, end);
        }
        b = end + 1;
    }
}

void UnitScanner::expression(std::string_view text, const std::vector<Token>& t, std::size_t b,
                             std::size_t e) {
    e = std::min(e, t.size());
    for (std::size_t i = b; i < e; ++i) {
        if (t[i].kind != TokenKind::Name)
            continue;
        const std::string_view spelling = t[i].text(text);
        const std::size_t found = lookup(spelling);
        // Names on the hidden list are left unrecorded. Just the name token is skipped, so a
        // bracket after it is still scanned.
        if (hidden_) {
            bool hidden = false;
            for (const std::string& name : *hidden_)
                hidden = hidden || name == key();
            if (hidden)
                continue;
        }
        const bool group = i + 1 < e && t[i + 1].kind == TokenKind::LeftParen;
        const TypedName* name = found == none ? nullptr : &unit_.names[found];
        // Without a bracket, or with known bounds or a statement function behind it, the name is
        // simply used. The loop then continues into the bracket, where the subscripts are scanned
        // as ordinary tokens.
        if (!group || (name && (!name->bounds.empty() || name->statementFunction))) {
            reference(name ? found : addName(spelling));
            continue;
        }
        const std::size_t close = std::min(closingToken(t, i + 1), e);
        // A character name without bounds followed by a top-level colon, as in C(2:5), is a
        // substring and not a call.
        if (name && unit_.typeOf(*name) == TypedType::Character &&
            hasTopLevelColon(t, i + 2, close)) {
            reference(found);
            continue;
        }
        // An intrinsic adds neither a name nor a call, but its arguments are still visited by the
        // loop.
        if (intrinsicHere(key(), name))
            continue;
        // What remains is a function call, even for a name not met before. After recording it the
        // loop goes on inside the bracket, so F(G(X)) records F first and then G.
        const std::size_t index = name ? found : addName(spelling);
        unit_.names[index].calledAsFunction = true;
        unit_.names[index].external = true;
        reference(index);
        recordCall(spelling, text, t, i + 2, close, ScanCall::Function);
    }
}

void UnitScanner::recordCall(std::string_view callee, std::string_view text,
                             const std::vector<Token>& t, std::size_t b, std::size_t e,
                             ScanCall kind) {
    // Made in place: reading the actuals records no call before this one.
    TypedCall& call = unit_.calls.emplace_back();
    call.callee = upperCased(callee);
    call.line = line_;
    call.subroutine = kind == ScanCall::Subroutine;
    // Counts top-level commas plus one, purely to size the vector: A, B(I,J) gives 2 because the
    // inner comma is at depth 1. An empty list gives 0.
    std::size_t count = b < e ? 1 : 0;
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        depth += t[i].kind == TokenKind::LeftParen    ? 1
                 : t[i].kind == TokenKind::RightParen ? -1
                                                      : 0;
        count += t[i].kind == TokenKind::Comma && depth == 0 ? 1 : 0;
    }
    call.actuals.reserve(count);
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        actual(text, t, b, end, call.actuals.emplace_back());
        b = end + 1;
    }
}

void UnitScanner::actual(std::string_view text, const std::vector<Token>& t, std::size_t b,
                         std::size_t e, TypedActual& out) {
    // A lone character constant has its own form. Numeric constants fall through to the end, where
    // they get a type but no form.
    if (e - b == 1 && t[b].kind == TokenKind::Constant) {
        out.form = TypedActual::Form::Constant;
        out.type = TypedType::Character;
        return;
    }
    if (e > b && t[b].kind == TokenKind::Name) {
        const std::string_view spelling = t[b].text(text);
        const std::size_t found = lookup(spelling);
        const TypedName* name = found == none ? nullptr : &unit_.names[found];
        // A name alone may be a variable, a whole array or a procedure, and the form does not say
        // which. One already called as a subroutine gets None, since it has no value.
        if (e - b == 1) {
            out.form = TypedActual::Form::Name;
            out.name.append(key());
            out.type =
                name && name->calledAsSubroutine ? TypedType::None : typeHere(name, spelling);
            return;
        }
        // At least two tokens remain here, so b + 1 is in range. Names not yet in the table are
        // left to expressionType.
        if (t[b + 1].kind == TokenKind::LeftParen && name) {
            const std::size_t close = closingToken(t, b + 1);
            const bool array = !name->bounds.empty();
            const bool character = unit_.typeOf(*name) == TypedType::Character;
            // Recognises two brackets in a row that end the actual, as in A(I)(1:3), a substring
            // of an array element.
            const bool second = close + 1 < e && t[close + 1].kind == TokenKind::LeftParen &&
                                closingToken(t, close + 1) == e - 1;
            // The bracket must end the actual: A(I) is an element, while A(I)+1 or a call such as
            // F(X) is a plain expression and gets only a type.
            if (close == e - 1 && array) {
                out.form = TypedActual::Form::Element;
            } else if ((close == e - 1 && character && hasTopLevelColon(t, b + 2, close)) ||
                       (second && array && character)) {
                out.form = TypedActual::Form::Substring;
            } else {
                out.type = expressionType(text, t, b, e);
                return;
            }
            // Element and substring carry the name's upper-case key and the type of the name as a
            // whole, whatever the subscripts are.
            out.name = keys_[found];
            out.type = unit_.typeOf(*name);
            return;
        }
    }
    out.type = expressionType(text, t, b, e);
}

// The widest type of an expression's operands; Logical when it compares or joins.
TypedType UnitScanner::expressionType(std::string_view text, const std::vector<Token>& t,
                                      std::size_t b, std::size_t e) {
    TypedType widest = TypedType::Implicit;
    // A character or logical operand counts only while nothing else is known. Numeric types
    // replace a lower rank, so 1 + 2.5 goes from Integer to Real, and on equal rank the first
    // stays.
    const auto widen = [&](TypedType type) {
        if (type == TypedType::Character || type == TypedType::Logical) {
            if (widest == TypedType::Implicit)
                widest = type;
            return;
        }
        if (numericRank(type) > numericRank(widest))
            widest = type;
    };
    for (std::size_t i = b; i < e; ++i) {
        switch (t[i].kind) {
        case TokenKind::Operator:
            // One comparison or logical operator settles the type, so the operands after it need
            // no reading.
            if (isComparisonOrLogical(t[i].text(text)))
                return TypedType::Logical;
            break;
        case TokenKind::Logical:
            return TypedType::Logical;
        case TokenKind::Constant:
            widen(TypedType::Character);
            break;
        case TokenKind::Integer:
            widen(TypedType::Integer);
            break;
        case TokenKind::Real:
            widen(TypedType::Real);
            break;
        case TokenKind::Double:
            widen(TypedType::Double);
            break;
        case TokenKind::LeftParen: {
            // A bracket after no name: a group, or a complex constant.
            const std::size_t close = closingToken(t, i);
            // A complex constant such as (1.0, 2.0) counts as a whole and its parts are skipped.
            // For a plain group just the bracket is passed, and its contents are widened by the
            // following turns of the loop.
            const TypedType complex =
                close < e ? complexConstantAt(t, text, unit_, i, close).type : TypedType::Implicit;
            if (complex != TypedType::Implicit) {
                widen(complex);
                i = close;
            }
            break;
        }
        case TokenKind::Name: {
            const std::string_view spelling = t[i].text(text);
            const bool group = i + 1 < e && t[i + 1].kind == TokenKind::LeftParen;
            const TypedName* name = known(spelling);
            if (const TypedIntrinsic* intrinsic = group ? intrinsicHere(key(), name) : nullptr) {
                // An intrinsic with a fixed result gives that type and its arguments are skipped.
                // With Implicit the bracket is not skipped, so the arguments themselves decide the
                // type.
                if (intrinsic->result != TypedType::Implicit) {
                    widen(intrinsic->result);
                    i = std::min(closingToken(t, i + 1), e);
                }
                break;
            }
            widen(typeHere(name, spelling));
            // Subscripts and arguments must not affect the type: in X(I) only X counts, and a
            // comparison inside F(A .LT. B) does not make the whole logical.
            if (group)
                i = std::min(closingToken(t, i + 1), e);
            break;
        }
        default:
            break;
        }
    }
    // Still Implicit when no operand had a known type.
    return widest;
}
