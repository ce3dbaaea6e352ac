// Reads "convert.info": setting lines that override the defaults, and the header blocks.
#pragma once

#include <QString>

// False when the file does not exist or cannot be read; the settings are then untouched.
bool readInfoFile(QString path);
// The text without its first and last character; empty for fewer than 2 characters.
QString stripQuotes(QString text);
