// SPDX-License-Identifier: MIT
// The typed scan of the other specification statements: COMMON, SAVE, DATA, EXTERNAL,
// INTRINSIC, IMPLICIT, PARAMETER and statement functions.
#include "convert/typed/scanUnit.h"

#include "source/textOps.h"
#include "syntax/listItems.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

#include <algorithm>

// Reads a unit's specification statements and stores what they say in unit_, mostly as marks and
// texts on its names. Each reader skips its keyword, splits the rest into items and finds or adds
// the names by their upper-case key. Text it cannot read goes to untyped with a reason, while
// whatever was stored up to then stays. Expressions within PARAMETER and statement functions are
// also scanned for the names they use. The statement function reader instead returns false when
// the text is something else, so that its caller can read it as an assignment.
void UnitScanner::commonStatement(std::string_view text) {
    std::size_t i = leadingWordsLength(text, "common");
    // Names ahead of any slash belong to the blank block, as do those after «//». «COMMON A, /X/
    // B» puts A in _BLNK_ and B in X.
    std::string block = "_BLNK_";
    while (i < text.size()) {
        i = skipWhiteSpace(text, i);
        if (i >= text.size())
            break;
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (text[i] == '/') {
            const std::size_t close = text.find('/', i + 1);
            if (close == std::string_view::npos) {
                untyped("it holds a COMMON statement the typed mode does not read");
                return;
            }
            const std::string_view name = trimmedView(text.substr(i + 1, close - i - 1));
            block = name.empty() ? "_BLNK_" : upperCased(name);
            i = close + 1;
            continue;
        }
        // The list runs to the next "/" outside brackets.
        std::size_t end = i;
        // A slash within array bounds does not end the list. As text[i] is no slash here, the run
        // holds at least one character and the outer loop moves on.
        int depth = 0;
        while (end < text.size() && !(text[end] == '/' && depth == 0)) {
            if (text[end] == '(')
                ++depth;
            else if (text[end] == ')')
                --depth;
            ++end;
        }
        ListItems items(text.substr(i, end - i));
        std::string_view item;
        while (items.next(item)) {
            item = trimmedView(item);
            if (item.empty())
                continue;
            // Must come before the lookup, whose result is used as an index without a test for
            // none: the name has to be in the table by then.
            if (!declarator(item, nullptr)) {
                untyped("it holds a COMMON statement the typed mode does not read");
                continue;
            }
            TypedName& name = unit_.names[lookup(leadingName(item))];
            name.common = block;
            // The count is kept per block in a member, so a later statement naming the same block
            // goes on from it: after «/X/ A, B», the C of another «/X/ C» stands one past B.
            name.commonPosition = commonCounts_[block]++;
        }
        i = end;
    }
}

void UnitScanner::saveStatement(std::string_view text) {
    const std::string_view rest = trimmedView(text.substr(leadingWordsLength(text, "save")));
    // A bare SAVE names nothing and holds for the whole unit, so it sets one flag instead of
    // marking names.
    if (rest.empty()) {
        saveAll_ = true;
        return;
    }
    ListItems items(rest);
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        // An item in slashes is a COMMON block's name, not a variable's, and must not enter the
        // table of names.
        if (item.empty() || item[0] == '/')
            continue;
        unit_.names[nameIndex(leadingName(item))].saved = true;
    }
}

void UnitScanner::dataStatement(std::string_view text) {
    std::size_t i = leadingWordsLength(text, "data");
    while (i < text.size()) {
        i = skipWhiteSpace(text, i);
        // The comma between two groups is optional: «A /1/, B /2/» and «A /1/ B /2/» read alike.
        if (i < text.size() && text[i] == ',')
            i = skipWhiteSpace(text, i + 1);
        if (i >= text.size())
            break;
        // Finds the slash that opens the values; one within brackets belongs to a subscript.
        std::size_t slash = i;
        int depth = 0;
        while (slash < text.size() && !(text[slash] == '/' && depth == 0)) {
            if (text[slash] == '(')
                ++depth;
            else if (text[slash] == ')')
                --depth;
            ++slash;
        }
        // Character constants stand as marks in the masked text, so the next slash ends the values
        // even where a constant holds one.
        const std::size_t close =
            slash < text.size() ? text.find('/', slash + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            untyped("it holds a DATA statement the typed mode does not read");
            return;
        }
        dataValues(text.substr(i, slash - i), text.substr(slash + 1, close - slash - 1));
        i = close + 1;
    }
}

// The values of «NAMES /VALUES/»: all of them to one name, or one to each of as many scalars;
// a repeat «3*0.0» stands for its values.
void UnitScanner::dataValues(std::string_view names, std::string_view values) {
    std::vector<std::string> expanded;
    ListItems valueItems(values);
    std::string_view value;
    while (valueItems.next(value)) {
        value = trimmedView(value);
        std::size_t digits = 0;
        while (digits < value.size() && isAsciiDigit(value[digits]))
            ++digits;
        // Digits count as a repeat only with a star after them: «2*1.5, 4» expands to 1.5, 1.5, 4,
        // while 12.5 stays a value of its own.
        std::size_t star = skipWhiteSpace(value, digits);
        if (digits > 0 && star < value.size() && value[star] == '*') {
            // fortranText finds the constants by where the view lies in masked_, so it must be
            // given a part of the statement and not a copy.
            const std::string one = fortranText(trimmedView(value.substr(star + 1)));
            const unsigned long repeat = std::stoul(std::string(value.substr(0, digits)));
            // Bounds the list one repeat can add, as each repeated value becomes a string of its
            // own.
            if (repeat > 100000) {
                untyped("it holds a DATA statement the typed mode does not read");
                return;
            }
            for (unsigned long r = 0; r < repeat; ++r)
                expanded.push_back(one);
        } else {
            expanded.push_back(fortranText(value));
        }
    }
    std::vector<std::size_t> targets;
    bool scalars = true;
    ListItems nameItems(names);
    std::string_view item;
    while (nameItems.next(item)) {
        item = trimmedView(item);
        const std::string_view spelling = leadingName(item);
        // The item must be a bare name. For «A(1)» the leading name A is shorter than the item, so
        // the statement is refused before any value is stored.
        if (spelling.empty() || spelling.size() != item.size()) {
            untyped("its DATA statement sets array elements");
            return;
        }
        targets.push_back(nameIndex(spelling));
        // A name counts as an array only when its bounds are already known at this statement.
        scalars = scalars && unit_.names[targets.back()].bounds.empty();
    }
    // Appends the values from up to but not including to, parted by commas; values a name already
    // has are kept in front.
    const auto add = [&](std::size_t target, std::size_t from, std::size_t to) {
        std::string& out = unit_.names[target].dataValues;
        for (std::size_t v = from; v < to; ++v) {
            if (!out.empty())
                out += ", ";
            out += expanded[v];
        }
    };
    // A single name takes the whole list, whether array or scalar. Otherwise the counts must
    // match: «A, B /1, 2/» gives 1 to A and 2 to B, but «A, B /1, 2, 3/» is refused.
    if (targets.size() == 1) {
        add(targets[0], 0, expanded.size());
    } else if (scalars && targets.size() == expanded.size()) {
        for (std::size_t n = 0; n < targets.size(); ++n)
            add(targets[n], n, n + 1);
    } else {
        untyped("its DATA statement does not give one value list per name");
    }
}

// Sets the one flag the caller picks on each name listed. A name not met before is added, so the
// statement may precede its first use.
void UnitScanner::nameList(std::string_view text, bool TypedName::*flag) {
    ListItems items(text);
    std::string_view item;
    while (items.next(item)) {
        const std::string_view spelling = leadingName(trimmedView(item));
        if (!spelling.empty())
            unit_.names[nameIndex(spelling)].*flag = true;
    }
}

void UnitScanner::implicitStatement(std::string_view text) {
    const std::string_view rest = trimmedView(text.substr(leadingWordsLength(text, "implicit")));
    // Only blanks may follow NONE; otherwise the text is read as a type with its letters.
    if (startsWithFold(rest, "none") && trimmedView(rest.substr(4)).empty()) {
        unit_.implicitNone = true;
        // Clears the type of every letter, including those set by an earlier IMPLICIT.
        unit_.implicitTypes.fill(TypedType::Implicit);
        return;
    }
    ListItems items(rest);
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        std::size_t i = 0;
        TypeSpec spec;
        if (!readTypeSpec(item, i, spec)) {
            untyped("it holds an IMPLICIT statement the typed mode does not read");
            return;
        }
        // The scan goes on after this, so the letters still get their type.
        if (!spec.unsupported.empty() || spec.type == TypedType::Character)
            untyped("its IMPLICIT statement gives a type the typed mode does not take");
        i = skipWhiteSpace(item, i);
        const std::size_t close = i < item.size() && item[i] == '(' ? closingParenthesis(item, i)
                                                                    : std::string_view::npos;
        if (close == std::string_view::npos) {
            untyped("it holds an IMPLICIT statement the typed mode does not read");
            return;
        }
        ListItems letters(item.substr(i + 1, close - i - 1));
        std::string_view range;
        while (letters.next(range)) {
            range = trimmedView(range);
            if (range.empty())
                continue;
            // «a-h» folds to A and H and sets entries 0 to 7; a lone «C» sets entry 2, and «O-»
            // counts as O alone.
            const char first = foldAscii(range[0]);
            const std::size_t dash = range.find('-');
            const char last = dash == std::string_view::npos
                                  ? first
                                  : foldAscii(trimmedView(range.substr(dash + 1)).empty()
                                                  ? first
                                                  : trimmedView(range.substr(dash + 1))[0]);
            // Keeps the index below within the 26 letters; a reversed range is passed over.
            if (first < 'A' || first > 'Z' || last < first || last > 'Z')
                continue;
            for (char c = first; c <= last; ++c)
                unit_.implicitTypes[std::size_t(c - 'A')] = spec.type;
        }
    }
}

void UnitScanner::parameterStatement(std::string_view text) {
    const std::string_view rest = trimmedView(text.substr(leadingWordsLength(text, "parameter")));
    const std::size_t close =
        !rest.empty() && rest[0] == '(' ? closingParenthesis(rest, 0) : std::string_view::npos;
    if (close == std::string_view::npos) {
        untyped("it holds a PARAMETER statement the typed mode does not read");
        return;
    }
    ListItems items(rest.substr(1, close - 1));
    std::string_view item;
    while (items.next(item)) {
        const std::size_t equals = item.find('=');
        // Without an equals sign this is the whole item, which the test below then refuses.
        const std::string_view spelling = trimmedView(item.substr(0, equals));
        if (equals == std::string_view::npos || spelling.empty() ||
            leadingName(spelling).size() != spelling.size()) {
            untyped("it holds a PARAMETER statement the typed mode does not read");
            return;
        }
        const std::string_view value = trimmedView(item.substr(equals + 1));
        const std::size_t index = nameIndex(spelling);
        unit_.names[index].isParameter = true;
        unit_.names[index].parameterValue = fortranText(value);
        // Slot 3 of the token lists is overwritten here, and t stays good only until that slot is
        // filled again.
        const std::vector<Token>& t = tokens(value, 3);
        expression(value, t, 0, t.size());
    }
}

// «NAME(ARGS) = EXPR» in the declaration section, NAME no array: a statement function.
bool UnitScanner::statementFunction(std::string_view text, const std::vector<Token>& t,
                                    std::size_t eq) {
    // The shortest form, «F() =», has its equals sign at token 3, so the test of eq also guards
    // the reads of t[0] and t[1]. The bracket must close right before the sign: in «F(X) = X» it
    // closes at 3 and eq is 4.
    if (executableSeen_ || eq < 3 || t[0].kind != TokenKind::Name ||
        t[1].kind != TokenKind::LeftParen || closingToken(t, 1) != eq - 1)
        return false;
    const std::string_view spelling = t[0].text(text);
    const TypedName* name = known(spelling);
    // A known array makes this an element assignment, and a colon after a character name makes it
    // a substring: «S(1:3) = ...».
    if (name && (!name->bounds.empty() ||
                 (unit_.typeOf(*name) == TypedType::Character && hasTopLevelColon(t, 2, eq - 1))))
        return false;
    std::vector<std::string> arguments;
    std::vector<std::string> hidden;
    // Each argument must be a name followed by a comma or the end, so «A(I+1) = 0» is refused. No
    // name has been added or marked yet, which leaves the unit unchanged for the caller's other
    // reading.
    for (std::size_t i = 2; i < eq - 1; ++i) {
        if (t[i].kind == TokenKind::Comma)
            continue;
        if (t[i].kind != TokenKind::Name || (i + 1 < eq - 1 && t[i + 1].kind != TokenKind::Comma))
            return false;
        arguments.emplace_back(t[i].text(text));
        hidden.push_back(upperCased(arguments.back()));
    }
    const std::size_t index = nameIndex(spelling);
    TypedName& function = unit_.names[index];
    function.statementFunction = true;
    function.statementFunctionArguments = std::move(arguments);
    function.statementFunctionBody = fortranText(trimmedView(text.substr(t[eq].begin + 1)));
    // Lets expression see the upper-case argument names while it reads the body. The list is
    // local, so the pointer must be cleared before returning.
    hidden_ = &hidden;
    expression(text, t, eq + 1, t.size());
    hidden_ = nullptr;
    return true;
}
