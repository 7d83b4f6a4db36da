#pragma once
// Composite format strings in the style the game's texts are written in:
//     Pellucor::Format("{0} took {1:F4} seconds", label, seconds)
//     Pellucor::Format("{0:O} ({1}): {2}", utcNow, "Log", message)
//     Pellucor::Format("{0:yyyy-MM-dd-HH.mm.ss}.log", sessionStart)
// A format item is "{index[,alignment][:format]}"; "{{" and "}}" stand for single braces. A positive
// alignment pads on the left, a negative one on the right.
//
// Value formats (invariant culture, '.' decimal point, ',' group separator):
//  - integers: G, D<k>, F<k>, N<k>, E<k>, P<k>, X<k>, and custom patterns such as "0.00" or "#,##0";
//  - reals: G<k>, R, F<k>, N<k>, E<k>, P<k> and custom patterns; no format gives the shortest text
//    that reads back to the same value;
//  - dates: the DateTime forms ("O", "s", "u" and custom patterns) plus the one-letter standard forms
//    d D t T g G f F M Y R; no format gives "MM/dd/yyyy HH:mm:ss";
//  - time spans: c, g, G and custom patterns (d h hh m mm s ss f..fffffff F..FFFFFFF, quoted literals,
//    \ escapes); no format gives the constant form;
//  - text and booleans ("True", "False") ignore the format; named enums format as their names.
// A malformed format string, an index without argument or an unknown format letter throws
// FormatException.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/serialization/Enum.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Pellucor {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The culture of a text operation. The game writes invariant texts only; locale-aware numbers go
// through the localization helpers, so this carries nothing yet.
class FormatProvider {
public:
    static const FormatProvider& Invariant();
};

namespace Detail {
template <class T>
concept CharType = std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
    std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
template <class T>
concept FormatInteger = std::integral<T> && !std::is_same_v<T, bool> && !CharType<T>;
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
}  // namespace Detail

// One argument of a composite format.
class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string,
                               Engine::DateTime, Engine::TimeSpan>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : value(v) {}
    FormatArg(char c) : value(std::string(1, c)) {}
    template <Detail::FormatInteger I>
    FormatArg(I v) {
        if constexpr (std::is_signed_v<I>)
            value = static_cast<std::int64_t>(v);
        else
            value = static_cast<std::uint64_t>(v);
    }
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(long double v) : value(static_cast<double>(v)) {}
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(const char* v) {
        if (v) value = std::string(v);
    }
    FormatArg(Engine::DateTime v) : value(v) {}
    FormatArg(Engine::TimeSpan v) : value(v) {}
    template <Engine::NamedEnum E>
    FormatArg(E v) : value(Engine::EnumToString(v)) {}
    // Any other type with a ToString(): its text.
    template <class T>
    requires(Detail::HasToString<T> && !std::is_same_v<T, Engine::DateTime> &&
             !std::is_same_v<T, Engine::TimeSpan> && !std::is_convertible_v<const T&, std::string_view>)
        FormatArg(const T& v)
        : value(std::string(v.ToString())) {}

    // The value's text in the given format (empty for the value's default text).
    std::string ToString(std::string_view format = {}) const;

    Value value;
};

// Formats with a list of arguments.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatList(format, list);
}

// The value formats on their own.
std::string FormatInteger(std::int64_t value, std::string_view format);
std::string FormatUnsigned(std::uint64_t value, std::string_view format);
std::string FormatDouble(double value, std::string_view format);
std::string FormatSingle(float value, std::string_view format);
std::string FormatDateTime(const Engine::DateTime& value, std::string_view format);
std::string FormatTimeSpan(Engine::TimeSpan value, std::string_view format);

}  // namespace Pellucor
