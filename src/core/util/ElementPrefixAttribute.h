#pragma once
// Display hint for the editor: array elements of the marked field are labelled with `prefix`
// followed by their index. The game only carries it.
#include <string>
#include <utility>

namespace Pellucor::Utils {

struct ElementPrefixAttribute {
    std::string prefix;

    explicit ElementPrefixAttribute(std::string prefix_ = {}) : prefix(std::move(prefix_)) {}
};

}  // namespace Pellucor::Utils
