// SPDX-License-Identifier: MIT
// The expression writer's names: array elements, substrings, statement functions, intrinsics and
// calls, each argument passed as the callee takes it.
#include "convert/typed/exprWriter.h"

#include "convert/typed/exprWriterParts.h"
#include "convert/typed/typedExpression.h"
#include "syntax/maskedText.h"

// The writer's shared helpers, named here without their namespace.
using namespace exprWriting;
// Cuts the tokens between the two brackets at commas and colons that stand outside inner brackets,
// and hands each piece over as a half-open token range. (A,B(I,J)) gives two arguments, as the
// comma inside B's brackets is met at depth 1. An argument left out, as in (A,), is still visited
// and counted, with begin equal to end.
template <class Visit>
std::size_t TypedExpressionWriter::forEachArgument(std::size_t open, std::size_t close,
                                                   Visit visit) const {
    // Without this, an empty pair of brackets would count as one empty argument, since the loop
    // visits at the closing bracket.
    if (close == open + 1)
        return 0;
    std::size_t count = 0;
    int depth = 0;
    std::size_t begin = open + 1;
    // The loop takes in the closing bracket, which ends the last argument; the k < close tests
    // keep that bracket from lowering the depth.
    for (std::size_t k = open + 1; k <= close; ++k) {
        const TokenKind kind = tokens_[k].kind;
        if (k < close && kind == TokenKind::LeftParen) {
            ++depth;
        } else if (k < close && kind == TokenKind::RightParen) {
            --depth;
        } else if (k == close ||
                   (depth == 0 && (kind == TokenKind::Comma || kind == TokenKind::Colon))) {
            visit(count++, Argument{begin, k, k});
            begin = k + 1;
        }
    }
    return count;
}

// Only the opening bracket is written here for a list with arguments: each later separator, the
// closing bracket among them, is written as the token that ends its argument.
template <class Write>
std::size_t TypedExpressionWriter::argumentList(std::size_t open, std::size_t close, Write write,
                                                std::string& out) const {
    out += '(';
    const std::size_t count = forEachArgument(open, close, [&](std::size_t n, const Argument& arg) {
        // An argument left out keeps its separator but never reaches write, so a caller that
        // gathers something per argument must fill the hole itself. Its begin and separator are
        // the same token, so writing the blanks here too would double them.
        if (arg.begin < arg.end) {
            addShort(out, gap(arg.begin));
            write(n, arg, out);
        }
        addShort(out, gap(arg.separator));
        addShort(out, tokenText(arg.separator));
    });
    // With no argument visited nothing has written the closing bracket yet, nor the blanks between
    // the two.
    if (count == 0)
        out.append(gap(open + 1)).append(")");
    return count;
}

// Tries the cheap forms first, then a full read, then a token by token copy. Each way out sets the
// type when one is asked for, Implicit if the argument is not one expression.
void TypedExpressionWriter::argumentText(const Argument& arg, std::string& out,
                                         TypedType* type) const {
    // Most arguments are one name or number: written at once, as read() would write them.
    if (arg.end == arg.begin + 1) {
        const TokenKind kind = tokens_[arg.begin].kind;
        // A C++ word or a qualified name is left to the general path below, which tells them
        // apart.
        if (kind == TokenKind::Name && facts_[arg.begin].word == Word::Fortran) {
            const TypedType written = appendName(arg.begin, out);
            if (type)
                *type = written;
            return;
        }
        if (kind == TokenKind::Integer) {
            addShort(out, integerConstant(tokenText(arg.begin)));
            if (type)
                *type = TypedType::Integer;
            return;
        }
    }
    // Or an element of an array, A(I,J), written as read() would write it.
    const TypedName* name = facts_[arg.begin].name;
    // The bracket after the name must close on the argument's last token: A(I)+B(J) also ends in a
    // bracket, but A's own closes earlier, so it goes to read().
    if (arg.end > arg.begin + 2 && facts_[arg.begin].word == Word::Fortran && name &&
        !name->bounds.empty() && tokens_[arg.begin + 1].kind == TokenKind::LeftParen &&
        tokenText(arg.begin + 1) == "(" && closingToken(tokens_, arg.begin + 1) == arg.end - 1) {
        appendElement(arg.begin, arg.end - 1, out);
        if (type)
            *type = scope_.unit.typeOf(*name);
        return;
    }
    Piece piece;
    std::size_t at = arg.begin;
    // A read that stops short of the end does not count. Its text sits in piece, so nothing half
    // written has reached out when sequence() starts again from the first token.
    if (read(Level::Equivalence, at, arg.end, piece) && at == arg.end) {
        if (type)
            *type = piece.type;
        out += piece.text;
        return;
    }
    if (type)
        *type = TypedType::Implicit;
    sequence(arg.begin, arg.end, out);
}

// Turns the colon form into a call with two arguments: with base X, (2:5) gives X(2,5), (:5) gives
// X(1,5) and (2:) gives X(2,f77::len(X)). The base may itself be an element, N(I), and is then
// repeated whole inside f77::len.
std::string TypedExpressionWriter::substring(const std::string& base, std::size_t open,
                                             std::size_t close) const {
    // I:J, either part left out.
    std::array<Argument, 2> parts{};
    // The count covers every part found, though only the first two are kept.
    const std::size_t count = forEachArgument(open, close, [&](std::size_t n, const Argument& arg) {
        if (n < parts.size())
            parts[n] = arg;
    });
    // A part is missing either because the list is too short or because nothing stands on its side
    // of the colon.
    const auto part = [&](std::size_t n, std::string_view missing) {
        std::string text;
        if (n >= count || parts[n].begin == parts[n].end)
            text = missing;
        else
            sequence(parts[n].begin, parts[n].end, text);
        return text;
    };
    return base + "(" + part(0, "1") + "," + part(1, "f77::len(" + base + ")") + ")";
}

// The name token must have an entry among the unit's names, as it is used unchecked; both callers
// test for it and for its bounds first.
void TypedExpressionWriter::appendElement(std::size_t at, std::size_t close,
                                          std::string& out) const {
    appendSpelling(out, facts_[at].name->spelling, tokenText(at));
    addShort(out, gap(at + 1));
    argumentList(
        at + 1, close,
        [&](std::size_t, const Argument& arg, std::string& to) { argumentText(arg, to); }, out);
}

TypedType TypedExpressionWriter::appendName(std::size_t at, std::string& out) const {
    const std::string_view text = tokenText(at);
    const TypedName* name = facts_[at].name;
    const TypedSignature* signature = facts_[at].signature;
    // The procedure's spelling is used only where the name can stand for that procedure. The
    // unit's own name is kept out, because inside a FORTRAN function it is the result variable.
    const bool procedure =
        signature && !sameFolded(text, scope_.unit.name) &&
        (!name || name->external || name->calledAsFunction || name->calledAsSubroutine);
    if (procedure)
        appendSpelling(out, signature->spelling, text);
    else if (name)
        appendSpelling(out, name->spelling, text);
    else
        out += text;
    // The unit's own type for the name comes first, even when the spelling came from the
    // signature.
    return name ? scope_.unit.typeOf(*name) : signature ? signature->result : TypedType::Implicit;
}

// The order of the cases decides what NAME(...) means: array element, substring, statement
// function, intrinsic, then plain call. A C++ word is refused with at unmoved, so that sequence()
// copies it.
bool TypedExpressionWriter::readNamed(std::size_t& at, std::size_t end, Piece& out) const {
    const std::string_view text = tokenText(at);
    const TokenFacts& facts = facts_[at];
    if (facts.word == Word::CxxWord)
        return false;
    const bool group =
        at + 1 < end && tokens_[at + 1].kind == TokenKind::LeftParen && tokenText(at + 1) == "(";
    const std::size_t close = group ? closingToken(tokens_, at + 1) : end;
    // A bracket that closes outside the range being read is not taken: the name is then written
    // alone and the bracket left to the caller.
    const bool call = group && close < end;
    const auto asWritten = [&](std::size_t, const Argument& arg, std::string& to) {
        argumentText(arg, to);
    };
    // C++ the rules wrote (std::min, f77::range): its arguments are still written.
    if (facts.word == Word::Qualified) {
        out.text.assign(text);
        out.type = TypedType::Implicit;
        if (call) {
            addShort(out.text, gap(at + 1));
            argumentList(at + 1, close, asWritten, out.text);
            at = close + 1;
        } else {
            ++at;
        }
        return true;
    }
    if (!call) {
        out.text.clear();
        out.type = appendName(at, out.text);
        ++at;
        return true;
    }
    const TypedName* name = facts.name;
    const TypedSignature* signature = facts.signature;
    const TypedType nameType = name ? scope_.unit.typeOf(*name) : TypedType::Implicit;
    const bool ownName = sameFolded(text, scope_.unit.name);
    const std::size_t open = at + 1;
    const auto appendOwnSpelling = [&](std::string& to) {
        if (name)
            appendSpelling(to, name->spelling, text);
        else
            to += text;
    };
    // The first token not yet used; the substring case moves it past a second bracket, and at
    // follows only once the whole piece is written.
    std::size_t next = close + 1;
    // Bounds are tested before anything else, so an array that shares its name with an intrinsic
    // is still subscripted.
    if (name && !name->bounds.empty()) {
        out.text.clear();
        appendElement(at, close, out.text);
        out.type = nameType;
        // An element of a CHARACTER array, and its substring.
        if (nameType == TypedType::Character && next + 1 < end &&
            tokens_[next].kind == TokenKind::LeftParen && tokenText(next) == "(") {
            const std::size_t subClose = closingToken(tokens_, next);
            // In N(I)(2:4) the second bracket holds a colon and is joined to the element; without
            // a colon it is left unread.
            if (subClose < end && hasColon(tokens_, next, subClose)) {
                out.text = substring(out.text, next, subClose);
                next = subClose + 1;
            }
        }
    } else if (name && nameType == TypedType::Character && !name->statementFunction &&
               hasColon(tokens_, open, close)) {
        std::string spelling;
        appendOwnSpelling(spelling);
        out.text = substring(spelling, open, close);
        out.type = TypedType::Character;
    } else if (name && name->statementFunction) {
        out.text.clear();
        appendOwnSpelling(out.text);
        addShort(out.text, gap(open));
        // The arguments are written plainly, without the address signs and temporaries that
        // procedureArguments() adds for a real call.
        argumentList(open, close, asWritten, out.text);
        out.type = nameType;
    } else if (const TypedIntrinsic* intrinsic =
                   intrinsicHere(name, signature) ? writtenIntrinsic(facts.intrinsic) : nullptr) {
        // The arguments first: their types choose the function.
        std::vector<TypedType> types;
        // The list is built apart because the function name and any cast must come before it, and
        // both depend on types known only after it is written.
        std::string list;
        const std::size_t count = argumentList(
            open, close,
            [&](std::size_t n, const Argument& arg, std::string& to) {
                // An argument left out is of no type.
                types.resize(n + 1, TypedType::Implicit);
                argumentText(arg, to, &types[n]);
            },
            list);
        // An argument left out at the end never reached the callback, so the types are still one
        // short of the count here.
        types.resize(count, TypedType::Implicit);
        TypedType common = types.empty() ? TypedType::Implicit : types[0];
        // True only when all arguments share one known type; an Implicit first argument rules it
        // out.
        bool oneType = !types.empty() && types[0] != TypedType::Implicit;
        for (TypedType t : types) {
            common = arithmeticType(common, t);
            oneType = oneType && t == types[0];
        }
        ComplexIntrinsicForm complexForm;
        const bool complex = complexIntrinsicForm(upperCased(text), types, complexForm);
        const std::string_view cast = complex ? complexForm.cast : intrinsic->cast;
        out.text.clear();
        if (!cast.empty()) {
            out.text += cast;
            out.text += '(';
        }
        if (complex) {
            out.text += complexForm.cxxName;
        } else {
            // std::min and std::max take two values of one type. Two INTEGER arguments therefore
            // get std::, while three of them, or an INTEGER with a REAL, get f77::.
            if (intrinsic->form == TypedIntrinsic::Form::Extremum)
                out.text += oneType && count == 2 ? "std::" : "f77::";
            out.text += intrinsic->cxxName;
        }
        out.text += list;
        if (!cast.empty())
            out.text += ')';
        // A complex form's result wins, then the fixed result of the table's row. Failing both, a
        // single argument gives its own type and several give their common one.
        if (complex)
            out.type = complexForm.result;
        else if (intrinsic->result != TypedType::Implicit)
            out.type = intrinsic->result;
        else
            out.type = count == 1 ? types[0] : common;
    } else {
        out.text.clear();
        // A call is written at about its own length: given room once rather than grown by steps.
        const std::size_t span = tokens_[close].begin + 1 - tokens_[at].begin;
        // Room is asked for only when the span exceeds what the string already holds: a span of 40
        // characters reserves 40 + 10 + 16 = 66, the surplus leaving space for added signs and
        // temporaries.
        if (span > out.text.capacity())
            out.text.reserve(span + span / 4 + 16);
        if (signature && !ownName)
            appendSpelling(out.text, signature->spelling, text);
        else
            appendOwnSpelling(out.text);
        addShort(out.text, gap(open));
        procedureArguments(at, open, close, out.text);
        out.type = TypedType::Implicit;
        if (name)
            out.type = nameType;
        // Unlike in appendName(), a known result in the signature overrides the type the unit
        // gives the name.
        if (signature && signature->result != TypedType::Implicit)
            out.type = signature->result;
    }
    out.binding = Binding::Primary;
    at = next;
    return true;
}

// An empty lower bound means FORTRAN's default of 1, so an array declared (0:5,3) gives (0,1). A
// bound that is an expression is itself converted to typed code.
std::string TypedExpressionWriter::firstSubscripts(const TypedName& array) const {
    std::string out = "(";
    for (const TypedBound& bound : array.bounds) {
        if (out.size() > 1)
            out += ',';
        out += bound.lower.empty() ? std::string("1") : typedCode(bound.lower, scope_);
    }
    return out + ")";
}

// Finds the callee's parameter list, sorts each actual argument by what it is, and puts around it
// what the parameter's shape needs.
void TypedExpressionWriter::procedureArguments(std::size_t nameToken, std::size_t open,
                                               std::size_t close, std::string& out) const {
    // Stays null when nothing is known of the callee, and the arguments are then written without
    // any adjustment.
    const std::vector<TypedParam>* params = nullptr;
    if (const TypedSignature* signature = facts_[nameToken].signature) {
        params = &signature->params;
    } else if (const TypedName* name = facts_[nameToken].name; name && name->argument >= 0) {
        // A dummy procedure takes its arguments as the unit's own header declares it.
        const TypedSignature* own = scope_.tree.signature(scope_.unit.name);
        // The position is checked against the header's own list, and the parameter there must be a
        // procedure, before its parameters are used.
        if (own && std::size_t(name->argument) < own->params.size() &&
            own->params[std::size_t(name->argument)].shape == TypedParam::Shape::Procedure)
            params = &own->params[std::size_t(name->argument)].procedureParams;
    }
    // Element and Variable have storage whose address can be taken, Value has none, and AsItIs
    // gets nothing put around it whatever the parameter's shape.
    enum class Actual { WholeArray, Element, Variable, Value, AsItIs };
    const auto actualOf = [&](const Argument& arg) {
        const std::size_t count = arg.end - arg.begin;
        const Token& first = tokens_[arg.begin];
        if (first.kind != TokenKind::Name)
            return first.kind == TokenKind::Constant && count == 1 ? Actual::AsItIs : Actual::Value;
        const TypedName* name = facts_[arg.begin].name;
        if (count == 1) {
            if (!name)
                return facts_[arg.begin].signature ? Actual::AsItIs : Actual::Variable;
            if (!name->bounds.empty())
                return Actual::WholeArray;
            // A PARAMETER is a constant, so it goes through a temporary wherever the callee needs
            // storage.
            if (name->isParameter)
                return Actual::Value;
            if (scope_.unit.typeOf(*name) == TypedType::Character || name->external)
                return Actual::AsItIs;
            return Actual::Variable;
        }
        // Only a bracket that closes on the last token makes the argument an element: A(I) is one,
        // A(I)*2 is a Value. The count is at least two here, so the next token exists.
        if (name && tokens_[arg.begin + 1].kind == TokenKind::LeftParen &&
            closingToken(tokens_, arg.begin + 1) == arg.end - 1) {
            if (scope_.unit.typeOf(*name) == TypedType::Character)
                return Actual::AsItIs;
            if (!name->bounds.empty())
                return Actual::Element;
        }
        // Reached by N(I)(2:3), whose first bracket closes before the argument's end.
        if (name && scope_.unit.typeOf(*name) == TypedType::Character && !name->bounds.empty() &&
            tokens_[arg.begin + 1].kind == TokenKind::LeftParen)
            return Actual::AsItIs;
        return Actual::Value;
    };
    const auto write = [&](std::size_t n, const Argument& arg, std::string& to) {
        // Arguments beyond the known parameters are also written plainly.
        if (!params || n >= params->size()) {
            argumentText(arg, to);
            return;
        }
        const TypedParam& param = (*params)[n];
        const Actual actual = actualOf(arg);
        std::string_view before;
        std::string_view after;
        bool firstElement = false;
        switch (param.shape) {
        case TypedParam::Shape::Array:
            // An array parameter takes an address: A(3) becomes &A(3) and X becomes &X. A whole
            // array passes under its bare name.
            if (actual == Actual::Element || actual == Actual::Variable) {
                before = "&";
            } else if (actual == Actual::Value) {
                // An expression has no address, so X+1 is passed as f77::tmp(X+1).
                before = "f77::tmp(";
                after = ")";
            }
            break;
        case TypedParam::Shape::Scalar:
            // A scalar the callee only reads can take the value directly; one it writes needs
            // something to write into.
            if (actual == Actual::Value && param.written) {
                before = "f77::tmp(";
                after = ")";
            }
            // A whole array to a scalar dummy: FORTRAN passes its first element.
            firstElement = actual == Actual::WholeArray;
            break;
        default:
            break;
        }
        to += before;
        argumentText(arg, to);
        to += after;
        // The subscripts follow the bare name just written: an array declared (0:9) is passed as
        // A(0). A WholeArray argument has a name entry, so the pointer is not null.
        if (firstElement)
            to += firstSubscripts(*facts_[arg.begin].name);
    };
    argumentList(open, close, write, out);
}

// Gives one entry per Name token, C++ words and qualified names included, so the result lines up
// with those tokens in order.
void TypedExpressionWriter::namePlaces(std::vector<std::size_t>& places) const {
    // Every name token was looked up among the unit's names when the text was read.
    places.clear();
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        if (tokens_[k].kind != TokenKind::Name)
            continue;
        const TypedName* name = facts_[k].name;
        // The place is a pointer difference, which holds only while the unit's names stay in the
        // same storage as when the constructor looked them up.
        places.push_back(name ? std::size_t(name - scope_.unit.names.data())
                              : TypedNamePlaces::none);
    }
}
