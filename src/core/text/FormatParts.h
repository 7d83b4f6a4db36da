#pragma once
// The pieces the value formats of Format.h share: standard format letters, decimal and scientific
// digits of a number and their layouts, and the custom numeric patterns. Internal to core/text:
// Format.cpp parses composite formats, FormatNumbers.cpp formats integers and reals,
// FormatPatterns.cpp applies custom numeric patterns, FormatTimes.cpp formats dates and time spans.
#include <string>
#include <string_view>

namespace Pellucor::FormatParts {

// Throws FormatException.
[[noreturn]] void Bad(const std::string& what);

struct StandardFormat {
    char letter = 0;
    int precision = -1;  // -1 when none was given
};

// "F4" -> {'F', 4}; "F" -> {'F', -1}; anything else is a custom pattern.
bool ParseStandard(std::string_view format, StandardFormat& out);

char Upper(char c);

// snprintf of one value with a precision ("%.*f", "%.*e").
std::string Printf(const char* spec, int precision, double value);

// A non-negative decimal number split at its point.
struct Decimal {
    std::string whole;     // no leading zeros; empty for zero
    std::string fraction;  // exactly the digits asked for
};

// |value| with `decimals` digits after the point, rounded to nearest.
Decimal FixedOfDouble(double value, int decimals);
// A whole number's digits with `decimals` zeros after the point.
Decimal FixedOfDigits(const std::string& digits, int decimals);
bool IsZero(const Decimal& d);
// Digits with ',' between groups of three ("0" for none).
std::string Group(const std::string& whole);
std::string JoinFixed(bool negative, const Decimal& d, bool grouped);

// Scientific parts of a value: significant digits (first one non-zero unless the value is zero)
// and the decimal exponent of the first digit.
struct Scientific {
    std::string digits;
    int exponent = 0;
};

// Reads text like "1.2345e+02" or "1e-07".
Scientific ParseScientific(const std::string& text);
// |value| rounded to `significant` digits.
Scientific RoundedOf(double value, int significant);

// General layout: fixed notation when -5 < exponent < limit, else "d.dddE+xx".
std::string LayoutGeneral(bool negative, Scientific s, int limit, char expLetter);
// "d.ddddE+xxx" with `decimals` digits after the point.
std::string LayoutExponential(bool negative, double value, int decimals, char letter);

// A real and a whole number (its digits, and its value for negative powers of ten) in a custom
// numeric pattern ("0.00", "#,##0", "0%", "00-00", with sections for negatives and zero).
std::string DoubleCustom(double value, std::string_view format);
std::string DigitsCustom(bool negative, const std::string& digits, double approx, std::string_view format);

}  // namespace Pellucor::FormatParts
