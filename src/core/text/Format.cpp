#include "core/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Pellucor {
namespace {

// Precision digits beyond this are refused rather than filling memory.
constexpr int kMaxPrecision = 1000;

[[noreturn]] void Bad(const std::string& what) {
    throw FormatException(what);
}

struct StandardFormat {
    char letter = 0;
    int precision = -1;  // -1 when none was given
};

// "F4" -> {'F', 4}; "F" -> {'F', -1}; anything else is a custom pattern.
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
    int n = std::snprintf(nullptr, 0, spec, precision, value);
    if (n <= 0) return "0";
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), spec, precision, value);
    return std::string(buf.data(), static_cast<size_t>(n));
}

// A non-negative decimal number split at its point.
struct Decimal {
    std::string whole;     // no leading zeros; empty for zero
    std::string fraction;  // exactly the digits asked for
};

Decimal SplitFixed(const std::string& text) {
    Decimal d;
    auto dot = text.find('.');
    d.whole = text.substr(0, dot);
    if (dot != std::string::npos) d.fraction = text.substr(dot + 1);
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : d.whole.substr(nz);
    return d;
}

// |value| with `decimals` digits after the point, rounded to nearest.
Decimal FixedOfDouble(double value, int decimals) {
    return SplitFixed(Printf("%.*f", decimals, std::fabs(value)));
}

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

// Scientific parts of a value: significant digits (first one non-zero unless the value is zero)
// and the decimal exponent of the first digit.
struct Scientific {
    std::string digits;
    int exponent = 0;
};

Scientific ParseScientific(const std::string& text) {
    // text like "1.2345e+02" or "1e-07"
    Scientific s;
    size_t e = text.find_first_of("eE");
    for (size_t i = 0; i < e && i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') s.digits += text[i];
    if (e != std::string::npos) {
        int exp = 0;
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp);
        s.exponent = exp;
    }
    return s;
}

template <class F>
Scientific ShortestOf(F value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return ParseScientific(std::string(buf, r.ptr));
}

Scientific RoundedOf(double value, int significant) {
    return ParseScientific(Printf("%.*e", std::max(significant - 1, 0), std::fabs(value)));
}

void TrimTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string ExponentText(char letter, int exponent, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

// General layout: fixed notation when -5 < exponent < limit, else "d.dddE+xx".
std::string LayoutGeneral(bool negative, Scientific s, int limit, char expLetter) {
    TrimTrailingZeros(s.digits);
    std::string out = negative ? "-" : "";
    if (s.digits == "0") return "0";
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

std::string LayoutExponential(bool negative, double value, int decimals, char letter) {
    Scientific s = ParseScientific(Printf("%.*e", decimals, std::fabs(value)));
    std::string out = negative ? "-" : "";
    out += s.digits.substr(0, 1);
    if (decimals > 0) out += "." + s.digits.substr(1);
    return out + ExponentText(letter, s.exponent, 3);
}

// ---- custom numeric patterns ("0.00", "#,##0", "0%", "00-00") ----

struct Pattern {
    struct Token {
        enum Kind { Literal, Zero, Hash, Point } kind;
        std::string text;  // literal text
    };
    std::vector<Token> tokens;
    int wholePlaceholders = 0;
    int minWhole = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool grouping = false;
    int powerOfTen = 0;  // +2 per '%', -3 per scaling comma
};

std::vector<std::string> SplitSections(std::string_view format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
            sections.back() += c;
        } else if (c == '\\' && i + 1 < format.size()) {
            sections.back() += c;
            sections.back() += format[++i];
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back() += c;
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

Pattern ParsePattern(const std::string& format) {
    Pattern p;
    bool afterPoint = false;
    bool seenZeroWhole = false;
    int pendingCommas = 0;  // commas since the last whole placeholder
    auto literal = [&](const std::string& text) {
        if (!p.tokens.empty() && p.tokens.back().kind == Pattern::Token::Literal)
            p.tokens.back().text += text;
        else
            p.tokens.push_back({Pattern::Token::Literal, text});
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string::npos) Bad("Unterminated quote in format: " + format);
            literal(format.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < format.size()) literal(std::string(1, format[++i]));
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.maxDecimals;
                if (c == '0') p.minDecimals = p.maxDecimals;
            } else {
                if (pendingCommas > 0 && p.wholePlaceholders > 0) p.grouping = true;
                pendingCommas = 0;
                ++p.wholePlaceholders;
                if (c == '0') seenZeroWhole = true;
                if (seenZeroWhole) ++p.minWhole;
            }
            p.tokens.push_back({c == '0' ? Pattern::Token::Zero : Pattern::Token::Hash, {}});
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                p.powerOfTen -= 3 * pendingCommas;
                pendingCommas = 0;
                p.tokens.push_back({Pattern::Token::Point, {}});
            }
        } else if (c == ',') {
            if (!afterPoint) ++pendingCommas;
        } else if (c == '%') {
            p.powerOfTen += 2;
            literal("%");
        } else {
            literal(std::string(1, c));
        }
    }
    if (!afterPoint) p.powerOfTen -= 3 * pendingCommas;
    return p;
}

std::string ApplyPattern(const Pattern& p, const Decimal& number, bool negativeSign) {
    std::string whole = number.whole;
    while (static_cast<int>(whole.size()) < p.minWhole) whole.insert(whole.begin(), '0');
    std::string fraction = number.fraction;
    while (static_cast<int>(fraction.size()) > p.minDecimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string out = negativeSign ? "-" : "";
    int n = p.wholePlaceholders;
    int extra = static_cast<int>(whole.size()) - n;
    int wholeIndex = 0, fracIndex = 0;
    bool afterPoint = false;
    for (const auto& t : p.tokens) {
        switch (t.kind) {
            case Pattern::Token::Literal:
                out += t.text;
                break;
            case Pattern::Token::Point:
                afterPoint = true;
                if (n == 0) out += whole;  // no whole placeholders: the whole digits still show
                if (!fraction.empty()) out += '.';
                break;
            case Pattern::Token::Zero:
            case Pattern::Token::Hash:
                if (afterPoint) {
                    if (fracIndex < static_cast<int>(fraction.size()))
                        out += fraction[static_cast<size_t>(fracIndex)];
                    ++fracIndex;
                } else if (p.grouping) {
                    if (wholeIndex == 0 && !whole.empty()) out += Group(whole);
                    ++wholeIndex;
                } else {
                    if (wholeIndex == 0 && extra > 0) out += whole.substr(0, static_cast<size_t>(extra));
                    int pos = extra + wholeIndex;
                    if (pos >= 0 && pos < static_cast<int>(whole.size()))
                        out += whole[static_cast<size_t>(pos)];
                    ++wholeIndex;
                }
                break;
        }
    }
    return out;
}

// Picks the section for the value's sign and formats. `make` gives |value| * 10^power at a number of
// decimals.
template <class Make>
std::string FormatCustom(std::string_view format, bool negative, bool zero, Make&& make) {
    auto sections = SplitSections(format);
    size_t index = 0;
    if (zero && sections.size() >= 3 && !sections[2].empty())
        index = 2;
    else if (negative && sections.size() >= 2 && !sections[1].empty())
        index = 1;
    Pattern p = ParsePattern(sections[index]);
    Decimal d = make(p.maxDecimals, p.powerOfTen);
    bool sign = negative && index == 0 && !IsZero(d);
    return ApplyPattern(p, d, sign);
}

std::string DoubleCustom(double value, std::string_view format) {
    return FormatCustom(format, value < 0, value == 0, [&](int decimals, int power) {
        return FixedOfDouble(value * std::pow(10.0, power), decimals);
    });
}

std::string DigitsCustom(bool negative, const std::string& digits, double approx, std::string_view format) {
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    return FormatCustom(format, negative, zero, [&](int decimals, int power) {
        if (power >= 0) return FixedOfDigits(digits + std::string(static_cast<size_t>(power), '0'), decimals);
        return FixedOfDouble(approx * std::pow(10.0, power), decimals);
    });
}

// ---- integers ----

std::string Hex(std::uint64_t bits, bool upper, int minDigits) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    while (static_cast<int>(out.size()) < minDigits) out.insert(out.begin(), '0');
    return out;
}

std::string FormatDigits(bool negative, const std::string& digits, std::uint64_t bits,
                         std::string_view format) {
    double approx = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), approx);
    if (negative) approx = -approx;
    StandardFormat f;
    if (format.empty()) return (negative ? "-" : "") + digits;
    if (!ParseStandard(format, f)) return DigitsCustom(negative, digits, approx, format);
    switch (Upper(f.letter)) {
        case 'G':
            if (f.precision <= 0 || static_cast<int>(digits.size()) <= f.precision)
                return (negative ? "-" : "") + digits;
            return LayoutGeneral(negative, RoundedOf(approx, f.precision), f.precision,
                                 f.letter == 'g' ? 'e' : 'E');
        case 'D': {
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
            return JoinFixed(negative, FixedOfDigits(digits + "00", f.precision < 0 ? 2 : f.precision),
                             true) +
                   " %";
        case 'X':
            return Hex(bits, f.letter == 'X', f.precision);
        default:
            Bad("Format specifier was invalid: " + std::string(format));
    }
}

// ---- reals ----

template <class F>
std::string FormatReal(F value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    bool negative = std::signbit(value) && value != 0;
    double v = static_cast<double>(value);
    StandardFormat f;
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

// ---- time spans ----

std::string Pad(std::int64_t value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

std::string FractionDigits(std::int64_t ticksOfSecond, int count, bool trim) {
    std::string all = Pad(ticksOfSecond, 7).substr(0, static_cast<size_t>(count));
    if (trim)
        while (!all.empty() && all.back() == '0') all.pop_back();
    return all;
}

std::string TimeSpanCustom(Engine::TimeSpan span, std::string_view format) {
    std::int64_t ticks = span.Ticks();
    std::uint64_t abs = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::int64_t days =
        static_cast<std::int64_t>(abs / static_cast<std::uint64_t>(Engine::TimeSpan::TicksPerDay));
    auto part = [&](std::int64_t per, std::int64_t mod) {
        return static_cast<std::int64_t>(abs / static_cast<std::uint64_t>(per) %
                                         static_cast<std::uint64_t>(mod));
    };
    std::int64_t hours = part(Engine::TimeSpan::TicksPerHour, 24);
    std::int64_t minutes = part(Engine::TimeSpan::TicksPerMinute, 60);
    std::int64_t seconds = part(Engine::TimeSpan::TicksPerSecond, 60);
    std::int64_t fraction =
        static_cast<std::int64_t>(abs % static_cast<std::uint64_t>(Engine::TimeSpan::TicksPerSecond));

    if (format.size() == 2 && format[0] == '%') format.remove_prefix(1);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run > 8) Bad("Invalid time span format: " + std::string(format));
                out += Pad(days, static_cast<int>(run));
                break;
            case 'h':
            case 'm':
            case 's':
                if (run > 2) Bad("Invalid time span format: " + std::string(format));
                out += Pad(c == 'h' ? hours : (c == 'm' ? minutes : seconds), static_cast<int>(run));
                break;
            case 'f':
            case 'F':
                if (run > 7) Bad("Invalid time span format: " + std::string(format));
                out += FractionDigits(fraction, static_cast<int>(run), c == 'F');
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) Bad("Unterminated quote in time span format");
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size()) Bad("Invalid time span format: " + std::string(format));
                out += format[i + 1];
                i += 2;
                continue;
            default:
                Bad("Invalid time span format: " + std::string(format));
        }
        i += run;
    }
    return out;
}

}  // namespace

const FormatProvider& FormatProvider::Invariant() {
    static const FormatProvider invariant;
    return invariant;
}

std::string FormatInteger(std::int64_t value, std::string_view format) {
    bool negative = value < 0;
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

std::string FormatDateTime(const Engine::DateTime& value, std::string_view format) {
    if (format.empty()) return value.ToString("MM/dd/yyyy HH:mm:ss");
    if (format.size() == 1) {
        switch (format[0]) {
            case 'd':
                return value.ToString("MM/dd/yyyy");
            case 'D':
                return value.ToString("dddd, dd MMMM yyyy");
            case 't':
                return value.ToString("HH:mm");
            case 'T':
                return value.ToString("HH:mm:ss");
            case 'g':
                return value.ToString("MM/dd/yyyy HH:mm");
            case 'G':
                return value.ToString("MM/dd/yyyy HH:mm:ss");
            case 'f':
                return value.ToString("dddd, dd MMMM yyyy HH:mm");
            case 'F':
                return value.ToString("dddd, dd MMMM yyyy HH:mm:ss");
            case 'M':
            case 'm':
                return value.ToString("MMMM dd");
            case 'Y':
            case 'y':
                return value.ToString("yyyy MMMM");
            case 'R':
            case 'r':
                return value.ToString("ddd, dd MMM yyyy HH':'mm':'ss 'GMT'");
            case 'O':
            case 'o':
            case 's':
            case 'u':
                return value.ToString(format);
            default:
                Bad("Invalid date format: " + std::string(format));
        }
    }
    if (format.size() == 2 && format[0] == '%') return value.ToString(format.substr(1));
    return value.ToString(format);
}

std::string FormatTimeSpan(Engine::TimeSpan value, std::string_view format) {
    if (format.empty() || format == "c" || format == "t" || format == "T") return value.ToString();
    if (format == "g" || format == "G") {
        std::int64_t ticks = value.Ticks();
        bool negative = ticks < 0;
        std::string body =
            TimeSpanCustom(value, format == "g" ? "h\\:mm\\:ss" : "dd\\:hh\\:mm\\:ss\\.fffffff");
        std::string out = negative ? "-" : "";
        if (format == "g") {
            std::string days = TimeSpanCustom(value, "%d");
            if (days != "0") out += days + ":";
            out += body;
            std::string fraction = TimeSpanCustom(value, "FFFFFFF");
            if (!fraction.empty()) out += "." + fraction;
            return out;
        }
        std::string days = TimeSpanCustom(value, "%d");
        return out + days + body.substr(body.find(':'));
    }
    return TimeSpanCustom(value, format);
}

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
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

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    auto fail = [&] { Bad("Input string was not in a correct format: \"" + std::string(format) + "\""); };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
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
            if (index > 1000000) fail();
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        // alignment
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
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
            size_t start = ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') fail();
                ++i;
            }
            valueFormat = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') fail();
        ++i;
        if (index >= args.size())
            Bad("Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument "
                "list.");
        std::string text = args[index].ToString(valueFormat);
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
