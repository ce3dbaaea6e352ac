// SPDX-License-Identifier: MIT
// The two block policies. The structured one also reads "!" comments and typed unit headers:
// files written for it use both, and the counted output stays as it always was.
#include "convert/blockPolicy.h"

#include "convert/statementRules.h"
#include "convert/structuredRules.h"

namespace {

void nothing(PassState&) {}

constexpr BlockPolicy countedPolicy = {
    BlockMode::Counted,
    LineDialect{BangComments::Ignored, UnitHeaders::ByKeyword},
    applyStatementRule,
    nothing,
    nothing,
    nothing,
};

constexpr BlockPolicy structuredPolicy = {
    BlockMode::Structured,        LineDialect{BangComments::Recognized, UnitHeaders::WithTypes},
    applyStructuredStatementRule, reclassifyJoinedHeader,
    closeTerminatedLoops,         closeBlocksAtEndOfInput,
};

} // namespace

const BlockPolicy& blockPolicyFor(const ConversionOptions& options) {
    return options.StructuredBlocks != 0 ? structuredPolicy : countedPolicy;
}
