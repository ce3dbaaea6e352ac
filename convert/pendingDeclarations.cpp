// SPDX-License-Identifier: MIT
// Pending declarations in one buffer.
#include "convert/pendingDeclarations.h"

#include "syntax/wholeWords.h"

// Keeps the entries end to end in one string, with two parallel arrays giving each entry's end
// offset and source line. An entry's start is the end of the one before it, so the three members
// must change together. Removing names rebuilds them from the first affected entry on and swaps
// the results in at the end.
PendingDeclarations::PendingDeclarations(std::initializer_list<std::string_view> entries) {
    for (std::string_view entry : entries)
        append(entry);
}

void PendingDeclarations::append(std::string_view entry, std::int64_t line) {
    text_.append(entry);
    ends_.push_back(text_.size());
    lines_.push_back(line);
}

void PendingDeclarations::clear() {
    text_.clear();
    ends_.clear();
    lines_.clear();
}

std::string_view PendingDeclarations::operator[](std::size_t i) const {
    // With "int a;" and "int b;" the ends are 6 and 12, so entry 1 starts at 6 and has length 6.
    // The view points into the buffer and does not survive a change to it.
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
        // An entry shorter than its end of statement yields an empty text instead of wrapping the
        // subtraction.
        return entry.substr(0, entry.size() >= endSize ? entry.size() - endSize : 0);
    };
    // Only an entry that holds one of the names as a word can declare it: the others are not
    // read declarator by declarator.
    const auto mayDeclare = [&](std::string_view entry) {
        for (const std::string& name : names.names()) {
            if (findWholeWord(entry, name, LetterCase::Ignored) != std::string_view::npos)
                return true;
        }
        return false;
    };
    // Nothing is copied until an entry is found that really declares one of the names.
    std::size_t first = 0;
    while (first < size() &&
           !(mayDeclare((*this)[first]) && declaresAnyOf(declaration((*this)[first]), names)))
        ++first;
    if (first == size())
        return;
    // The entries before the first that declares a name stay as they are.
    std::string kept(text_, 0, first == 0 ? 0 : ends_[first - 1]);
    std::vector<std::size_t> keptEnds(ends_.begin(), ends_.begin() + std::ptrdiff_t(first));
    std::vector<std::int64_t> keptLines(lines_.begin(), lines_.begin() + std::ptrdiff_t(first));
    std::string entry;
    for (std::size_t i = first; i < size(); ++i) {
        const std::string_view original = (*this)[i];
        Removal removal = Removal::None;
        if (mayDeclare(original)) {
            // The declarators are removed from a copy, since the original is a view into the
            // buffer still being read.
            entry.assign(original);
            removal = removeDeclarators(entry, declaration(original).size(), names);
        }
        // A dropped entry adds neither text, end nor line, which keeps the arrays in step.
        if (removal == Removal::All)
            continue;
        kept.append(removal == Removal::Some ? std::string_view(entry) : original);
        keptEnds.push_back(kept.size());
        keptLines.push_back(lines_[i]);
    }
    text_.swap(kept);
    ends_.swap(keptEnds);
    lines_.swap(keptLines);
}
