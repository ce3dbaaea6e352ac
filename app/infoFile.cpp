// Reads "convert.info": each trimmed line is ignored, a setting (key = value) or malformed;
// FileHeader and ProgramHeader take the raw lines that follow, up to their terminator line.
#include "infoFile.h"

#include "../analysis/textOps.h"
#include "../engine/conversionPass.h"
#include "conversionSettings.h"

#include "../engine/debugOutput.h"

#include <QFile>
#include <QFileInfo>

QString stripQuotes(QString text) {
    if (text.size() < 2)
        return QString();
    return text.mid(1, text.size() - 2);
}

namespace {

// Reads raw lines into target up to and including the terminator; "#" lines of two or more
// characters are left out. An empty terminator ends the block at once.
std::size_t readHeaderBlock(const std::vector<QStringView>& lines, std::size_t next,
                            QStringView terminator, QStringList& target) {
    QStringView current = u"";
    while (current != terminator && next < lines.size()) {
        current = lines[next++];
        if (!(current.size() >= 2 && current[0] == u'#'))
            target.append(current.toString());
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
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    readInfoText(text);
    return true;
}

void readInfoText(QStringView text) {
    ConversionSettings& settings = conversionSettings;
    const std::vector<QStringView> lines = splitSourceLines(text);
    std::size_t next = 0;
    while (next < lines.size()) {
        const QStringView line = trimmedView(lines[next++]);
        if (line.size() < 2 || line[0] == u'#')
            continue;
        const QList<QStringView> pieces = splitNonEmpty(line, u'=');
        if (pieces.size() != 2)
            continue;
        const QString key = trimmed(pieces[0]);
        const QString value = trimmed(pieces[1]);
        if (key == u"Version") {
        } else if (key == u"EndOfStatement") {
            settings.EndOfStatement = stripQuotes(value);
        } else if (key == u"GotoLabel") {
            settings.GotoLabel = stripQuotes(value);
        } else if (key == u"IndentString") {
            settings.IndentString = stripQuotes(value);
        } else if (key == u"IndentLength") {
            settings.IndentLength = readInteger(value);
        } else if (key == u"AutoDecIndex") {
            settings.AutoDecIndex = readInteger(value);
        } else if (key == u"MaxLineLength") {
            settings.MaxLineLength = readInteger(value);
        } else if (key == u"FileHeader") {
            next = readHeaderBlock(lines, next, value, settings.FileHeader);
        } else if (key == u"ProgramHeader") {
            next = readHeaderBlock(lines, next, value, settings.ProgramHeader);
        } else {
            debugLine(std::string("Ignoring info file command ") + key.toLatin1().toStdString() +
                      " = " + value.toLatin1().toStdString());
        }
    }
}
