#include "remoteconfig/RemoteConfig.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "core/text/Format.h"
#include "engine/core/Time.h"
#include "platform/RemoteConfigServiceLocal.h"
#include "services/Analytics.h"

namespace Pellucor::Quarnvane::Analytics {

namespace {

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

const char* TaskStatusName(Engine::TaskStatus status) {
    switch (status) {
        case Engine::TaskStatus::Pending:
            return "Pending";
        case Engine::TaskStatus::Succeeded:
            return "RanToCompletion";
        case Engine::TaskStatus::Faulted:
            return "Faulted";
        case Engine::TaskStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

// The exception text of a failed task; empty when it carries none.
template <class T>
std::string ExceptionText(const Engine::Task<T>& task) {
    if (!task.IsFaulted()) return {};
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

RemoteConfig::Status FromServiceStatus(Platform::LastFetchStatus status) {
    switch (status) {
        case Platform::LastFetchStatus::Success:
            return RemoteConfig::Status::Success;
        case Platform::LastFetchStatus::Failure:
            return RemoteConfig::Status::Failure;
        case Platform::LastFetchStatus::Pending:
            return RemoteConfig::Status::Pending;
        default:
            return RemoteConfig::Status::None;
    }
}

}  // namespace

RemoteConfig::RemoteConfig() : RemoteConfig(nullptr) {}

RemoteConfig::RemoteConfig(std::unique_ptr<Platform::RemoteConfigService> service) {
    // A new wrapper starts without active values, so no sheet pointer may outlive the old one.
    Economy::ClearCache();
    SetService(std::move(service));
}

RemoteConfig::~RemoteConfig() {
    Unsubscribe();
}

void RemoteConfig::SetService(std::unique_ptr<Platform::RemoteConfigService> service) {
    Unsubscribe();
    service_ = service ? std::move(service) : std::make_unique<Platform::RemoteConfigServiceLocal>();
    if (info.isInitialized) {
        std::weak_ptr<char> alive = alive_;
        subscription_ =
            service_->SubscribeToUpdates([this, alive](const Platform::ConfigUpdateEventArgs& args) {
                if (!alive.expired()) OnConfigUpdated(args);
            });
    }
}

void RemoteConfig::Unsubscribe() {
    if (service_ && subscription_) service_->UnsubscribeFromUpdates(subscription_);
    subscription_ = 0;
}

// ---- enabling, fetching, activating ----

void RemoteConfig::Enable() {
    Platform::RemoteConfigSettings settings = service_->ConfigSettings();
    // Within 30 minutes of the last successful fetch a regular fetch is answered from the cache.
    settings.minimumFetchIntervalInMilliseconds = static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, cachedDataExpiryTime.Ticks()) / Engine::TimeSpan::TicksPerMillisecond);
    ApplySettings(service_->SetConfigSettingsAsync(settings)).Forget();
}

Engine::Task<> RemoteConfig::ApplySettings(Engine::Task<> settingsTask) {
    std::weak_ptr<char> alive = alive_;
    try {
        co_await settingsTask;
    } catch (...) {
        // The outcome is read from the task below; initialisation goes on either way.
    }
    if (alive.expired()) co_return;
    Log::RemoteConfig(Format("Config settings set status: {0}", TaskStatusName(settingsTask.Status())));
    info.isInitialized = true;
    Unsubscribe();
    subscription_ = service_->SubscribeToUpdates([this, alive](const Platform::ConfigUpdateEventArgs& args) {
        if (!alive.expired()) OnConfigUpdated(args);
    });
}

void RemoteConfig::Fetch() {
    if (!info.isInitialized) {
        LogNotInitialized();
        return;
    }
    if (info.isFetching) return;
    StartFetch(false);
}

void RemoteConfig::FetchNow() {
    if (!info.isInitialized) {
        LogNotInitialized();
        return;
    }
    if (info.isFetching) {
        // The running fetch may have been answered from the cache; fresh values are asked for as
        // soon as it completes.
        if (!forcedFetchQueued_) {
            forcedFetchQueued_ = true;
            Log::RemoteConfig("A fetch is running; fetching remote config NOW once it completes.");
        }
        return;
    }
    StartFetch(true);
}

void RemoteConfig::StartFetch(bool forced) {
    info.isFetching = true;
    // Every fetch counts as an attempt, so the periodic Update waits its spacing after it.
    info.lastFetchAttemptTime = UtcNow();
    Log::RemoteConfig(
        std::string(forced ? "Fetching remote config NOW...\n" : "Fetching remote config...\n") +
        DV::ToPrettyJson(info));
    Engine::Task<> fetch = forced ? service_->FetchAsync(Engine::TimeSpan()) : service_->FetchAsync();
    AwaitFetch(std::move(fetch)).Forget();
}

Engine::Task<> RemoteConfig::AwaitFetch(Engine::Task<> fetchTask) {
    std::weak_ptr<char> alive = alive_;
    try {
        co_await fetchTask;
    } catch (...) {
        // OnFetchCompleted reads the failure from the task.
    }
    if (alive.expired()) co_return;
    OnFetchCompleted(fetchTask);
}

void RemoteConfig::OnFetchCompleted(const Engine::Task<>& task) {
    Log::RemoteConfig(Format("OnFetchCompleted, status: {0}", TaskStatusName(task.Status())));
    if (task.IsCompletedSuccessfully()) {
        Log::RemoteConfig("Remote config received.");
        info.needsActivation = true;
        Platform::RemoteConfigFetchInfo fetchInfo = service_->Info();
        info.lastFetchTime = fetchInfo.fetchTime;
        info.lastFetchStatus = FromServiceStatus(fetchInfo.lastFetchStatus);
    } else {
        Log::CrashReportError("Remote Config service fetch failed: " + ExceptionText(task));
        info.lastFetchStatus = Status::Failure;
    }
    info.isFetching = false;

    if (forcedFetchQueued_) {
        forcedFetchQueued_ = false;
        Log::RemoteConfig("Starting the forced fetch that waited for the previous one.");
        FetchNow();
    }
}

void RemoteConfig::ActivateConfigNow() {
    // A request while an activation runs is dropped, not queued.
    if (info.lastActivationStatus == Status::Pending) return;
    info.lastActivationStatus = Status::Pending;
    AwaitActivation(service_->ActivateAsync()).Forget();
}

Engine::Task<> RemoteConfig::AwaitActivation(Engine::Task<bool> activation) {
    std::weak_ptr<char> alive = alive_;
    try {
        co_await activation;
    } catch (...) {
        // Read from the task below.
    }
    if (alive.expired()) co_return;
    if (activation.IsCompletedSuccessfully()) {
        Log::RemoteConfig("Remote config activated.");
        info.lastActivationStatus = Status::Success;
        info.needsActivation = false;
        info.lastActivationTime = UtcNow();
        // Keys that are not configured remotely are absent, so their getters give the code default.
        values = service_->AllValues();
        unreadableReported_.clear();
        Economy::ClearCache();
        // Every crash-report key, not only this one's: the locale, the economy versions and the
        // sign-in state are current from the first activation on, signed in or not.
        Analytics::UpdateCrashReportCustomKeys();
    } else {
        // The previous values stay; the next screen change tries again.
        Log::Error("Error when activating remote config, status: {0}, exception: {1}",
                   std::string(TaskStatusName(activation.Status())), ExceptionText(activation));
        info.lastActivationStatus = Status::Failure;
    }
}

void RemoteConfig::Update() {
    Engine::DateTime now = UtcNow();
    if (now - info.lastFetchAttemptTime > timeBetweenFetchAttempts) {
        info.lastFetchAttemptTime = now;
        Fetch();
    }
}

void RemoteConfig::OnConfigUpdated(const Platform::ConfigUpdateEventArgs& args) {
    if (args.error != Platform::RemoteConfigError::None) {
        Log::Error("Error occurred while listening: {0}", std::string(Engine::EnumName(args.error)));
        return;
    }
    std::string keys;
    for (const std::string& key : args.updatedKeys) {
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    Log::RemoteConfig("Auto-fetch has received a new config. Updated keys: " + keys);
    // Pushed values wait for the next activation like fetched ones.
    info.needsActivation = true;
}

void RemoteConfig::LogNotInitialized() const {
    Log::RemoteConfig("Remote config is not initialized");
}

bool RemoteConfig::IsValidKey(const std::string&, bool) {
    return true;
}

// ---- typed reads ----

std::string RemoteConfig::GetStringValue(std::string_view key, const std::string& defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second.StringValue();
}

bool RemoteConfig::GetBoolValue(std::string_view key, bool defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (std::optional<bool> value = it->second.TryBooleanValue()) return *value;
    LogUnreadable(std::string(key), it->second.StringValue(), "a boolean");
    return defaultValue;
}

int RemoteConfig::GetIntValue(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    std::optional<std::int64_t> value = it->second.TryLongValue();
    if (value && *value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max())
        return static_cast<int>(*value);
    LogUnreadable(std::string(key), it->second.StringValue(), "a 32-bit integer");
    return defaultValue;
}

float RemoteConfig::GetFloatValue(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // Not-a-number, the infinities and doubles beyond the float range mean nothing to any key.
    std::optional<double> value = it->second.TryDoubleValue();
    if (value && std::isfinite(*value) && std::fabs(*value) <= std::numeric_limits<float>::max())
        return static_cast<float>(*value);
    LogUnreadable(std::string(key), it->second.StringValue(), "a finite number");
    return defaultValue;
}

void RemoteConfig::LogUnreadable(const std::string& key, const std::string& text,
                                 const char* expected) const {
    // Once per key and activation: some getters are read every frame.
    if (!unreadableReported_.insert(key).second) return;
    Log::Warning("Remote config key {0}: '{1}' is not {2}; using the default.", key, text,
                 std::string(expected));
}

}  // namespace Pellucor::Quarnvane::Analytics
