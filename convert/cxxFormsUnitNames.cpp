// SPDX-License-Identifier: MIT
// Reads the declared names out of unit headers and declaration statements.
#include "convert/cxxFormsUnitNames.h"

#include "source/byteWords.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

using K = StatementKind;

std::string_view afterKeyword(std::string_view code, std::string_view keyword) {
    return code.substr(std::min(code.size(), keyword.size()));
}

std::size_t skipLetters(std::string_view text, std::size_t i) {
    while (i < text.size() && isAsciiLetter(text[i]))
        ++i;
    return i;
}

// Whether "/" in a list encloses group names or initial values (SAVE /BLK/, NAMELIST /G/ A,
// INTEGER I /1/), or divides (PARAMETER values).
enum class Slashes { EncloseGroups, Divide };

// Declares the name that begins each item of a comma list: the first name at the top level
// after the list's start, a comma or a "/.../" group. Only the bytes that end an item or change
// the depth are looked at.
void declareListNames(UnitNames& names, std::string_view list, Slashes slashes) {
    const auto declareAt = [&](std::size_t i) {
        while (i < list.size() && (isWhiteSpace(list[i]) || list[i] == ':'))
            ++i;
        if (i >= list.size() || !isAsciiLetter(list[i]))
            return;
        std::size_t end = i + 1;
        while (end < list.size() && isNameByte(list[end]))
            ++end;
        names.declare(list.substr(i, end - i));
    };
    declareAt(0);
    int depth = 0;
    bool inGroup = false;
    const auto marksOf = [](ByteVector b) -> ByteVector {
        return (b == ',') | ((b | 0x01) == ')') | (b == '/'); // "(" and ")" differ in one bit
    };
    forEachMarkedByte(list, marksOf, [&](std::size_t i) {
        const char c = list[i];
        if (inGroup) {
            if (c == '/')
                inGroup = false, declareAt(i + 1);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && c == ',') {
            declareAt(i + 1);
        } else if (depth == 0 && c == '/' && slashes == Slashes::EncloseGroups) {
            inGroup = true;
        }
    });
}

// The text inside the first parenthesized group at or after from; empty when there is none.
std::string_view firstGroupInside(std::string_view text, std::size_t from) {
    const std::size_t open = text.find('(', from);
    if (open == std::string_view::npos)
        return {};
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return text.substr(open + 1, i - open - 1);
        }
    }
    return text.substr(open + 1);
}

void beginUnit(UnitNames& names, std::string_view code, const UnitHeader& header) {
    names.clear();
    // A FUNCTION's type may hold a group of its own (CHARACTER*(*)): the arguments follow the
    // name.
    const std::size_t from = header.kind == K::Other ? 0 : header.nameBegin;
    declareListNames(names, firstGroupInside(code, from), Slashes::Divide);
}

// The entity list of a type declaration: after the type words and their length, or after the
// "::" that ends a list of attributes (REAL, INTENT(IN) :: X).
std::string_view declaredEntities(std::string_view code) {
    const std::size_t attributesEnd = code.find("::");
    if (attributesEnd != std::string_view::npos)
        return code.substr(attributesEnd + 2);
    std::size_t i = skipLetters(code, 0);
    if (startsWithFold(code, "double") && i == std::string_view("double").size())
        i = skipLetters(code, skipWhiteSpace(code, i));
    i = skipWhiteSpace(code, i);
    if (i < code.size() && code[i] == '*') {
        i = skipWhiteSpace(code, i + 1);
        if (i < code.size() && code[i] == '(') {
            int depth = 0;
            for (; i < code.size(); ++i) {
                if (code[i] == '(') {
                    ++depth;
                } else if (code[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < code.size() && code[i] >= '0' && code[i] <= '9')
                ++i;
        }
    }
    return code.substr(std::min(i, code.size()));
}

// True when the text begins with a name, white space and a letter.
bool twoWordsLead(std::string_view text) {
    std::size_t i = skipWhiteSpace(text, 0);
    const std::size_t name = i;
    while (i < text.size() && isNameByte(text[i]))
        ++i;
    const std::size_t nameEnd = i;
    i = skipWhiteSpace(text, i);
    return nameEnd > name && i > nameEnd && i < text.size() && isAsciiLetter(text[i]);
}

// DIMENSION, SAVE and NAMELIST list their names after the keyword that the classifier named them
// by.
void noteListStatement(UnitNames& names, StatementKind kind, std::string_view code) {
    const std::string_view keyword =
        statementKindTable[statementKindRows[std::size_t(kind)]].keywords[0];
    const Slashes slashes = kind == K::Dimension ? Slashes::Divide : Slashes::EncloseGroups;
    declareListNames(names, afterKeyword(code, keyword), slashes);
}

} // namespace

void noteDeclaredNames(UnitNames& names, StatementKind kind, std::string_view code) {
    switch (kind) {
    case K::Program:
    case K::Subroutine:
    case K::Function:
    case K::BlockData:
        beginUnit(names, code, readUnitHeader(code));
        return;
    case K::Declaration:
    case K::Other: {
        // Without the structured mode a typed or prefixed header reads as one of these kinds.
        // Its type is followed by two words (FUNCTION and the name, or a prefix word and more),
        // which no list of declared names and no assignment holds.
        const std::string_view entities = kind == K::Declaration ? declaredEntities(code) : code;
        if (twoWordsLead(entities)) {
            const UnitHeader header = readUnitHeader(code);
            if (header.kind != K::Other && !isAssignment(code)) {
                beginUnit(names, code, header);
                return;
            }
        }
        if (kind == K::Declaration)
            declareListNames(names, entities, Slashes::EncloseGroups);
        return;
    }
    case K::Dimension:
    case K::Save:
    case K::Namelist:
        noteListStatement(names, kind, code);
        return;
    case K::Parameter: {
        const std::string_view rest = afterKeyword(code, "parameter");
        const std::string_view inside = firstGroupInside(rest, 0);
        declareListNames(names, inside.empty() ? rest : inside, Slashes::Divide);
        return;
    }
    case K::External:
        declareListNames(names, afterKeyword(code, "external"), Slashes::Divide);
        return;
    default:
        return;
    }
}
