// SPDX-License-Identifier: MIT
// The Markdown summary: per file the statements and those kept in the "//" form by kind with
// their line numbers, then the totals of the run by kind. The counts come from the pass itself.
// With StructuredBlocks it also lists the blocks that the source did not close itself.
#include "app/batch/batchReport.h"

#include "io/fileIo.h"

#include <map>

namespace {

// Serves both one file and the whole run. keptLines is filled only in the per-file maps; in the
// totals it stays empty.
struct KindCount {
    long long statements = 0;
    long long kept = 0;
    std::string keptLines;
};

// A bare "|" would end the table cell early, so the name a|b comes out as a\|b.
std::string cell(const std::string& path) {
    std::string result;
    for (char c : printableName(path)) {
        if (c == '|')
            result += '\\';
        result += c;
    }
    return result;
}

std::string number(long long value) {
    return std::to_string(value);
}

// Where the structure was not followed: each block closed by END, by a new unit or by the end
// of the file, with the line that opened it.
std::string forcedCloseSection(const std::vector<ForcedClose>& closes) {
    // The sentence is written for an empty list too, as "0 blocks closed by END...", and only the
    // table is left out.
    std::string out = countOf((long long)closes.size(), "block", "blocks") +
                      " closed by END, a new unit or the end of the file.\n";
    if (closes.empty())
        return out;
    out += "\n| Block | Opened at line | Closed by | At line |\n|---|---:|---|---:|\n";
    for (const ForcedClose& close : closes)
        out += "| " + std::string(blockTypeName(close.type)) + " | " + number(close.openedAt) +
               " | " + closeCauseName(close.cause) + " | " + number(close.closedAt) + " |\n";
    return out;
}

} // namespace

// Only a count of exactly 1 takes the singular, so zero reads "0 files".
std::string countOf(long long count, const char* singular, const char* plural) {
    return number(count) + ' ' + (count == 1 ? singular : plural);
}

std::string batchReport(const std::vector<ReportEntry>& entries, BlockMode mode) {
    std::string out = std::string(reportTitle) + "\n\n";
    // Keyed by the kind's integer value, so the rows come out in that order and not in the order
    // the kinds were met.
    std::map<int, KindCount> totals;
    long long allStatements = 0;
    long long allKept = 0;
    const bool structured = mode == BlockMode::Structured;
    // Filled only in the structured mode, and holds only causes that occurred.
    std::map<int, long long> forcedByCause;

    // The overview table needs a pass of its own over the records, since it stands before the
    // per-file sections that the second loop writes.
    out += "| File | Statements | Kept as // |\n|---|---:|---:|\n";
    for (const ReportEntry& entry : entries) {
        long long kept = 0;
        for (const StatementRecord& record : entry.records)
            kept += record.converted ? 0 : 1;
        out += "| " + cell(entry.path) + " | " + number((long long)entry.records.size()) + " | " +
               number(kept) + " |\n";
    }

    for (const ReportEntry& entry : entries) {
        std::map<int, KindCount> kinds;
        long long kept = 0;
        for (const StatementRecord& record : entry.records) {
            // A kind met for the first time gets an entry with zero counts. The file's map and the
            // run's map are raised together, so the totals at the end equal the sum of the
            // sections.
            KindCount& kind = kinds[int(record.kind)];
            KindCount& total = totals[int(record.kind)];
            ++kind.statements;
            ++total.statements;
            if (!record.converted) {
                ++kind.kept;
                ++total.kept;
                ++kept;
                if (!kind.keptLines.empty())
                    kind.keptLines += ", ";
                kind.keptLines += number(record.lineNumber);
            }
        }
        allStatements += (long long)entry.records.size();
        allKept += kept;
        out += "\n## " + cell(entry.path) + "\n\n" +
               countOf((long long)entry.records.size(), "statement", "statements") + ", " +
               number(kept) + " kept as `//`.\n";
        if (structured) {
            // The leading newline leaves a blank line, so Markdown starts a new paragraph here.
            out += '\n' + forcedCloseSection(entry.forcedCloses);
            for (const ForcedClose& close : entry.forcedCloses)
                ++forcedByCause[int(close.cause)];
        }
        // This must stay below the sums and the forced closes: a file with nothing kept still
        // counts in the totals and lists its blocks, and only lacks the table of kinds.
        if (kept == 0)
            continue;
        out += "\n| Kind | Kept as // | Lines |\n|---|---:|---|\n";
        for (const auto& [kind, count] : kinds) {
            // kinds also holds the kinds that were converted throughout; they get no row here, but
            // do appear in the totals.
            if (count.kept > 0)
                out += "| " + std::string(statementKindName(StatementKind(kind))) + " | " +
                       number(count.kept) + " | " + count.keptLines + " |\n";
        }
    }

    out += "\n## Totals\n\n" + countOf((long long)entries.size(), "file", "files") + ", " +
           countOf(allStatements, "statement", "statements") + ", " + number(allKept) +
           " kept as `//`.\n\n";
    if (structured) {
        long long forced = 0;
        for (const auto& [cause, count] : forcedByCause)
            forced += count;
        out += countOf(forced, "block", "blocks") +
               " closed by END, a new unit or the end of the file";
        // Two blocks closed by one cause and one by another give "3 blocks closed by ...", then ";
        // by" with the first cause's name and 2, and the same with the second's and 1.
        for (const auto& [cause, count] : forcedByCause)
            out += "; by " + std::string(closeCauseName(CloseCause(cause))) + ": " + number(count);
        out += ".\n\n";
    }
    out += "| Kind | Statements | Kept as // |\n|---|---:|---:|\n";
    for (const auto& [kind, count] : totals)
        out += "| " + std::string(statementKindName(StatementKind(kind))) + " | " +
               number(count.statements) + " | " + number(count.kept) + " |\n";
    return out;
}
