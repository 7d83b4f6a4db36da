#pragma once
// In a data file the member "type" names the asset's class, so a definition whose own field is
// called `type` (a part type, a fuel type) is authored under another member name. These helpers
// move that member into place for reading and back out for writing.
#include <string>

#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane {

// A copy of the authored data with `authoredKey` read as the field "type"; the class name is dropped.
inline Engine::JsonValue WithOwnTypeField(const Engine::JsonValue& json, const char* authoredKey) {
    if (!json.is_object()) return json;
    Engine::JsonValue copy = json;
    copy.erase("type");
    if (auto it = copy.find(authoredKey); it != copy.end()) {
        copy["type"] = *it;
        copy.erase(authoredKey);
    }
    return copy;
}

// The written fields with "type" renamed to `authoredKey`, in the same place.
inline Engine::JsonValue WithAuthoredTypeField(const Engine::JsonValue& json, const char* authoredKey) {
    if (!json.is_object()) return json;
    Engine::JsonValue out = Engine::JsonValue::object();
    for (auto& [key, value] : json.items()) out[key == "type" ? std::string(authoredKey) : key] = value;
    return out;
}

}  // namespace Pellucor::Quarnvane
