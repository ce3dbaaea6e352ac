// The Markdown summary of what is left to finish by hand after a batch run.
#pragma once

#include "../engine/statementRecord.h"

#include <QStringList>

#include <QString>
#include <vector>

struct ReportEntry {
    QString path;
    std::vector<StatementRecord> records;
};

QString batchReport(const std::vector<ReportEntry>& entries);
