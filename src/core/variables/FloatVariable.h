#pragma once
// Shared variable: a 32-bit float; NaN counts as equal to NaN and 0 as equal to -0.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class FloatVariable : public Engine::AssetOf<FloatVariable, Variable<float>> {
public:
    using Variable<float>::ToString;
    std::string ToString() const override { return FormatSingle(value, {}); }
    std::string ToString(std::string_view format) const override { return FormatSingle(value, format); }
    std::string ToString(const FormatProvider&) const override { return FormatSingle(value, {}); }
    std::string ToString(std::string_view format, const FormatProvider&) const override {
        return FormatSingle(value, format);
    }
};

}  // namespace Pellucor::Quarnvane
