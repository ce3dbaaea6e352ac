// SPDX-License-Identifier: MIT
// Text helpers shared by every stage, on the file's bytes: white space, integer reading, Latin-1
// letter case and plain substring replacement with the converter's semantics (left to right, no
// overlap, no rescanning of inserted text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether a comparison tells upper from lower case.
enum class LetterCase { Exact, Ignored };

// Blank, no-break space and the control characters 9 to 13; nothing else counts as white space.
inline bool isWhiteSpace(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || u == 0xA0 || (u >= 9 && u <= 13);
}

// ASCII letters and digits only: names, labels and lengths are spelled in them.
constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A label, a length: at least one digit and nothing else.
inline bool isAllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The first position at or after i that holds no white space; the size when there is none.
inline std::size_t skipWhiteSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    return i;
}

// Inline: the classifier trims two fields of every line.
inline std::string_view trimmedView(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && isWhiteSpace(*begin))
        ++begin;
    while (end > begin && isWhiteSpace(end[-1]))
        --end;
    return std::string_view(begin, std::size_t(end - begin));
}
inline std::string_view trimmedRightView(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isWhiteSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}
std::string simplified(std::string_view text);
void simplifyInPlace(std::string& text);

// Optional white space, optional sign, decimal digits, optional white space; anything else,
// or a value outside the signed 32-bit range, reads as 0.
int readInteger(std::string_view text);

// Letter case within Latin-1: characters whose other case lies outside Latin-1 stay as they are.
inline char latin1Upper(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
        return static_cast<char>(u - 32);
    return c;
}
inline char latin1Lower(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 32);
    return c;
}
// Both change the text in place.
void toLatin1Upper(std::string& text);
void toLatin1Lower(std::string& text);

// ASCII letters fold to upper case; used for case-insensitive matching against ASCII patterns.
inline char foldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The text with its ASCII letters in upper case, as names are keyed.
inline std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = foldAscii(c);
    return out;
}

inline bool startsWithFold(std::string_view text, std::string_view pattern) {
    if (text.size() < pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (foldAscii(text[i]) != foldAscii(pattern[i]))
            return false;
    }
    return true;
}
// Position of the first occurrence at or after from; npos when there is none.
std::size_t indexOfText(std::string_view text, std::string_view pattern, std::size_t from,
                        LetterCase letterCase);
inline bool containsText(std::string_view text, std::string_view pattern,
                         LetterCase letterCase = LetterCase::Exact) {
    return indexOfText(text, pattern, 0, letterCase) != std::string_view::npos;
}

// Replaces, in place, every occurrence of pattern found left to right without overlap in the text
// as it stood before the call. Returns true when anything was replaced.
bool replaceAll(std::string& text, std::string_view pattern, std::string_view replacement,
                LetterCase letterCase);

// Puts head in front of text, in place.
inline void prependText(std::string& text, std::string_view head) {
    const std::size_t size = text.size();
    text.resize(size + head.size());
    char* data = text.data();
    std::char_traits<char>::move(data + head.size(), data, size);
    std::char_traits<char>::copy(data, head.data(), head.size());
}

// Splits at every separator and drops the empty pieces: stores the first maxPieces pieces and
// returns how many there are in all, so that no list has to be built.
std::size_t splitNonEmpty(std::string_view text, char separator, std::string_view* pieces,
                          std::size_t maxPieces);
