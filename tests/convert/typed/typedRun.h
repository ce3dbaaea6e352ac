// SPDX-License-Identifier: MIT
// One file converted in the typed mode as a run converts it: scanned, made a tree of its own,
// then converted with the key on.
#pragma once

#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "emit/conversionPass.h"
#include "emit/lineSink.h"

#include <string>
#include <vector>

struct TypedRun {
    bool converted = false;
    std::vector<std::string> lines;
    TypedTree tree; // the file's tree, for its header
};

inline TypedRun typedRunOf(const std::string& text, const std::string& path = "unit.f") {
    ConversionOptions options;
    options.TypedUnits = 1;
    ConversionOptions scanOptions = options;
    scanOptions.StructuredBlocks = 1;
    scanOptions.CxxForms = 1;
    std::vector<TypedFile> files(1);
    files[0].path = path;
    files[0].units = scanTypedUnits(text, scanOptions);
    TypedRun run;
    run.tree = buildTypedTree(std::move(files));
    const TypedInput input{run.tree, run.tree.files[0]};
    ListSink sink;
    run.converted = convertText(text, options, sink, nullptr, nullptr, nullptr, &input);
    run.lines = std::move(sink.lines);
    return run;
}
