// SPDX-License-Identifier: MIT
// The typed scan of unit headers, type statements and DIMENSION: the dummies, and each name's
// type with its length and bounds.
#include "convert/typed/scanUnit.h"

#include "source/textOps.h"
#include "syntax/listItems.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

using K = StatementKind;

} // namespace

// Turns declaration text into entries of unit_.names, with unit_.dummies holding the header's
// argument order. A header is cut down to its name and dummy list; type statements and DIMENSION
// are split into items that both end in declarator, which settles one name's type, length, bounds
// and initial value. Bounds and PARAMETER values also go through expression, so the names they use
// are recorded too. That can add entries to unit_.names while a declaration is half done, so
// references into the table are fetched again afterwards. What cannot be read is reported through
// untyped, and scanning mostly goes on with the next item.
void UnitScanner::header(K kind) {
    const std::string_view text = masked_;
    std::size_t rest = 0;
    switch (kind) {
    case K::Program:
        rest = leadingWordsLength(text, "program");
        break;
    case K::BlockData:
        rest = leadingWordsLength(text, "block", "data");
        break;
    case K::Subroutine: {
        const UnitHeader prefixed = readUnitHeader(text);
        rest = prefixed.kind == K::Subroutine
                   ? prefixed.keywordBegin + std::string_view("subroutine").size()
                   : leadingWordsLength(text, "subroutine");
        break;
    }
    default: {
        const UnitHeader function = readUnitHeader(text);
        rest = function.nameBegin;
        const std::string_view name = leadingName(trimmedView(text.substr(function.nameBegin)));
        if (name.empty())
            break;
        // The function's own name goes into the table as its result variable, and a type written
        // before FUNCTION becomes that variable's type. Without such a prefix the entry keeps the
        // type it has.
        const std::size_t result = nameIndex(name);
        std::size_t i = function.typeBegin;
        TypeSpec spec;
        if (function.typeEnd > function.typeBegin &&
            readTypeSpec(text.substr(0, function.typeEnd), i, spec)) {
            unit_.names[result].type = spec.type;
            unit_.names[result].charLength.assign(spec.length);
            if (!spec.unsupported.empty())
                untyped("its value has a type the typed mode does not take");
        }
        break;
    }
    }
    // substr throws when its start lies past the end, so rest is clamped; a header that stops at
    // its keyword then gives an empty name and no dummies.
    const std::string_view after = trimmedView(text.substr(std::min(rest, text.size())));
    const std::string_view name = leadingName(after);
    unit_.spelling.assign(name);
    unit_.name = upperCased(name);
    // Only subroutines and functions must have a name: PROGRAM and BLOCK DATA may go without one,
    // and are then stored with an empty name.
    const bool named = !name.empty() && !isAsciiDigit(name[0]);
    if ((kind == K::Subroutine || kind == K::Function) && !named)
        untyped("its header does not name it");
    dummies(trimmedView(after.substr(name.size())));
}

void UnitScanner::dummies(std::string_view text) {
    if (text.empty() || text[0] != '(')
        return;
    const std::size_t close = closingParenthesis(text, 0);
    // For "(A, B)" close is 5, so the items are read from the 4 characters "A, B". Without a
    // closing parenthesis the rest of the text is taken as the list.
    ListItems items(text.substr(1, (close == std::string_view::npos ? text.size() : close) - 1));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        if (item.empty())
            continue;
        // An alternate return has no name to enter in the table, but it keeps its position: in (A,
        // *, B) the dummies are A, * and B, and B gets argument 2.
        if (item == "*" || item == "&") {
            unit_.dummies.emplace_back("*");
            continue;
        }
        const std::string_view spelling = leadingName(item);
        // The name must fill the whole item, so A(3) or a word that starts with a digit is refused
        // here.
        if (spelling.empty() || spelling.size() != item.size() || isAsciiDigit(spelling[0])) {
            untyped("its header does not read");
            continue;
        }
        const std::size_t name = nameIndex(spelling);
        // argument is negative until a header position is given, so a value of 0 or more means the
        // name was already met in this list. The second mention adds no dummy and the first
        // position stands.
        if (unit_.names[name].argument >= 0) {
            untyped("its header names a dummy twice");
            continue;
        }
        // The position is the size before the push, which makes it the zero-based index of this
        // name in unit_.dummies.
        unit_.names[name].argument = int(unit_.dummies.size());
        unit_.dummies.push_back(upperCased(spelling));
    }
}

void UnitScanner::typeStatement(std::string_view text) {
    std::size_t i = 0;
    TypeSpec spec;
    if (!readTypeSpec(text, i, spec)) {
        untyped("it holds a declaration the typed mode does not read");
        return;
    }
    // There is no return here: the names are still declared, with whatever type the specification
    // holds, so that later scanning finds them.
    if (!spec.unsupported.empty())
        untyped("it declares names of a type the typed mode does not take");
    i = skipWhiteSpace(text, i);
    ScanAttributes attributes;
    const std::size_t colons = text.find("::", i);
    // A comma after the type opens an attribute list only if "::" follows. Otherwise, as in
    // CHARACTER*8, A, it is a mere separator and is stepped over.
    if (i < text.size() && text[i] == ',' && colons != std::string_view::npos) {
        if (!readAttributes(text.substr(i + 1, colons - i - 1), attributes))
            untyped("it holds a declaration the typed mode does not read");
        // Stopping at the colons, not after them, lets the next step skip "::" in the same way
        // with and without attributes.
        i = colons;
    } else if (i < text.size() && text[i] == ',') {
        i = skipWhiteSpace(text, i + 1);
    }
    if (text.substr(i, 2) == "::")
        i = skipWhiteSpace(text, i + 2);
    ListItems items(text.substr(i));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        // Each declarator gets the same type and attributes. One that fails is reported without
        // stopping the names after it from being declared.
        if (!item.empty() && !declarator(item, &spec, attributes))
            untyped("it holds a declaration the typed mode does not read");
    }
}

// The attributes of «TYPE, A, B :: LIST» that a FORTRAN 77 unit could say in statements of
// their own; false for any other.
bool UnitScanner::readAttributes(std::string_view text, ScanAttributes& attributes) {
    ListItems items(text);
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        const std::string word = upperCased(leadingName(item));
        const std::string_view rest = trimmedView(item.substr(word.size()));
        // These two are accepted with whatever follows them and leave no trace in attributes.
        if (word == "INTENT" || word == "OPTIONAL")
            continue;
        // The flag words must stand alone. DIMENSION needs a parenthesis that closes at the very
        // end of the item: DIMENSION(3,4) leaves "3,4", which stays a view into the statement's
        // text.
        if (word == "PARAMETER" && rest.empty())
            attributes.parameter = true;
        else if (word == "EXTERNAL" && rest.empty())
            attributes.external = true;
        else if (word == "INTRINSIC" && rest.empty())
            attributes.intrinsic = true;
        else if (word == "SAVE" && rest.empty())
            attributes.saved = true;
        else if (word == "DIMENSION" && rest.size() >= 2 && rest[0] == '(' &&
                 closingParenthesis(rest, 0) == rest.size() - 1)
            attributes.dimension = rest.substr(1, rest.size() - 2);
        else
            return false;
    }
    return true;
}

// «NAME», «NAME(BOUNDS)», «NAME*LEN», «NAME*LEN(BOUNDS)», «NAME(BOUNDS)*LEN», each perhaps
// followed by «/VALUES/».
bool UnitScanner::declarator(std::string_view item, const TypeSpec* spec,
                             const ScanAttributes& attributes) {
    const std::string_view spelling = leadingName(item);
    if (spelling.empty() || isAsciiDigit(spelling[0]))
        return false;
    // The name enters the table before the rest of the item is checked, so it remains there even
    // when a later step returns false.
    const std::size_t index = nameIndex(spelling);
    std::size_t i = skipWhiteSpace(item, spelling.size());
    std::string_view inside;
    // Called before and after the length, since bounds may stand on either side of it. Having
    // nothing to take counts as success; only an unclosed parenthesis fails. Once bounds are held
    // a second group is left in place, so A(3)*8(4) is refused by the check of the tail below.
    const auto takeBounds = [&] {
        if (!inside.empty() || i >= item.size() || item[i] != '(')
            return true;
        const std::size_t close = closingParenthesis(item, i);
        if (close == std::string_view::npos)
            return false;
        inside = item.substr(i + 1, close - i - 1);
        i = skipWhiteSpace(item, close + 1);
        return true;
    };
    if (!takeBounds())
        return false;
    // The statement's length is the default and the name's own replaces it: CHARACTER*8 A, B*4
    // gives A 8 and B 4.
    std::string_view length = spec ? spec->length : std::string_view();
    if (i < item.size() && item[i] == '*') {
        ++i;
        if (!readLengthAfterStar(item, i, length))
            return false;
        i = skipWhiteSpace(item, i);
        if (!takeBounds())
            return false;
    }
    std::string_view rest = trimmedView(item.substr(i));
    const bool initialValue = !rest.empty() && rest[0] == '=' && rest.substr(0, 2) != "==";
    // The tail must be empty, an = value, or values between two slashes. The size test keeps a
    // single slash from passing as both the opening and the closing one.
    if (!rest.empty() && !initialValue && (rest[0] != '/' || rest.size() < 2 || rest.back() != '/'))
        return false;
    // DIMENSION passes no spec, so a type given by an earlier statement survives. For types other
    // than Character the length is cleared.
    if (spec) {
        TypedName& name = unit_.names[index];
        name.type = spec->type;
        name.charLength.assign(spec->type == TypedType::Character ? length : std::string_view());
    }
    // A name's own bounds win over the attribute: with DIMENSION(5) :: A, B(3), A has 5 elements
    // and B has 3.
    if (inside.empty())
        inside = attributes.dimension;
    if (!inside.empty())
        bounds(inside, unit_.names[index]);
    // Fetched afresh because bounds may have added names and moved the table's entries.
    TypedName& name = unit_.names[index];
    // Flags are only ever added, so a statement without the attribute does not undo an earlier
    // one.
    name.external = name.external || attributes.external;
    name.intrinsic = name.intrinsic || attributes.intrinsic;
    name.saved = name.saved || attributes.saved;
    if (initialValue) {
        const std::string_view value = trimmedView(rest.substr(1));
        if (attributes.parameter) {
            // Both fields are set before expression runs, because the names in the value may grow
            // the table and leave this reference dangling.
            name.isParameter = true;
            name.parameterValue = fortranText(value);
            const std::vector<Token>& t = tokens(value, 3);
            expression(value, t, 0, t.size());
        } else {
            dataValues(spelling, value);
        }
    } else if (!rest.empty()) {
        // The slashes are dropped: /1,2/ is passed on as 1,2.
        dataValues(spelling, rest.substr(1, rest.size() - 2));
    }
    return true;
}

void UnitScanner::bounds(std::string_view inside, TypedName& target) {
    // A copy, not a reference: target itself may move while the bounds are scanned, and the
    // spelling is what finds it again at the end.
    const std::string spelling = target.spelling;
    std::vector<TypedBound> read;
    ListItems items(inside);
    std::string_view item;
    while (items.next(item)) {
        // Only a colon outside parentheses divides lower from upper, so one inside a nested
        // bracket is passed over. 0:N gives lower 0 and upper N, while 10 gives upper 10 and
        // leaves lower empty.
        std::size_t colon = std::string_view::npos;
        int depth = 0;
        for (std::size_t i = 0; i < item.size(); ++i) {
            if (item[i] == '(')
                ++depth;
            else if (item[i] == ')')
                --depth;
            else if (item[i] == ':' && depth == 0) {
                colon = i;
                break;
            }
        }
        TypedBound bound;
        if (colon == std::string_view::npos) {
            bound.upper = fortranText(trimmedView(item));
        } else {
            bound.lower = fortranText(trimmedView(item.substr(0, colon)));
            bound.upper = fortranText(trimmedView(item.substr(colon + 1)));
        }
        read.push_back(std::move(bound));
        // Scans the whole item so that names in either bound, such as N in 0:N, are recorded as
        // used.
        const std::vector<Token>& t = tokens(item, 3);
        expression(item, t, 0, t.size());
    }
    // The names of the bounds may have grown the table: find the target again.
    unit_.names[lookup(spelling)].bounds = std::move(read);
}

void UnitScanner::dimensionStatement(std::string_view text) {
    ListItems items(text.substr(leadingWordsLength(text, "dimension")));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        // The null spec makes declarator leave type and length alone; bounds are handled as in a
        // type statement.
        if (!item.empty() && !declarator(item, nullptr))
            untyped("it holds a declaration the typed mode does not read");
    }
}
