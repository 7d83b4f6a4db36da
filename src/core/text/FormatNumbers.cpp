// Integers and reals in the standard formats (G, D, F, N, E, P, X, R) and custom patterns.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/text/Format.h"
#include "core/text/FormatParts.h"

namespace Pellucor {

using namespace FormatParts;

namespace {

// ---- integers ----

std::string Hex(std::uint64_t bits, bool upper, int minDigits) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The loop body runs at least once, so zero gives "0" and not an empty text.
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    while (static_cast<int>(out.size()) < minDigits) out.insert(out.begin(), '0');
    return out;
}

// Formats an integer from three views of it: digits is the magnitude without sign, negative the
// sign, and bits the 64-bit pattern that X prints.
std::string FormatDigits(bool negative, const std::string& digits, std::uint64_t bits,
                         std::string_view format) {
    // The nearest double, inexact for large integers. Only G with fewer digits than the number
    // has, E and custom patterns receive it; D, F, N and P work on the digit text and stay exact.
    double approx = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), approx);
    if (negative) approx = -approx;
    StandardFormat f;
    if (format.empty()) return (negative ? "-" : "") + digits;
    if (!ParseStandard(format, f)) return DigitsCustom(negative, digits, approx, format);
    switch (Upper(f.letter)) {
        case 'G':
            // With enough precision the exact digits are printed. Otherwise the value is rounded:
            // 12345 with "G3" becomes digits 123 and exponent 4, and as 4 is not below the limit
            // of 3 the text is "1.23E+04".
            if (f.precision <= 0 || static_cast<int>(digits.size()) <= f.precision)
                return (negative ? "-" : "") + digits;
            return LayoutGeneral(negative, RoundedOf(approx, f.precision), f.precision,
                                 f.letter == 'g' ? 'e' : 'E');
        case 'D': {
            // Zeros are added before the sign, so the precision counts digits only: -42 with "D5"
            // gives "-00042".
            std::string out = digits;
            while (static_cast<int>(out.size()) < f.precision) out.insert(out.begin(), '0');
            return (negative ? "-" : "") + out;
        }
        case 'F':
        case 'N':
            return JoinFixed(negative, FixedOfDigits(digits, f.precision < 0 ? 2 : f.precision),
                             Upper(f.letter) == 'N');
        case 'E':
            return LayoutExponential(negative, approx, f.precision < 0 ? 6 : f.precision, f.letter);
        case 'P':
            // Appending two zeros multiplies by 100 without rounding: 5 gives "500.00 %".
            return JoinFixed(negative, FixedOfDigits(digits + "00", f.precision < 0 ? 2 : f.precision),
                             true) +
                   " %";
        case 'X':
            // A negative number prints as its 64-bit two's complement, so -1 gives sixteen F
            // digits whatever integer type the caller passed. The case of the letter sets the case
            // of the digits.
            return Hex(bits, f.letter == 'X', f.precision);
        default:
            Bad("Format specifier was invalid: " + std::string(format));
    }
}

// Without a precision, to_chars gives the fewest digits that read back to the same F. Staying in F
// matters: 0.1f gives the single digit 1, while widened to double it would need many more.
template <class F>
Scientific ShortestOf(F value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return ParseScientific(std::string(buf, r.ptr));
}

// ---- reals ----

template <class F>
std::string FormatReal(F value, std::string_view format) {
    // NaN and the infinities have no digits to lay out, so they return before the format is even
    // looked at.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    bool negative = std::signbit(value) && value != 0;
    double v = static_cast<double>(value);
    StandardFormat f;
    // The limit of 15 decides when the exponent form starts: 1e14 is written out in full, 1e15
    // becomes "1E+15".
    if (format.empty()) return LayoutGeneral(negative, ShortestOf(value), 15, 'E');
    if (!ParseStandard(format, f)) return DoubleCustom(v, format);
    switch (Upper(f.letter)) {
        case 'R':
            return LayoutGeneral(negative, ShortestOf(value), 15, 'E');
        case 'G':
            if (f.precision <= 0)
                return LayoutGeneral(negative, ShortestOf(value), 15, f.letter == 'g' ? 'e' : 'E');
            return LayoutGeneral(negative, RoundedOf(v, f.precision), f.precision,
                                 f.letter == 'g' ? 'e' : 'E');
        case 'F':
        case 'N': {
            Decimal d = FixedOfDouble(v, f.precision < 0 ? 2 : f.precision);
            // The sign comes from the value before rounding, so -0.001 with "F2" gives "-0.00".
            return JoinFixed(std::signbit(value), d, Upper(f.letter) == 'N');
        }
        case 'E':
            return LayoutExponential(std::signbit(value), v, f.precision < 0 ? 6 : f.precision, f.letter);
        case 'P': {
            Decimal d = FixedOfDouble(v * 100.0, f.precision < 0 ? 2 : f.precision);
            return JoinFixed(std::signbit(value), d, true) + " %";
        }
        default:
            Bad("Format specifier was invalid: " + std::string(format));
    }
}

}  // namespace

std::string FormatInteger(std::int64_t value, std::string_view format) {
    bool negative = value < 0;
    // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest int64,
    // whose negation would overflow as a signed value.
    std::uint64_t abs = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FormatDigits(negative, std::to_string(abs), static_cast<std::uint64_t>(value), format);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format) {
    return FormatDigits(false, std::to_string(value), value, format);
}

std::string FormatDouble(double value, std::string_view format) {
    return FormatReal(value, format);
}

std::string FormatSingle(float value, std::string_view format) {
    return FormatReal(value, format);
}

}  // namespace Pellucor
