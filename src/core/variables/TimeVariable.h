#pragma once
// Shared variable: a time span; its plain text is the constant form [-][d.]hh:mm:ss[.fffffff].
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor::Quarnvane {

class TimeVariable : public Engine::AssetOf<TimeVariable, Variable<Engine::TimeSpan>> {
public:
    using Variable<Engine::TimeSpan>::ToString;
    std::string ToString() const override { return value.ToString(); }
    std::string ToString(std::string_view format) const override { return FormatTimeSpan(value, format); }
    std::string ToString(const FormatProvider&) const override { return value.ToString(); }
    std::string ToString(std::string_view format, const FormatProvider&) const override {
        return FormatTimeSpan(value, format);
    }
};

}  // namespace Pellucor::Quarnvane
