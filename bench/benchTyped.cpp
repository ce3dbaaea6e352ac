// SPDX-License-Identifier: MIT
// The typed conversion of the corpus, for its benchmark and for counting its instructions.
#include "benchTyped.h"

#include "convert/options.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/typedInput.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "emit/conversionPass.h"
#include "emit/lineSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view bytesOf(const QByteArray& file) {
    return std::string_view(file.constData(), std::size_t(file.size()));
}

} // namespace

std::size_t convertCorpusTyped(const Corpus& corpus) {
    ConversionOptions options;
    options.TypedUnits = 1;
    std::vector<TypedFile> files(corpus.files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The path names the corpus file, whatever order the tree keeps.
        files[i].path = std::to_string(i);
        files[i].units = scanTypedUnits(bytesOf(corpus.files[i]), options);
    }
    const TypedTree tree = buildTypedTree(std::move(files));
    std::size_t written = typedTreeHeader(tree).size();
    ByteSink sink;
    for (const TypedFile& file : tree.files) {
        const QByteArray& bytes = corpus.files[std::stoul(file.path)];
        sink.bytes.clear();
        sink.bytes.reserve(std::size_t(bytes.size() + bytes.size() / 4));
        const TypedInput typed{tree, file};
        convertText(bytesOf(bytes), options, sink, nullptr, nullptr, nullptr, &typed);
        written += sink.bytes.size();
    }
    return written;
}
