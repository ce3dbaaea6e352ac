// SPDX-License-Identifier: MIT
// IF conditions.
#include "convert/ifConditions.h"

#include "convert/rewriteTables.h"
#include "source/textOps.h"
#include "syntax/statementKeyword.h"

// Any THEN stays in the text; ifRule removes it afterwards and opens a brace if found.
void convertCondition(std::string& text) {
    replaceLeadingKeyword(text, "IF", {}, "if");
    convertLogicalOperators(text);
    simplifyInPlace(text);
}
