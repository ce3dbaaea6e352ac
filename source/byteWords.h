// SPDX-License-Identifier: MIT
// Eight bytes of a text tested at once: marks in the high bit of each byte that has a property,
// so that a scan can pass over the bytes that need no work without looking at them singly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
