// The state of one file's conversion, owned by the conversion call; statement rules read and
// change it under a fixed contract.
#pragma once

#include "../analysis/statementKind.h"
#include "lineSink.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// What became of one statement, for reports: its kind and whether a rule converted it or it
// went to the "//" form.
struct StatementRecord {
    qsizetype lineNumber = 0; // 1-based line of the statement's initial line
    StatementKind kind = StatementKind::Other;
    bool converted = true;
};

struct PassState {
    std::vector<QStringView> sourceLines;
    qsizetype current = 0;
    StatementKind currentKind = StatementKind::Blank;
    QString statementText;
    QString statementLabel;
    int indentLevel = 0;
    int openDoCount = 0;
    bool commentBlockOpen = false;
    bool declarationSection = false;
    QStringList pendingDeclarations;
    bool openBraceAfter = false;
    bool noWrap = false;
    bool withheld = false;
    LineSink* output = nullptr;
    // Optional: one record per statement, when a caller wants a report.
    std::vector<StatementRecord>* records = nullptr;
    bool statementConverted = true;

    void writeLine(QStringView first, QStringView second = QStringView()) {
        output->writeLine(first, second);
    }
};
