/*
 * Checks the values of a parsed answer before they are converted. GetRequiredValue and GetValue
 * look up the key and deal with missing and null values, then pass the rest to Read, which
 * converts only after Holds accepts the type. TypeName names the expected type in the message and
 * TypeNameOf the one found.
 */
#pragma once
// Typed reads of an answer's values. A value of the wrong type raises BadResponseException naming
// the key; GetValue gives the default for a missing or null one.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/serialization/Json.h"

namespace Pellucor::Net {

class BadResponseException : public std::runtime_error {
public:
    BadResponseException(const std::string& message, std::string key)
        : std::runtime_error(message), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

namespace DictionaryExtensions {

// The type names the messages use.
const char* TypeNameOf(const Engine::JsonValue& value);
// Declared without a body, so a new type needs its own specialization here as well as a branch in
// Holds, whose last branch takes any other T for an object.
template <class T>
constexpr const char* TypeName();
template <>
constexpr const char* TypeName<std::string>() {
    return "string";
}
template <>
constexpr const char* TypeName<std::int64_t>() {
    return "int64";
}
template <>
constexpr const char* TypeName<double>() {
    return "double";
}
template <>
constexpr const char* TypeName<bool>() {
    return "bool";
}
template <>
constexpr const char* TypeName<Engine::JsonValue>() {
    return "object";
}

// Nothing is coerced: for double, 5.0 passes and 5 does not. For int64, an unsigned
// 9223372036854775808 is refused, being one above INT64_MAX, where the conversion would no longer
// keep the value.
template <class T>
bool Holds(const Engine::JsonValue& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value.is_string();
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return value.is_number_integer() &&
               !(value.is_number_unsigned() &&
                 value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX));
    else if constexpr (std::is_same_v<T, double>)
        return value.is_number_float();
    else if constexpr (std::is_same_v<T, bool>)
        return value.is_boolean();
    else
        return value.is_object();
}

template <class T>
T Read(const Engine::JsonValue& value, const std::string& key) {
    if (!Holds<T>(value))
        throw BadResponseException(std::string("Expected '") + TypeName<T>() + "' in '" + key + "' , was '" +
                                       TypeNameOf(value) + "' in the response",
                                   key);
    return value.get<T>();
}

template <class T>
T GetRequiredValue(const Engine::JsonValue& dictionary, const std::string& key) {
    // An answer that is not an object is treated as one without the key, so it raises the "is
    // required" message.
    auto it = dictionary.is_object() ? dictionary.find(key) : dictionary.end();
    if (it == dictionary.end())
        throw BadResponseException("Key '" + key + "' is required in the response", key);
    if (it->is_null()) throw BadResponseException("Key '" + key + "' is not allowed to be null", key);
    return Read<T>(*it, key);
}

// The default covers absence only; a value of the wrong type still throws.
template <class T>
T GetValue(const Engine::JsonValue& dictionary, const std::string& key, T defaultValue) {
    auto it = dictionary.is_object() ? dictionary.find(key) : dictionary.end();
    if (it == dictionary.end() || it->is_null()) return defaultValue;
    return Read<T>(*it, key);
}

}  // namespace DictionaryExtensions

}  // namespace Pellucor::Net
