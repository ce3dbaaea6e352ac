// SPDX-License-Identifier: MIT
// The joining of continuation lines; a later line is first read by its shape alone, which is
// all that most lines need.
#include "syntax/statementReader.h"

#include "source/textOps.h"

LineClass readLineAt(const std::vector<std::string_view>& lines, std::size_t index,
                     std::string& expansion, LineDialect dialect) {
    const std::string_view line = index < lines.size() ? lines[index] : std::string_view();
    return classifyLine(line, expansion, dialect);
}

void keepTrailingComment(std::string& trailingComments, std::string_view comment) {
    trailingComments += "//";
    trailingComments.append(trimmedRightView(comment));
    trailingComments += '\n';
}
