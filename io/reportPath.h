// SPDX-License-Identifier: MIT
// Whether a path that is not an output (the batch report) may be written: only when nothing is
// there yet or it holds an earlier report, whose first line is the report's title. A source
// file named by mistake (`--report *.f`, `--report main.c`) is never replaced.
#pragma once

#include <string>
#include <string_view>

enum class ReportPathCheck { New, EarlierReport, NotAReport, SymbolicLink, Unreadable };

// Looks at path without following a link and without waiting on a FIFO; reason holds the
// system's word for Unreadable.
ReportPathCheck checkReportPath(const std::string& path, std::string_view title,
                                std::string* reason = nullptr);
