/*
 * Shuffles vectors in place and turns them into bracketed text. The pointer form of ToStringArray
 * handles null and passes the rest to the reference form, which asks the caller's function or else
 * TextOf for each element. TextOf picks a conversion at compile time from the element type, so the
 * order of its branches matters.
 */
#pragma once
// List shuffling and printing.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace Pellucor::Utils {

class ArrayUtil {
public:
    template <class T>
    using ToStringDelegate = std::function<std::string(const T&)>;

    // Fisher-Yates over the engine's random source: every order is equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            // The upper bound has to be exclusive. With n = 5, k is 0 to 4, and after the
            // decrement list[4] takes its final element; k may equal n, which leaves the element
            // in place.
            std::size_t k = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(n)));
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // "[" + the elements joined by delimiter + "]", each written by stringify when given, else by
    // its own text form; "null" for an absent list.
    template <class T>
    static std::string ToStringArray(const std::vector<T>* list, const ToStringDelegate<T>& stringify = {},
                                     std::string_view delimiter = ", ") {
        if (!list) return "null";
        return ToStringArray(*list, stringify, delimiter);
    }
    template <class T>
    static std::string ToStringArray(const std::vector<T>& list, const ToStringDelegate<T>& stringify = {},
                                     std::string_view delimiter = ", ") {
        std::string out = "[";
        for (std::size_t n = 0; n < list.size(); ++n) {
            if (n > 0) out.append(delimiter);
            out += stringify ? stringify(list[n]) : TextOf(list[n]);
        }
        out += "]";
        return out;
    }

private:
    template <class T>
    static std::string TextOf(const T& value) {
        // Tested before the arithmetic branch, since bool is arithmetic too but to_chars does not
        // accept it.
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            // Independent of locale, and the shortest text that reads back as the same
            // floating-point value. A char is written as its number, 'A' as "65". No terminator is
            // added, so result.ptr marks the end.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        } else if constexpr (requires {
                                 { value.ToString() } -> std::convertible_to<std::string>;
                             }) {
            return value.ToString();
        } else {
            // Last resort: the type needs an operator<<, or this does not compile.
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

}  // namespace Pellucor::Utils
