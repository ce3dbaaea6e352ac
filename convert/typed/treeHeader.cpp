// SPDX-License-Identifier: MIT
// Signatures and the tree's header text.
#include "convert/typed/treeHeader.h"

std::string typedParameterList(const TypedSignature&, const TypedUnit*) {
    return {};
}
std::string typedPrototype(const TypedSignature& signature, const TypedUnit*) {
    return signature.spelling;
}
std::string typedTreeHeader(const TypedTree&) {
    return "#pragma once\n#include <f77cxx/fortran.hpp>\n";
}
