// SPDX-License-Identifier: MIT
// Reads one file's units for the typed writing: the statements are read as the structured pass
// reads them (same lines, joining and kinds), their constants masked, and each is read as
// tokens for what it declares, uses, writes and calls. Here: the statements and the units they
// belong to.
#include "convert/typed/unitScan.h"

#include "convert/blockPolicy.h"
#include "convert/typed/exprIntrinsics.h"
#include "convert/typed/scanUnit.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/statementReader.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

using K = StatementKind;

// The dialect of the structured pass, whatever block mode the options ask for.
LineDialect structuredDialect(const ConversionOptions& options) {
    ConversionOptions structured = options;
    structured.StructuredBlocks = 1;
    return blockPolicyFor(structured).dialect;
}

bool isUnitHeaderKind(K kind) {
    return kind == K::Program || kind == K::Subroutine || kind == K::Function ||
           kind == K::BlockData;
}

} // namespace

UnitScanner::UnitScanner(std::string_view bytes, const ConversionOptions& options)
    : lines_(splitSourceLines(bytes)), dialect_(structuredDialect(options)) {
    // Sized for a unit of a few dozen names, so that most files grow none of them.
    key_.resize(64);
    keys_.reserve(64);
    hashes_.reserve(64);
    usedOutsideOwnLoops_.reserve(64);
    for (std::vector<Token>& t : tokens_)
        t.reserve(128);
}

std::vector<TypedUnit> UnitScanner::run() {
    const std::size_t count = lines_.size();
    std::size_t i = 0;
    while (i < count) {
        const LineClass line = classifyLine(lines_[i], expansion_, dialect_);
        if (line.continuation || line.kind == K::Comment || line.kind == K::Blank) {
            // Most lines of a file are comment lines: their shape alone tells them.
            ++i;
            while (i < count &&
                   lineShape(lines_[i], joinExpansion_, dialect_) == LineShape::Comment)
                ++i;
            continue;
        }
        // Appending to a cleared buffer costs less than assign, which allows for overlap.
        masked_.clear();
        masked_.append(line.text);
        // The join reads its lines with a buffer of its own, so that the label stays valid.
        label_ = line.label;
        K kind = line.kind;
        trailing_.clear();
        std::size_t next = count;
        const std::size_t last =
            joinContinuationLines(lines_, i, joinExpansion_, dialect_, masked_, trailing_, next);
        // A unit header split over lines is known only once joined, as the pass finds it.
        if (last > i && (kind == K::Other || kind == K::Declaration)) {
            const K header = readUnitHeader(masked_).kind;
            if (header != K::Other && !isAssignment(masked_))
                kind = header;
        }
        maskConstants(masked_, constants_);
        line_ = i;
        lastLine_ = last;
        statement(kind);
        previousLast_ = last;
        i = next;
    }
    if (open_) {
        unit_.lastLine = previousLast_;
        finishUnit();
    }
    return std::move(units_);
}

void UnitScanner::statement(K kind) {
    if (isUnitHeaderKind(kind)) {
        beginUnit(kind);
        keepStatement(kind);
        return;
    }
    if (!open_)
        openUnit(UnitKind::Program, line_);
    keepStatement(kind);
    if (kind == K::End) {
        closeLoopsAt(labelValue(label_));
        unit_.lastLine = lastLine_;
        finishUnit();
        return;
    }
    const std::string_view text = masked_;
    switch (kind) {
    case K::Declaration:
        typeStatement(text);
        break;
    case K::Dimension:
        dimensionStatement(text);
        break;
    case K::Common:
        commonStatement(text);
        break;
    case K::Save:
        saveStatement(text);
        break;
    case K::Data:
        dataStatement(text);
        break;
    case K::External:
        nameList(text.substr(leadingWordsLength(text, "external")), &TypedName::external);
        break;
    case K::Intrinsic:
        nameList(text.substr(leadingWordsLength(text, "intrinsic")), &TypedName::intrinsic);
        break;
    case K::Implicit:
        implicitStatement(text);
        break;
    case K::Parameter:
        parameterStatement(text);
        break;
    case K::Equivalence:
        untyped("it uses EQUIVALENCE");
        break;
    case K::Namelist:
        untyped("it uses NAMELIST");
        break;
    case K::Structure:
    case K::EndStructure:
    case K::Union:
    case K::EndUnion:
        untyped("it declares STRUCTURE records");
        break;
    case K::Pointer:
        untyped("it declares POINTER names");
        break;
    case K::PpInclude:
    case K::PpDefine:
    case K::PpIfdef:
    case K::PpEndif:
    case K::PpOther:
        untyped("it holds preprocessor lines");
        break;
    case K::Format:
        break;
    default:
        // A unit left untyped is written without its table: its declarations still give its
        // signature, but its statements need not be read.
        if (unit_.untypedReason.empty())
            executable(kind, text, 0);
        break;
    }
    if (!label_.empty())
        closeLoopsAt(labelValue(label_));
}

void UnitScanner::openUnit(UnitKind kind, std::size_t firstLine) {
    unit_ = TypedUnit();
    unit_.kind = kind;
    unit_.firstLine = firstLine;
    keys_.clear();
    hashes_.clear();
    slots_.assign(64, 0);
    // Most units name a few dozen and hold about a hundred statements: the tables grow once or
    // twice without moving far.
    unit_.names.reserve(32);
    unit_.statements.reserve(64);
    for (std::size_t c = 0; c < 26; ++c)
        unit_.implicitTypes[c] =
            (c >= 'I' - 'A' && c <= 'N' - 'A') ? TypedType::Integer : TypedType::Real;
    executableSeen_ = false;
    saveAll_ = false;
    usedOutsideOwnLoops_.clear();
    loops_.clear();
    commonCounts_.clear();
    open_ = true;
}

void UnitScanner::beginUnit(K kind) {
    if (open_) {
        unit_.lastLine = previousLast_;
        finishUnit();
    }
    const UnitKind unitKind = kind == K::Program      ? UnitKind::Program
                              : kind == K::Subroutine ? UnitKind::Subroutine
                              : kind == K::Function   ? UnitKind::Function
                                                      : UnitKind::BlockData;
    openUnit(unitKind, line_);
    header(kind);
}

void UnitScanner::finishUnit() {
    while (!loops_.empty()) {
        loops_.back().label.clear();
        closeLoop();
    }
    if (unit_.kind == UnitKind::Function) {
        const std::size_t found = lookup(unit_.name);
        const TypedName* result = found == none ? nullptr : &unit_.names[found];
        unit_.resultType = result ? unit_.typeOf(*result) : TypedType::Implicit;
        if (result)
            unit_.resultCharLength = result->charLength;
    }
    for (const std::string& dummy : unit_.dummies) {
        if (dummy == "*")
            untyped("it takes alternate returns");
    }
    if (saveAll_) {
        for (TypedName& name : unit_.names) {
            if (name.argument < 0 && !name.isParameter && name.common.empty() && !name.external &&
                !name.intrinsic)
                name.saved = true;
        }
    }
    for (LoopFacts& loop : unit_.loops) {
        const std::size_t variable = lookup(loop.variable);
        if (variable == none)
            continue;
        const TypedName& name = unit_.names[variable];
        loop.variableUsedAfter = usedOutsideOwnLoops_[variable] != 0 || name.argument >= 0 ||
                                 !name.common.empty() || name.saved || loop.variable == unit_.name;
    }
    unit_.index.reserve(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k)
        unit_.index.emplace(std::move(keys_[k]), k);
    units_.push_back(std::move(unit_));
    unit_ = TypedUnit();
    open_ = false;
}

void UnitScanner::keepStatement(K kind) {
    // Made in place: a statement built aside would be moved in and destroyed.
    TypedSourceStatement& kept = unit_.statements.emplace_back();
    kept.line = line_;
    kept.kind = kind;
    kept.begin = unit_.statementText.size();
    kept.labelLength = label_.size();
    kept.textLength = masked_.size();
    unit_.statementText.append(label_).append(masked_);
}

void UnitScanner::untyped(std::string_view reason) {
    if (unit_.untypedReason.empty())
        unit_.untypedReason.assign(reason);
}

void UnitScanner::closeLoopsAt(std::string_view label) {
    if (label.empty())
        return;
    while (!loops_.empty() && loops_.back().label == label)
        closeLoop();
}

void UnitScanner::closeLoop() {
    const ScanLoop& loop = loops_.back();
    if (loop.facts != none)
        unit_.loops[loop.facts].lastLine = lastLine_;
    loops_.pop_back();
}

std::vector<TypedUnit> scanTypedUnits(std::string_view bytes, const ConversionOptions& options) {
    return UnitScanner(bytes, options).run();
}
