// SPDX-License-Identifier: MIT
// Bytes made safe for the review pages, which declare ISO-8859-1: source and output text, file
// names in text, and file names in links.
#pragma once

#include <string>
#include <string_view>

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
