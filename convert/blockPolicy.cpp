// SPDX-License-Identifier: MIT
// The two block policies. Both read "!" comments; the structured one also reads typed unit
// headers, which files written for it use.
#include "convert/blockPolicy.h"

#include "convert/statementRules.h"
#include "convert/structuredRules.h"
#include "convert/typed/typedRules.h"

namespace {

void nothing(PassState&) {}

constexpr BlockPolicy countedPolicy = {
    BlockMode::Counted,
    LineDialect{BangComments::Recognized, UnitHeaders::ByKeyword},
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

constexpr BlockPolicy typedPolicy = {
    BlockMode::Structured,   LineDialect{BangComments::Recognized, UnitHeaders::WithTypes},
    applyTypedStatementRule, reclassifyJoinedHeader,
    closeTerminatedLoops,    closeBlocksAtEndOfInput,
};

} // namespace

const BlockPolicy& blockPolicyFor(const ConversionOptions& options, const TypedInput* typed) {
    if (typed)
        return typedPolicy;
    return options.StructuredBlocks != 0 ? structuredPolicy : countedPolicy;
}
