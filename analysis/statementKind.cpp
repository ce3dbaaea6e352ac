// Names of the statement kinds.
#include "statementKind.h"

// Turns a statement kind into its name through one switch that returns string literals. The result
// points to static storage, so the caller must not free it or write to it, and it stays valid for
// the whole run. A value that matches no case leaves the switch and reaches the final return, so
// the result is never null.
const char* statementKindName(StatementKind kind) {
    switch (kind) {
    case StatementKind::Comment: return "Comment";
    case StatementKind::Program: return "Program";
    case StatementKind::Subroutine: return "Subroutine";
    case StatementKind::End: return "End";
    case StatementKind::Blank: return "Blank";
    case StatementKind::Write: return "Write";
    case StatementKind::Read: return "Read";
    case StatementKind::Data: return "Data";
    case StatementKind::Open: return "Open";
    case StatementKind::Close: return "Close";
    case StatementKind::Print: return "Print";
    case StatementKind::Format: return "Format";
    case StatementKind::Equivalence: return "Equivalence";
    case StatementKind::Implicit: return "Implicit";
    case StatementKind::Intrinsic: return "Intrinsic";
    case StatementKind::Pointer: return "Pointer";
    case StatementKind::Structure: return "Structure";
    case StatementKind::EndStructure: return "EndStructure";
    case StatementKind::Union: return "Union";
    case StatementKind::EndUnion: return "EndUnion";
    case StatementKind::Block: return "Block";
    case StatementKind::Common: return "Common";
    case StatementKind::External: return "External";
    // The Pp names keep directives apart from statements that look alike: the classifier gives
    // PpEndif for "#endif" but EndIf for "ENDIF" or "END IF".
    case StatementKind::PpInclude: return "PpInclude";
    case StatementKind::PpDefine: return "PpDefine";
    case StatementKind::PpIfdef: return "PpIfdef";
    case StatementKind::PpEndif: return "PpEndif";
    // The classifier also gives this kind to continuation lines, assignments and ENDFILE, so the
    // name alone does not tell these apart.
    case StatementKind::Other: return "Other";
    case StatementKind::Declaration: return "Declaration";
    case StatementKind::Parameter: return "Parameter";
    case StatementKind::If: return "If";
    case StatementKind::ElseIf: return "ElseIf";
    case StatementKind::Else: return "Else";
    case StatementKind::EndIf: return "EndIf";
    case StatementKind::Do: return "Do";
    case StatementKind::DoWhile: return "DoWhile";
    case StatementKind::EndDo: return "EndDo";
    case StatementKind::Continue: return "Continue";
    case StatementKind::Return: return "Return";
    case StatementKind::Call: return "Call";
    // Differs from Blank in that the label field holds text although no statement follows it.
    case StatementKind::LabelOnly: return "LabelOnly";
    case StatementKind::Goto: return "Goto";
    case StatementKind::PpOther: return "PpOther";
    }
    return "Unknown";
}
