// SPDX-License-Identifier: MIT
// The scan's table of a unit's names: found and added by their upper-case key, what a name is
// where it stands, and the uses and writes noted of it; the FORTRAN text of a masked part and
// the tokens of a statement's pieces.
#include "convert/typed/scanUnit.h"

#include "convert/typed/exprIntrinsics.h"
#include "source/textOps.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

// Names are short: comparing their bytes in place costs less than a call to compare them.
bool sameKey(const std::string& key, const char* bytes, std::size_t size) {
    if (key.size() != size)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        if (key[i] != bytes[i])
            return false;
    }
    return true;
}

} // namespace

std::size_t UnitScanner::lookup(std::string_view spelling) {
    const std::size_t size = spelling.size();
    // key_ is a buffer that only grows: most lookups write into it without any call.
    if (key_.size() < size)
        key_.resize(std::max(size, 2 * key_.size()));
    char* const key = key_.data();
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = foldAscii(spelling[i]);
        key[i] = c;
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    keySize_ = size;
    hash_ = hash;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0)
            return none;
        if (hashes_[entry - 1] == hash && sameKey(keys_[entry - 1], key, size))
            return entry - 1;
    }
}

std::size_t UnitScanner::nameIndex(std::string_view spelling) {
    const std::size_t found = lookup(spelling);
    return found != none ? found : addName(spelling);
}

// Adds the name whose lookup just failed.
std::size_t UnitScanner::addName(std::string_view spelling) {
    const std::size_t index = unit_.names.size();
    TypedName& name = unit_.names.emplace_back();
    name.spelling.append(spelling);
    name.firstLine = line_;
    keys_.emplace_back(key());
    hashes_.push_back(hash_);
    usedOutsideOwnLoops_.push_back(0);
    if (2 * keys_.size() > slots_.size()) {
        slots_.assign(2 * slots_.size(), 0);
        for (std::size_t k = 0; k < keys_.size(); ++k)
            insertSlot(k);
    } else {
        insertSlot(index);
    }
    return index;
}

void UnitScanner::insertSlot(std::size_t name) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::size_t(hashes_[name]) & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = std::uint32_t(name + 1);
}

const TypedName* UnitScanner::known(std::string_view spelling) {
    const std::size_t found = lookup(spelling);
    return found == none ? nullptr : &unit_.names[found];
}

TypedType UnitScanner::typeHere(const TypedName* name, std::string_view spelling) {
    if (name)
        return unit_.typeOf(*name);
    // The implicit rule reads the initial letter alone.
    probe_.spelling.assign(spelling.substr(0, 1));
    return unit_.typeOf(probe_);
}

// An intrinsic is called by its name unless the unit declares the name as something else.
const TypedIntrinsic* UnitScanner::intrinsicHere(std::string_view upperName,
                                                 const TypedName* name) {
    if (name && (name->external || name->statementFunction || !name->bounds.empty() ||
                 (name->type != TypedType::Implicit && !name->intrinsic)))
        return nullptr;
    // The table of intrinsics is searched once for each of the few names a file calls so.
    for (const auto& [known, intrinsic] : intrinsics_) {
        if (known == upperName)
            return intrinsic;
    }
    const TypedIntrinsic* intrinsic = findTypedIntrinsic(upperName);
    intrinsics_.emplace_back(std::string(upperName), intrinsic);
    return intrinsic;
}

void UnitScanner::reference(std::size_t name) {
    unit_.names[name].referenced = true;
    for (const ScanLoop& loop : loops_) {
        if (loop.variable == name)
            return;
    }
    usedOutsideOwnLoops_[name] = 1;
}

void UnitScanner::write(std::size_t name) {
    unit_.names[name].written = true;
    for (const ScanLoop& loop : loops_) {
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
    // Most statements hold no constant: their text is the FORTRAN text.
    if (constants_.size() == 0)
        return std::string(maskedPart);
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
