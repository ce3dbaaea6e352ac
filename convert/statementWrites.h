// SPDX-License-Identifier: MIT
// What a rule answers for its statement: the lines it writes before the statement's own line,
// whether a brace opens after it, how the line is written, and whether it went to the "//"
// form. The rules never write; the pass writes the answer in order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StatementWrites {
    enum class What { Line, IndentedLine, PendingDeclarations };
    struct Entry {
        What what;
        int level; // IndentedLine: the indentation level it stands at
        std::size_t begin;
        std::size_t size;
    };

    bool openBraceAfter = false;    // write a "{" line after the statement line
    bool noWrap = false;            // write the statement line whole, never cut
    bool withheld = false;          // the rule consumed the statement: nothing more is written
    bool statementConverted = true; // false when it went to the "//" form, for reports
    // The rule escaped the reserved words itself, so that the C++ keywords it wrote stay.
    bool reservedWordsEscaped = false;
    // Typed units: the rule typed the statement's expressions itself, so finishing only spaces
    // it and writes its constants back.
    bool typedFinished = false;
    // The lines before the statement's line (and those of the pass's own steps), in order;
    // their texts stand in text.
    std::vector<Entry> lines;
    std::string text;

    // A line written as it is.
    void line(std::string_view content) { add(What::Line, 0, content); }
    // A line at the indentation of level.
    void indentedLine(int level, std::string_view content) {
        add(What::IndentedLine, level, content);
    }
    // The unit's pending declarations, between two empty lines, and the list emptied.
    void pendingDeclarations() { add(What::PendingDeclarations, 0, {}); }

    // Ready for the next statement; the buffers keep their room.
    void reset() {
        openBraceAfter = false;
        noWrap = false;
        withheld = false;
        statementConverted = true;
        reservedWordsEscaped = false;
        typedFinished = false;
        lines.clear();
        text.clear();
    }

  private:
    void add(What what, int level, std::string_view content) {
        lines.push_back({what, level, text.size(), content.size()});
        text.append(content);
    }
};
