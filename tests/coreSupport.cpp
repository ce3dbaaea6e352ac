// SPDX-License-Identifier: MIT
// Helpers of the conversion core's suites.
#include "coreSupport.h"

#include "convert/passState.h"
#include "emit/conversionPass.h"
#include "emit/passOutput.h"

// Runs the pass directly on a copy of the lines, collecting output in a ListSink. The explicit
// move is needed because a returned member is otherwise copied.
std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const ConversionOptions& options) {
    PassState state(options);
    state.sourceLines.assign(lines.begin(), lines.end());
    ListSink sink;
    PassOutput out(options, sink);
    runPass(state, out);
    return std::move(sink.lines);
}
