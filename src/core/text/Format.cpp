// Composite format strings: format items with their index, alignment and value format, and the
// arguments' texts (FormatNumbers.cpp and FormatTimes.cpp format the values).
#include "core/text/Format.h"

#include <string>

#include "core/text/FormatParts.h"

namespace Pellucor {

using FormatParts::Bad;

const FormatProvider& FormatProvider::Invariant() {
    static const FormatProvider invariant;
    return invariant;
}

// Picks the value format by the type the variant holds, at compile time for each alternative. The
// last branch takes whatever is left, today only TimeSpan, so a new alternative in Value needs its
// own branch before it.
std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // A null argument gives empty text; an alignment in the format item still pads it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return FormatInteger(v, format);
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                return FormatUnsigned(v, format);
            else if constexpr (std::is_same_v<T, float>)
                return FormatSingle(v, format);
            else if constexpr (std::is_same_v<T, double>)
                return FormatDouble(v, format);
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, Engine::DateTime>)
                return FormatDateTime(v, format);
            else
                return FormatTimeSpan(v, format);
        },
        value);
}

// Goes through the format once from left to right, copying plain characters and replacing each
// item by its argument's text. For example "{0,6:F2}" with 3.14159 gives "3.14" with two spaces
// before it.
std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    // Bad throws, so fail never returns and the code after each check can rely on the condition it
    // tested.
    auto fail = [&] { Bad("Input string was not in a correct format: \"" + std::string(format) + "\""); };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            // A single closing brace outside an item is an error; only the doubled one stands for
            // itself.
            fail();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // index
        if (i >= n || format[i] < '0' || format[i] > '9') fail();
        size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Checked after each digit, so the number is refused long before it could overflow.
            if (index > 1000000) fail();
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        // alignment
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            // The sign is kept apart so that the digit loop works on a positive number; it is
            // applied once the digits are read.
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') fail();
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 1000000) fail();
                ++i;
            }
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        // value format
        std::string_view valueFormat;
        if (i < n && format[i] == ':') {
            // The value format runs to the first closing brace and has no escape for braces; an
            // opening brace inside it is an error.
            size_t start = ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') fail();
                ++i;
            }
            valueFormat = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') fail();
        ++i;
        // The index is compared with the argument count only after the whole item has parsed, so a
        // malformed item is reported as malformed even when its index is also too large.
        if (index >= args.size())
            Bad("Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument "
                "list.");
        std::string text = args[index].ToString(valueFormat);
        // The width is a minimum: longer text is kept whole, never cut. It counts char units, so a
        // character encoded in several bytes counts several times.
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(text.begin(), width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace Pellucor
