// The batch program's run: finds the inputs, converts them in parallel, writes the outputs and
// reports, with every message in input order whatever the number of workers.
#pragma once

#include "../engine/blockStack.h"
#include "../engine/statementRecord.h"
#include "batchOptions.h"

#include <QString>
#include <vector>

// One input of the run and what became of it.
struct BatchItem {
    QString path;       // as given or found; "-" is standard input
    QString outputPath; // empty for standard input
    QString error;      // set when the input cannot even be tried
    bool converted = false;
    bool ok = false;
    QStringList messages;
    QByteArray output; // the converted bytes until they are written
    std::vector<StatementRecord> records;
    std::vector<ForcedClose> forcedCloses;
};

// Expands the PATHs into the list of inputs, in order, with their outputs.
std::vector<BatchItem> planBatch(const BatchOptions& options);

// Runs the whole batch with settings already in place; returns the exit status: 0, 1 when any
// input failed, 2 when --stdout does not meet exactly one input.
int runBatch(const BatchOptions& options);
