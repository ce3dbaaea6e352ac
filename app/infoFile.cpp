// Reads "convert.info": each trimmed line is ignored, a setting (key = value) or malformed;
// FileHeader and ProgramHeader take the raw lines that follow, up to their terminator line.
#include "infoFile.h"

#include "../analysis/sourceLines.h"
#include "../analysis/textOps.h"
#include "conversionSettings.h"

#include "../engine/debugOutput.h"

#include <QFile>
#include <QFileInfo>

// Fills the global conversionSettings from the settings text. readInfoFile turns a path into text
// and hands it to readInfoText, which walks the lines with a single index. A header key lends that
// index to readHeaderBlock and takes back the position after the block, so block lines are not
// parsed as settings. A repeated plain setting replaces the earlier value, while a repeated header
// key appends to its block; keys that do not occur leave their settings alone.
QString stripQuotes(QString text) {
    if (text.size() < 2)
        return QString();
    return text.mid(1, text.size() - 2);
}

namespace {

std::string stripQuoteBytes(std::string_view text) {
    if (text.size() < 2)
        return std::string();
    return std::string(text.substr(1, text.size() - 2));
}

// Reads raw lines into target up to and including the terminator; "#" lines of two or more
// characters are left out. An empty terminator ends the block at once.
std::size_t readHeaderBlock(const std::vector<std::string_view>& lines, std::size_t next,
                            std::string_view terminator, std::vector<std::string>& target) {
    std::string_view current = "";
    // A line is stored before the next turn compares it, so the terminator lands in target too
    // unless it is itself a "#" line. With terminator END and the lines A, #x, END, Z, target
    // gains A and END, and the result is the index of Z. Without a match the block runs to the
    // last line.
    while (current != terminator && next < lines.size()) {
        current = lines[next++];
        if (!(current.size() >= 2 && current[0] == '#'))
            target.emplace_back(current);
    }
    return next;
}

} // namespace

bool readInfoFile(const std::string& pathBytes) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Latin-1 gives each byte one character, so the conversion back in readInfoText restores the
    // same bytes.
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    readInfoText(text);
    return true;
}

void readInfoText(QStringView text) {
    // The lines, pieces, key and value are views into bytes, which must outlive them.
    const std::string bytes = text.toLatin1().toStdString();
    ConversionSettings& settings = conversionSettings;
    const std::vector<std::string_view> lines = splitSourceLines(bytes);
    std::size_t next = 0;
    while (next < lines.size()) {
        const std::string_view line = trimmedView(lines[next++]);
        if (line.size() < 2 || line[0] == '#')
            continue;
        // The third slot exposes a line with a further piece, which is then skipped like one with
        // too few.
        std::string_view pieces[3];
        if (splitNonEmpty(line, '=', pieces, 3) != 2)
            continue;
        const std::string_view key = trimmedView(pieces[0]);
        const std::string_view value = trimmedView(pieces[1]);
        if (key == "Version") {
        } else if (key == "EndOfStatement") {
            settings.EndOfStatement = stripQuoteBytes(value);
        } else if (key == "GotoLabel") {
            settings.GotoLabel = stripQuoteBytes(value);
        } else if (key == "IndentString") {
            // The quotes protect blanks from trimming: a value of two spaces in quotes yields two
            // spaces.
            settings.IndentString = stripQuoteBytes(value);
        } else if (key == "IndentLength") {
            settings.IndentLength = readInteger(value);
        } else if (key == "AutoDecIndex") {
            settings.AutoDecIndex = readInteger(value);
        } else if (key == "MaxLineLength") {
            settings.MaxLineLength = readInteger(value);
        } else if (key == "StructuredBlocks") {
            settings.StructuredBlocks = readInteger(value);
        } else if (key == "FileHeader") {
            // The value is the terminator as written, with any quotes kept.
            next = readHeaderBlock(lines, next, value, settings.FileHeader);
        } else if (key == "ProgramHeader") {
            next = readHeaderBlock(lines, next, value, settings.ProgramHeader);
        } else {
            debugLine(
                std::string("Ignoring info file command ").append(key).append(" = ").append(value));
        }
    }
}
