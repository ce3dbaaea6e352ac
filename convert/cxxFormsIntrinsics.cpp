// SPDX-License-Identifier: MIT
// Lookup of intrinsic names: the rows grouped by initial and length at compile time, each name
// packed into one integer key, so that a name costs one fold and a few integer comparisons.
#include "convert/cxxFormsIntrinsics.h"

#include "source/textOps.h"

#include <algorithm>
#include <cstdint>

namespace {

using NameKey = std::uint64_t;
// A ninth letter would need a shift by 64 bits, which a 64-bit key cannot take, so a longer table
// entry stops the build here.
static_assert(longestIntrinsicName <= sizeof(NameKey), "an intrinsic name no longer fits one key");

// The letter at position i fills the eight bits from 8 * i up, the first letter lowest: "ABS"
// packs to 0x534241.
constexpr NameKey keyOf(std::string_view upperName) {
    NameKey key = 0;
    for (std::size_t i = 0; i < upperName.size(); ++i)
        key |= NameKey(static_cast<unsigned char>(upperName[i])) << (8 * i);
    return key;
}

// The rows by initial letter and length: a name is compared with the few rows of its bucket.
constexpr std::size_t letterCount = 26;
// Each initial owns longestIntrinsicName + 1 slots. With a longest name of 6, SQRT lands in 18 * 7
// + 4 = 130. Another initial or a longer name would hit a foreign bucket or none, so a lookup must
// rule both out first.
constexpr std::size_t bucketOf(char upperInitial, std::size_t length) {
    return std::size_t(upperInitial - 'A') * (longestIntrinsicName + 1) + length;
}
constexpr std::size_t bucketCount = letterCount * (longestIntrinsicName + 1);

// Counts the rows before any is stored, because Bucket needs its capacity as a constant. The
// fullest bucket is D with five letters, 11 names.
constexpr std::size_t largestBucket() {
    std::array<std::size_t, bucketCount> sizes{};
    std::size_t largest = 0;
    for (const IntrinsicForm& form : intrinsicFormTable) {
        const std::size_t b = bucketOf(form.fortranName[0], form.fortranName.size());
        largest = std::max(largest, ++sizes[b]);
    }
    return largest;
}

// keys[i] and rows[i] belong together; entries from size on are unused.
struct Bucket {
    std::array<NameKey, largestBucket()> keys{};
    std::array<std::size_t, largestBucket()> rows{};
    std::size_t size = 0;
};

constexpr std::array<Bucket, bucketCount> makeBuckets() {
    std::array<Bucket, bucketCount> buckets{};
    for (std::size_t r = 0; r < intrinsicFormTable.size(); ++r) {
        const std::string_view name = intrinsicFormTable[r].fortranName;
        Bucket& bucket = buckets[bucketOf(name[0], name.size())];
        bucket.keys[bucket.size] = keyOf(name);
        bucket.rows[bucket.size] = r;
        ++bucket.size;
    }
    return buckets;
}
constexpr std::array<Bucket, bucketCount> buckets = makeBuckets();

// Equal names share initial and length, so comparing within each bucket is enough to find a
// duplicate.
constexpr bool namesUnique() {
    for (const Bucket& bucket : buckets) {
        for (std::size_t i = 0; i < bucket.size; ++i) {
            for (std::size_t j = i + 1; j < bucket.size; ++j) {
                if (bucket.keys[i] == bucket.keys[j])
                    return false;
            }
        }
    }
    return true;
}
static_assert(namesUnique(), "an intrinsic name stands twice in the table");

} // namespace

std::size_t intrinsicFormIndex(std::string_view name) {
    if (name.empty() || name.size() > longestIntrinsicName)
        return noIntrinsicForm;
    const char initial = foldAscii(name[0]);
    if (initial < 'A' || initial > 'Z')
        return noIntrinsicForm;
    const Bucket& bucket = buckets[bucketOf(initial, name.size())];
    if (bucket.size == 0)
        return noIntrinsicForm;
    // The byte order must stay that of keyOf, or no name would match. Lengths agree within a
    // bucket, so equal keys mean equal names.
    NameKey key = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= NameKey(static_cast<unsigned char>(foldAscii(name[i]))) << (8 * i);
    for (std::size_t i = 0; i < bucket.size; ++i) {
        if (bucket.keys[i] == key)
            return bucket.rows[i];
    }
    return noIntrinsicForm;
}
