// SPDX-License-Identifier: MIT
// Bytes made safe for the review pages, which declare ISO-8859-1: source and output text, file
// names in text, and file names in links.
#pragma once

#include <array>
#include <string>
#include <string_view>

// What stands in a page for one byte of text: nothing (size 0) for a byte that stands for
// itself, else its character reference.
struct HtmlReference {
    char text[10];
    unsigned char size;
};
extern const std::array<HtmlReference, 256> htmlReferences;
// Whether a byte needs its reference: the same table in one byte per entry, for the scan.
extern const std::array<bool, 256> htmlReferenced;

// Writes text to out (anything with raw(std::string_view)) as appendHtmlText does.
template <class Out> void writeHtmlText(Out& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!htmlReferenced[byte])
            continue;
        const HtmlReference& reference = htmlReferences[byte];
        out.raw(text.substr(start, i - start));
        out.raw(std::string_view(reference.text, reference.size));
        start = i + 1;
    }
    out.raw(text.substr(start));
}

// Appends text so that every byte shows as itself and none becomes markup: "<", ">", "&" and
// the quotes as character references; control bytes other than the tab (which a browser would
// drop or turn into a line end) as their visible control pictures; every other byte, 0x80-0xFF
// included, unchanged.
void appendHtmlText(std::string& out, std::string_view text);

// Appends a file name for the text of a page: bytes that are not printable as \xHH (as in the
// program's messages), characters of valid UTF-8 as character references so they read the same
// in a page of one-byte characters.
void appendHtmlName(std::string& out, std::string_view name);

// Appends a relative path for an href: every byte but letters, digits, "-", ".", "_", "~" and
// "/" as %HH, so no name can end the attribute or start a scheme, query or fragment.
void appendHrefPath(std::string& out, std::string_view path);
