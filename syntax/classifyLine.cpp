// SPDX-License-Identifier: MIT
// Fixed-form line classifier: comment mark in column 1, label in columns 1-5, continuation mark
// in column 6, statement text from column 7; the statement's kind from its keyword.
#include "syntax/classifyLine.h"

#include "source/bangComment.h"
#include "source/lineFields.h"
#include "source/textOps.h"
#include "syntax/keywords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// A tab stands for this many blanks when columns are counted.
constexpr std::size_t tabWidth = 6;
// Columns 1-5 hold the label, column 6 the continuation mark; the statement starts after it.
constexpr std::size_t labelFieldWidth = 5;
constexpr std::size_t statementColumn = 6;

// The line with every tab replaced by its blanks, in one pass.
std::string_view expandTabs(std::string_view line, std::string& expansion) {
    expansion.clear();
    expansion.reserve(line.size() + 16);
    for (char c : line) {
        if (c == '\t')
            expansion.append(tabWidth, ' ');
        else
            expansion.push_back(c);
    }
    return expansion;
}

bool isCommentMark(char c) {
    return c == 'c' || c == 'C' || c == '*';
}

// The "!" that makes the line a comment line, or null. The fields are already
// trimmed, so the first character other than white space is the label's first, column 6, or the
// statement text's first; one in column 6 is the continuation mark.
const char* commentLineMark(std::string_view line, std::string_view label, std::string_view text) {
    if (!label.empty())
        return label[0] == '!' ? label.data() : nullptr;
    if (line.size() >= statementColumn && !isWhiteSpace(line[statementColumn - 1]))
        return nullptr;
    return !text.empty() && text[0] == '!' ? text.data() : nullptr;
}

} // namespace

StatementKind statementTextKind(std::string_view text, LineDialect dialect) {
    return text.empty() ? StatementKind::Blank : statementKindOf(text, dialect);
}

LineClass classifyLine(std::string_view line, std::string& expansion, LineDialect dialect) {
    LineClass result;
    // An empty view may have no storage, which memchr must not be given.
    if (!line.empty() && std::memchr(line.data(), '\t', line.size()))
        line = expandTabs(line, expansion);
    const std::size_t length = line.size();
    if (length == 0)
        return result;

    const char mark = line[0];
    if (isCommentMark(mark)) {
        result.kind = StatementKind::Comment;
        result.text = commentBody(line);
        return result;
    }
    if (mark == '#') {
        result.text = line;
        result.kind = directiveKind(line.substr(1));
        return result;
    }

    const std::string_view labelField = line.substr(0, labelFieldWidth);
    const std::string_view label = trimmedView(labelField);
    result.text =
        length < statementColumn ? trimmedView(line) : trimmedView(line.substr(statementColumn));
    if (dialect.bangComments == BangComments::Recognized) {
        if (const char* bang = commentLineMark(line, label, result.text)) {
            result.kind = StatementKind::Comment;
            result.text = line.substr(std::size_t(bang - line.data()) + 1);
            return result;
        }
        const std::size_t bang = bangCommentStart(result.text);
        if (bang != noBangComment) {
            result.trailingComment = result.text.substr(bang + 1);
            result.text = trimmedView(result.text.substr(0, bang));
        }
    }
    // A label on a short line of its own is no continuation line.
    if (length < statementColumn && isShortLabelLine(line)) {
        result.label = label;
        result.text = {};
        result.kind = StatementKind::LabelOnly;
        return result;
    }
    const char continuationMark = length < statementColumn ? '\0' : line[statementColumn - 1];
    if (mark == '&' || length < statementColumn ||
        (continuationMark != '0' && continuationMark != ' ')) {
        result.continuation = true;
        result.kind = StatementKind::Other;
        if (mark != '&')
            result.label = label;
        return result;
    }

    result.label = label;
    if (result.text.empty())
        result.kind = result.label.empty() ? StatementKind::Blank : StatementKind::LabelOnly;
    else
        result.kind = statementKindOf(result.text, dialect);
    return result;
}

LineShape lineShape(std::string_view line, std::string& expansion, LineDialect dialect) {
    // A comment mark in column 1 stays there whatever tabs follow: most comment lines are told
    // by their first byte alone.
    if (!line.empty() && isCommentMark(line[0]))
        return LineShape::Comment;
    // Tabs move column 6; such lines take the full path.
    const std::size_t head = std::min(line.size(), statementColumn);
    if (head > 0 && std::memchr(line.data(), '\t', head)) {
        const LineClass c = classifyLine(line, expansion, dialect);
        return c.kind == StatementKind::Comment ? LineShape::Comment
               : c.continuation                 ? LineShape::Continuation
                                                : LineShape::Initial;
    }
    if (line.empty())
        return LineShape::Initial;
    const char mark = line[0];
    if (mark == '#')
        return LineShape::Initial;
    if (dialect.bangComments == BangComments::Recognized &&
        bangCommentLineMark(line) != noBangComment)
        return LineShape::Comment;
    if (line.size() < statementColumn && isShortLabelLine(line))
        return LineShape::Initial;
    if (mark == '&' || line.size() < statementColumn ||
        (line[statementColumn - 1] != '0' && line[statementColumn - 1] != ' '))
        return LineShape::Continuation;
    return LineShape::Initial;
}
