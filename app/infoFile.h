// Reads "convert.info": setting lines that override the defaults, and the header blocks.
#pragma once

#include <QString>
#include <QStringView>
#include <string>

// False when the file does not exist or cannot be read; the settings are then untouched.
bool readInfoFile(const std::string& path);
// The same on the decoded text of such a file.
void readInfoText(QStringView text);
// The text without its first and last character; empty for fewer than 2 characters.
QString stripQuotes(QString text);
