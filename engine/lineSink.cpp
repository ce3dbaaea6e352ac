// Output sinks of the pass.
#include "lineSink.h"

// Both sinks join the two views into one line, and only the byte sink adds a line feed.
void ByteSink::writeLine(std::string_view first, std::string_view second) {
    bytes.append(first).append(second).push_back('\n');
}

void ListSink::writeLine(std::string_view first, std::string_view second) {
    std::string& line = lines.emplace_back(first);
    line.append(second);
}
