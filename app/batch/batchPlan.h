// SPDX-License-Identifier: MIT
// The inputs of a batch run, in order, with their outputs and the refusals known beforehand.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/review/reviewIndex.h"
#include "convert/blockStack.h"
#include "convert/typed/typedTable.h"
#include "emit/statementRecord.h"
#include "io/fileIo.h"

#include <string>
#include <vector>

// One input of the run and what became of it.
struct BatchItem {
    std::string path; // as given or found (bytes)
    bool standardInput = false;
    std::string outputPath; // empty for standard input
    // The output's folder: a root opened as the user named it (-o DIR, the PATH it was found
    // under, or the folder of a named file), and the folders below it, entered without
    // following links.
    std::string outputRoot;
    std::string outputFolder;
    std::string error; // set when the input cannot even be tried
    bool ok = false;
    std::vector<std::string> messages; // complete lines, names already escaped
    bool unchanged = false;            // the output already held these bytes and was left alone
    int replacedFile = -1;             // the replaced output, open until the main thread closes it
    std::vector<StatementRecord> records;
    std::vector<ForcedClose> forcedCloses;
    // The path below the PATH it was found under (the last component of a named file); it
    // names the output under -o and the page of the review.
    std::string relative;
    // With --html: the item's page under files/, its row of the index, and whether the page
    // could not be written.
    std::string reviewPage;
    ReviewIndexEntry review;
    bool reviewFailed = false;
    // The typed mode: the item's scan in the run's tree; standard input, read for the scan and
    // held for the conversion.
    const TypedFile* typedFile = nullptr;
    bool inputHeld = false;
    ReadResult heldRead;
    std::string heldInput;
};

// Expands the PATHs into the list of inputs, in order, with their outputs. Folders are walked
// without following links to folders; names beginning with "." are passed over; a dangling
// link, an unreadable folder and a named file that is not a plain file become items that fail
// with a message.
std::vector<BatchItem> planBatch(const BatchOptions& options);
