// SPDX-License-Identifier: MIT
// Reads "convert.info": each trimmed line is ignored, a setting (key = value) or malformed;
// FileHeader and ProgramHeader take the raw lines that follow, up to their terminator line.
// The file is read as bytes; the settings are assigned through the helpers below alone.
#include "io/infoFile.h"

#include "source/sourceLines.h"
#include "source/textOps.h"

#include "source/debugOutput.h"

#include <vector>

std::string stripQuotes(std::string_view text) {
    if (text.size() < 2)
        return std::string();
    return std::string(text.substr(1, text.size() - 2));
}

namespace {

// The one spot where bytes meet the settings' types.
void assignText(std::string& field, std::string_view value) {
    field.assign(value);
}
void appendLine(std::vector<std::string>& list, std::string_view line) {
    list.emplace_back(line);
}

// Reads raw lines into target up to and including the terminator; "#" lines of two or more
// characters are left out. An empty terminator ends the block at once. A block whose terminator
// never comes takes the rest of the file and is named in a debug line.
std::size_t readHeaderBlock(const std::vector<std::string_view>& lines, std::size_t next,
                            std::string_view key, std::string_view terminator,
                            std::vector<std::string>& target) {
    std::string_view current = "";
    while (current != terminator && next < lines.size()) {
        current = lines[next++];
        if (!(current.size() >= 2 && current[0] == '#'))
            appendLine(target, current);
    }
    if (current != terminator)
        debugLine("Info file: no terminator line \"" + printableName(terminator) + "\" for " +
                  printableName(key));
    return next;
}

} // namespace

bool readInfoFile(const std::string& path, ConversionOptions& options, std::uint64_t limit,
                  std::string* reason) {
    std::string bytes;
    const ReadResult read = readSettingsBytes(path, limit, bytes);
    const std::string& why = read.outcome == ReadOutcome::TooLarge ? read.reason : read.detail;
    if (read.outcome == ReadOutcome::Missing) {
        if (reason)
            *reason = why;
        return false;
    }
    // What was read before an error still applies, as it would have line by line.
    readInfoBytes(bytes, options);
    if (!read.ok()) {
        if (reason)
            *reason = why;
        else
            debugLine("Info file: cannot read " + printableName(path) + ": " + why);
        return false;
    }
    return true;
}

void readInfoBytes(std::string_view text, ConversionOptions& settings) {
    const std::vector<std::string_view> lines = splitSourceLines(text);
    std::size_t next = 0;
    while (next < lines.size()) {
        const std::string_view line = trimmedView(lines[next++]);
        if (line.size() < 2 || line[0] == '#')
            continue;
        std::string_view pieces[2];
        const std::size_t pieceCount = splitNonEmpty(line, '=', pieces, 2);
        if (pieceCount != 2)
            continue;
        const std::string_view key = trimmedView(pieces[0]);
        const std::string_view value = trimmedView(pieces[1]);
        if (key == "Version") {
        } else if (key == "EndOfStatement") {
            assignText(settings.EndOfStatement, stripQuotes(value));
        } else if (key == "GotoLabel") {
            assignText(settings.GotoLabel, stripQuotes(value));
        } else if (key == "IndentString") {
            assignText(settings.IndentString, stripQuotes(value));
        } else if (key == "IndentLength") {
            settings.IndentLength = readInteger(value);
        } else if (key == "AutoDecIndex") {
            settings.AutoDecIndex = readInteger(value);
        } else if (key == "MaxLineLength") {
            settings.MaxLineLength = readInteger(value);
        } else if (key == "StructuredBlocks") {
            settings.StructuredBlocks = readInteger(value);
        } else if (key == "CxxForms") {
            settings.CxxForms = readInteger(value);
        } else if (key == "TypedUnits") {
            settings.TypedUnits = readInteger(value);
        } else if (key == "FileHeader") {
            next = readHeaderBlock(lines, next, key, value, settings.FileHeader);
        } else if (key == "ProgramHeader") {
            next = readHeaderBlock(lines, next, key, value, settings.ProgramHeader);
        } else {
            // The key and value are the file's bytes: escaped, so that no control byte of
            // the file reaches the terminal.
            debugLine("Ignoring info file command " + printableName(key) + " = " +
                      printableName(value));
        }
    }
}
