// SPDX-License-Identifier: MIT
// Lookup of intrinsic names: each FORTRAN name packed into one integer key, the keys sorted once
// at compile time, so that a name costs one fold and a binary search.
#include "convert/cxxFormsIntrinsics.h"

#include "source/textOps.h"

#include <algorithm>
#include <cstdint>

namespace {

using NameKey = std::uint64_t;
constexpr std::size_t keyBytes = sizeof(NameKey);

constexpr std::size_t longestName() {
    std::size_t longest = 0;
    for (const IntrinsicForm& form : intrinsicFormTable)
        longest = std::max(longest, form.fortranName.size());
    return longest;
}
static_assert(longestName() <= keyBytes, "an intrinsic name no longer fits one key");

constexpr NameKey keyOf(std::string_view upperName) {
    NameKey key = 0;
    for (std::size_t i = 0; i < upperName.size(); ++i)
        key |= NameKey(static_cast<unsigned char>(upperName[i])) << (8 * i);
    return key;
}

struct KeyedRow {
    NameKey key = 0;
    std::size_t row = 0;
};

constexpr std::array<KeyedRow, intrinsicFormTable.size()> makeSortedKeys() {
    std::array<KeyedRow, intrinsicFormTable.size()> keys{};
    for (std::size_t r = 0; r < intrinsicFormTable.size(); ++r) {
        const KeyedRow entry{keyOf(intrinsicFormTable[r].fortranName), r};
        std::size_t i = r;
        for (; i > 0 && keys[i - 1].key > entry.key; --i)
            keys[i] = keys[i - 1];
        keys[i] = entry;
    }
    return keys;
}
constexpr std::array<KeyedRow, intrinsicFormTable.size()> sortedKeys = makeSortedKeys();

constexpr bool keysUnique() {
    for (std::size_t i = 1; i < sortedKeys.size(); ++i) {
        if (sortedKeys[i - 1].key == sortedKeys[i].key)
            return false;
    }
    return true;
}
static_assert(keysUnique(), "an intrinsic name stands twice in the table");

} // namespace

std::size_t intrinsicFormIndex(std::string_view name) {
    if (name.empty() || name.size() > longestName())
        return noIntrinsicForm;
    NameKey key = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= NameKey(static_cast<unsigned char>(foldAscii(name[i]))) << (8 * i);
    const auto found =
        std::lower_bound(sortedKeys.begin(), sortedKeys.end(), key,
                         [](const KeyedRow& entry, NameKey wanted) { return entry.key < wanted; });
    if (found == sortedKeys.end() || found->key != key)
        return noIntrinsicForm;
    return found->row;
}
