// SPDX-License-Identifier: MIT
// The typed scan of executable statements: what each kind of statement uses and writes, and
// its DO loops.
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

} // namespace

// Notes which names an executable statement uses and writes, and keeps track of the DO loops
// around it. The kind picks a reader, which turns the text into tokens and hands its pieces on as
// expressions, targets or control lists. A logical IF comes back here with its inner statement one
// depth further down, so that the outer token list survives. The open loops form a stack that the
// notes of uses and writes consult, so statements must arrive in source order. Once
// executableSeen_ is set, no later assignment can be a statement function.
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
        // Only the tokens between the brackets are scanned; min keeps the end within the list.
        if (open < t.size())
            expression(text, t, open + 1, std::min(closingToken(t, open), t.size()));
        // This loop has no variable or bounds to note, but it must be on the stack for its END DO
        // to close it and not an outer loop.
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
        // END DO closes only a loop without a label; with a labelled loop on top, or no loop open,
        // it changes nothing here.
        if (!loops_.empty() && loops_.back().label.empty())
            closeLoop();
        return;
    case K::Call:
        callStatement(text, depth);
        return;
    case K::Goto:
    case K::Return: {
        // What follows the keyword may use names: the K of «GO TO (10, 20), K» or the value after
        // RETURN.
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
        // The format ends at its comma and is scanned as an expression, since it may be a
        // variable. In «PRINT *» no list follows, and min leaves an empty range.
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
    // Finds the first equals sign outside brackets, so one within an argument list does not count:
    // in «A(I) = B» eq is 4.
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
        // The caller leaves this flag alone for such statements, as it cannot yet tell a STOP from
        // a statement function.
        executableSeen_ = true;
        otherStatement(text, depth);
        return;
    }
    // Must be tried before the flag is set below, since statementFunction refuses once it is. A
    // statement within a logical IF has a depth above 0 and is never tried.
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
    // THEN counts only as the last token, so «IF (L) THEN = 1» is still read as an assignment to a
    // variable of that name.
    const Token& next = t[close + 1];
    // Block IF, arithmetic IF: nothing after the condition but THEN or labels.
    if (next.kind == TokenKind::Integer ||
        (next.kind == TokenKind::Name && close + 2 == t.size() && next.size == 4 &&
         startsWithFold(next.text(rest), "then")))
        return;
    // Each nested statement needs a token list of its own; the descent stops short of the last one
    // in tokens_.
    if (depth + 1 >= int(tokens_.size()) - 1)
        return;
    const std::string_view inner = trimmedView(rest.substr(next.begin));
    // The inner statement is classified afresh, as the outer kind says nothing of it.
    executable(statementTextKind(inner, dialect_), inner, depth + 1);
}

void UnitScanner::doStatement(std::string_view text, int depth) {
    std::size_t i = skipWhiteSpace(text, leadingWordsLength(text, "do"));
    const std::size_t labelBegin = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    ScanLoop loop;
    // The label is empty in «DO I = 1, N», which is how END DO knows the loop as one it may close.
    loop.label.assign(labelValue(text.substr(labelBegin, i - labelBegin)));
    i = skipWhiteSpace(text, i);
    if (i < text.size() && text[i] == ',')
        ++i;
    const std::string_view rest = text.substr(i);
    const std::vector<Token>& t = tokens(rest, depth);
    if (t.size() < 3 || t[0].kind != TokenKind::Name || t[1].kind != TokenKind::Equals) {
        untyped("it holds a DO statement the typed mode does not read");
        // The loop is pushed even when unread, so that the loop ends that follow still match their
        // loops.
        loops_.push_back(std::move(loop));
        return;
    }
    expression(rest, t, 2, t.size());
    LoopFacts facts;
    facts.line = line_;
    facts.variable = upperCased(t[0].text(rest));
    // Collects each variable of the bounds once, so «DO I = N, M, N» gives N and M. Functions are
    // left out. write later compares names with this list to find bounds changed in the body.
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
    // Comes before the push, so that setting the variable is not taken for a write in the loop's
    // own body. Enclosing loops are on the stack already, and one with this name in its bounds is
    // marked.
    write(variable);
    loop.variable = variable;
    // The index the facts are about to take, so it must be read before the push_back below.
    loop.facts = unit_.loops.size();
    unit_.loops.push_back(std::move(facts));
    loops_.push_back(std::move(loop));
    // Comes after the push, so that this use counts as one within the variable's own loop.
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
    // Also keeps intrinsicHere from reading the name as an intrinsic.
    unit_.names[index].external = true;
    reference(index);
    std::size_t close = 1;
    if (t.size() > 1 && t[1].kind == TokenKind::LeftParen) {
        // In «CALL F(A, B)» the bracket closes at token 5, so the arguments are tokens 2 up to 5,
        // without the brackets.
        close = std::min(closingToken(t, 1), t.size());
        recordCall(callee, rest, t, 2, close, ScanCall::Subroutine);
        expression(rest, t, 2, close);
    } else {
        // Without brackets the call is still recorded, with an empty range of arguments.
        recordCall(callee, rest, t, 1, 1, ScanCall::Subroutine);
    }
}

void UnitScanner::ioStatement(std::string_view text, int depth, ScanList items,
                              ScanControl control) {
    const std::vector<Token>& t = tokens(text, depth);
    std::size_t first = 0; // the first token of the list
    if (!t.empty() && t[0].kind == TokenKind::LeftParen) {
        // «WRITE (6, *) A, B» closes at token 4: tokens 1 up to 4 are the controls, and the list
        // starts at 5. A comma right after the bracket is skipped.
        const std::size_t close = std::min(closingToken(t, 0), t.size());
        controlList(text, t, 1, close, control);
        first = std::min(close + 1, t.size());
        if (first < t.size() && t[first].kind == TokenKind::Comma)
            ++first;
    } else if (items == ScanList::Read) {
        // READ fmt, items
        first = pieceEnd(t, 0, t.size());
        // In «READ *, X» the format is token 0 and ends at the comma, so the list starts at token
        // 2.
        expression(text, t, 0, first);
        first = std::min(first + 1, t.size());
    }
    targets(text, t, first, t.size(), items);
}

void UnitScanner::otherStatement(std::string_view text, int depth) {
    const std::string word = upperCased(leadingName(text));
    // Folding to upper case keeps the length, so the word's size also cuts the keyword from the
    // text.
    const std::string_view rest = text.substr(word.size());
    if (word == "ENTRY") {
        untyped("it has ENTRY points");
        return;
    }
    // INQUIRE gets its own control mode because its specifiers receive values. «REWIND 5» has no
    // brackets, so its unit is read as a written item.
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
        // In «ASSIGN 10 TO I» the variable is the last token; it is both written and used.
        if (!t.empty() && t.back().kind == TokenKind::Name) {
            const std::size_t index = nameIndex(t.back().text(rest));
            write(index);
            reference(index);
        }
        return;
    }
    // Words not named above end here, as does a text without a leading name, whose word is empty.
    untyped("it holds a statement the typed mode does not read");
}
