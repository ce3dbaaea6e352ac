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

std::size_t joinContinuationLines(const std::vector<std::string_view>& lines, std::size_t index,
                                  std::string& expansion, LineDialect dialect, std::string& text,
                                  std::string& trailingComments) {
    std::size_t lastJoined = index;
    const std::size_t count = lines.size();
    for (std::size_t j = index + 1; j < count; ++j) {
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
    return lastJoined;
}

void keepTrailingComment(std::string& trailingComments, std::string_view comment) {
    trailingComments += "//";
    trailingComments.append(trimmedRightView(comment));
    trailingComments += '\n';
}
