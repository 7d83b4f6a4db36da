#pragma once
// The remote-configuration service that runs on this machine: it serves the values of a JSON file
// (by default data/remote-config.json), read again on a fetch that the cache does not answer.
// Member values are kept as text: strings as they are, numbers and booleans as JSON writes them,
// objects and arrays as compact JSON. A missing or empty file configures nothing; a malformed one
// logs an error and configures nothing. Every task completes at once. A file pushes nothing, so
// no real-time notices are sent.
#include <filesystem>
#include <map>
#include <optional>

#include "platform/RemoteConfigService.h"

namespace Platform {

class RemoteConfigServiceLocal : public RemoteConfigService {
public:
    // Serves nothing (no file).
    RemoteConfigServiceLocal() = default;
    explicit RemoteConfigServiceLocal(std::filesystem::path file) : file_(std::move(file)) {}

    RemoteConfigSettings ConfigSettings() const override { return settings_; }
    Engine::Task<> SetConfigSettingsAsync(RemoteConfigSettings settings) override;
    Engine::Task<> FetchAsync() override;
    Engine::Task<> FetchAsync(Engine::TimeSpan cacheExpiration) override;
    Engine::Task<bool> ActivateAsync() override;
    RemoteConfigValues AllValues() const override { return active_; }
    RemoteConfigFetchInfo Info() const override { return info_; }
    SubscriptionId SubscribeToUpdates(UpdateListener listener) override;
    void UnsubscribeFromUpdates(SubscriptionId id) override;

    // The values of a JSON object text; nullopt when the text is not a JSON object.
    static std::optional<RemoteConfigValues> ParseValues(const std::string& text,
                                                         std::string* error = nullptr);

    const std::filesystem::path& file() const { return file_; }
    // How often the file was read.
    int fileReads() const { return fileReads_; }

private:
    Engine::Task<> Fetch(Engine::TimeSpan maximumAge);
    RemoteConfigValues ReadFile();

    std::filesystem::path file_;
    RemoteConfigSettings settings_;
    RemoteConfigValues fetched_;
    RemoteConfigValues active_;
    bool hasFetched_ = false;
    RemoteConfigFetchInfo info_;
    std::optional<Engine::DateTime> lastSuccessfulFetch_;
    std::map<SubscriptionId, UpdateListener> listeners_;
    SubscriptionId nextSubscription_ = 1;
    int fileReads_ = 0;
};

}  // namespace Platform
