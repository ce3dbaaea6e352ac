// SPDX-License-Identifier: MIT
// Command-line options of f77cxx-batch. Paths and file names are the argument bytes, unchanged.
#pragma once

#include "convert/options.h"

#include <cstdint>
#include <string>
#include <vector>

struct BatchOptions {
    std::vector<std::string> paths;
    std::string outputDirectory;
    bool toStdout = false;
    bool noClobber = false;
    bool dryRun = false;
    bool forceWrite = false; // rewrite outputs whose bytes would not change, also changed ones
    bool overwrite = false;  // replace outputs changed since they were written
    bool quiet = false;
    std::string infoFile;
    bool noInfo = false;
    int jobs = 0; // 0: one per core
    std::string reportFile;
    std::string reviewFolder; // --html: where the HTML review of the run goes; empty for none
    bool structured = false;  // StructuredBlocks for the run, whatever the settings file says
    bool cxxForms = false;    // CxxForms for the run, the same way
    bool typed = false;       // TypedUnits for the run, the same way
    std::uint64_t maxInputSize = std::uint64_t(1) << 30;
    std::uint64_t maxOutputSize = 0; // 0: 16 times the input and 1 MiB
    // The conversion options of the run: the settings file, then --structured, --cxx-forms and
    // --typed;
    // not parsed here.
    ConversionOptions conversion;
};

enum class ParseOutcome { Run, ExitSuccess, UsageError };

// Parses the arguments (program name first), as the bytes of argv. On ExitSuccess, text holds
// what --help or --version prints; on UsageError, text holds the message.
ParseOutcome parseBatchOptions(const std::vector<std::string>& arguments, BatchOptions& options,
                               std::string& text);

// Reads a size: digits with an optional suffix K, M, G or T (powers of 1024, also written KiB,
// MiB, ...; upper or lower case). False for anything else.
bool parseSize(const std::string& text, std::uint64_t& size);
