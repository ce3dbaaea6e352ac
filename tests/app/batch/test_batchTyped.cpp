// SPDX-License-Identifier: MIT
// The typed mode in the batch program: the settings key and --typed, the files written at the
// root of the output tree beside the outputs, and what --dry-run, --stdout and hand-finished
// files do to them.
#include "batchTestSupport.h"

namespace {

TEST(TypedOption, ListedInTheHelp) {
    const BatchRun help = runBatch(QDir::currentPath(), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.contains("--typed"));
    EXPECT_TRUE(help.standardOutput.contains("TypedUnits"));
}

} // namespace
