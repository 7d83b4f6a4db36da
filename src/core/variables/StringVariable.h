/*
 * Returns the stored text unchanged from each ToString overload, while storage and change
 * notification come from Variable.
 */
#pragma once
// Shared variable: a text, compared by its characters.
#include <string>

#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class StringVariable : public Engine::AssetOf<StringVariable, Variable<std::string>> {
public:
    using Variable<std::string>::ToString;
    std::string ToString() const override { return value; }
    // Format and provider have no effect on a text, and the caller receives its own copy.
    std::string ToString(std::string_view) const override { return value; }
    std::string ToString(const FormatProvider&) const override { return value; }
    std::string ToString(std::string_view, const FormatProvider&) const override { return value; }
};

}  // namespace Pellucor::Quarnvane
