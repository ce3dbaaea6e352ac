// SPDX-License-Identifier: MIT
// Shortens long lists of names for the message boxes.
#include "app/desktop/nameList.h"

std::string nameList(const std::vector<std::string>& names) {
    std::string text;
    const std::size_t shown = names.size() > namesShown ? namesShown : names.size();
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += '\n';
        text += names[i];
    }
    if (names.size() > shown)
        text += "\nand " + std::to_string(names.size() - shown) + " more";
    return text;
}
