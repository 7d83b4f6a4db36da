#pragma once
// A loosely typed format argument of a localized text: nothing, a whole number, a decimal number
// or a text. Enum values are written by their declared name (their number when they have none).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/serialization/Enum.h"

namespace Engine {

class LocArg {
public:
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    LocArg() = default;
    LocArg(std::nullptr_t) {}
    LocArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    template <std::integral T>
    requires(!std::is_same_v<T, bool>) LocArg(T v) : value_(static_cast<std::int64_t>(v)) {}
    template <std::floating_point T>
    LocArg(T v) : value_(static_cast<double>(v)) {}
    LocArg(std::string v) : value_(std::move(v)) {}
    LocArg(std::string_view v) : value_(std::string(v)) {}
    LocArg(const char* v) : value_(v ? Value(std::string(v)) : Value()) {}
    template <class E>
    requires std::is_enum_v<E> LocArg(E v) {
        if constexpr (NamedEnum<E>)
            value_ = EnumToString(v);
        else
            value_ = static_cast<std::int64_t>(v);
    }

    const Value& value() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

private:
    Value value_;
};

// An argument under the name of its placeholder: "0" to "3" for positional ones, or a caption
// variable's name ("zoneName", "amount").
struct NamedLocArg {
    std::string_view name;
    LocArg value;
};

}  // namespace Engine
