/*
 * Turns separated text into a table of owned strings and reads typed values from it. Open splits
 * the text once; the Get methods then look cells up through Cell, which does the bounds checks,
 * and hand them to a parser whose empty result becomes the caller's default. The ReadNext methods
 * do the same at the shared cursor and then step right. The cursor does not wrap at the end of a
 * row, so ReadNextLine has to be called between rows. Integers and floats share Decompose, which
 * reduces the notation to digits and a point position before either conversion.
 */
#include "core/util/CSVReader.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Pellucor::Quarnvane::Utils {

namespace {

constexpr std::string_view kCurrencySign = "\xC2\xA4";  // the invariant culture's currency sign

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number taken apart: value = (-1 if negative) x 0.digits... placed so that the first
// `pointPosition` digits are the integer part (it may lie before or after the digits).
struct Number {
    bool negative = false;
    std::string digits;
    // "12.5" is stored as digits "125" with position 2, and "1e-3" as digits "1" with position -2.
    std::int64_t pointPosition = 0;
};

// Every number style of the invariant culture (see CSVReader::ParseInt).
std::optional<Number> Decompose(std::string_view text) {
    std::size_t n = 0, size = text.size();
    // Reading past the end yields a NUL, which matches none of the tested characters, so the
    // lookups below need no bounds check of their own.
    auto at = [&](std::size_t k) { return k < size ? text[k] : '\0'; };
    auto currencyAt = [&](std::size_t k) { return text.substr(k).starts_with(kCurrencySign); };

    Number number;
    bool sign = false, paren = false, currency = false;
    while (n < size && IsBlank(text[n])) ++n;
    // Two passes let a sign or opening parenthesis and a currency sign come in either order, each
    // at most once.
    for (int token = 0; token < 2; ++token) {
        if (!sign && !paren && (at(n) == '+' || at(n) == '-')) {
            sign = true;
            number.negative = at(n) == '-';
            ++n;
        } else if (!sign && !paren && at(n) == '(') {
            paren = true;
            number.negative = true;
            ++n;
        } else if (!currency && currencyAt(n)) {
            currency = true;
            n += kCurrencySign.size();
        }
    }

    bool anyDigit = false, decimal = false;
    std::int64_t integerDigits = 0;
    for (; n < size; ++n) {
        char c = text[n];
        if (IsDigit(c)) {
            anyDigit = true;
            number.digits.push_back(c);
            // Leading zeros count too, because they are also kept in digits and both must stay
            // aligned.
            if (!decimal) ++integerDigits;
        } else if (c == ',' && anyDigit && !decimal) {
            // thousands separator: ignored between integer digits
        } else if (c == '.' && !decimal) {
            decimal = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;

    std::int64_t exponent = 0;
    if (at(n) == 'e' || at(n) == 'E') {
        // k looks ahead, and n moves only once a digit is found. In "1e" the letter therefore
        // stays unread and the check for leftover text refuses the whole cell.
        std::size_t k = n + 1;
        bool negativeExponent = false;
        if (at(k) == '+' || at(k) == '-') negativeExponent = at(k++) == '-';
        if (IsDigit(at(k))) {
            // Once the cap is reached further digits are still consumed but no longer added, so a
            // very long exponent cannot overflow.
            for (; IsDigit(at(k)); ++k)
                if (exponent < 1'000'000) exponent = exponent * 10 + (at(k) - '0');  // far beyond any float
            if (negativeExponent) exponent = -exponent;
            n = k;
        }
    }

    for (int token = 0; token < 3 && n < size; ++token) {
        if (!sign && !paren && (text[n] == '+' || text[n] == '-')) {
            sign = true;
            number.negative = text[n] == '-';
            ++n;
        } else if (paren && text[n] == ')') {
            paren = false;
            ++n;
        } else if (!currency && currencyAt(n)) {
            currency = true;
            n += kCurrencySign.size();
        }
    }
    if (paren) return std::nullopt;  // an opened parenthesis must close
    while (n < size && IsBlank(text[n])) ++n;
    if (n != size) return std::nullopt;
    // For "1.5e3" this is 1 + 3 = 4 over the digits "15", which means 1500.
    number.pointPosition = integerDigits + exponent;
    return number;
}

}  // namespace

// Lines are split as views first and copied into cells only after skipping, so the finished reader
// does not depend on text staying alive. An empty text gives one row with one empty cell.
CSVReader CSVReader::Open(std::string_view text, int skipLines, char separator) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t feed = text.find('\n', start);
        lines.push_back(
            text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start));
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    if (skipLines < 0) skipLines = 0;
    if (static_cast<std::size_t>(skipLines) > lines.size())
        throw std::out_of_range("CSVReader: cannot skip " + std::to_string(skipLines) + " of " +
                                std::to_string(lines.size()) + " lines");
    // Skipping comes before the final empty line is dropped: "a\n" counts as two lines here, and
    // skipping one of them leaves no rows.
    lines.erase(lines.begin(), lines.begin() + skipLines);
    // The final line feed ends the last line instead of starting an empty one.
    if (!text.empty() && text.back() == '\n' && !lines.empty() && lines.back().empty()) lines.pop_back();

    CSVReader reader;
    reader.separator = separator;
    reader.table.reserve(lines.size());
    for (std::string_view line : lines) {
        std::vector<std::string> cells;
        std::size_t from = 0;
        while (true) {
            std::size_t cut = line.find(separator, from);
            cells.emplace_back(
                line.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
            if (cut == std::string_view::npos) break;
            from = cut + 1;
        }
        if (static_cast<int>(cells.size()) > reader.columns) reader.columns = static_cast<int>(cells.size());
        reader.table.push_back(std::move(cells));
    }
    reader.rows = static_cast<int>(reader.table.size());
    return reader;
}

// Rows may differ in length, so the column is checked against its own row and not against columns.
// The pointer refers into table and lasts only until the table changes.
const std::string* CSVReader::Cell(int line, int column) const {
    if (line < 0 || column < 0 || static_cast<std::size_t>(line) >= table.size()) return nullptr;
    const auto& row = table[static_cast<std::size_t>(line)];
    if (static_cast<std::size_t>(column) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(column)];
}

bool CSVReader::IsPositionValid(int line, int column) const {
    return Cell(line, column) != nullptr;
}

bool CSVReader::IsCurrentRowEmpty() const {
    // The row test has to come first, since it guards the index into table.
    return !HasNextLine() || IsRowEmpty(table[static_cast<std::size_t>(currentLine)]);
}

// Scans from the end and stops at the first row with content, so empty rows in between are still
// counted.
int CSVReader::RowsWithoutTrailingEmpty() const {
    std::size_t end = table.size();
    while (end > 0 && IsRowEmpty(table[end - 1])) --end;
    return static_cast<int>(end);
}

bool CSVReader::IsRowEmpty(const std::vector<std::string>& row) {
    for (const std::string& cell : row)
        if (cell.find_first_not_of("\n\r\t") != std::string::npos) return false;
    return true;
}

void CSVReader::ReadNextLine() {
    // Stops at the largest int, because signed overflow would be undefined.
    if (currentLine < std::numeric_limits<int>::max()) ++currentLine;
    currentColumn = 0;
}

void CSVReader::Skip() {
    if (currentColumn < std::numeric_limits<int>::max()) ++currentColumn;
}

std::string CSVReader::ReadNextString(std::string_view defaultValue) {
    // The value is fetched before the cursor moves; the other ReadNext methods keep the same
    // order.
    std::string value = GetString(currentLine, currentColumn, defaultValue);
    Skip();
    return value;
}

int CSVReader::ReadNextInt(int defaultValue) {
    int value = GetInt(currentLine, currentColumn, defaultValue);
    Skip();
    return value;
}

float CSVReader::ReadNextFloat(float defaultValue) {
    float value = GetFloat(currentLine, currentColumn, defaultValue);
    Skip();
    return value;
}

bool CSVReader::ReadNextBool(bool defaultValue) {
    bool value = GetBool(currentLine, currentColumn, defaultValue);
    Skip();
    return value;
}

std::string CSVReader::GetString(int line, int column, std::string_view defaultValue) const {
    const std::string* cell = Cell(line, column);
    return cell ? *cell : std::string(defaultValue);
}

int CSVReader::GetInt(int line, int column, int defaultValue) const {
    const std::string* cell = Cell(line, column);
    // A missing cell and one that does not parse give the same default, so the caller cannot tell
    // them apart.
    return cell ? ParseInt(*cell).value_or(defaultValue) : defaultValue;
}

float CSVReader::GetFloat(int line, int column, float defaultValue) const {
    const std::string* cell = Cell(line, column);
    return cell ? ParseFloat(*cell).value_or(defaultValue) : defaultValue;
}

bool CSVReader::GetBool(int line, int column, bool defaultValue) const {
    const std::string* cell = Cell(line, column);
    return cell ? ParseBool(*cell).value_or(defaultValue) : defaultValue;
}

// Works on the decimal digits without going through floating point, so no precision is lost.
// "1.50e1" has digits "150" and point 2: the digit after the point is 0 and the result is 15.
std::optional<int> CSVReader::ParseInt(std::string_view text) {
    std::optional<Number> number = Decompose(text);
    if (!number) return std::nullopt;
    const std::string& digits = number->digits;
    std::size_t first = digits.find_first_not_of('0');
    // With only zeros the exponent and the sign no longer matter.
    if (first == std::string::npos) return 0;
    std::int64_t point = number->pointPosition;
    // Every digit from the decimal point on must be 0, so the first non-zero one lies before it.
    if (point <= static_cast<std::int64_t>(first)) return std::nullopt;
    // This also bounds the loop below and keeps its sum within 64 bits, as ten digits reach at
    // most 9,999,999,999.
    if (point - static_cast<std::int64_t>(first) > 10) return std::nullopt;  // beyond any int
    // "12.5" fails here: its point is 2 and digits[2] is '5'. "12.00" passes.
    for (std::size_t k = static_cast<std::size_t>(std::max<std::int64_t>(point, 0)); k < digits.size(); ++k)
        if (digits[k] != '0') return std::nullopt;
    std::int64_t value = 0;
    // Positions beyond the stored digits count as zeros, so "12e2" with point 4 gives 1200.
    for (std::int64_t k = static_cast<std::int64_t>(first); k < point; ++k)
        value =
            value * 10 +
            (k < static_cast<std::int64_t>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);
    // Negating in 64 bits before the range test lets the smallest int through, whose magnitude
    // does not fit an int.
    if (number->negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Rebuilds the number in a plain form that std::from_chars accepts and leaves the rounding to it.
// "1,234.5" has digits "12345" and point 4, so it is converted from "12345e-1".
std::optional<float> CSVReader::ParseFloat(std::string_view text) {
    std::optional<Number> number = Decompose(text);
    if (!number) return std::nullopt;
    const std::string& digits = number->digits;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return number->negative ? -0.0f : 0.0f;
    std::string significant = digits.substr(first);
    // significant x 10^exponent, exponent counted from its last digit.
    std::int64_t exponent = number->pointPosition - static_cast<std::int64_t>(digits.size());
    std::string normal = (number->negative ? "-" : "") + significant + "e" + std::to_string(exponent);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // std::from_chars reports overflow and underflow with the same code and leaves value
    // unchanged, so the decimal magnitude decides: "1e50" gives 51 and no value, "1e-50" gives -49
    // and zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large has no value.
        std::int64_t magnitude = exponent + static_cast<std::int64_t>(significant.size());
        if (magnitude > 0) return std::nullopt;
        return number->negative ? -0.0f : 0.0f;
    }
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// NUL characters are stripped along with blanks. The result is a view into the same buffer.
std::string_view CSVReader::TrimBlanks(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\0')) text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

std::optional<bool> CSVReader::ParseBool(std::string_view text) {
    text = TrimBlanks(text);
    // Only a is lowered, so b must be passed in lower case.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            char c = a[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[k]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

// The signed min and unsigned max let one function serve signed and unsigned enum types up to 64
// bits. A magnitude above the signed maximum comes back wrapped, and ParseEnum's cast to the
// underlying type restores it.
std::optional<std::int64_t> CSVReader::ParseDecimal(std::string_view text, std::int64_t min,
                                                    std::uint64_t max) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Refuses a lone sign and a second one, as in "+-5".
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        // -magnitude >= min, computed without overflow.
        std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
        // With min -128 the limit is 128, so "-128" passes and "-129" does not. An unsigned type,
        // whose min is 0, accepts only "-0".
        if (min >= 0 ? magnitude != 0 : magnitude > limit) return std::nullopt;
        // Subtracting in unsigned arithmetic wraps to the right bit pattern even for 2^63, which
        // has no positive signed counterpart to negate.
        return magnitude == 0 ? 0 : static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > max) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace Pellucor::Quarnvane::Utils
