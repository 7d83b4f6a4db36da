#pragma once
// One named parameter of an analytics event: text, a whole number or a real number. Only those three
// reach the analytics service; a missing value or a flag is dropped when the event is sent (a bool
// would otherwise turn into a whole number).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace Pellucor::Quarnvane::Analytics {

struct AnalyticsParameter {
    AnalyticsParameter(std::string name, std::string value)
        : name(std::move(name)), value(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value)
        : name(std::move(name)), value(std::string(value)) {}
    AnalyticsParameter(std::string name, std::int64_t value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, int value) : name(std::move(name)), value(std::int64_t{value}) {}
    AnalyticsParameter(std::string name, double value) : name(std::move(name)), value(value) {}
    AnalyticsParameter(std::string name, bool value) : name(std::move(name)), value(value) {}
    // A parameter without a value (dropped when sent).
    explicit AnalyticsParameter(std::string name) : name(std::move(name)) {}

    std::string name;
    // Empty when no value was given.
    std::variant<std::monostate, std::string, std::int64_t, double, bool> value;
};

}  // namespace Pellucor::Quarnvane::Analytics
