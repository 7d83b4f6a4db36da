#pragma once
// JSON form of any type with a Fields list (Reflection.h), built on nlohmann::ordered_json.
//
// Writing: members in field order; empty optionals and null pointers are left out (inside arrays
// and maps they are written as null); a pointer back to a record that is being written is left
// out too. Enums are names when JsonOptions::enumsAsNames is set (the pretty form) and numbers
// otherwise (the compact form); enum map keys are always names. Floats are written with the
// fewest digits that read back to the same float. NaN and infinities become the strings "NaN",
// "Infinity" and "-Infinity", which read back to the same values. Dates are written in UTC in the
// round-trip form (a Local date is converted, an Unspecified one is taken as UTC already); time
// spans in the constant form "[-][d.]hh:mm:ss[.fffffff]". Maps are objects keyed by the key's
// text.
//
// Reading: members matched by name, unknown members ignored, missing members keep their current
// values, and a null member counts as missing except that it clears optionals and pointers.
// Arrays and maps are replaced as a whole. Enums accept a declared name or number; dates any ISO
// 8601 text, kept as UTC (no zone counts as UTC). The first wrong type, bad enum, unparsable date
// or out-of-range number stops the read with "field.path[2].name: message"; what was read before
// it stays in the target, so read into a fresh object.
//
// The tolerant read (JsonReadOptions::tolerant, for saved records) goes on instead: a member that
// cannot be read keeps its current value (read into a fresh object, that is its default), an array
// element takes the element type's default, a map entry with an unreadable key is left out, and an
// integer or float beyond its type's range takes the nearest bound. Each is listed in
// JsonReadResult::issues with its path. Only a wrong kind of value at the root fails the read.
// In both modes a number outside its field's range (FieldRange, Reflection.h) is put at the
// nearest bound and listed in issues.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serialization/Enum.h"
#include "engine/serialization/Reflection.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Engine {

using JsonValue = nlohmann::ordered_json;

struct JsonOptions {
    bool enumsAsNames = true;
};

struct JsonReadOptions {
    bool tolerant = false;
};

// A member that was not read as written.
struct JsonReadIssue {
    std::string path;       // "inventory.wallet.gold", "carsData[2].carName"
    std::string message;    // what was wrong and what was done
    bool repaired = false;  // set to the nearest valid value (else it kept its default)
};

struct JsonReadResult {
    bool ok = true;
    // "path: message" for a value that does not fit its field; "line L, column C: message" for
    // malformed text.
    std::string error;
    // Where malformed text went wrong: 0-based byte offset, 1-based line and column (the column
    // counts characters). All zero for other errors.
    std::size_t offset = 0, line = 0, column = 0;
    // Members defaulted or repaired (see the top of this file).
    std::vector<JsonReadIssue> issues;

    explicit operator bool() const { return ok; }
};

namespace Json::Detail {

template <class T, template <class...> class Template>
inline constexpr bool kIs = false;
template <template <class...> class Template, class... A>
inline constexpr bool kIs<Template<A...>, Template> = true;
template <class T>
inline constexpr bool kIsArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;
template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                  !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
template <class T>
concept Pointer = kIs<T, std::shared_ptr> || kIs<T, std::unique_ptr>;

// A type with a JSON form of its own (for example a reference written as a name):
//     JsonValue ToJsonValue() const;  bool FromJsonValue(const JsonValue&, std::string& error);
template <class T>
concept CustomJson = requires(const T& c, T& m, const nlohmann::ordered_json& j, std::string& e) {
    { c.ToJsonValue() } -> std::convertible_to<nlohmann::ordered_json>;
    { m.FromJsonValue(j, e) } -> std::convertible_to<bool>;
};

struct WriteContext {
    JsonOptions options;
    std::vector<const void*> open;  // records being written, innermost last
};

class ReadContext {
public:
    explicit ReadContext(bool tolerant = false) : tolerant_(tolerant) {}

    void Push(std::string_view name) { path_.push_back({name, 0}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, index}); }
    void Pop() { path_.pop_back(); }
    // Records the error at the current path (in the tolerant read: an issue, and the read goes
    // on); returns false for use in return statements.
    bool Fail(std::string_view message);
    // Records a value put at the nearest valid one.
    void Repaired(std::string_view message);
    bool failed() const { return failed_; }
    bool tolerant() const { return tolerant_; }
    // The range of the member being read; null outside ranged members and inside records.
    const FieldRange* range() const { return range_; }
    const FieldRange* SetRange(const FieldRange* range) { return std::exchange(range_, range); }
    JsonReadResult Result() const;

private:
    struct Step {
        std::string_view name;  // empty for an array index
        std::size_t index;
    };
    std::string PathText() const;

    std::vector<Step> path_;
    bool tolerant_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<JsonReadIssue> issues_;
    const FieldRange* range_ = nullptr;
};

// Non-template parts, in Json.cpp.
JsonValue WriteFloat(float value);
// Doubles from here up round to infinity as floats: the largest float plus half its last step.
inline constexpr double kFloatRoundingLimit =
    static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
JsonValue WriteDouble(double value);
JsonValue WriteDate(const DateTime& value);
bool ReadDouble(const JsonValue& j, double& out, ReadContext& ctx);
// Puts a number outside ctx.range() at its nearest bound; false for NaN, which has none.
bool ApplyRange(double& value, ReadContext& ctx);
// An integral number within [min, max], returned as the bits of its two's complement.
bool ReadInteger(const JsonValue& j, std::int64_t min, std::uint64_t max, std::uint64_t& bits,
                 ReadContext& ctx);
bool ReadDate(const JsonValue& j, DateTime& out, ReadContext& ctx);
bool ReadTimeSpan(const JsonValue& j, TimeSpan& out, ReadContext& ctx);

template <class T>
JsonValue WriteValue(const T& value, WriteContext& ctx);
template <class T>
bool ReadValue(const JsonValue& j, T& out, ReadContext& ctx);

template <NamedEnum E>
JsonValue WriteEnum(E value, bool asName) {
    if (asName)
        if (auto name = EnumName(value); !name.empty()) return std::string(name);
    return static_cast<std::underlying_type_t<E>>(value);
}

template <class E>
bool ReadEnum(const JsonValue& j, E& out, ReadContext& ctx) {
    std::optional<E> value;
    if (j.is_string()) {
        value = EnumFromString<E>(j.get_ref<const std::string&>());
        if (!value) return ctx.Fail("unknown enum name \"" + j.get<std::string>() + "\"");
    } else {
        using U = std::underlying_type_t<E>;
        std::uint64_t bits = 0;
        if (!j.is_number()) return ctx.Fail("expected an enum name or number");
        if (!ReadInteger(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), bits, ctx))
            return false;
        value = EnumFromInteger<E>(static_cast<U>(bits));
        if (!value) return ctx.Fail(j.dump() + " is not a value of the enum");
    }
    out = *value;
    return true;
}

template <class K>
std::string KeyToString(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return EnumToString(key);
    else if constexpr (Integer<K>)
        return std::to_string(key);
    else
        static_assert(kAlwaysFalse<K>, "map keys must be strings, integers or named enums");
}

template <class K>
bool KeyFromString(const std::string& text, K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        auto v = EnumFromString<K>(text);
        if (v) key = *v;
        return v.has_value();
    } else {
        const char* end = text.data() + text.size();
        auto r = std::from_chars(text.data(), end, key);
        return r.ec == std::errc() && r.ptr == end;
    }
}

struct FieldWriter {
    JsonValue& object;
    WriteContext& ctx;

    template <class F>
    void operator()(const char* name, const F& field) {
        JsonValue v = WriteValue(field, ctx);
        if (!v.is_null()) object.emplace(name, std::move(v));
    }
    template <class F>
    void operator()(const char* name, const F& field, FieldRange) {
        (*this)(name, field);
    }
};

struct FieldReader {
    const JsonValue& object;
    ReadContext& ctx;

    template <class F>
    void operator()(const char* name, F& field) {
        Read(name, field, nullptr);
    }
    template <class F>
    void operator()(const char* name, F& field, FieldRange range) {
        Read(name, field, &range);
    }
    template <class F>
    void Read(const char* name, F& field, const FieldRange* range) {
        if (ctx.failed()) return;
        auto it = object.find(name);
        if (it == object.end()) return;
        ctx.Push(name);
        const FieldRange* outer = ctx.SetRange(range);
        ReadValue(*it, field, ctx);
        ctx.SetRange(outer);
        ctx.Pop();
    }
};

template <class T>
JsonValue WriteValue(const T& value, WriteContext& ctx) {
    if constexpr (std::is_same_v<T, JsonValue> || std::is_same_v<T, bool> || Integer<T> ||
                  std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "declare the enum's names with ENGINE_ENUM");
        return WriteEnum(value, ctx.options.enumsAsNames);
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return WriteDouble(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return WriteDate(value);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        return value.ToString();
    } else if constexpr (kIs<T, std::optional>) {
        return value ? WriteValue(*value, ctx) : JsonValue();
    } else if constexpr (Pointer<T>) {
        for (const void* open : ctx.open)
            if (open == value.get()) return JsonValue();
        return value ? WriteValue(*value, ctx) : JsonValue();
    } else if constexpr (kIs<T, std::vector> || kIsArray<T>) {
        JsonValue array = JsonValue::array();
        for (const auto& element : value) array.push_back(WriteValue(element, ctx));
        return array;
    } else if constexpr (kIs<T, std::map>) {
        JsonValue object = JsonValue::object();
        for (const auto& [key, element] : value) object.emplace(KeyToString(key), WriteValue(element, ctx));
        return object;
    } else if constexpr (CustomJson<T>) {
        return value.ToJsonValue();
    } else if constexpr (HasFields<T>) {
        ctx.open.push_back(&value);
        JsonValue object = JsonValue::object();
        FieldWriter writer{object, ctx};
        VisitFields(writer, const_cast<T&>(value));  // Fields only hands out references
        ctx.open.pop_back();
        return object;
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this type: give it a Fields list");
    }
}

template <class T>
bool ReadValue(const JsonValue& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = j;
        return true;
    } else if constexpr (kIs<T, std::optional>) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        const bool had = out.has_value();
        if (!had) out.emplace();
        if (ReadValue(j, *out, ctx)) return true;
        if (!had) out.reset();  // keeps its default: absent
        return false;
    } else if constexpr (Pointer<T>) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        auto fresh = std::make_unique<typename T::element_type>();
        if (!ReadValue(j, *fresh, ctx)) return false;
        out = std::move(fresh);
        return true;
    } else {
        if (j.is_null()) return true;  // counts as a missing member
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return ctx.Fail("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(NamedEnum<T>, "declare the enum's names with ENGINE_ENUM");
            return ReadEnum(j, out, ctx);
        } else if constexpr (Integer<T>) {
            std::uint64_t bits = 0;
            if (!ReadInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), bits, ctx))
                return false;
            T value = static_cast<T>(bits);
            if (const FieldRange* range = ctx.range()) {
                double d = static_cast<double>(value);
                if (d < range->min || d > range->max) {
                    ApplyRange(d, ctx);
                    value = d <= static_cast<double>(std::numeric_limits<T>::min())
                                ? std::numeric_limits<T>::min()
                            : d >= static_cast<double>(std::numeric_limits<T>::max())
                                ? std::numeric_limits<T>::max()
                                : static_cast<T>(d);
                }
            }
            out = value;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            double d = 0;
            if (!ReadDouble(j, d, ctx)) return false;
            if (std::is_same_v<T, float> && std::isfinite(d) &&
                std::fabs(d) > std::numeric_limits<float>::max()) {
                // The shortest text of the largest float (3.4028235e+38) reads as a double a little
                // above it: whatever rounds to that float is that float.
                if (std::fabs(d) >= kFloatRoundingLimit) {
                    if (!ctx.tolerant()) return ctx.Fail(j.dump() + " is out of range for a float");
                    ctx.Repaired(j.dump() + " is out of range for a float; set to the nearest float");
                }
                d = std::copysign(static_cast<double>(std::numeric_limits<float>::max()), d);
            }
            if (ctx.range() && !ApplyRange(d, ctx)) return false;
            out = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return ctx.Fail("expected a string");
            out = j.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return ReadDate(j, out, ctx);
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            return ReadTimeSpan(j, out, ctx);
        } else if constexpr (kIs<T, std::vector>) {
            if (!j.is_array()) return ctx.Fail("expected an array");
            T result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type element{};
                ctx.PushIndex(i);
                bool ok = ReadValue(j[i], element, ctx);
                ctx.Pop();
                if (!ok && !ctx.tolerant()) return false;
                if (!ok) element = typename T::value_type{};
                result.push_back(std::move(element));
            }
            out = std::move(result);
        } else if constexpr (kIsArray<T>) {
            if (!j.is_array()) return ctx.Fail("expected an array");
            if (j.size() > out.size() && !ctx.tolerant())
                return ctx.Fail("expected at most " + std::to_string(out.size()) + " elements");
            if (j.size() > out.size())
                ctx.Fail("expected at most " + std::to_string(out.size()) +
                         " elements; the rest is left out");
            for (std::size_t i = 0; i < std::min(j.size(), out.size()); ++i) {
                ctx.PushIndex(i);
                bool ok = ReadValue(j[i], out[i], ctx);
                ctx.Pop();
                if (!ok && !ctx.tolerant()) return false;
            }
        } else if constexpr (kIs<T, std::map>) {
            if (!j.is_object()) return ctx.Fail("expected an object");
            T result;
            for (auto it = j.begin(); it != j.end(); ++it) {
                typename T::key_type key{};
                typename T::mapped_type element{};
                ctx.Push(it.key());
                const bool keyOk = KeyFromString(it.key(), key);
                bool ok =
                    keyOk ? ReadValue(it.value(), element, ctx)
                          : ctx.Fail(ctx.tolerant() ? "invalid key; the entry is left out" : "invalid key");
                ctx.Pop();
                if (!ok && !ctx.tolerant()) return false;
                if (!keyOk) continue;
                if (!ok) element = typename T::mapped_type{};
                result.insert_or_assign(std::move(key), std::move(element));
            }
            out = std::move(result);
        } else if constexpr (CustomJson<T>) {
            std::string error;
            if (!out.FromJsonValue(j, error)) return ctx.Fail(error);
        } else if constexpr (HasFields<T>) {
            if (!j.is_object()) return ctx.Fail("expected an object");
            FieldReader reader{j, ctx};
            const FieldRange* outer = ctx.SetRange(nullptr);  // a record's members carry their own
            VisitFields(reader, out);
            ctx.SetRange(outer);
            return !ctx.failed();
        } else {
            static_assert(kAlwaysFalse<T>, "no JSON form for this type: give it a Fields list");
        }
        return true;
    }
}

}  // namespace Json::Detail

namespace Json {

template <class T>
JsonValue Write(const T& value, const JsonOptions& options = {}) {
    Detail::WriteContext ctx{options, {}};
    return Detail::WriteValue(value, ctx);
}

// Text of a JSON value; indent < 0 gives one line without blanks. Invalid UTF-8 in strings is
// replaced by U+FFFD instead of failing.
std::string Dump(const JsonValue& json, int indent = -1);

// Indented by two blanks, enums as names: saved files and verbose logs.
template <class T>
std::string ToPretty(const T& value) {
    return Dump(Write(value, {.enumsAsNames = true}), 2);
}

// One line, enums as numbers: breadcrumbs and request bodies.
template <class T>
std::string ToCompact(const T& value) {
    return Dump(Write(value, {.enumsAsNames = false}));
}

template <class T>
JsonReadResult Read(const JsonValue& json, T& out, const JsonReadOptions& options = {}) {
    Detail::ReadContext ctx(options.tolerant);
    const bool ok = Detail::ReadValue(json, out, ctx);
    JsonReadResult result = ctx.Result();
    // The tolerant read fails only when the root itself is of the wrong kind.
    if (options.tolerant && !ok && result.ok && !result.issues.empty() && result.issues.back().path.empty()) {
        result.ok = false;
        result.error = result.issues.back().message;
        result.issues.pop_back();
    }
    return result;
}

// Parses text (a UTF-8 byte order mark is skipped). Nesting deeper than 512 levels is refused.
JsonReadResult Parse(std::string_view text, JsonValue& out);

template <class T>
JsonReadResult FromString(std::string_view text, T& out) {
    JsonValue json;
    if (JsonReadResult r = Parse(text, json); !r) return r;
    return Read(json, out);
}

}  // namespace Json
}  // namespace Engine
