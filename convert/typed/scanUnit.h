// SPDX-License-Identifier: MIT
// The reader behind scanTypedUnits: one file's statements read in the structured pass's way,
// each unit's table of names, calls and loops built as they come. Its parts live in
// unitScan.cpp (statements, units, names), scanDeclarations.cpp and scanStatements.cpp.
#pragma once

#include "convert/options.h"
#include "convert/typed/exprIntrinsics.h"
#include "convert/typed/scanText.h"
#include "convert/typed/typedTable.h"
#include "syntax/expressionTokens.h"
#include "syntax/lineDialect.h"
#include "syntax/maskedText.h"
#include "syntax/statementKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct ScanLoop {
    std::size_t facts = std::size_t(-1); // into unit.loops; none (-1) for DO WHILE
    std::string label;                   // the terminal statement's label; empty: END DO ends it
    std::size_t variable = std::size_t(-1);
    std::vector<std::size_t> bounds; // names of the start, bound and step
};

// How a control list's KEY= items are read: INQUIRE writes most of them.
enum class ScanControl { Plain, Inquire };
// A CALL statement, or a function reference in an expression.
enum class ScanCall { Subroutine, Function };
// An input list reads into its items; an output list writes its items out.
enum class ScanList { Read, Written };

// What «TYPE, ATTRIBUTES :: LIST» says of every name of the list.
struct ScanAttributes {
    bool parameter = false;
    bool external = false;
    bool intrinsic = false;
    bool saved = false;
    std::string_view dimension; // the inside of DIMENSION( ... )
};

class UnitScanner {
  public:
    static constexpr std::size_t none = std::size_t(-1);

    UnitScanner(std::string_view bytes, const ConversionOptions& options);

    std::vector<TypedUnit> run();

  private:
    // Statements and units.
    void statement(StatementKind kind);
    void beginUnit(StatementKind kind);
    void openUnit(UnitKind kind, std::size_t firstLine);
    void finishUnit();
    void closeLoopsAt(std::string_view label);
    void closeLoop();
    // Keeps the statement for the unit's plan.
    void keepStatement(StatementKind kind);
    void untyped(std::string_view reason);

    // Declarations.
    void header(StatementKind kind);
    void dummies(std::string_view text);
    void typeStatement(std::string_view text);
    bool declarator(std::string_view item, const TypeSpec* spec,
                    const ScanAttributes& attributes = ScanAttributes());
    bool readAttributes(std::string_view text, ScanAttributes& attributes);
    void bounds(std::string_view inside, TypedName& name);
    void dimensionStatement(std::string_view text);
    void commonStatement(std::string_view text);
    void saveStatement(std::string_view text);
    void dataStatement(std::string_view text);
    void dataValues(std::string_view names, std::string_view values);
    void nameList(std::string_view text, bool TypedName::*flag);
    void implicitStatement(std::string_view text);
    void parameterStatement(std::string_view text);
    bool statementFunction(std::string_view text, const std::vector<Token>& t, std::size_t eq);

    // Executable statements.
    void executable(StatementKind kind, std::string_view text, int depth);
    void assignment(std::string_view text, int depth);
    void ifStatement(std::string_view text, int depth);
    void doStatement(std::string_view text, int depth);
    void callStatement(std::string_view text, int depth);
    void ioStatement(std::string_view text, int depth, ScanList items, ScanControl control);
    void otherStatement(std::string_view text, int depth);
    void targets(std::string_view text, const std::vector<Token>& t, std::size_t b, std::size_t e,
                 ScanList items);
    void target(std::string_view text, const std::vector<Token>& t, std::size_t b, std::size_t e);
    void controlList(std::string_view text, const std::vector<Token>& t, std::size_t b,
                     std::size_t e, ScanControl control);
    void expression(std::string_view text, const std::vector<Token>& t, std::size_t b,
                    std::size_t e);
    void recordCall(std::string_view callee, std::string_view text, const std::vector<Token>& t,
                    std::size_t b, std::size_t e, ScanCall kind);
    void actual(std::string_view text, const std::vector<Token>& t, std::size_t b, std::size_t e,
                TypedActual& out);
    TypedType expressionType(std::string_view text, const std::vector<Token>& t, std::size_t b,
                             std::size_t e);

    // Names.
    std::size_t lookup(std::string_view spelling);
    std::size_t nameIndex(std::string_view spelling);
    std::size_t addName(std::string_view spelling);
    void insertSlot(std::size_t name);
    const TypedName* known(std::string_view spelling);
    // The type of a name as known (name) or by the implicit rule for its spelling (no name).
    TypedType typeHere(const TypedName* name, std::string_view spelling);
    const TypedIntrinsic* intrinsicHere(std::string_view upperName, const TypedName* name);
    // The upper-case spelling of the last lookup.
    std::string_view key() const { return std::string_view(key_.data(), keySize_); }
    void reference(std::size_t name);
    void write(std::size_t name);
    std::string fortranText(std::string_view maskedPart) const;
    std::vector<Token>& tokens(std::string_view text, int depth);

    std::vector<std::string_view> lines_;
    LineDialect dialect_;
    std::vector<TypedUnit> units_;

    // The statement being read.
    std::string expansion_;
    std::string joinExpansion_;
    std::string trailing_;
    std::string masked_;
    std::string_view label_; // into the initial line or expansion_
    MaskedConstants constants_;
    std::array<std::vector<Token>, 4> tokens_;
    std::size_t line_ = 0;
    std::size_t lastLine_ = 0;
    std::size_t previousLast_ = 0;

    // The unit being read.
    bool open_ = false;
    TypedUnit unit_;
    bool executableSeen_ = false;
    bool saveAll_ = false;
    std::vector<char> usedOutsideOwnLoops_;
    std::vector<ScanLoop> loops_;
    std::unordered_map<std::string, int> commonCounts_;
    const std::vector<std::string>* hidden_ = nullptr; // a statement function's dummies

    // The unit's names by upper-case key, in an open-addressing table: the unit's own map is
    // filled from it when the unit ends. key() and hash_ are those of the last lookup.
    std::vector<std::string> keys_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_; // a name's index + 1; 0 for an empty slot
    std::string key_;                  // a buffer: the key is its first keySize_ bytes
    std::size_t keySize_ = 0;
    std::uint64_t hash_ = 0;
    TypedName probe_; // a name not in the table, as the implicit rule reads it
    // Names called as functions and what findTypedIntrinsic gave for each (null: none).
    std::vector<std::pair<std::string, const TypedIntrinsic*>> intrinsics_;
};
