// The settings of a run: built-in defaults, overridden once at start-up by the info file and only
// read afterwards.
#pragma once

#include <QString>
#include <QStringList>

struct ConversionSettings {
    QString EndOfStatement = QStringLiteral(";");
    QString GotoLabel = QStringLiteral("cont");
    QString IndentString = QStringLiteral(" ");
    int IndentLength = 2;
    int AutoDecIndex = 1;
    int MaxLineLength = 85;
    QStringList FileHeader;
    QStringList ProgramHeader;
};

// The one record of the process. Written before the first file, read-only afterwards.
extern ConversionSettings conversionSettings;
