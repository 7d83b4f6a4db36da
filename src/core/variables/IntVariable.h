/*
 * Supplies the integer's text for each ToString overload through FormatInteger, while storage and
 * change notification come from Variable.
 */
#pragma once
// Shared variable: a 32-bit integer.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class IntVariable : public Engine::AssetOf<IntVariable, Variable<int>> {
public:
    using Variable<int>::ToString;
    std::string ToString() const override { return FormatInteger(value, {}); }
    std::string ToString(std::string_view format) const override { return FormatInteger(value, format); }
    std::string ToString(const FormatProvider&) const override { return FormatInteger(value, {}); }
    // The provider is ignored, so a culture does not alter the text; only the format does.
    std::string ToString(std::string_view format, const FormatProvider&) const override {
        return FormatInteger(value, format);
    }
};

}  // namespace Pellucor::Quarnvane
