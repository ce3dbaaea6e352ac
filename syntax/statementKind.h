// SPDX-License-Identifier: MIT
// The kinds of source lines and the one table of what is known of each: its name, the keywords
// that begin its statements and whether it keeps a unit's declaration section open. The numbers
// are fixed: reports and tests name kinds by them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum class StatementKind : int {
    Comment = 0,
    Program = 1,
    Subroutine = 2,
    End = 3,
    Blank = 4,
    Write = 5,
    Read = 6,
    Data = 7,
    Function = 8,
    Dimension = 9,
    Open = 10,
    Close = 11,
    Save = 12,
    Print = 13,
    Namelist = 14,
    Format = 15,
    Equivalence = 18,
    Implicit = 19,
    Intrinsic = 20,
    Pointer = 21,
    Structure = 22,
    EndStructure = 23,
    Union = 24,
    EndUnion = 25,
    BlockData = 26,
    Common = 27,
    External = 28,
    PpInclude = 29,
    PpDefine = 30,
    PpIfdef = 31,
    PpEndif = 32,
    Other = 33,
    Declaration = 34,
    Parameter = 35,
    If = 36,
    ElseIf = 37,
    Else = 38,
    EndIf = 39,
    Do = 41,
    DoWhile = 42,
    EndDo = 43,
    Continue = 44,
    Return = 45,
    Call = 46,
    LabelOnly = 47,
    Goto = 48,
    PpOther = 49,
};

// Whether a statement of the kind may stand in a unit's declaration section, or ends it.
enum class DeclarationSection { Keeps, Ends };

struct StatementKindRow {
    StatementKind kind;
    std::string_view name; // in reports; BLOCK DATA keeps the name its reports always had
    DeclarationSection section;
    // Lower-case keywords that begin a statement of the kind (after "#" for a directive); of two
    // that both begin a text, the longer wins.
    std::array<std::string_view, 2> keywords;
    bool directive; // a "#" line
};

inline constexpr StatementKindRow statementKindTable[] = {
    {StatementKind::Comment, "Comment", DeclarationSection::Keeps, {}, false},
    {StatementKind::Program, "Program", DeclarationSection::Ends, {"program"}, false},
    {StatementKind::Subroutine, "Subroutine", DeclarationSection::Ends, {"subroutine"}, false},
    {StatementKind::End, "End", DeclarationSection::Ends, {"end"}, false},
    {StatementKind::Blank, "Blank", DeclarationSection::Keeps, {}, false},
    {StatementKind::Write, "Write", DeclarationSection::Ends, {"write"}, false},
    {StatementKind::Read, "Read", DeclarationSection::Ends, {"read"}, false},
    {StatementKind::Data, "Data", DeclarationSection::Keeps, {"data"}, false},
    {StatementKind::Function, "Function", DeclarationSection::Ends, {}, false},
    {StatementKind::Dimension, "Dimension", DeclarationSection::Keeps, {"dimension"}, false},
    {StatementKind::Open, "Open", DeclarationSection::Ends, {"open"}, false},
    {StatementKind::Close, "Close", DeclarationSection::Ends, {"close"}, false},
    {StatementKind::Save, "Save", DeclarationSection::Keeps, {"save"}, false},
    {StatementKind::Print, "Print", DeclarationSection::Ends, {"print"}, false},
    {StatementKind::Namelist, "Namelist", DeclarationSection::Keeps, {"namelist"}, false},
    {StatementKind::Format, "Format", DeclarationSection::Ends, {"format"}, false},
    {StatementKind::Equivalence, "Equivalence", DeclarationSection::Keeps, {"equivalence"}, false},
    {StatementKind::Implicit, "Implicit", DeclarationSection::Keeps, {"implicit"}, false},
    {StatementKind::Intrinsic, "Intrinsic", DeclarationSection::Keeps, {"intrinsic"}, false},
    {StatementKind::Pointer, "Pointer", DeclarationSection::Ends, {"pointer"}, false},
    {StatementKind::Structure, "Structure", DeclarationSection::Keeps, {"structure"}, false},
    {StatementKind::EndStructure,
     "EndStructure",
     DeclarationSection::Keeps,
     {"endstructure"},
     false},
    {StatementKind::Union, "Union", DeclarationSection::Keeps, {"union"}, false},
    {StatementKind::EndUnion, "EndUnion", DeclarationSection::Keeps, {"endunion"}, false},
    {StatementKind::BlockData, "Block", DeclarationSection::Keeps, {"block"}, false},
    {StatementKind::Common, "Common", DeclarationSection::Keeps, {"common"}, false},
    {StatementKind::External, "External", DeclarationSection::Keeps, {"external"}, false},
    {StatementKind::PpInclude, "PpInclude", DeclarationSection::Keeps, {"include"}, true},
    {StatementKind::PpDefine, "PpDefine", DeclarationSection::Ends, {"define"}, true},
    {StatementKind::PpIfdef, "PpIfdef", DeclarationSection::Ends, {"ifdef"}, true},
    {StatementKind::PpEndif, "PpEndif", DeclarationSection::Ends, {"endif"}, true},
    {StatementKind::Other, "Other", DeclarationSection::Ends, {}, false},
    {StatementKind::Declaration, "Declaration", DeclarationSection::Keeps, {}, false},
    {StatementKind::Parameter, "Parameter", DeclarationSection::Keeps, {"parameter"}, false},
    {StatementKind::If, "If", DeclarationSection::Ends, {"if"}, false},
    {StatementKind::ElseIf, "ElseIf", DeclarationSection::Ends, {"elseif"}, false},
    {StatementKind::Else, "Else", DeclarationSection::Ends, {"else"}, false},
    {StatementKind::EndIf, "EndIf", DeclarationSection::Ends, {"endif", "end if"}, false},
    {StatementKind::Do, "Do", DeclarationSection::Ends, {"do"}, false},
    {StatementKind::DoWhile, "DoWhile", DeclarationSection::Ends, {"do while"}, false},
    {StatementKind::EndDo, "EndDo", DeclarationSection::Ends, {"enddo", "end do"}, false},
    {StatementKind::Continue, "Continue", DeclarationSection::Ends, {"continue"}, false},
    {StatementKind::Return, "Return", DeclarationSection::Ends, {"return"}, false},
    {StatementKind::Call, "Call", DeclarationSection::Ends, {"call"}, false},
    {StatementKind::LabelOnly, "LabelOnly", DeclarationSection::Ends, {}, false},
    {StatementKind::Goto, "Goto", DeclarationSection::Ends, {"goto", "go to"}, false},
    {StatementKind::PpOther, "PpOther", DeclarationSection::Ends, {}, true},
};

// One past the largest kind number.
inline constexpr std::size_t statementKindLimit = 50;

// The table's row of each kind number; rows.size() (no row) for a number without a kind.
constexpr std::array<std::size_t, statementKindLimit> makeStatementKindRows() {
    constexpr std::size_t rowCount = std::size(statementKindTable);
    std::array<std::size_t, statementKindLimit> rows{};
    for (std::size_t& row : rows)
        row = rowCount;
    for (std::size_t i = 0; i < rowCount; ++i)
        rows[std::size_t(statementKindTable[i].kind)] = i;
    return rows;
}
inline constexpr std::array<std::size_t, statementKindLimit> statementKindRows =
    makeStatementKindRows();

// The enumerator's name, for reports and test messages; "Unknown" for a number without a kind.
const char* statementKindName(StatementKind kind);

inline bool keepsDeclarationSection(StatementKind kind) {
    const std::size_t row = statementKindRows[std::size_t(kind)];
    return row < std::size(statementKindTable) &&
           statementKindTable[row].section == DeclarationSection::Keeps;
}
