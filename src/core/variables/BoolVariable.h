#pragma once
// Shared variable: a yes-or-no value; its text is "True" or "False" whatever the format.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class BoolVariable : public Engine::AssetOf<BoolVariable, Variable<bool>> {
public:
    using Variable<bool>::ToString;
    std::string ToString() const override { return value ? "True" : "False"; }
    std::string ToString(std::string_view) const override { return ToString(); }
    std::string ToString(const FormatProvider&) const override { return ToString(); }
    std::string ToString(std::string_view, const FormatProvider&) const override { return ToString(); }
};

}  // namespace Pellucor::Quarnvane
