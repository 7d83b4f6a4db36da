#pragma once
// Shared variable: a 3-D vector, equal only when every component is exactly equal. Its text is
// "(x, y, z)" with each component in the format ("F2" when none); the culture is ignored.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane {

class VectorVariable : public Engine::AssetOf<VectorVariable, Variable<Engine::Vector3>> {
public:
    using Variable<Engine::Vector3>::ToString;
    std::string ToString() const override { return ToString(std::string_view()); }
    std::string ToString(std::string_view format) const override {
        std::string_view f = format.empty() ? std::string_view("F2") : format;
        return "(" + FormatSingle(value.x, f) + ", " + FormatSingle(value.y, f) + ", " +
               FormatSingle(value.z, f) + ")";
    }
    std::string ToString(const FormatProvider&) const override { return ToString(); }
    std::string ToString(std::string_view format, const FormatProvider&) const override {
        return ToString(format);
    }
};

}  // namespace Pellucor::Quarnvane
