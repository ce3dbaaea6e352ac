// SPDX-License-Identifier: MIT
// The typed scan of executable statements: the names each uses and writes, its calls with the
// form and type of each actual, and its DO loops.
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

using K = StatementKind;

bool isComparisonOrLogical(std::string_view op) {
    const std::string_view c = cOperator(op);
    return c == "==" || c == "!=" || c == "<" || c == "<=" || c == ">" || c == ">=" || c == "&&" ||
           c == "||" || c == "!";
}

} // namespace

void UnitScanner::executable(K kind, std::string_view text, int depth) {
    // An assignment may still be a statement function, which keeps the declaration section.
    if (kind != K::Data && kind != K::Format && kind != K::Other)
        executableSeen_ = true;
    switch (kind) {
    case K::Other:
        assignment(text, depth);
        return;
    case K::If:
        ifStatement(text, depth);
        return;
    case K::ElseIf:
    case K::DoWhile: {
        const std::vector<Token>& t = tokens(text, depth);
        std::size_t open = 0;
        while (open < t.size() && t[open].kind != TokenKind::LeftParen)
            ++open;
        if (open < t.size())
            expression(text, t, open + 1, std::min(closingToken(t, open), t.size()));
        if (kind == K::DoWhile) {
            ScanLoop loop;
            loop.label.assign(labelValue(doWhileLabel(text)));
            loops_.push_back(std::move(loop));
        }
        return;
    }
    case K::Do:
        doStatement(text, depth);
        return;
    case K::EndDo:
        if (!loops_.empty() && loops_.back().label.empty())
            closeLoop();
        return;
    case K::Call:
        callStatement(text, depth);
        return;
    case K::Goto:
    case K::Return: {
        const std::size_t keyword = kind == K::Goto ? leadingWordsLength(text, "go", "to")
                                                    : leadingWordsLength(text, "return");
        const std::string_view rest = text.substr(keyword);
        const std::vector<Token>& t = tokens(rest, depth);
        expression(rest, t, 0, t.size());
        return;
    }
    case K::Write:
        ioStatement(text.substr(leadingWordsLength(text, "write")), depth, ScanList::Written,
                    ScanControl::Plain);
        return;
    case K::Read:
        ioStatement(text.substr(leadingWordsLength(text, "read")), depth, ScanList::Read,
                    ScanControl::Plain);
        return;
    case K::Print: {
        const std::string_view rest = text.substr(leadingWordsLength(text, "print"));
        const std::vector<Token>& t = tokens(rest, depth);
        const std::size_t format = pieceEnd(t, 0, t.size());
        expression(rest, t, 0, format);
        targets(rest, t, std::min(format + 1, t.size()), t.size(), ScanList::Written);
        return;
    }
    case K::Open:
    case K::Close:
        ioStatement(text.substr(leadingWordsLength(text, kind == K::Open ? "open" : "close")),
                    depth, ScanList::Written, ScanControl::Plain);
        return;
    case K::Else:
    case K::EndIf:
    case K::Continue:
    case K::LabelOnly:
    case K::Blank:
    case K::Data:
    case K::Format:
        return;
    default:
        untyped("it holds a statement the typed mode does not read");
        return;
    }
}

void UnitScanner::assignment(std::string_view text, int depth) {
    const std::vector<Token>& t = tokens(text, depth);
    std::size_t eq = 0;
    int level = 0;
    for (; eq < t.size(); ++eq) {
        if (t[eq].kind == TokenKind::LeftParen)
            ++level;
        else if (t[eq].kind == TokenKind::RightParen)
            --level;
        else if (t[eq].kind == TokenKind::Equals && level == 0)
            break;
    }
    // The classifier read the statement as no keyword statement; without «NAME [(...)] =» it
    // is one of those it does not name (STOP, ENTRY, INQUIRE, ...).
    if (eq >= t.size() || t[0].kind != TokenKind::Name ||
        (eq > 1 && t[1].kind != TokenKind::LeftParen)) {
        executableSeen_ = true;
        otherStatement(text, depth);
        return;
    }
    if (depth == 0 && statementFunction(text, t, eq))
        return;
    executableSeen_ = true;
    target(text, t, 0, eq);
    expression(text, t, eq + 1, t.size());
}

void UnitScanner::ifStatement(std::string_view text, int depth) {
    const std::string_view rest = text.substr(leadingWordsLength(text, "if"));
    const std::vector<Token>& t = tokens(rest, depth);
    if (t.empty() || t[0].kind != TokenKind::LeftParen) {
        untyped("it holds a statement the typed mode does not read");
        return;
    }
    const std::size_t close = closingToken(t, 0);
    expression(rest, t, 1, close);
    if (close + 1 >= t.size())
        return;
    const Token& next = t[close + 1];
    // Block IF, arithmetic IF: nothing after the condition but THEN or labels.
    if (next.kind == TokenKind::Integer ||
        (next.kind == TokenKind::Name && close + 2 == t.size() && next.size == 4 &&
         startsWithFold(next.text(rest), "then")))
        return;
    if (depth + 1 >= int(tokens_.size()) - 1)
        return;
    const std::string_view inner = trimmedView(rest.substr(next.begin));
    executable(statementTextKind(inner, dialect_), inner, depth + 1);
}

void UnitScanner::doStatement(std::string_view text, int depth) {
    std::size_t i = skipWhiteSpace(text, leadingWordsLength(text, "do"));
    const std::size_t labelBegin = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    ScanLoop loop;
    loop.label.assign(labelValue(text.substr(labelBegin, i - labelBegin)));
    i = skipWhiteSpace(text, i);
    if (i < text.size() && text[i] == ',')
        ++i;
    const std::string_view rest = text.substr(i);
    const std::vector<Token>& t = tokens(rest, depth);
    if (t.size() < 3 || t[0].kind != TokenKind::Name || t[1].kind != TokenKind::Equals) {
        untyped("it holds a DO statement the typed mode does not read");
        loops_.push_back(std::move(loop));
        return;
    }
    expression(rest, t, 2, t.size());
    LoopFacts facts;
    facts.line = line_;
    facts.variable = upperCased(t[0].text(rest));
    for (std::size_t k = 2; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Name)
            continue;
        const std::size_t found = lookup(t[k].text(rest));
        if (found == none)
            continue;
        const TypedName& name = unit_.names[found];
        if (name.calledAsFunction || name.intrinsic)
            continue;
        if (std::find(loop.bounds.begin(), loop.bounds.end(), found) != loop.bounds.end())
            continue;
        loop.bounds.push_back(found);
        facts.boundNames.push_back(keys_[found]);
    }
    const std::size_t variable = nameIndex(t[0].text(rest));
    write(variable);
    loop.variable = variable;
    loop.facts = unit_.loops.size();
    unit_.loops.push_back(std::move(facts));
    loops_.push_back(std::move(loop));
    reference(variable);
}

void UnitScanner::callStatement(std::string_view text, int depth) {
    const std::string_view rest = text.substr(leadingWordsLength(text, "call"));
    const std::vector<Token>& t = tokens(rest, depth);
    if (t.empty() || t[0].kind != TokenKind::Name) {
        untyped("it holds a CALL statement the typed mode does not read");
        return;
    }
    const std::string_view callee = t[0].text(rest);
    const std::size_t index = nameIndex(callee);
    unit_.names[index].calledAsSubroutine = true;
    unit_.names[index].external = true;
    reference(index);
    std::size_t close = 1;
    if (t.size() > 1 && t[1].kind == TokenKind::LeftParen) {
        close = std::min(closingToken(t, 1), t.size());
        recordCall(callee, rest, t, 2, close, ScanCall::Subroutine);
        expression(rest, t, 2, close);
    } else {
        recordCall(callee, rest, t, 1, 1, ScanCall::Subroutine);
    }
}

void UnitScanner::ioStatement(std::string_view text, int depth, ScanList items,
                              ScanControl control) {
    const std::vector<Token>& t = tokens(text, depth);
    std::size_t first = 0; // the first token of the list
    if (!t.empty() && t[0].kind == TokenKind::LeftParen) {
        const std::size_t close = std::min(closingToken(t, 0), t.size());
        controlList(text, t, 1, close, control);
        first = std::min(close + 1, t.size());
        if (first < t.size() && t[first].kind == TokenKind::Comma)
            ++first;
    } else if (items == ScanList::Read) {
        // READ fmt, items
        first = pieceEnd(t, 0, t.size());
        expression(text, t, 0, first);
        first = std::min(first + 1, t.size());
    }
    targets(text, t, first, t.size(), items);
}

void UnitScanner::otherStatement(std::string_view text, int depth) {
    const std::string word = upperCased(leadingName(text));
    const std::string_view rest = text.substr(word.size());
    if (word == "ENTRY") {
        untyped("it has ENTRY points");
        return;
    }
    if (word == "INQUIRE" || word == "REWIND" || word == "BACKSPACE" || word == "ENDFILE") {
        ioStatement(rest, depth, ScanList::Written,
                    word == "INQUIRE" ? ScanControl::Inquire : ScanControl::Plain);
        return;
    }
    if (word == "EXIT" || word == "CYCLE") {
        untyped("it uses EXIT or CYCLE");
        return;
    }
    if (word == "STOP" || word == "PAUSE") {
        const std::vector<Token>& t = tokens(rest, depth);
        expression(rest, t, 0, t.size());
        return;
    }
    if (word == "ASSIGN") {
        const std::vector<Token>& t = tokens(rest, depth);
        if (!t.empty() && t.back().kind == TokenKind::Name) {
            const std::size_t index = nameIndex(t.back().text(rest));
            write(index);
            reference(index);
        }
        return;
    }
    untyped("it holds a statement the typed mode does not read");
}

// An input list (names and elements read into) or an output list (expressions), with implied
// DO lists «(A(I), I = 1, N)», whose variables both assign.
void UnitScanner::targets(std::string_view text, const std::vector<Token>& t, std::size_t b,
                          std::size_t e, ScanList items) {
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        if (t[b].kind == TokenKind::LeftParen && closingToken(t, b) == end - 1) {
            // The DO part begins at the first piece «NAME = ...».
            std::size_t inner = b + 1;
            const std::size_t innerEnd = end - 1;
            while (inner < innerEnd) {
                const std::size_t pieceStop = pieceEnd(t, inner, innerEnd);
                if (pieceStop - inner >= 2 && t[inner].kind == TokenKind::Name &&
                    t[inner + 1].kind == TokenKind::Equals) {
                    const std::size_t variable = nameIndex(t[inner].text(text));
                    write(variable);
                    reference(variable);
                    expression(text, t, inner + 2, innerEnd);
                    break;
                }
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
        if (end - b >= 2 && t[b].kind == TokenKind::Name && t[b + 1].kind == TokenKind::Equals) {
            const std::string key = upperCased(t[b].text(text));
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
        if (hidden_) {
            bool hidden = false;
            for (const std::string& name : *hidden_)
                hidden = hidden || name == key();
            if (hidden)
                continue;
        }
        const bool group = i + 1 < e && t[i + 1].kind == TokenKind::LeftParen;
        const TypedName* name = found == none ? nullptr : &unit_.names[found];
        if (!group || (name && (!name->bounds.empty() || name->statementFunction))) {
            reference(name ? found : addName(spelling));
            continue;
        }
        const std::size_t close = std::min(closingToken(t, i + 1), e);
        if (name && unit_.typeOf(*name) == TypedType::Character &&
            hasTopLevelColon(t, i + 2, close)) {
            reference(found);
            continue;
        }
        if (intrinsicHere(key(), name))
            continue;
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
    if (e - b == 1 && t[b].kind == TokenKind::Constant) {
        out.form = TypedActual::Form::Constant;
        out.type = TypedType::Character;
        return;
    }
    if (e > b && t[b].kind == TokenKind::Name) {
        const std::string_view spelling = t[b].text(text);
        const std::size_t found = lookup(spelling);
        const TypedName* name = found == none ? nullptr : &unit_.names[found];
        if (e - b == 1) {
            out.form = TypedActual::Form::Name;
            out.name.append(key());
            out.type =
                name && name->calledAsSubroutine ? TypedType::None : typeHere(name, spelling);
            return;
        }
        if (t[b + 1].kind == TokenKind::LeftParen && name) {
            const std::size_t close = closingToken(t, b + 1);
            const bool array = !name->bounds.empty();
            const bool character = unit_.typeOf(*name) == TypedType::Character;
            const bool second = close + 1 < e && t[close + 1].kind == TokenKind::LeftParen &&
                                closingToken(t, close + 1) == e - 1;
            if (close == e - 1 && array) {
                out.form = TypedActual::Form::Element;
            } else if ((close == e - 1 && character && hasTopLevelColon(t, b + 2, close)) ||
                       (second && array && character)) {
                out.form = TypedActual::Form::Substring;
            } else {
                out.type = expressionType(text, t, b, e);
                return;
            }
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
                if (intrinsic->result != TypedType::Implicit) {
                    widen(intrinsic->result);
                    i = std::min(closingToken(t, i + 1), e);
                }
                break;
            }
            widen(typeHere(name, spelling));
            if (group)
                i = std::min(closingToken(t, i + 1), e);
            break;
        }
        default:
            break;
        }
    }
    return widest;
}
