// SPDX-License-Identifier: MIT
// Pending declarations in one buffer.
#include "convert/pendingDeclarations.h"

PendingDeclarations::PendingDeclarations(std::initializer_list<std::string_view> entries) {
    for (std::string_view entry : entries)
        append(entry);
}

void PendingDeclarations::append(std::string_view entry) {
    text_.append(entry);
    ends_.push_back(text_.size());
}

void PendingDeclarations::clear() {
    text_.clear();
    ends_.clear();
}

std::string_view PendingDeclarations::operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::vector<std::string> PendingDeclarations::toVector() const {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < size(); ++i)
        entries.emplace_back((*this)[i]);
    return entries;
}

void PendingDeclarations::removeNames(const NameSet& names, std::size_t endSize) {
    if (names.empty())
        return;
    const auto declaration = [&](std::string_view entry) {
        return entry.substr(0, entry.size() >= endSize ? entry.size() - endSize : 0);
    };
    // Most PARAMETER names have no declaration left, or one; the entries before the first that
    // declares one stay as they are.
    std::size_t first = 0;
    while (first < size() && !declaresAnyOf(declaration((*this)[first]), names))
        ++first;
    if (first == size())
        return;
    std::string kept(text_, 0, first == 0 ? 0 : ends_[first - 1]);
    std::vector<std::size_t> keptEnds(ends_.begin(), ends_.begin() + std::ptrdiff_t(first));
    std::string entry;
    for (std::size_t i = first; i < size(); ++i) {
        const std::string_view original = (*this)[i];
        entry.assign(original);
        const Removal removal = removeDeclarators(entry, declaration(original).size(), names);
        if (removal == Removal::All)
            continue;
        kept.append(entry);
        keptEnds.push_back(kept.size());
    }
    text_.swap(kept);
    ends_.swap(keptEnds);
}
