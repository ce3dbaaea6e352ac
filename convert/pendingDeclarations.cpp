// SPDX-License-Identifier: MIT
// Pending declarations in one buffer, with the indexed search of the COMMON rule.
#include "convert/pendingDeclarations.h"

namespace {
// Up to this many entries a plain search costs less than building an index.
constexpr std::size_t indexThreshold = 64;
} // namespace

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
    index_.clear();
    indexedBuffer_ = nullptr;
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

std::size_t PendingDeclarations::firstContaining(std::string_view key) {
    if (size() <= indexThreshold || key.empty() || key[0] != ' ') {
        for (std::size_t i = 0; i < size(); ++i) {
            if ((*this)[i].find(key) != std::string_view::npos)
                return i;
        }
        return none;
    }
    if (indexedBuffer_ != text_.data()) {
        // The buffer moved: the views of the index no longer point into it.
        index_.clear();
        indexedBuffer_ = text_.data();
    }
    LengthIndex* found = nullptr;
    for (LengthIndex& byLength : index_) {
        if (byLength.length == key.size())
            found = &byLength;
    }
    if (!found) {
        found = &index_.emplace_back();
        found->length = key.size();
    }
    // Entries appended since the last search join the index; earlier entries keep their claim.
    for (std::size_t i = found->indexedEntries; i < size(); ++i) {
        const std::string_view entry = (*this)[i];
        for (std::size_t p = entry.find(' ');
             p != std::string_view::npos && p + key.size() <= entry.size();
             p = entry.find(' ', p + 1))
            found->first.emplace(entry.substr(p, key.size()), std::uint32_t(i));
    }
    found->indexedEntries = size();
    const auto hit = found->first.find(key);
    return hit == found->first.end() ? none : hit->second;
}
