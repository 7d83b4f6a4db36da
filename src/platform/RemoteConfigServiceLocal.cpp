/*
 * Serves configuration values from a JSON file in separate steps: a fetch fills fetched_,
 * ActivateAsync copies that into active_, and readers see only active_. Both FetchAsync overloads
 * end in Fetch, which goes back to the file once the last fetch has reached the allowed age. File
 * problems turn into an empty set, so a fetch reports success in those cases too.
 */
#include "platform/RemoteConfigServiceLocal.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/serialization/Json.h"
#include "engine/tasks/Tasks.h"

namespace Platform {

namespace {

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros())
        .SpecifyKind(Engine::DateTimeKind::Utc);
}

}  // namespace

Engine::Task<> RemoteConfigServiceLocal::SetConfigSettingsAsync(RemoteConfigSettings settings) {
    settings_ = settings;
    return Engine::Tasks::CompletedTask();
}

Engine::Task<> RemoteConfigServiceLocal::FetchAsync() {
    // The default of 43,200,000 ms (12 hours) passes unchanged; the cap of 1e12 ms is about 31.7
    // years.
    const auto interval = settings_.minimumFetchIntervalInMilliseconds;
    // Beyond a day in milliseconds, any interval behaves the same for a local file.
    const double ms = interval > 1'000'000'000'000ull ? 1e12 : static_cast<double>(interval);
    return Fetch(Engine::TimeSpan::FromMilliseconds(ms));
}

Engine::Task<> RemoteConfigServiceLocal::FetchAsync(Engine::TimeSpan cacheExpiration) {
    return Fetch(cacheExpiration);
}

Engine::Task<> RemoteConfigServiceLocal::Fetch(Engine::TimeSpan maximumAge) {
    // One clock reading serves both the age test and the stored fetch time. With a maximum age of
    // zero, even a fetch at the same instant as the last one reads again, since the comparison is
    // strict.
    const Engine::DateTime now = UtcNow();
    // Answered from the cache while the last successful fetch is younger than the allowed age.
    if (lastSuccessfulFetch_ && now - *lastSuccessfulFetch_ < maximumAge) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        return Engine::Tasks::CompletedTask();
    }
    // The set is replaced, not merged: a key removed from the file is gone after the next
    // activation, and a missing or malformed file leads to an empty active set. Such a fetch also
    // starts a new cache period.
    fetched_ = ReadFile();
    hasFetched_ = true;
    lastSuccessfulFetch_ = now;
    info_ = {now, LastFetchStatus::Success};
    return Engine::Tasks::CompletedTask();
}

Engine::Task<bool> RemoteConfigServiceLocal::ActivateAsync() {
    // Values compare by key and text, not by source. fetched_ is copied rather than moved, so a
    // second activation without a new fetch finds both sets equal and returns false.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (changed) active_ = fetched_;
    return Engine::Tasks::FromResult(changed);
}

RemoteConfigService::SubscriptionId RemoteConfigServiceLocal::SubscribeToUpdates(UpdateListener listener) {
    // Ids count up from 1 and are not handed out again, so an outdated id cannot remove a later
    // listener.
    SubscriptionId id = nextSubscription_++;
    listeners_[id] = std::move(listener);
    return id;
}

void RemoteConfigServiceLocal::UnsubscribeFromUpdates(SubscriptionId id) {
    listeners_.erase(id);
}

RemoteConfigValues RemoteConfigServiceLocal::ReadFile() {
    if (file_.empty() || !Engine::Files::Exists(file_)) return {};
    // Counts attempts, including those that fail below; a missing file is not counted.
    ++fileReads_;
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file_, &error);
    if (!text) {
        Engine::Debug::LogError("Remote config file " + file_.string() + " could not be read: " + error);
        return {};
    }
    // Checked before parsing because blank text is not valid JSON and would be logged as
    // malformed.
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) return {};
    std::optional<RemoteConfigValues> values = ParseValues(*text, &error);
    if (!values) {
        Engine::Debug::LogError("Remote config file " + file_.string() + " is malformed (" + error +
                                "); no values are configured.");
        return {};
    }
    return *values;
}

// An empty object is a success with no values, distinct from nullopt. The error text is written
// only on failure and only if the caller passed a place for it.
std::optional<RemoteConfigValues> RemoteConfigServiceLocal::ParseValues(const std::string& text,
                                                                        std::string* error) {
    Engine::JsonValue json;
    if (Engine::JsonReadResult result = Engine::Json::Parse(text, json); !result) {
        if (error) *error = result.error;
        return std::nullopt;
    }
    if (!json.is_object()) {
        if (error) *error = "expected an object of keys";
        return std::nullopt;
    }
    RemoteConfigValues values;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const Engine::JsonValue& value = it.value();
        // A null member is left out, so its key reads as absent instead of holding the text
        // "null".
        if (value.is_null()) continue;
        std::string stored = value.is_string() ? value.get<std::string>() : Engine::Json::Dump(value);
        values.insert_or_assign(it.key(), RemoteConfigValue(std::move(stored), ValueSource::RemoteValue));
    }
    return values;
}

}  // namespace Platform
