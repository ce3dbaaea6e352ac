// SPDX-License-Identifier: MIT
// The settings of a run: built-in defaults, overridden once at start-up by the info file and only
// read afterwards. Texts are bytes in the files' 8-bit encoding.
#pragma once

#include <string>
#include <vector>

struct ConversionSettings {
    std::string EndOfStatement = ";";
    std::string GotoLabel = "cont";
    std::string IndentString = " ";
    int IndentLength = 2;
    int AutoDecIndex = 1;
    int MaxLineLength = 85;
    // Non-zero: blocks follow the FORTRAN structure (units, DO labels, IF blocks).
    int StructuredBlocks = 0;
    std::vector<std::string> FileHeader;
    std::vector<std::string> ProgramHeader;
};

// The one record of the process. Written before the first file, read-only afterwards.
extern ConversionSettings conversionSettings;
