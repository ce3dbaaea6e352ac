// SPDX-License-Identifier: MIT
// Declarators of converted declarations read by name, and names taken out of them.
#include "convert/declarators.h"

#include "source/textOps.h"
#include "syntax/wholeWords.h"

#include <algorithm>

namespace {

// Letter case ignored, shorter first on a common head: the order of the set.
bool nameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = foldAscii(a[i]);
        const char y = foldAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

} // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

bool Declarators::next(Declarator& declarator) {
    std::string_view item;
    while (items_.next(item)) {
        const bool first = first_;
        first_ = false;
        const std::size_t itemBegin = std::size_t(item.data() - text_.data());
        // The name is the last word before the bounds, an initial value or an assignment: in the
        // first item the type field stands before it, in the others only pointer marks.
        const std::size_t headEnd = std::min(item.find_first_of("[/="), item.size());
        const std::string_view head = trimmedRightView(item.substr(0, headEnd));
        std::size_t nameBegin = head.size();
        while (nameBegin > 0 && isNameByte(head[nameBegin - 1]))
            --nameBegin;
        if (nameBegin == head.size() || isAsciiDigit(head[nameBegin]))
            continue;
        // A first item that is one word is a type field with no declarator after it.
        if (first && trimmedView(head.substr(0, nameBegin)).empty())
            continue;
        std::size_t begin = nameBegin;
        while (begin > 0 && head[begin - 1] == '*')
            --begin;
        if (!first)
            begin = std::size_t(trimmedView(item).data() - item.data());
        declarator.begin = itemBegin + begin;
        declarator.end = itemBegin + trimmedRightView(item).size();
        declarator.name = head.substr(nameBegin);
        return true;
    }
    return false;
}

void NameSet::add(std::string_view name) {
    const auto at =
        std::lower_bound(names_.begin(), names_.end(), name,
                         [](const std::string& a, std::string_view b) { return nameLess(a, b); });
    if (at == names_.end() || !sameName(*at, name))
        names_.emplace(at, name);
}

bool NameSet::contains(std::string_view name) const {
    const auto at =
        std::lower_bound(names_.begin(), names_.end(), name,
                         [](const std::string& a, std::string_view b) { return nameLess(a, b); });
    return at != names_.end() && sameName(*at, name);
}

bool declaresAnyOf(std::string_view declaration, const NameSet& names) {
    Declarators declarators(declaration);
    Declarator declarator;
    while (declarators.next(declarator)) {
        if (names.contains(declarator.name))
            return true;
    }
    return false;
}

Removal removeDeclarators(std::string& entry, std::size_t declarationEnd, const NameSet& names) {
    const std::string_view declaration = std::string_view(entry).substr(0, declarationEnd);
    std::vector<Declarator> kept;
    std::size_t firstBegin = std::string::npos;
    std::size_t lastEnd = 0;
    std::size_t removed = 0;
    // The separator written before each kept declarator, as the source had it.
    std::vector<std::size_t> separatorBegins;
    std::size_t previousEnd = std::string::npos;
    Declarators declarators(declaration);
    Declarator declarator;
    while (declarators.next(declarator)) {
        if (firstBegin == std::string::npos)
            firstBegin = declarator.begin;
        lastEnd = declarator.end;
        if (names.contains(declarator.name)) {
            ++removed;
        } else {
            kept.push_back(declarator);
            separatorBegins.push_back(previousEnd);
        }
        previousEnd = declarator.end;
    }
    if (removed == 0)
        return Removal::None;
    if (kept.empty())
        return Removal::All;
    std::string result(declaration.substr(0, firstBegin));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Declarator& k = kept[i];
        // The first one written follows the type field; the others keep the comma and blanks
        // that stood before them.
        if (i > 0 && separatorBegins[i] != std::string::npos)
            result.append(declaration.substr(separatorBegins[i], k.begin - separatorBegins[i]));
        result.append(declaration.substr(k.begin, k.end - k.begin));
    }
    result.append(std::string_view(entry).substr(lastEnd));
    entry.swap(result);
    return Removal::Some;
}
