/*
 * Turns numbers into decimal digits and lays those digits out as text for the standard formats. A
 * real is printed by snprintf from its absolute value, then split into a Decimal for fixed layouts
 * or a Scientific for general and exponential ones. The digits carry no sign, so callers pass it
 * separately to the Join and Layout functions. Malformed input ends in Bad, which throws
 * FormatException.
 */
#include "core/text/FormatParts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/text/Format.h"

namespace Pellucor::FormatParts {

namespace {

// Precision digits beyond this are refused rather than filling memory.
constexpr int kMaxPrecision = 1000;

// Leading zeros are dropped, so a value below one has an empty whole part: "0.50" gives "" and
// "50". IsZero relies on this, and Group and JoinFixed put the "0" back.
Decimal SplitFixed(const std::string& text) {
    Decimal d;
    auto dot = text.find('.');
    d.whole = text.substr(0, dot);
    if (dot != std::string::npos) d.fraction = text.substr(dot + 1);
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : d.whole.substr(nz);
    return d;
}

// The last digit stays, so zero remains "0", which LayoutGeneral tests for.
void TrimTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string ExponentText(char letter, int exponent, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

}  // namespace

[[noreturn]] void Bad(const std::string& what) {
    throw FormatException(what);
}

// Accepts one letter with optional digits: "F2" gives F and 2, "F" gives precision -1, meaning
// none was written. False tells the caller to treat the text as a custom pattern, as with "0.00".
// The length limit leaves at most nine digits, which fit an int.
bool ParseStandard(std::string_view format, StandardFormat& out) {
    if (format.empty() || format.size() > 10) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    int precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return false;
            precision = precision * 10 + (d - '0');
        }
    }
    if (precision > kMaxPrecision) Bad("Format precision is too large: " + std::string(format));
    out = {c, precision};
    return true;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Printf(const char* spec, int precision, double value) {
    // The first call only measures the text; the second writes it, with one extra byte for the
    // terminator.
    int n = std::snprintf(nullptr, 0, spec, precision, value);
    if (n <= 0) return "0";
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), spec, precision, value);
    return std::string(buf.data(), static_cast<size_t>(n));
}

Decimal FixedOfDouble(double value, int decimals) {
    return SplitFixed(Printf("%.*f", decimals, std::fabs(value)));
}

// An integer has no fraction, so the decimals are all zeros and nothing is rounded.
Decimal FixedOfDigits(const std::string& digits, int decimals) {
    Decimal d;
    size_t nz = digits.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : digits.substr(nz);
    d.fraction.assign(static_cast<size_t>(decimals), '0');
    return d;
}

bool IsZero(const Decimal& d) {
    return d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Group(const std::string& whole) {
    std::string digits = whole.empty() ? "0" : whole;
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gives
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return out;
}

std::string JoinFixed(bool negative, const Decimal& d, bool grouped) {
    std::string out;
    if (negative) out += '-';
    out += grouped ? Group(d.whole) : (d.whole.empty() ? "0" : d.whole);
    if (!d.fraction.empty()) out += "." + d.fraction;
    return out;
}

// The decimal point is dropped and is understood to follow the first digit: "1.25e-03" gives
// digits 125 and exponent -3.
Scientific ParseScientific(const std::string& text) {
    Scientific s;
    size_t e = text.find_first_of("eE");
    for (size_t i = 0; i < e && i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') s.digits += text[i];
    if (e != std::string::npos) {
        int exp = 0;
        // from_chars accepts a minus sign but no plus sign, so a plus is skipped.
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp);
        s.exponent = exp;
    }
    return s;
}

Scientific RoundedOf(double value, int significant) {
    // One digit already stands before the point, hence one decimal fewer than the significant
    // digits.
    return ParseScientific(Printf("%.*e", std::max(significant - 1, 0), std::fabs(value)));
}

std::string LayoutGeneral(bool negative, Scientific s, int limit, char expLetter) {
    TrimTrailingZeros(s.digits);
    std::string out = negative ? "-" : "";
    if (s.digits == "0") return "0";
    // Exponents from -4 up to limit - 1 are written out: digits 125 with exponent -3 give
    // "0.00125", digits 15 with exponent 3 give "1500". Others use the exponent form with at least
    // two exponent digits.
    if (s.exponent > -5 && s.exponent < limit) {
        if (s.exponent >= 0) {
            size_t wholeLen = static_cast<size_t>(s.exponent) + 1;
            std::string whole = s.digits.substr(0, std::min(wholeLen, s.digits.size()));
            while (whole.size() < wholeLen) whole += '0';
            out += whole;
            if (s.digits.size() > wholeLen) out += "." + s.digits.substr(wholeLen);
        } else {
            out += "0." + std::string(static_cast<size_t>(-s.exponent - 1), '0') + s.digits;
        }
        return out;
    }
    out += s.digits.substr(0, 1);
    if (s.digits.size() > 1) out += "." + s.digits.substr(1);
    return out + ExponentText(expLetter, s.exponent, 2);
}

// Unlike LayoutGeneral, this keeps trailing zeros and pads the exponent to three digits: 1500 with
// two decimals gives "1.50E+003".
std::string LayoutExponential(bool negative, double value, int decimals, char letter) {
    Scientific s = ParseScientific(Printf("%.*e", decimals, std::fabs(value)));
    std::string out = negative ? "-" : "";
    out += s.digits.substr(0, 1);
    if (decimals > 0) out += "." + s.digits.substr(1);
    return out + ExponentText(letter, s.exponent, 3);
}

}  // namespace Pellucor::FormatParts
