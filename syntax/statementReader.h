// SPDX-License-Identifier: MIT
// Reads a file's lines as statements: an initial line with its continuation lines joined, and
// the trailing "!" comments kept for the pass to write before the statement.
#pragma once

#include "syntax/classifyLine.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The line at index as the classifier reads it; an empty line when index is past the end.
LineClass readLineAt(const std::vector<std::string_view>& lines, std::size_t index,
                     std::string& expansion, LineDialect dialect);

// Keeps a trailing "!" comment as a finished "//" text followed by a line feed.
void keepTrailingComment(std::string& trailingComments, std::string_view comment);

// Appends a blank and the text of each continuation line after the line at index to text,
// passing over comment lines between them, and their trailing comments to trailingComments.
// Returns the index of the last line joined, or index when none was. stop is set to the first
// line after it that is no comment line (lines.size() when none is): the lines before it are
// comment lines, which a reader of statements need not read again.
inline std::size_t joinContinuationLines(const std::vector<std::string_view>& lines,
                                         std::size_t index, std::string& expansion,
                                         LineDialect dialect, std::string& text,
                                         std::string& trailingComments, std::size_t& stop) {
    std::size_t lastJoined = index;
    const std::size_t count = lines.size();
    std::size_t j = index + 1;
    for (; j < count; ++j) {
        const LineShape shape = lineShape(lines[j], expansion, dialect);
        if (shape == LineShape::Comment)
            continue;
        if (shape != LineShape::Continuation)
            break;
        const LineClass line = classifyLine(lines[j], expansion, dialect);
        text += ' ';
        text.append(line.text);
        if (line.trailingComment)
            keepTrailingComment(trailingComments, *line.trailingComment);
        lastJoined = j;
    }
    stop = j;
    return lastJoined;
}

inline std::size_t joinContinuationLines(const std::vector<std::string_view>& lines,
                                         std::size_t index, std::string& expansion,
                                         LineDialect dialect, std::string& text,
                                         std::string& trailingComments) {
    std::size_t stop = 0;
    return joinContinuationLines(lines, index, expansion, dialect, text, trailingComments, stop);
}
