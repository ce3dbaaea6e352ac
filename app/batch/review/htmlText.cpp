// SPDX-License-Identifier: MIT
// Escaping for the review pages. The text escaper runs over every byte of every page, so it
// copies runs of plain bytes whole and looks up each byte in one table.
#include "app/batch/review/htmlText.h"

#include "io/fileIo.h"

#include <array>
#include <cstdint>

namespace {

constexpr char upperHex(unsigned value) {
    return "0123456789ABCDEF"[value & 0xf];
}

constexpr HtmlReference reference(const char* text) {
    HtmlReference result{};
    while (text[result.size] != '\0') {
        result.text[result.size] = text[result.size];
        ++result.size;
    }
    return result;
}

// "&#x24HH;": the control picture of a control byte.
constexpr HtmlReference controlPicture(unsigned codePoint) {
    const char text[] = {'&',
                         '#',
                         'x',
                         upperHex(codePoint >> 12),
                         upperHex(codePoint >> 8),
                         upperHex(codePoint >> 4),
                         upperHex(codePoint),
                         ';',
                         '\0'};
    return reference(text);
}

// Markup characters as references; control bytes but the tab, which a browser would drop or
// read as line ends, as their control pictures; all others, 0x80-0xFF included, as themselves.
constexpr std::array<HtmlReference, 256> references() {
    std::array<HtmlReference, 256> table{};
    for (unsigned b = 0; b < 0x20; ++b)
        table[b] = controlPicture(0x2400 + b);
    table['\t'] = HtmlReference{};
    table[0x7f] = controlPicture(0x2421);
    table['<'] = reference("&lt;");
    table['>'] = reference("&gt;");
    table['&'] = reference("&amp;");
    table['"'] = reference("&quot;");
    table['\''] = reference("&#39;");
    return table;
}

struct StringOut {
    std::string& text;
    void raw(std::string_view part) { text.append(part); }
};

const char hexDigits[] = "0123456789ABCDEF";
const char lowerHexDigits[] = "0123456789abcdef";

void appendHexReference(std::string& out, std::uint32_t codePoint) {
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = hexDigits[codePoint & 0xf];
        codePoint >>= 4;
    } while (codePoint != 0);
    out += "&#x";
    while (n > 0)
        out += buffer[--n];
    out += ';';
}

// The length of the valid UTF-8 sequence at text[i] and its code point; 0 when there is none.
std::size_t utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (lead > 0xf4 || length == 0 || i + length > text.size())
        return 0;
    codePoint = lead & (0x3fu >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (codePoint < least || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint < 0xe000))
        return 0;
    return length;
}

} // namespace

constexpr std::array<HtmlReference, 256> htmlReferences = references();
constexpr std::array<bool, 256> htmlReferenced = [] {
    std::array<bool, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = htmlReferences[b].size != 0;
    return table;
}();

void appendHtmlText(std::string& out, std::string_view text) {
    StringOut sink{out};
    writeHtmlText(sink, text);
}

void appendHtmlName(std::string& out, std::string_view name) {
    const std::string printable = printableName(name);
    for (std::size_t i = 0; i < printable.size();) {
        const unsigned char c = static_cast<unsigned char>(printable[i]);
        if (c < 0x80) {
            appendHtmlText(out, std::string_view(printable).substr(i, 1));
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = utf8Sequence(printable, i, codePoint);
        if (length == 0) {
            // printableName leaves no such byte; kept visible all the same.
            out += "\\x";
            out += lowerHexDigits[c >> 4];
            out += lowerHexDigits[c & 0xf];
            ++i;
            continue;
        }
        appendHexReference(out, codePoint);
        i += length;
    }
}

void appendHrefPath(std::string& out, std::string_view path) {
    for (char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hexDigits[c >> 4];
            out += hexDigits[c & 0xf];
        }
    }
}
