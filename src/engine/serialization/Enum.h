#pragma once
// Names of enum values for JSON, data files and the inspector.
//
// Declare the names once, after the enum, in the enum's own namespace:
//     enum class Zone { NewZealand, Japan, Spain };
//     ENGINE_ENUM(Zone, NewZealand, Japan, Spain)
//     ENGINE_ENUM(Wallet::Currency, GOLD, GEMS)   // an enum nested in a class, named from outside
// The values come from the enum itself, so gaps and negative values need nothing special, and
// each name is used exactly as written. The macro defines a constexpr function found by
// argument-dependent lookup; an enum without it is not a NamedEnum.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

template <class E>
struct EnumEntry {
    E value{};
    std::string_view name;
};

namespace Detail {

// Pairs the values with the names cut from the macro's stringised argument list.
template <class E, std::size_t N>
constexpr std::array<EnumEntry<E>, N> MakeEnumEntries(const std::array<E, N>& values,
                                                      std::string_view names) {
    std::array<EnumEntry<E>, N> out{};
    std::size_t pos = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t i = 0; i < N; ++i) {
        while (pos < names.size() && (isBlank(names[pos]) || names[pos] == ',')) ++pos;
        std::size_t end = pos;
        while (end < names.size() && !isBlank(names[end]) && names[end] != ',') ++end;
        out[i] = {values[i], names.substr(pos, end - pos)};
        pos = end;
    }
    return out;
}

}  // namespace Detail

#define ENGINE_ENUM(Type, ...)                                                             \
    constexpr auto EngineEnumEntries(Type) {                                               \
        using enum Type;                                                                   \
        return ::Engine::Detail::MakeEnumEntries(::std::array{__VA_ARGS__}, #__VA_ARGS__); \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EngineEnumEntries(E{});
};

template <NamedEnum E>
inline constexpr auto kEnumEntries = EngineEnumEntries(E{});

// All declared values with their names, in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return kEnumEntries<E>;
}

// The declared name, or an empty view for a value that has none.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& e : kEnumEntries<E>)
        if (e.value == value) return e.name;
    return {};
}

template <NamedEnum E>
constexpr bool IsDefined(E value) {
    for (const auto& e : kEnumEntries<E>)
        if (e.value == value) return true;
    return false;
}

// The declared value equal to the number, if any.
template <NamedEnum E, class I>
requires std::is_integral_v<I>
constexpr std::optional<E> EnumFromInteger(I number) {
    for (const auto& e : kEnumEntries<E>)
        if (std::cmp_equal(static_cast<std::underlying_type_t<E>>(e.value), number)) return e.value;
    return std::nullopt;
}

// The name, or the number for a value without a name.
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto name = EnumName(value); !name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Accepts a declared name (exact, case-sensitive) or the decimal number of a declared value.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
    for (const auto& e : kEnumEntries<E>)
        if (e.name == text) return e.value;
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    if (text[0] == '-') {
        std::int64_t n = 0;
        auto r = std::from_chars(text.data(), end, n);
        return r.ec == std::errc() && r.ptr == end ? EnumFromInteger<E>(n) : std::nullopt;
    }
    std::uint64_t u = 0;
    auto r = std::from_chars(text.data(), end, u);
    return r.ec == std::errc() && r.ptr == end ? EnumFromInteger<E>(u) : std::nullopt;
}

}  // namespace Engine
