// Custom numeric patterns ("0.00", "#,##0", "0%", "00-00"): digit placeholders, the point,
// grouping and scaling commas, percent, quoted and escaped literals, and ';' sections for negative
// values and zero.
#include <cmath>
#include <string>
#include <vector>

#include "core/text/FormatParts.h"

namespace Pellucor::FormatParts {

namespace {

// One parsed section, ready to be applied to any number. For "#,##0.0#" there are 4 whole
// placeholders, minWhole 1, maxDecimals 2, minDecimals 1, and grouping is on.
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

// Cuts at ';' outside quotes and escapes. Quote marks and backslashes stay in the pieces because
// ParsePattern interprets them again. There is at least one section, and "0;;" gives three, the
// last two empty.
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

// Reads one section from left to right. What a comma means depends on what follows it: a later
// whole placeholder makes it a grouping comma, while the point or the end of the section makes it
// a scaling comma. "0,," therefore has powerOfTen -6 and shows 12345678 as "12".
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
                // The last '0' sets the minimum, so a '#' before it is forced too: "0.#0" needs
                // two decimals.
                if (c == '0') p.minDecimals = p.maxDecimals;
            } else {
                if (pendingCommas > 0 && p.wholePlaceholders > 0) p.grouping = true;
                pendingCommas = 0;
                ++p.wholePlaceholders;
                if (c == '0') seenZeroWhole = true;
                // Every whole placeholder from the first '0' on counts, so "#0#" pads to two
                // digits.
                if (seenZeroWhole) ++p.minWhole;
            }
            p.tokens.push_back({c == '0' ? Pattern::Token::Zero : Pattern::Token::Hash, {}});
        } else if (c == '.') {
            // Only the first point makes a token; further ones are dropped.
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

// Walks the tokens once and fills placeholders from the number, whose fraction has maxDecimals
// digits on entry.
std::string ApplyPattern(const Pattern& p, const Decimal& number, bool negativeSign) {
    std::string whole = number.whole;
    while (static_cast<int>(whole.size()) < p.minWhole) whole.insert(whole.begin(), '0');
    std::string fraction = number.fraction;
    // Only zeros past the required decimals go: 1.500 in "0.0##" becomes "1.5".
    while (static_cast<int>(fraction.size()) > p.minDecimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string out = negativeSign ? "-" : "";
    int n = p.wholePlaceholders;
    // Digits that have no placeholder of their own; they come out ahead of the first one. 12345 in
    // "00-00" has extra 1 and gives "123-45". With fewer digits than placeholders it is negative,
    // and the leading '#' positions write nothing.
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
                // The point goes when no decimals are left, so 3 in "0.##" is "3".
                if (!fraction.empty()) out += '.';
                break;
            case Pattern::Token::Zero:
            case Pattern::Token::Hash:
                if (afterPoint) {
                    if (fracIndex < static_cast<int>(fraction.size()))
                        out += fraction[static_cast<size_t>(fracIndex)];
                    ++fracIndex;
                } else if (p.grouping) {
                    // The first whole placeholder writes the entire grouped number and the others
                    // write nothing. An empty whole part is skipped because Group would turn it
                    // into "0".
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
    // An empty or absent section falls back to the first. Zero has its own section only when there
    // are three.
    if (zero && sections.size() >= 3 && !sections[2].empty())
        index = 2;
    else if (negative && sections.size() >= 2 && !sections[1].empty())
        index = 1;
    Pattern p = ParsePattern(sections[index]);
    // The number is made only now, since its decimals and scaling come from the chosen section.
    Decimal d = make(p.maxDecimals, p.powerOfTen);
    // A negative section supplies its own marks, so -5 in "0;(0)" is "(5)". The sign also goes
    // when rounding leaves zero: -0.001 in "0.00" is "0.00".
    bool sign = negative && index == 0 && !IsZero(d);
    return ApplyPattern(p, d, sign);
}

}  // namespace

std::string DoubleCustom(double value, std::string_view format) {
    return FormatCustom(format, value < 0, value == 0, [&](int decimals, int power) {
        // Scaling comes before rounding: 0.256 in "0.0%" becomes 25.6 and then "25.6%".
        return FixedOfDouble(value * std::pow(10.0, power), decimals);
    });
}

std::string DigitsCustom(bool negative, const std::string& digits, double approx, std::string_view format) {
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    return FormatCustom(format, negative, zero, [&](int decimals, int power) {
        // Appending zeros multiplies exactly, even for whole numbers too long for a double to
        // hold. Only scaling down, which can leave a fraction, goes through approx.
        if (power >= 0) return FixedOfDigits(digits + std::string(static_cast<size_t>(power), '0'), decimals);
        return FixedOfDouble(approx * std::pow(10.0, power), decimals);
    });
}

}  // namespace Pellucor::FormatParts
