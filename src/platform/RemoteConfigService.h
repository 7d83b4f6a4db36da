#pragma once
// The remote-configuration service, as the game's wrapper uses it: settings (fetch time-out and
// minimum fetch interval), fetches that may be answered from the service's cache, activation of
// the fetched values, the active values, the fetch information and real-time update notices.
//
// Values go through three stages: the service fetches them (into its fetched set), an activation
// copies the fetched set into the active set, and the game reads the active set. Every task
// completes on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/serialization/Enum.h"
#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace Platform {

struct RemoteConfigSettings {
    std::uint64_t fetchTimeoutInMilliseconds = 60'000;
    // Within this time of the last successful fetch, a regular fetch is answered from the cache.
    std::uint64_t minimumFetchIntervalInMilliseconds = 12ull * 60 * 60 * 1000;
};

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2, NoFetchYet = 3 };
ENGINE_ENUM(LastFetchStatus, Success, Failure, Pending, NoFetchYet)

// Where an active value comes from.
enum class ValueSource { StaticValue = 0, DefaultValue = 1, RemoteValue = 2 };
ENGINE_ENUM(ValueSource, StaticValue, DefaultValue, RemoteValue)

struct RemoteConfigFetchInfo {
    // Time of the last successful fetch (UTC); the minimum date-time before the first.
    Engine::DateTime fetchTime;
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
};

// One stored value, kept as text; the accessors convert it as the service does: booleans from
// "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off"/"" (any case), numbers in the invariant form.
// A text that does not convert gives false or 0; the Try accessors tell that case apart.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text, ValueSource source = ValueSource::RemoteValue)
        : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    // The number the text holds; none when it holds no number (a double may be NaN or infinite
    // when the text says so; an integer written with a fraction is cut toward zero).
    std::optional<std::int64_t> TryLongValue() const;
    std::optional<double> TryDoubleValue() const;
    // True or false when the text is one of the boolean words; none otherwise.
    std::optional<bool> TryBooleanValue() const;
    ValueSource Source() const { return source_; }

    friend bool operator==(const RemoteConfigValue& a, const RemoteConfigValue& b) {
        return a.text_ == b.text_;
    }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

// Found by any text of the key (std::less<>): getters read fixed keys without making a string.
using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

enum class RemoteConfigError {
    None = 0,
    Unknown = 1,
    ConfigUpdateStreamError = 2,
    ConfigUpdateMessageInvalid = 3,
    ConfigUpdateNotFetched = 4,
    ConfigUpdateUnavailable = 5,
};
ENGINE_ENUM(RemoteConfigError, None, Unknown, ConfigUpdateStreamError, ConfigUpdateMessageInvalid,
            ConfigUpdateNotFetched, ConfigUpdateUnavailable)

// A real-time update notice: an error, or the keys whose fetched values changed.
struct ConfigUpdateEventArgs {
    RemoteConfigError error = RemoteConfigError::None;
    std::vector<std::string> updatedKeys;
};

// The failure a fetch task carries.
class RemoteConfigException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteConfigService {
public:
    using UpdateListener = std::function<void(const ConfigUpdateEventArgs&)>;
    using SubscriptionId = std::uint64_t;

    virtual ~RemoteConfigService() = default;

    virtual RemoteConfigSettings ConfigSettings() const = 0;
    virtual Engine::Task<> SetConfigSettingsAsync(RemoteConfigSettings settings) = 0;
    // Fetches unless the last successful fetch is younger than the minimum fetch interval, in
    // which case the cached values answer.
    virtual Engine::Task<> FetchAsync() = 0;
    // The same with a maximum cache age of its own; zero always asks the source.
    virtual Engine::Task<> FetchAsync(Engine::TimeSpan cacheExpiration) = 0;
    // Makes the fetched values active; true when that changed the active set.
    virtual Engine::Task<bool> ActivateAsync() = 0;
    virtual RemoteConfigValues AllValues() const = 0;
    virtual RemoteConfigFetchInfo Info() const = 0;

    // Real-time update notices, delivered on the main thread. Unsubscribing an unknown id does
    // nothing.
    virtual SubscriptionId SubscribeToUpdates(UpdateListener listener) = 0;
    virtual void UnsubscribeFromUpdates(SubscriptionId id) = 0;
};

}  // namespace Platform
