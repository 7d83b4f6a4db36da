/*
 * Keeps a date as dateTime and as ISO text, converting between them for serialization and JSON.
 * The text is refreshed only by the hooks and by JSON input, so it can lag behind dateTime in
 * between; JSON output therefore reads dateTime.
 */
#include "core/util/SerializedDateTime.h"

namespace Pellucor::Quarnvane::Utils {

std::string SerializedDateTime::ToIsoText(Engine::DateTime value) {
    Engine::DateTime utc = value.Kind() == Engine::DateTimeKind::Utc ? value : value.ToUniversalTime();
    // The Z is a quoted literal, correct only because the value was brought to UTC first.
    return utc.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFF'Z'");
}

Engine::DateTime SerializedDateTime::FromIsoText(const std::string& text) {
    // Empty or unreadable text gives the minimum date, not an error.
    return Engine::DateTime::Parse(text).value_or(Engine::DateTime::MinValue());
}

void SerializedDateTime::OnBeforeSerialize() {
    serializedDateTime = ToIsoText(dateTime);
}

void SerializedDateTime::OnAfterDeserialize() {
    dateTime = FromIsoText(serializedDateTime);
}

Engine::JsonValue SerializedDateTime::ToJsonValue() const {
    Engine::JsonValue object = Engine::JsonValue::object();
    object["dateTime"] = Engine::Json::Detail::WriteDate(dateTime);
    return object;
}

bool SerializedDateTime::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    const Engine::JsonValue* text = nullptr;
    if (json.is_string()) {
        text = &json;
    } else if (json.is_object()) {
        // Designer data may carry the engine's text form instead of the public field.
        auto it = json.find("dateTime");
        // The second name is tried only when "dateTime" is absent, so "dateTime" wins if both
        // exist.
        if (it == json.end()) it = json.find("serializedDateTime");
        if (it != json.end()) text = &*it;
    } else if (!json.is_null()) {
        // Numbers, booleans and arrays end here with both fields unchanged.
        error = "expected an object with a \"dateTime\" member";
        return false;
    }
    // Null, an object with neither member and a member that is not a string all become empty text,
    // which still counts as success.
    serializedDateTime = text && text->is_string() ? text->get<std::string>() : std::string();
    dateTime = FromIsoText(serializedDateTime);
    // Saved dates are UTC; a text without a zone is taken as UTC, like every other saved date.
    if (dateTime.Kind() == Engine::DateTimeKind::Unspecified)
        dateTime = dateTime.SpecifyKind(Engine::DateTimeKind::Utc);
    return true;
}

}  // namespace Pellucor::Quarnvane::Utils
