#pragma once
// The date-time value of saved records and data assets (offer start times, the daily-deal end,
// the first install date). In JSON it is an object with the one member "dateTime", a UTC date
// text; a text that is missing or does not parse reads as the minimum date-time.
#include <compare>
#include <string>

#include "engine/serialization/Json.h"
#include "engine/time/DateTime.h"

namespace Pellucor::Quarnvane::Utils {

class SerializedDateTime {
public:
    Engine::DateTime dateTime;

    SerializedDateTime() = default;
    // From a date-time: the text form is cleared until the next serialisation.
    SerializedDateTime(Engine::DateTime value) : dateTime(value) {}  // NOLINT(google-explicit-constructor)
    operator Engine::DateTime() const { return dateTime; }           // NOLINT(google-explicit-constructor)

    // Before writing: the text form = dateTime in UTC as ISO 8601 with "Z" (a value without a zone
    // counts as local time), the fraction of a second only when present, without trailing zeros.
    void OnBeforeSerialize();
    // After reading: dateTime = the text form parsed; missing or unparsable text gives MinValue.
    void OnAfterDeserialize();
    const std::string& serializedText() const { return serializedDateTime; }

    // The text form described at OnBeforeSerialize.
    static std::string ToIsoText(Engine::DateTime value);
    // The date-time of an ISO 8601 text, MinValue when it does not parse.
    static Engine::DateTime FromIsoText(const std::string& text);

    // JSON: {"dateTime": "<UTC text>"}. Reading never fails on a bad date (MinValue instead);
    // it fails only when the value is neither an object nor null.
    Engine::JsonValue ToJsonValue() const;
    bool FromJsonValue(const Engine::JsonValue& json, std::string& error);

    // Compares by the date and time.
    bool operator==(const SerializedDateTime& other) const { return dateTime == other.dateTime; }
    std::strong_ordering operator<=>(const SerializedDateTime& other) const {
        return dateTime <=> other.dateTime;
    }

    // The inspector shows and edits the date-time.
    template <class V>
    void Fields(V& v) {
        v("dateTime", dateTime);
    }

private:
    std::string serializedDateTime;
};

}  // namespace Pellucor::Quarnvane::Utils
