// The Markdown summary: per file the statements and those kept in the "//" form by kind with
// their line numbers, then the totals of the run by kind. The counts come from the pass itself.
// With StructuredBlocks it also lists the blocks that the source did not close itself.
#include "batchReport.h"

#include "conversionSettings.h"

#include <map>

namespace {

// Serves both for one file and for the whole run. keptLines is filled only in the per-file counts;
// the run's totals leave it empty, since a line number means nothing without its file.
struct KindCount {
    qsizetype statements = 0;
    qsizetype kept = 0;
    QStringList keptLines;
};

// A bare "|" in a path would end the table cell early: "a|b.f" becomes "a\|b.f". The parameter is
// a copy, so the caller's path stays as it was.
QString escapeCell(QString text) {
    return text.replace(u'|', QStringLiteral("\\|"));
}

// Where the structure was not followed: each block closed by END, by a new unit or by the end
// of the file, with the line that opened it.
QString forcedCloseSection(const std::vector<ForcedClose>& closes) {
    QString out = QStringLiteral("%1 blocks closed by END, a new unit or the end of the file.\n")
                      .arg(closes.size());
    if (closes.empty())
        return out;
    // The leading newline leaves a blank line after the count sentence, which Markdown needs to
    // start a table. An empty list returned above, so the table never stands without rows.
    out +=
        QStringLiteral("\n| Block | Opened at line | Closed by | At line |\n|---|---:|---|---:|\n");
    for (const ForcedClose& close : closes)
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(QString::fromLatin1(blockTypeName(close.type)))
                   .arg(close.openedAt)
                   .arg(QString::fromLatin1(closeCauseName(close.cause)))
                   .arg(close.closedAt);
    return out;
}

} // namespace

// Goes over the entries twice: the first pass writes the table of files, the second a section per
// file while it adds up the run's totals. The totals can therefore be written only after the
// second pass.
QString batchReport(const std::vector<ReportEntry>& entries) {
    QString out = QStringLiteral("# f77cxx-batch report\n\n");
    // Ordered maps keyed by the enum's number keep the rows in the same order from run to run,
    // whichever kind a file happens to contain first.
    std::map<int, KindCount> totals;
    qsizetype allStatements = 0;
    qsizetype allKept = 0;
    const bool structured = conversionSettings.StructuredBlocks != 0;
    std::map<int, qsizetype> forcedByCause;

    out += QStringLiteral("| File | Statements | Kept as // |\n|---|---:|---:|\n");
    for (const ReportEntry& entry : entries) {
        // Counted here and again in the second pass, because this table comes before the sections.
        // With 10 records of which 3 are not converted, the row shows 10 and 3.
        qsizetype kept = 0;
        for (const StatementRecord& record : entry.records)
            kept += record.converted ? 0 : 1;
        out += QStringLiteral("| %1 | %2 | %3 |\n")
                   .arg(escapeCell(entry.path))
                   .arg(entry.records.size())
                   .arg(kept);
    }

    for (const ReportEntry& entry : entries) {
        std::map<int, KindCount> kinds;
        qsizetype kept = 0;
        for (const StatementRecord& record : entry.records) {
            // The first use of a kind creates a zeroed entry. Both references stay valid, as
            // inserting into a std::map moves no other entry.
            KindCount& kind = kinds[int(record.kind)];
            KindCount& total = totals[int(record.kind)];
            ++kind.statements;
            ++total.statements;
            if (!record.converted) {
                ++kind.kept;
                ++total.kept;
                ++kept;
                kind.keptLines.append(QString::number(record.lineNumber));
            }
        }
        allStatements += qsizetype(entry.records.size());
        allKept += kept;
        out += QStringLiteral("\n## %1\n\n%2 statements, %3 kept as `//`.\n")
                   .arg(escapeCell(entry.path))
                   .arg(entry.records.size())
                   .arg(kept);
        // Placed before the skip for files with nothing kept, so a fully converted file still
        // lists its forced closes and they still reach the totals.
        if (structured) {
            out += u'\n' + forcedCloseSection(entry.forcedCloses);
            for (const ForcedClose& close : entry.forcedCloses)
                ++forcedByCause[int(close.cause)];
        }
        if (kept == 0)
            continue;
        out += QStringLiteral("\n| Kind | Kept as // | Lines |\n|---|---:|---|\n");
        for (const auto& [kind, count] : kinds) {
            // kinds also holds kinds whose statements were all converted; these get no row here,
            // but they do appear in the table of totals.
            if (count.kept > 0)
                out += QStringLiteral("| %1 | %2 | %3 |\n")
                           .arg(QString::fromLatin1(statementKindName(StatementKind(kind))))
                           .arg(count.kept)
                           .arg(count.keptLines.join(QStringLiteral(", ")));
        }
    }

    out += QStringLiteral("\n## Totals\n\n%1 files, %2 statements, %3 kept as `//`.\n\n")
               .arg(entries.size())
               .arg(allStatements)
               .arg(allKept);
    // Two forced closes by one cause and one by another give "3 blocks closed by ...; by" the
    // first cause ": 2; by" the second ": 1." With none, the sentence ends after the count of 0.
    if (structured) {
        qsizetype forced = 0;
        for (const auto& [cause, count] : forcedByCause)
            forced += count;
        out += QStringLiteral("%1 blocks closed by END, a new unit or the end of the file")
                   .arg(forced);
        for (const auto& [cause, count] : forcedByCause)
            out += QStringLiteral("; by %1: %2")
                       .arg(QString::fromLatin1(closeCauseName(CloseCause(cause))))
                       .arg(count);
        out += QStringLiteral(".\n\n");
    }
    out += QStringLiteral("| Kind | Statements | Kept as // |\n|---|---:|---:|\n");
    for (const auto& [kind, count] : totals)
        out += QStringLiteral("| %1 | %2 | %3 |\n")
                   .arg(QString::fromLatin1(statementKindName(StatementKind(kind))))
                   .arg(count.statements)
                   .arg(count.kept);
    return out;
}
