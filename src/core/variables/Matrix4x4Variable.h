#pragma once
// Shared variable: a 4x4 matrix, equal only when every element is exactly equal. Its text is the
// four rows, elements separated by tabs, each in the format ("F5" when none).
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"
#include "engine/math/Matrix4x4.h"

namespace Pellucor::Quarnvane {

class Matrix4x4Variable : public Engine::AssetOf<Matrix4x4Variable, Variable<Engine::Matrix4x4>> {
public:
    using Variable<Engine::Matrix4x4>::ToString;
    std::string ToString() const override { return ToString(std::string_view()); }
    std::string ToString(std::string_view format) const override {
        std::string_view f = format.empty() ? std::string_view("F5") : format;
        std::string text;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (column > 0) text += '\t';
                text += FormatSingle(value(row, column), f);
            }
            text += '\n';
        }
        return text;
    }
    std::string ToString(const FormatProvider&) const override { return ToString(); }
    std::string ToString(std::string_view format, const FormatProvider&) const override {
        return ToString(format);
    }
};

}  // namespace Pellucor::Quarnvane
