// SPDX-License-Identifier: MIT
// Output naming: the directory part as written and the base name before its last dot.
#include "io/outputFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputFileName, Table) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"src/a.b.f", "src/a.b.cpp"},
        {"x.f", "./x.cpp"},
        {"C:/work/PROG.F", "C:/work/PROG.cpp"},
        {"my.dir/prog", "my.dir/prog.cpp"},
        {"/home/u/lib/util.h", "/home/u/lib/util.cpp"},
        {"/x.f", "/x.cpp"},
        {"a/./b.f", "a/./b.cpp"},
        {"dir/", "dir/.cpp"},
        {".hidden", "./.cpp"},
        {"a%s b.f", "./a%s b.cpp"},
        {"", "./.cpp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outputFileName(c.input), c.output) << c.input;
}

} // namespace
