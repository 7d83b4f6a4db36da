#pragma once
// Fields that hold one of several classes: written as a JSON object whose "$type" member names the
// class, followed by that class's own fields.
#include <memory>
#include <string>
#include <string_view>

#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane::Utils {

// The fields of value after a "$type" member naming typeName.
template <class T>
Engine::JsonValue WriteWithType(const T& value, std::string_view typeName) {
    Engine::JsonValue json = Engine::JsonValue::object();
    json["$type"] = std::string(typeName);
    // Named: iterating items() of a temporary would read a destroyed value.
    const Engine::JsonValue fields = Engine::Json::Write(value);
    for (const auto& [key, field] : fields.items()) json[key] = field;
    return json;
}

// Reads a "$type" object into out: null clears it; the class comes from Base::Create(name) and reads
// its fields with Read(json). Without "$type", defaultType is used when given. On failure out keeps
// its value and error says why; what names the kind of value in the messages.
template <class Base>
bool ReadWithType(const Engine::JsonValue& json, std::unique_ptr<Base>& out, std::string& error,
                  std::string_view what, const char* defaultType = nullptr) {
    if (json.is_null()) {
        out.reset();
        return true;
    }
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    std::string typeName = defaultType ? defaultType : "";
    auto it = json.find("$type");
    if (it != json.end() && it->is_string()) {
        typeName = it->template get<std::string>();
    } else if (it != json.end() || !defaultType) {
        error = "$type: expected the " + std::string(what) + " class name";
        return false;
    }
    std::unique_ptr<Base> fresh = Base::Create(typeName);
    if (!fresh) {
        error = "$type: unknown " + std::string(what) + " class \"" + typeName + "\"";
        return false;
    }
    if (Engine::JsonReadResult result = fresh->Read(json); !result) {
        error = result.error;
        return false;
    }
    out = std::move(fresh);
    return true;
}

}  // namespace Pellucor::Quarnvane::Utils
