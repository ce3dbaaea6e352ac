// SPDX-License-Identifier: MIT
// Output sinks of the pass.
#include "emit/lineSink.h"

void ByteSink::writeLine(std::string_view first, std::string_view second) {
    // Most lines come whole in first; an empty append still costs a call.
    bytes.append(first);
    if (!second.empty())
        bytes.append(second);
    bytes.push_back('\n');
}

void ListSink::writeLine(std::string_view first, std::string_view second) {
    std::string& line = lines.emplace_back(first);
    line.append(second);
}
