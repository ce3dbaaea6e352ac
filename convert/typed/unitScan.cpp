// SPDX-License-Identifier: MIT
// Reads one file's units for the typed writing: the statements are read as the structured pass
// reads them (same lines, joining and kinds), their constants masked, and each is read as
// tokens for what it declares, uses, writes and calls.
#include "convert/typed/unitScan.h"

#include "convert/blockPolicy.h"
#include "convert/typed/complexForms.h"
#include "convert/typed/scanIntrinsics.h"
#include "convert/typed/scanText.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/expressionTokens.h"
#include "syntax/listItems.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"
#include "syntax/statementReader.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

#include <array>

namespace {

using K = StatementKind;
constexpr std::size_t none = std::size_t(-1);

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

// A DO label without its leading zeros, as labels compare.
std::string_view labelValue(std::string_view label) {
    label = trimmedView(label);
    while (label.size() > 1 && label[0] == '0')
        label.remove_prefix(1);
    return label;
}

std::string_view leadingName(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNameByte(text[i]))
        ++i;
    return text.substr(0, i);
}

// Numeric types widen in this order; others do not mix.
int numericRank(TypedType type) {
    switch (type) {
    case TypedType::Integer:
        return 1;
    case TypedType::Real:
        return 2;
    case TypedType::Double:
        return 3;
    case TypedType::Complex:
        return 4;
    case TypedType::DoubleComplex:
        return 5;
    default:
        return 0;
    }
}

bool isComparisonOrLogical(std::string_view op) {
    const std::string_view c = cOperator(op);
    return c == "==" || c == "!=" || c == "<" || c == "<=" || c == ">" || c == ">=" || c == "&&" ||
           c == "||" || c == "!";
}

struct OpenLoop {
    std::size_t facts = none; // into unit.loops; none for DO WHILE
    std::string label;        // the terminal statement's label; empty: END DO ends it
    std::size_t variable = none;
    std::vector<std::size_t> bounds; // names of the start, bound and step
};

enum class Control { Plain, Inquire };

class UnitScanner {
  public:
    UnitScanner(std::string_view bytes, const ConversionOptions& options)
        : lines_(splitSourceLines(bytes)), dialect_(structuredDialect(options)) {}

    std::vector<TypedUnit> run();

  private:
    // Statements and units.
    void statement(K kind);
    void beginUnit(K kind);
    void openUnit(UnitKind kind, std::size_t firstLine);
    void finishUnit();
    void closeLoopsAt(std::string_view label);
    void closeLoop();
    void untyped(std::string_view reason);

    // Declarations.
    void header(K kind);
    void dummies(std::string_view text);
    void typeStatement(std::string_view text);
    bool declarator(std::string_view item, const TypeSpec& spec, bool typed);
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
    void executable(K kind, std::string_view text, int depth);
    void assignment(std::string_view text, int depth);
    void ifStatement(std::string_view text, int depth);
    void doStatement(std::string_view text, int depth);
    void callStatement(std::string_view text, int depth);
    void ioStatement(std::string_view text, int depth, bool reads, Control control);
    void otherStatement(std::string_view text, int depth);
    void targets(std::string_view text, const std::vector<Token>& t, std::size_t b, std::size_t e);
    void target(std::string_view text, const std::vector<Token>& t, std::size_t b, std::size_t e);
    void controlList(std::string_view text, const std::vector<Token>& t, std::size_t b,
                     std::size_t e, Control control);
    void expression(std::string_view text, const std::vector<Token>& t, std::size_t b,
                    std::size_t e);
    void recordCall(std::string_view callee, std::string_view text, const std::vector<Token>& t,
                    std::size_t b, std::size_t e, bool subroutine);
    TypedActual actual(std::string_view text, const std::vector<Token>& t, std::size_t b,
                       std::size_t e);
    TypedType expressionType(std::string_view text, const std::vector<Token>& t, std::size_t b,
                             std::size_t e);

    // Names.
    std::size_t nameIndex(std::string_view spelling);
    const TypedName* known(std::string_view spelling) const;
    TypedType typeOfSpelling(std::string_view spelling) const;
    bool isIntrinsicHere(std::string_view spelling, const TypedName* name) const;
    void reference(std::size_t name);
    void write(std::size_t name);
    std::string fortranText(std::string_view maskedPart) const;
    std::vector<Token>& tokens(std::string_view text, int depth);

    std::vector<std::string_view> lines_;
    LineDialect dialect_;
    std::vector<TypedUnit> units_;

    // The statement being read.
    std::string expansion_;
    std::string trailing_;
    std::string raw_;
    std::string masked_;
    std::string label_;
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
    std::vector<OpenLoop> loops_;
    std::unordered_map<std::string, int> commonCounts_;
    const std::vector<std::string>* hidden_ = nullptr; // a statement function's dummies
};

std::vector<TypedUnit> UnitScanner::run() {
    const std::size_t count = lines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const LineClass line = classifyLine(lines_[i], expansion_, dialect_);
        if (line.continuation || line.kind == K::Comment || line.kind == K::Blank)
            continue;
        raw_.assign(line.text);
        label_.assign(line.label);
        K kind = line.kind;
        trailing_.clear();
        const std::size_t last =
            joinContinuationLines(lines_, i, expansion_, dialect_, raw_, trailing_);
        // A unit header split over lines is known only once joined, as the pass finds it.
        if (last > i && (kind == K::Other || kind == K::Declaration)) {
            const K header = readUnitHeader(raw_).kind;
            if (header != K::Other && !isAssignment(raw_))
                kind = header;
        }
        masked_ = raw_;
        maskConstants(masked_, constants_);
        line_ = i;
        lastLine_ = last;
        statement(kind);
        previousLast_ = last;
        i = last;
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
        return;
    }
    if (!open_)
        openUnit(UnitKind::Program, line_);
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
        const TypedName* result = unit_.find(unit_.name);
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
        const auto it = unit_.index.find(loop.variable);
        if (it == unit_.index.end())
            continue;
        const TypedName& name = unit_.names[it->second];
        loop.variableUsedAfter = usedOutsideOwnLoops_[it->second] != 0 || name.argument >= 0 ||
                                 !name.common.empty() || name.saved || loop.variable == unit_.name;
    }
    units_.push_back(std::move(unit_));
    unit_ = TypedUnit();
    open_ = false;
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
    const OpenLoop& loop = loops_.back();
    if (loop.facts != none)
        unit_.loops[loop.facts].lastLine = lastLine_;
    loops_.pop_back();
}

// ---- names

std::size_t UnitScanner::nameIndex(std::string_view spelling) {
    std::string key = upperCase(spelling);
    const auto it = unit_.index.find(key);
    if (it != unit_.index.end())
        return it->second;
    const std::size_t index = unit_.names.size();
    TypedName name;
    name.spelling.assign(spelling);
    name.firstLine = line_;
    unit_.names.push_back(std::move(name));
    unit_.index.emplace(std::move(key), index);
    usedOutsideOwnLoops_.push_back(0);
    return index;
}

const TypedName* UnitScanner::known(std::string_view spelling) const {
    return unit_.find(upperCase(spelling));
}

TypedType UnitScanner::typeOfSpelling(std::string_view spelling) const {
    if (const TypedName* name = known(spelling))
        return unit_.typeOf(*name);
    TypedName probe;
    probe.spelling.assign(spelling);
    return unit_.typeOf(probe);
}

// An intrinsic is called by its name unless the unit declares the name as something else.
bool UnitScanner::isIntrinsicHere(std::string_view spelling, const TypedName* name) const {
    if (name && (name->external || name->statementFunction || !name->bounds.empty() ||
                 (name->type != TypedType::Implicit && !name->intrinsic)))
        return false;
    return isIntrinsicName(upperCase(spelling));
}

void UnitScanner::reference(std::size_t name) {
    unit_.names[name].referenced = true;
    for (const OpenLoop& loop : loops_) {
        if (loop.variable == name)
            return;
    }
    usedOutsideOwnLoops_[name] = 1;
}

void UnitScanner::write(std::size_t name) {
    unit_.names[name].written = true;
    for (const OpenLoop& loop : loops_) {
        if (loop.facts == none)
            continue;
        for (std::size_t bound : loop.bounds) {
            if (bound == name)
                unit_.loops[loop.facts].boundsWrittenInBody = true;
        }
    }
}

// The masked part written back as FORTRAN: constants in apostrophes, as the source may have
// written them in either delimiter.
std::string UnitScanner::fortranText(std::string_view maskedPart) const {
    std::size_t piece = 0;
    const char* begin = masked_.data();
    if (maskedPart.data() >= begin && maskedPart.data() <= begin + masked_.size())
        piece = countMarks(std::string_view(masked_).substr(0, maskedPart.data() - begin));
    std::string out;
    out.reserve(maskedPart.size());
    for (char c : maskedPart) {
        if (c != constantMark || piece >= constants_.size()) {
            out += c;
            continue;
        }
        const std::size_t i = piece++;
        if (constants_.kind(i) == MaskedPiece::MarkByte) {
            out += c;
            continue;
        }
        out += '\'';
        for (char d : constants_.content(i)) {
            out += d;
            if (d == '\'')
                out += d;
        }
        out += '\'';
    }
    return out;
}

std::vector<Token>& UnitScanner::tokens(std::string_view text, int depth) {
    std::vector<Token>& t = tokens_[std::size_t(depth)];
    t.clear();
    readTokens(text, t);
    return t;
}

// ---- headers and declarations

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
    const std::string_view after = trimmedView(text.substr(std::min(rest, text.size())));
    const std::string_view name = leadingName(after);
    unit_.spelling.assign(name);
    unit_.name = upperCase(name);
    dummies(trimmedView(after.substr(name.size())));
}

void UnitScanner::dummies(std::string_view text) {
    if (text.empty() || text[0] != '(')
        return;
    const std::size_t close = closingParenthesis(text, 0);
    ListItems items(text.substr(1, (close == std::string_view::npos ? text.size() : close) - 1));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        if (item.empty())
            continue;
        if (item == "*" || item == "&") {
            unit_.dummies.emplace_back("*");
            continue;
        }
        const std::size_t name = nameIndex(leadingName(item));
        unit_.names[name].argument = int(unit_.dummies.size());
        unit_.dummies.push_back(upperCase(leadingName(item)));
    }
}

void UnitScanner::typeStatement(std::string_view text) {
    std::size_t i = 0;
    TypeSpec spec;
    if (!readTypeSpec(text, i, spec)) {
        untyped("it holds a declaration the typed mode does not read");
        return;
    }
    if (!spec.unsupported.empty())
        untyped("it declares names of a type the typed mode does not take");
    i = skipWhiteSpace(text, i);
    if (i < text.size() && text[i] == ',')
        i = skipWhiteSpace(text, i + 1);
    if (text.substr(i, 2) == "::")
        i = skipWhiteSpace(text, i + 2);
    ListItems items(text.substr(i));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        if (!item.empty() && !declarator(item, spec, true))
            untyped("it holds a declaration the typed mode does not read");
    }
}

// «NAME», «NAME(BOUNDS)», «NAME*LEN», «NAME*LEN(BOUNDS)», «NAME(BOUNDS)*LEN», each perhaps
// followed by «/VALUES/».
bool UnitScanner::declarator(std::string_view item, const TypeSpec& spec, bool typed) {
    const std::string_view spelling = leadingName(item);
    if (spelling.empty() || isAsciiDigit(spelling[0]))
        return false;
    const std::size_t index = nameIndex(spelling);
    std::size_t i = skipWhiteSpace(item, spelling.size());
    std::string_view inside;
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
    std::string_view length = spec.length;
    if (i < item.size() && item[i] == '*') {
        ++i;
        if (!readLengthAfterStar(item, i, length))
            return false;
        i = skipWhiteSpace(item, i);
        if (!takeBounds())
            return false;
    }
    std::string_view rest = trimmedView(item.substr(i));
    if (!rest.empty() && (rest[0] != '/' || rest.size() < 2 || rest.back() != '/'))
        return false;
    if (typed) {
        TypedName& name = unit_.names[index];
        name.type = spec.type;
        name.charLength.assign(spec.type == TypedType::Character ? length : std::string_view());
    }
    if (!inside.empty())
        bounds(inside, unit_.names[index]);
    if (!rest.empty())
        dataValues(spelling, rest.substr(1, rest.size() - 2));
    return true;
}

void UnitScanner::bounds(std::string_view inside, TypedName& target) {
    const std::string spelling = target.spelling;
    std::vector<TypedBound> read;
    ListItems items(inside);
    std::string_view item;
    while (items.next(item)) {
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
        const std::vector<Token>& t = tokens(item, 3);
        expression(item, t, 0, t.size());
    }
    // The names of the bounds may have grown the table: find the target again.
    unit_.names[unit_.index.at(upperCase(spelling))].bounds = std::move(read);
}

void UnitScanner::dimensionStatement(std::string_view text) {
    ListItems items(text.substr(leadingWordsLength(text, "dimension")));
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        if (!item.empty() && !declarator(item, TypeSpec(), false))
            untyped("it holds a declaration the typed mode does not read");
    }
}

void UnitScanner::commonStatement(std::string_view text) {
    std::size_t i = leadingWordsLength(text, "common");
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
            block = name.empty() ? "_BLNK_" : upperCase(name);
            i = close + 1;
            continue;
        }
        // The list runs to the next "/" outside brackets.
        std::size_t end = i;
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
            if (!declarator(item, TypeSpec(), false)) {
                untyped("it holds a COMMON statement the typed mode does not read");
                continue;
            }
            TypedName& name = unit_.names[unit_.index.at(upperCase(leadingName(item)))];
            name.common = block;
            name.commonPosition = commonCounts_[block]++;
        }
        i = end;
    }
}

void UnitScanner::saveStatement(std::string_view text) {
    const std::string_view rest = trimmedView(text.substr(leadingWordsLength(text, "save")));
    if (rest.empty()) {
        saveAll_ = true;
        return;
    }
    ListItems items(rest);
    std::string_view item;
    while (items.next(item)) {
        item = trimmedView(item);
        if (item.empty() || item[0] == '/')
            continue;
        unit_.names[nameIndex(leadingName(item))].saved = true;
    }
}

void UnitScanner::dataStatement(std::string_view text) {
    std::size_t i = leadingWordsLength(text, "data");
    while (i < text.size()) {
        i = skipWhiteSpace(text, i);
        if (i < text.size() && text[i] == ',')
            i = skipWhiteSpace(text, i + 1);
        if (i >= text.size())
            break;
        std::size_t slash = i;
        int depth = 0;
        while (slash < text.size() && !(text[slash] == '/' && depth == 0)) {
            if (text[slash] == '(')
                ++depth;
            else if (text[slash] == ')')
                --depth;
            ++slash;
        }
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
        std::size_t star = skipWhiteSpace(value, digits);
        if (digits > 0 && star < value.size() && value[star] == '*') {
            const std::string one = fortranText(trimmedView(value.substr(star + 1)));
            const unsigned long repeat = std::stoul(std::string(value.substr(0, digits)));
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
        if (spelling.empty() || spelling.size() != item.size()) {
            untyped("its DATA statement sets array elements");
            return;
        }
        targets.push_back(nameIndex(spelling));
        scalars = scalars && unit_.names[targets.back()].bounds.empty();
    }
    const auto add = [&](std::size_t target, std::size_t from, std::size_t to) {
        std::string& out = unit_.names[target].dataValues;
        for (std::size_t v = from; v < to; ++v) {
            if (!out.empty())
                out += ", ";
            out += expanded[v];
        }
    };
    if (targets.size() == 1) {
        add(targets[0], 0, expanded.size());
    } else if (scalars && targets.size() == expanded.size()) {
        for (std::size_t n = 0; n < targets.size(); ++n)
            add(targets[n], n, n + 1);
    } else {
        untyped("its DATA statement does not give one value list per name");
    }
}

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
    if (startsWithFold(rest, "none") && trimmedView(rest.substr(4)).empty()) {
        unit_.implicitNone = true;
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
            const char first = foldAscii(range[0]);
            const std::size_t dash = range.find('-');
            const char last = dash == std::string_view::npos
                                  ? first
                                  : foldAscii(trimmedView(range.substr(dash + 1)).empty()
                                                  ? first
                                                  : trimmedView(range.substr(dash + 1))[0]);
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
        const std::vector<Token>& t = tokens(value, 3);
        expression(value, t, 0, t.size());
    }
}

// «NAME(ARGS) = EXPR» in the declaration section, NAME no array: a statement function.
bool UnitScanner::statementFunction(std::string_view text, const std::vector<Token>& t,
                                    std::size_t eq) {
    if (executableSeen_ || eq < 3 || t[0].kind != TokenKind::Name ||
        t[1].kind != TokenKind::LeftParen || closingToken(t, 1) != eq - 1)
        return false;
    const std::string_view spelling = t[0].text(text);
    const TypedName* name = known(spelling);
    if (name && (!name->bounds.empty() ||
                 (unit_.typeOf(*name) == TypedType::Character && hasTopLevelColon(t, 2, eq - 1))))
        return false;
    std::vector<std::string> arguments;
    std::vector<std::string> hidden;
    for (std::size_t i = 2; i < eq - 1; ++i) {
        if (t[i].kind == TokenKind::Comma)
            continue;
        if (t[i].kind != TokenKind::Name || (i + 1 < eq - 1 && t[i + 1].kind != TokenKind::Comma))
            return false;
        arguments.emplace_back(t[i].text(text));
        hidden.push_back(upperCase(arguments.back()));
    }
    const std::size_t index = nameIndex(spelling);
    TypedName& function = unit_.names[index];
    function.statementFunction = true;
    function.statementFunctionArguments = std::move(arguments);
    function.statementFunctionBody = fortranText(trimmedView(text.substr(t[eq].begin + 1)));
    hidden_ = &hidden;
    expression(text, t, eq + 1, t.size());
    hidden_ = nullptr;
    return true;
}

// ---- executable statements

void UnitScanner::executable(K kind, std::string_view text, int depth) {
    // An assignment may still be a statement function, which keeps the declaration section.
    if (kind != K::Data && kind != K::Format && kind != K::Other)
        executableSeen_ = true;
    switch (kind) {
    case K::Other:
        if (isAssignment(text)) {
            assignment(text, depth);
        } else {
            executableSeen_ = true;
            otherStatement(text, depth);
        }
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
            OpenLoop loop;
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
        ioStatement(text.substr(leadingWordsLength(text, "write")), depth, false, Control::Plain);
        return;
    case K::Read:
        ioStatement(text.substr(leadingWordsLength(text, "read")), depth, true, Control::Plain);
        return;
    case K::Print: {
        const std::string_view rest = text.substr(leadingWordsLength(text, "print"));
        const std::vector<Token>& t = tokens(rest, depth);
        expression(rest, t, 0, t.size());
        return;
    }
    case K::Open:
    case K::Close:
        ioStatement(text.substr(leadingWordsLength(text, kind == K::Open ? "open" : "close")),
                    depth, false, Control::Plain);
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
    if (eq >= t.size() || eq == 0) {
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
    if (next.kind == TokenKind::Integer || (next.kind == TokenKind::Name && close + 2 == t.size() &&
                                            upperCase(next.text(rest)) == "THEN"))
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
    OpenLoop loop;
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
    facts.variable = upperCase(t[0].text(rest));
    for (std::size_t k = 2; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Name)
            continue;
        const auto it = unit_.index.find(upperCase(t[k].text(rest)));
        if (it == unit_.index.end())
            continue;
        const TypedName& name = unit_.names[it->second];
        if (name.calledAsFunction || name.intrinsic)
            continue;
        loop.bounds.push_back(it->second);
        facts.boundNames.push_back(it->first);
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
        recordCall(callee, rest, t, 2, close, true);
        expression(rest, t, 2, close);
    } else {
        recordCall(callee, rest, t, 1, 1, true);
    }
}

void UnitScanner::ioStatement(std::string_view text, int depth, bool reads, Control control) {
    const std::vector<Token>& t = tokens(text, depth);
    std::size_t items = 0;
    if (!t.empty() && t[0].kind == TokenKind::LeftParen) {
        const std::size_t close = std::min(closingToken(t, 0), t.size());
        controlList(text, t, 1, close, control);
        items = std::min(close + 1, t.size());
        if (items < t.size() && t[items].kind == TokenKind::Comma)
            ++items;
    } else if (reads) {
        // READ fmt, items
        items = pieceEnd(t, 0, t.size());
        expression(text, t, 0, items);
        items = std::min(items + 1, t.size());
    }
    if (reads)
        targets(text, t, items, t.size());
    else
        expression(text, t, items, t.size());
}

void UnitScanner::otherStatement(std::string_view text, int depth) {
    const std::string word = upperCase(leadingName(text));
    const std::string_view rest = text.substr(word.size());
    if (word == "ENTRY") {
        untyped("it has ENTRY points");
        return;
    }
    if (word == "INQUIRE" || word == "REWIND" || word == "BACKSPACE" || word == "ENDFILE") {
        ioStatement(rest, depth, false, word == "INQUIRE" ? Control::Inquire : Control::Plain);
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

// An input list: names and elements read into, implied DO lists «(A(I), I = 1, N)».
void UnitScanner::targets(std::string_view text, const std::vector<Token>& t, std::size_t b,
                          std::size_t e) {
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
                targets(text, t, inner, pieceStop);
                inner = pieceStop + 1;
            }
        } else {
            target(text, t, b, end);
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
                              std::size_t e, Control control) {
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        if (end - b >= 2 && t[b].kind == TokenKind::Name && t[b + 1].kind == TokenKind::Equals) {
            const std::string key = upperCase(t[b].text(text));
            const bool writes =
                key == "IOSTAT" || key == "IOMSG" || key == "SIZE" ||
                (control == Control::Inquire && key != "UNIT" && key != "FILE" && key != "ERR");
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
        if (hidden_) {
            const std::string upper = upperCase(spelling);
            bool hidden = false;
            for (const std::string& name : *hidden_)
                hidden = hidden || name == upper;
            if (hidden)
                continue;
        }
        const bool group = i + 1 < e && t[i + 1].kind == TokenKind::LeftParen;
        const TypedName* name = known(spelling);
        if (!group) {
            reference(nameIndex(spelling));
            continue;
        }
        if (name && (!name->bounds.empty() || name->statementFunction)) {
            reference(nameIndex(spelling));
            continue;
        }
        const std::size_t close = std::min(closingToken(t, i + 1), e);
        if (name && unit_.typeOf(*name) == TypedType::Character &&
            hasTopLevelColon(t, i + 2, close)) {
            reference(nameIndex(spelling));
            continue;
        }
        if (isIntrinsicHere(spelling, name))
            continue;
        const std::size_t index = nameIndex(spelling);
        unit_.names[index].calledAsFunction = true;
        unit_.names[index].external = true;
        reference(index);
        recordCall(spelling, text, t, i + 2, close, false);
    }
}

void UnitScanner::recordCall(std::string_view callee, std::string_view text,
                             const std::vector<Token>& t, std::size_t b, std::size_t e,
                             bool subroutine) {
    TypedCall call;
    call.callee = upperCase(callee);
    call.line = line_;
    call.subroutine = subroutine;
    while (b < e) {
        const std::size_t end = pieceEnd(t, b, e);
        call.actuals.push_back(actual(text, t, b, end));
        b = end + 1;
    }
    unit_.calls.push_back(std::move(call));
}

TypedActual UnitScanner::actual(std::string_view text, const std::vector<Token>& t, std::size_t b,
                                std::size_t e) {
    TypedActual out;
    if (e - b == 1 && t[b].kind == TokenKind::Constant) {
        out.form = TypedActual::Form::Constant;
        out.type = TypedType::Character;
        return out;
    }
    if (e > b && t[b].kind == TokenKind::Name) {
        const std::string_view spelling = t[b].text(text);
        const TypedName* name = known(spelling);
        if (e - b == 1) {
            out.form = TypedActual::Form::Name;
            out.name = upperCase(spelling);
            out.type =
                name && name->calledAsSubroutine ? TypedType::None : typeOfSpelling(spelling);
            return out;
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
                return out;
            }
            out.name = upperCase(spelling);
            out.type = unit_.typeOf(*name);
            return out;
        }
    }
    out.type = expressionType(text, t, b, e);
    return out;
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
            if (group && isIntrinsicHere(spelling, name)) {
                const TypedType result = intrinsicResultType(upperCase(spelling));
                if (result != TypedType::Implicit) {
                    widen(result);
                    i = std::min(closingToken(t, i + 1), e);
                }
                break;
            }
            widen(typeOfSpelling(spelling));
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

} // namespace

std::vector<TypedUnit> scanTypedUnits(std::string_view bytes, const ConversionOptions& options) {
    return UnitScanner(bytes, options).run();
}
