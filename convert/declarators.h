// SPDX-License-Identifier: MIT
// The declarators of a converted declaration («float  A[10], *S, B»): where each stands and the
// name it declares, so that COMMON and PARAMETER statements find their names by name, not by
// text, and a name can be taken out of a declaration that declares others.
#pragma once

#include "syntax/listItems.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One declarator: its text is [begin, end) of the declaration, pointer marks included.
struct Declarator {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name;
};

// Reads the declarators of a converted declaration, its type field first and its end of statement
// left off. A name inside another declarator's bounds is no declarator.
class Declarators {
  public:
    explicit Declarators(std::string_view declaration) : text_(declaration), items_(declaration) {}
    bool next(Declarator& declarator);

  private:
    std::string_view text_;
    ListItems items_;
    bool first_ = true;
};

// Names compared with ASCII letter case ignored, as FORTRAN compares them.
class NameSet {
  public:
    void add(std::string_view name);
    bool contains(std::string_view name) const;
    bool empty() const { return names_.empty(); }
    const std::vector<std::string>& names() const { return names_; }
    void clear() { names_.clear(); }

  private:
    std::vector<std::string> names_; // kept sorted, letter case ignored
};

bool sameName(std::string_view a, std::string_view b);

// True when a declarator of the declaration is named in names.
bool declaresAnyOf(std::string_view declaration, const NameSet& names);

enum class Removal { None, Some, All };
// Takes the declarators named in names out of entry, whose declaration is [0, declarationEnd)
// and whose rest (the end of statement) stays. The others keep their text and the separators
// written before them; when the first goes, the next follows the type field. All: every
// declarator was named, and entry is left as it was for the caller to drop.
Removal removeDeclarators(std::string& entry, std::size_t declarationEnd, const NameSet& names);
