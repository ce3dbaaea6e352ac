// SPDX-License-Identifier: MIT
// Eight bytes of a text tested at once: marks in the high bit of each byte that has a property,
// so that a scan can pass over the bytes that need no work without looking at them singly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using ByteWord = std::uint64_t;
inline constexpr std::size_t byteWordSize = sizeof(ByteWord);

constexpr ByteWord everyByte(unsigned char b) {
    return ByteWord(0x0101010101010101ull) * b;
}

// The first byte of p in the lowest bits, whatever the machine's byte order: the marks below
// are exact for the first marked byte only, and that byte must be the lowest.
inline ByteWord loadByteWord(const char* p) {
    ByteWord w;
    std::memcpy(&w, p, byteWordSize);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

// The lowest mark is exact; marks above a marked byte may be false.
inline ByteWord zeroByteMarks(ByteWord w) {
    return (w - everyByte(1)) & ~w & everyByte(0x80);
}
inline ByteWord equalByteMarks(ByteWord w, unsigned char b) {
    return zeroByteMarks(w ^ everyByte(b));
}
// Every mark exact: the bytes 'a' to 'z'. Seven bits per byte never carry into the next byte.
inline ByteWord lowerCaseLetterMarks(ByteWord w) {
    const ByteWord low = w & everyByte(0x7F);
    const ByteWord atLeastA = low + everyByte(0x80 - 'a');
    const ByteWord aboveZ = low + everyByte(0x80 - 'z' - 1);
    return atLeastA & ~aboveZ & ~w & everyByte(0x80);
}

// Position of the lowest marked byte; marks must not be 0.
inline std::size_t firstMarkedByte(ByteWord marks) {
    return std::size_t(__builtin_ctzll(marks)) / 8;
}

// Sixteen bytes compared at once, with the compiler's vector types: a comparison gives 0xFF in
// each byte that holds.
using ByteVector = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t byteVectorSize = sizeof(ByteVector);

// Calls visit(i), in increasing order, for each position i of the text whose byte marksOf marks:
// marksOf takes sixteen bytes and gives 0xFF for each marked byte, 0 for the others. Every mark
// is exact. visit may change the byte at i, never a byte after it.
template <typename Marks, typename Visit>
inline void forEachMarkedByte(std::string_view text, Marks marksOf, Visit visit) {
    const std::size_t n = text.size();
    // Visits the marks of the sixteen bytes at at, those before from left out.
    const auto chunk = [&](const char* bytes, std::size_t at, std::size_t from) {
        ByteVector b;
        std::memcpy(&b, bytes, byteVectorSize);
        const ByteVector hits = marksOf(b);
        ByteWord halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        for (std::size_t h = 0; h < 2; ++h) {
            ByteWord marks = halves[h];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            marks = __builtin_bswap64(marks);
#endif
            for (marks &= everyByte(0x80); marks != 0; marks &= marks - 1) {
                const std::size_t i = at + h * byteWordSize + firstMarkedByte(marks);
                if (i >= from && i < n)
                    visit(i);
            }
        }
    };
    std::size_t at = 0;
    for (; at + byteVectorSize <= n; at += byteVectorSize)
        chunk(text.data() + at, at, 0);
    if (at >= n)
        return;
    if (n >= byteVectorSize) {
        // The last sixteen bytes, those already seen left out.
        chunk(text.data() + n - byteVectorSize, n - byteVectorSize, at);
        return;
    }
    char tail[byteVectorSize] = {};
    std::memcpy(tail, text.data() + at, n - at);
    chunk(tail, at, at);
}
