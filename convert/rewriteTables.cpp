// SPDX-License-Identifier: MIT
// Operator words and type names over the paired tables, in one pass each.
#include "convert/rewriteTables.h"

#include "source/textOps.h"
#include "syntax/wholeWords.h"

#include <cstring>
#include <vector>

namespace {

// The row whose letters (between the dots) are exactly these, letter case ignored; npos if none.
std::size_t operatorRow(std::string_view letters) {
    for (std::size_t row = 0; row < fortranOperatorTable.size(); ++row) {
        const std::string_view word = fortranOperatorTable[row];
        if (word.size() == letters.size() + 2 &&
            startsWithFold(letters, word.substr(1, letters.size())))
            return row;
    }
    return std::string_view::npos;
}

constexpr std::size_t longestOperatorLetters() {
    std::size_t longest = 0;
    for (std::string_view word : fortranOperatorTable)
        longest = word.size() - 2 > longest ? word.size() - 2 : longest;
    return longest;
}

// Which bytes begin a type name, in either letter case.
constexpr std::array<bool, 256> makeTypeInitialBytes() {
    std::array<bool, 256> initials{};
    for (std::string_view name : fortranTypeTable) {
        const char c = name[0];
        initials[static_cast<unsigned char>(c)] = true;
        if (c >= 'A' && c <= 'Z')
            initials[static_cast<unsigned char>(c + ('a' - 'A'))] = true;
    }
    return initials;
}
constexpr std::array<bool, 256> typeInitialBytes = makeTypeInitialBytes();

// For each initial (in upper case), the first and last row of the names that begin with it and
// what all of them begin with: one test rejects most names before any single row is tried.
struct TypeInitial {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string_view head;
};
constexpr std::array<TypeInitial, 26> makeTypeInitials() {
    std::array<TypeInitial, 26> initials{};
    std::array<bool, 26> seen{};
    for (std::size_t row = 0; row < fortranTypeTable.size(); ++row) {
        const std::string_view name = fortranTypeTable[row];
        TypeInitial& initial = initials[std::size_t(name[0] - 'A')];
        if (!seen[std::size_t(name[0] - 'A')]) {
            seen[std::size_t(name[0] - 'A')] = true;
            initial = {row, row, name};
            continue;
        }
        initial.last = row;
        std::size_t k = 0;
        while (k < initial.head.size() && k < name.size() && initial.head[k] == name[k])
            ++k;
        initial.head = initial.head.substr(0, k);
    }
    return initials;
}
constexpr std::array<TypeInitial, 26> typeInitials = makeTypeInitials();

// The rows of one initial stand together in the table.
constexpr bool typeInitialsAreContiguous() {
    for (std::size_t row = 0; row < fortranTypeTable.size(); ++row) {
        const TypeInitial& initial = typeInitials[std::size_t(fortranTypeTable[row][0] - 'A')];
        if (row < initial.first || row > initial.last)
            return false;
    }
    for (const TypeInitial& initial : typeInitials) {
        for (std::size_t row = initial.first; row <= initial.last && !initial.head.empty(); ++row) {
            if (fortranTypeTable[row][0] != initial.head[0])
                return false;
        }
    }
    return true;
}
static_assert(typeInitialsAreContiguous(), "the type rows of one initial are not together");

// The length of the type spelling at the start of text, letter case ignored, a blank in it
// standing for any run of white space or none, and white space allowed around its "*" (REAL * 8
// is REAL*8); npos when text does not begin with it.
std::size_t typeSpellingLength(std::string_view text, std::string_view spelling) {
    std::size_t t = 0;
    for (const char c : spelling) {
        if (c == ' ') {
            t = skipWhiteSpace(text, t);
            continue;
        }
        if (c == '*')
            t = skipWhiteSpace(text, t);
        if (t >= text.size() || foldAscii(text[t]) != c)
            return std::string_view::npos;
        ++t;
        if (c == '*')
            t = skipWhiteSpace(text, t);
    }
    return t;
}

// A type row that matches as a whole word, and the length of the text it matches.
struct TypeMatch {
    std::size_t row = std::string_view::npos;
    std::size_t length = 0;
};

// The type row that matches as a whole word at p, which holds a type name's initial; its row is
// npos if none.
TypeMatch typeRowAt(std::string_view text, std::size_t p) {
    const std::string_view rest = text.substr(p);
    const TypeInitial& initial = typeInitials[std::size_t(foldAscii(rest[0]) - 'A')];
    if (typeSpellingLength(rest, initial.head) == std::string_view::npos)
        return {};
    for (std::size_t row = initial.first; row <= initial.last; ++row) {
        const std::size_t length = typeSpellingLength(rest, fortranTypeTable[row]);
        if (length != std::string_view::npos && standsAsWord(text, p, p + length))
            return {row, length};
    }
    return {};
}

} // namespace

namespace {

// A part of the text to be replaced; the parts are found left to right and do not overlap.
struct Replacement {
    std::size_t begin;
    std::size_t length;
    std::string_view text;
};

// The replacements of one text: a few are kept without allocating.
class Replacements {
  public:
    void add(std::size_t begin, std::size_t length, std::string_view text) {
        if (count_ < local_.size())
            local_[count_] = {begin, length, text};
        else
            more_.push_back({begin, length, text});
        ++count_;
    }
    std::size_t size() const { return count_; }
    const Replacement& operator[](std::size_t i) const {
        return i < local_.size() ? local_[i] : more_[i - local_.size()];
    }

  private:
    std::array<Replacement, 16> local_;
    std::vector<Replacement> more_;
    std::size_t count_ = 0;
};

// Applies the replacements in place: left to right when none grows, right to left when none
// shrinks (so that no byte is overwritten before it is moved), through a new text otherwise.
void applyReplacements(std::string& text, const Replacements& parts) {
    const std::size_t count = parts.size();
    if (count == 0)
        return;
    bool grows = false;
    bool shrinks = false;
    std::size_t newSize = text.size();
    for (std::size_t k = 0; k < count; ++k) {
        grows = grows || parts[k].text.size() > parts[k].length;
        shrinks = shrinks || parts[k].text.size() < parts[k].length;
        newSize = newSize + parts[k].text.size() - parts[k].length;
    }
    if (!grows) {
        char* const data = text.data();
        std::size_t write = parts[0].begin;
        std::size_t read = parts[0].begin;
        for (std::size_t k = 0; k < count; ++k) {
            std::memmove(data + write, data + read, parts[k].begin - read);
            write += parts[k].begin - read;
            // A deletion's text may be a view with no storage at all.
            if (!parts[k].text.empty())
                std::memcpy(data + write, parts[k].text.data(), parts[k].text.size());
            write += parts[k].text.size();
            read = parts[k].begin + parts[k].length;
        }
        std::memmove(data + write, data + read, text.size() - read);
        text.resize(newSize);
        return;
    }
    if (!shrinks) {
        std::size_t readEnd = text.size();
        text.resize(newSize);
        char* const data = text.data();
        std::size_t writeEnd = newSize;
        for (std::size_t k = count; k-- > 0;) {
            const std::size_t partEnd = parts[k].begin + parts[k].length;
            writeEnd -= readEnd - partEnd;
            std::memmove(data + writeEnd, data + partEnd, readEnd - partEnd);
            writeEnd -= parts[k].text.size();
            if (!parts[k].text.empty())
                std::memcpy(data + writeEnd, parts[k].text.data(), parts[k].text.size());
            readEnd = parts[k].begin;
        }
        return;
    }
    std::string result;
    result.reserve(newSize);
    std::size_t copied = 0;
    for (std::size_t k = 0; k < count; ++k) {
        result.append(text, copied, parts[k].begin - copied);
        result.append(parts[k].text);
        copied = parts[k].begin + parts[k].length;
    }
    result.append(text, copied, std::string::npos);
    text.swap(result);
}

} // namespace

void convertLogicalOperators(std::string& text) {
    const std::size_t n = text.size();
    Replacements parts;
    for (std::size_t dot = text.find('.'); dot != std::string::npos;) {
        std::size_t end = dot + 1;
        while (end < n && end - dot - 1 <= longestOperatorLetters() && isAsciiLetter(text[end]))
            ++end;
        if (end == dot + 1 || end >= n || text[end] != '.') {
            dot = text.find('.', end == dot + 1 ? dot + 1 : end);
            continue;
        }
        const std::size_t row = operatorRow(std::string_view(text).substr(dot + 1, end - dot - 1));
        if (row == std::string_view::npos) {
            // The closing dot may begin the next word.
            dot = end;
            continue;
        }
        parts.add(dot, end + 1 - dot, cOperatorTable[row]);
        dot = text.find('.', end + 1);
    }
    applyReplacements(text, parts);
}

namespace {

// Whether type names become C type names or are deleted.
enum class TypeNames { ToC, Deleted };

void convertTypeNames(std::string& text, TypeNames to) {
    const std::size_t n = text.size();
    const char* const data = text.data();
    Replacements parts;
    for (std::size_t i = 0; i < n; ++i) {
        // Only a byte that begins a type name and a name can begin a whole-word match.
        if (!typeInitialBytes[static_cast<unsigned char>(data[i])] ||
            (i > 0 && isNameByte(data[i - 1])))
            continue;
        const TypeMatch match = typeRowAt(text, i);
        if (match.row == std::string_view::npos)
            continue;
        parts.add(i, match.length,
                  to == TypeNames::ToC ? cTypeTable[match.row] : std::string_view());
        i += match.length - 1;
    }
    applyReplacements(text, parts);
}

} // namespace

void convertTypeNamesToC(std::string& text) {
    convertTypeNames(text, TypeNames::ToC);
}

void deleteTypeNames(std::string& text) {
    convertTypeNames(text, TypeNames::Deleted);
}
