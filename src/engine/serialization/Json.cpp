/*
 * Converts between JSON values and C++ numbers, dates and time spans, and parses and prints JSON
 * text. The readers return false through ReadContext::Fail(), which either stores the first error
 * or, in tolerant mode, collects issues; Repaired() records a value that was adjusted and
 * accepted. The context's current path locates those messages, so it must still describe the value
 * when they are reported. Parse() works before any of this, checking nesting depth first and
 * reporting syntax errors by line and column.
 */
#include "engine/serialization/Json.h"

#include <charconv>

namespace Engine {
namespace Json::Detail {

// Steps with a name are joined by dots and the others are shown as indices: "items", 2, "name"
// becomes "items[2].name".
std::string ReadContext::PathText() const {
    std::string text;
    for (const Step& step : path_) {
        if (step.name.empty()) {
            text += '[';
            text += std::to_string(step.index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += step.name;
        }
    }
    return text;
}

// Returns false in both modes so that callers can write `return ctx.Fail(...)`. Tolerant mode
// leaves `failed_` alone, so these issues do not by themselves make Result() report failure.
// Strict mode keeps the first error, because later ones may just follow from it.
bool ReadContext::Fail(std::string_view message) {
    if (tolerant_) {
        issues_.push_back({PathText(), std::string(message), false});
        return false;
    }
    if (failed_) return false;
    failed_ = true;
    error_ = PathText();
    if (!error_.empty()) error_ += ": ";
    error_ += message;
    return false;
}

void ReadContext::Repaired(std::string_view message) {
    issues_.push_back({PathText(), std::string(message), true});
}

JsonReadResult ReadContext::Result() const {
    JsonReadResult r;
    r.ok = !failed_;
    r.error = error_;
    r.issues = issues_;
    return r;
}

namespace {

std::string NumberText(double value) {
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

bool ApplyRange(double& value, ReadContext& ctx) {
    const FieldRange* range = ctx.range();
    if (!range) return true;
    if (std::isnan(value)) return ctx.Fail("NaN is not a valid value");
    if (value >= range->min && value <= range->max) return true;
    const bool below = value < range->min;
    const double bound = below ? range->min : range->max;
    ctx.Repaired(NumberText(value) + (below ? " is below " : " is above ") + NumberText(bound) + "; set to " +
                 NumberText(bound));
    value = bound;
    return true;
}

JsonValue WriteFloat(float value) {
    if (!std::isfinite(value)) return WriteDouble(value);
    // Go through the shortest decimal form of the float so that 0.1f is written as 0.1 and not
    // as the double nearest to it.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double d = 0;
    std::from_chars(buffer, end, d);
    return d;
}

// JSON has no literal for NaN or the infinities, so they are written as the exact strings
// ReadDouble() accepts.
JsonValue WriteDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

JsonValue WriteDate(const DateTime& value) {
    // Local times are converted to UTC; other kinds are just labelled UTC, with the clock reading
    // unchanged.
    DateTime utc =
        value.Kind() == DateTimeKind::Local ? value.ToUniversalTime() : value.SpecifyKind(DateTimeKind::Utc);
    return utc.ToString("O");
}

bool ReadDouble(const JsonValue& j, double& out, ReadContext& ctx) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN")
            out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<double>::infinity();
        else
            return ctx.Fail("expected a number");
        return true;
    }
    return ctx.Fail("expected a number");
}

// One reader serves signed and unsigned targets: `min` is signed, `max` is unsigned, and `bits`
// carries the result as a 64-bit pattern. A negative value is stored in two's complement, so -1
// sets all 64 bits and the caller must convert back to its own type.
bool ReadInteger(const JsonValue& j, std::int64_t min, std::uint64_t max, std::uint64_t& bits,
                 ReadContext& ctx) {
    const bool negative = (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() < 0) ||
                          (j.is_number_float() && j.get<double>() < 0);
    auto outOfRange = [&] {
        const std::string range = "[" + std::to_string(min) + ", " + std::to_string(max) + "]";
        if (!ctx.tolerant()) return ctx.Fail(j.dump() + " is out of range " + range);
        // The nearest value the type holds.
        bits = negative ? static_cast<std::uint64_t>(min) : max;
        ctx.Repaired(j.dump() + " is out of range " + range + "; set to " +
                     (negative ? std::to_string(min) : std::to_string(max)));
        return true;
    };
    // Tested first because is_number_integer() is also true for unsigned values, and reading a
    // large one as int64 would change it.
    if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        if (u > max) return outOfRange();
        bits = u;
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        // The sign is checked before the cast, or a negative number would compare as a huge
        // unsigned one.
        if (s < min || (s >= 0 && static_cast<std::uint64_t>(s) > max)) return outOfRange();
        bits = static_cast<std::uint64_t>(s);
        return true;
    }
    if (j.is_number_float()) {
        // Whole numbers written with a fraction or exponent (5.0, 1e3) are accepted.
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return ctx.Fail("expected an integer");
        if (d < 0) {
            // Converting a double outside the target type is undefined, so the limits are tested
            // first. -2^63 fits in int64 and is let through, while 2^64 is one past the uint64
            // maximum, hence `>=` in the other branch.
            if (d < -9223372036854775808.0) return outOfRange();
            std::int64_t s = static_cast<std::int64_t>(d);
            if (s < min) return outOfRange();
            bits = static_cast<std::uint64_t>(s);
        } else {
            if (d >= 18446744073709551616.0) return outOfRange();
            std::uint64_t u = static_cast<std::uint64_t>(d);
            if (u > max) return outOfRange();
            bits = u;
        }
        return true;
    }
    return ctx.Fail("expected a number");
}

bool ReadDate(const JsonValue& j, DateTime& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a date text");
    // `out` is assigned only after parsing succeeds, so a bad text leaves the caller's value as it
    // was.
    auto date = DateTime::Parse(j.get_ref<const std::string&>());
    if (!date) return ctx.Fail("expected an ISO 8601 date, got " + j.dump());
    out = date->SpecifyKind(DateTimeKind::Utc);
    return true;
}

bool ReadTimeSpan(const JsonValue& j, TimeSpan& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a time span text");
    auto span = TimeSpan::Parse(j.get_ref<const std::string&>());
    if (!span) return ctx.Fail("expected a time span such as \"1.02:03:04.5\", got " + j.dump());
    out = *span;
    return true;
}

}  // namespace Json::Detail

namespace Json {

namespace {

constexpr int kMaxDepth = 512;

JsonReadResult SyntaxError(std::string_view text, std::size_t offset, std::string_view message) {
    JsonReadResult r;
    r.ok = false;
    r.offset = std::min(offset, text.size());
    r.line = 1;
    r.column = 1;
    for (std::size_t i = 0; i < r.offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++r.line;
            r.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
            ++r.column;
        }
    }
    r.error = "line " + std::to_string(r.line) + ", column " + std::to_string(r.column) + ": ";
    r.error += message;
    return r;
}

// Offset of the first bracket nested deeper than kMaxDepth, or npos. Keeps deep input from
// exhausting the stack in the recursive copy and dump of nlohmann's values.
std::size_t FindTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets inside
            // strings are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 512th open level is accepted; the bracket that would open the 513th is returned.
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string Dump(const JsonValue& json, int indent) {
    // Non-ASCII text is written as is, and invalid UTF-8 is replaced instead of making dump()
    // throw.
    return json.dump(indent, ' ', false, JsonValue::error_handler_t::replace);
}

JsonReadResult Parse(std::string_view text, JsonValue& out) {
    if (std::size_t deep = FindTooDeep(text); deep != std::string_view::npos)
        return SyntaxError(text, deep, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        // A throwing parse skips the assignment, so `out` keeps its old value on a syntax error.
        out = JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::parse_error& e) {
        // e.byte counts the bytes read, the offending one included.
        std::string_view message = e.what();
        // Cuts the library's prefix up to the first colon, since SyntaxError() adds its own
        // position.
        if (auto colon = message.find(": "); colon != std::string_view::npos)
            message.remove_prefix(colon + 2);
        return SyntaxError(text, e.byte > 0 ? e.byte - 1 : 0, message);
    } catch (const JsonValue::exception& e) {
        // A number too large for a double: the parser gives no position for it.
        JsonReadResult r;
        r.ok = false;
        std::string_view message = e.what();
        if (auto bracket = message.find("] "); bracket != std::string_view::npos)
            message.remove_prefix(bracket + 2);
        r.error = message;
        return r;
    }
    return {};
}

}  // namespace Json
}  // namespace Engine
