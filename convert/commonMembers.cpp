// SPDX-License-Identifier: MIT
// COMMON blocks matched with their members' declarations by declarator name.
#include "convert/commonMembers.h"

#include "source/textOps.h"
#include "syntax/listItems.h"

std::string_view commonBlockName(std::string_view betweenSlashes) {
    return trimmedView(betweenSlashes);
}

void commonMemberNames(std::string_view list, NameSet& members) {
    ListItems items(list);
    std::string_view item;
    while (items.next(item)) {
        // A member given with its dimensions is the name before them.
        const std::string_view name = trimmedView(item.substr(0, item.find('(')));
        if (!name.empty())
            members.add(name);
    }
}

void declarationsOfMembers(const std::vector<std::string_view>& declarations,
                           const NameSet& members, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (declaresAnyOf(declarations[i], members))
            out.push_back(i);
    }
}
