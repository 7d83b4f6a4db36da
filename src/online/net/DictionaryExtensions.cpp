/*
 * Maps a JSON value to the type name printed in error messages; whatever passes none of the tests,
 * null included, is named "null".
 */
#include "online/net/DictionaryExtensions.h"

namespace Pellucor::Net::DictionaryExtensions {

const char* TypeNameOf(const Engine::JsonValue& value) {
    if (value.is_string()) return "string";
    if (value.is_number_integer()) return "int64";
    if (value.is_number_float()) return "double";
    if (value.is_boolean()) return "bool";
    if (value.is_object()) return "object";
    if (value.is_array()) return "array";
    return "null";
}

}  // namespace Pellucor::Net::DictionaryExtensions
