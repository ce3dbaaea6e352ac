// The Markdown summary of what is left to finish by hand after a batch run.
#pragma once

#include "../engine/blockStack.h"
#include "../engine/statementRecord.h"

#include <QStringList>

#include <QString>
#include <vector>

struct ReportEntry {
    QString path;
    std::vector<StatementRecord> records;
    // With StructuredBlocks: the blocks the source left open, closed by END, a new unit or the end.
    std::vector<ForcedClose> forcedCloses;
};

QString batchReport(const std::vector<ReportEntry>& entries);
