#pragma once
// A remote-configuration service for tests: each call answers as scripted (succeed, fail, time out
// after the configured fetch time-out, or hold until the test completes it), optionally after a
// number of frames. Every call is recorded; real-time notices are pushed by the test.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tasks/TaskCompletionSource.h"
#include "platform/RemoteConfigService.h"

namespace Platform {

class RemoteConfigServiceFake : public RemoteConfigService {
public:
    enum class Outcome {
        Succeed,
        Fail,
        // Fails once the fetch time-out of the settings has passed in real time (fetches only).
        TimeOut,
        // Stays pending until the test completes it.
        Hold,
    };

    struct Script {
        Outcome outcome = Outcome::Succeed;
        int delayFrames = 0;  // frames before the outcome applies; 0 answers at once
    };
    Script settingsScript;
    Script fetchScript;
    Script activationScript;

    // What the source holds: a successful fetch copies it into the fetched set.
    RemoteConfigValues remoteValues;
    void SetRemoteValue(const std::string& key, std::string text) {
        remoteValues.insert_or_assign(key, RemoteConfigValue(std::move(text)));
    }

    // Recorded calls: each fetch's maximum cache age (nullopt for a regular fetch).
    std::vector<std::optional<Engine::TimeSpan>> fetchRequests;
    int settingsCalls = 0;
    int activations = 0;
    int subscribeCalls = 0;
    RemoteConfigSettings settings;

    RemoteConfigSettings ConfigSettings() const override { return settings; }
    Engine::Task<> SetConfigSettingsAsync(RemoteConfigSettings newSettings) override;
    Engine::Task<> FetchAsync() override;
    Engine::Task<> FetchAsync(Engine::TimeSpan cacheExpiration) override;
    Engine::Task<bool> ActivateAsync() override;
    RemoteConfigValues AllValues() const override { return active_; }
    RemoteConfigFetchInfo Info() const override { return info_; }
    SubscriptionId SubscribeToUpdates(UpdateListener listener) override;
    void UnsubscribeFromUpdates(SubscriptionId id) override;

    // Complete the oldest held call of that kind; false when none is held.
    bool CompleteSettings(bool success);
    bool CompleteFetch(bool success);
    bool CompleteActivation(bool success);
    std::size_t heldFetches() const { return heldFetches_.size(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Delivers a real-time notice to every listener.
    void PushUpdate(const ConfigUpdateEventArgs& args);

private:
    Engine::Task<> RunSettings(Script script);
    Engine::Task<> RunFetch(Script script);
    Engine::Task<bool> RunActivation(Script script);
    void ApplyFetch(bool success);
    bool ApplyActivation();

    RemoteConfigValues fetched_;
    RemoteConfigValues active_;
    RemoteConfigFetchInfo info_;
    std::vector<Engine::TaskCompletionSource<>> heldSettings_;
    std::vector<Engine::TaskCompletionSource<>> heldFetches_;
    std::vector<Engine::TaskCompletionSource<bool>> heldActivations_;
    std::map<SubscriptionId, UpdateListener> listeners_;
    SubscriptionId nextSubscription_ = 1;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Platform
