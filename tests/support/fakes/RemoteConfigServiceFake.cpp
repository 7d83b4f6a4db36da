/*
 * Each asynchronous call is recorded first and then takes one of two paths: a held call parks a
 * completion source until the test completes it, and the others run a coroutine that waits the
 * scripted frames and then succeeds or throws. Values move through three sets: a successful fetch
 * copies the remote set to the fetched one, and activation copies the fetched set to the active
 * one that readers see. Both paths share the same apply steps, so a held call changes the state
 * just as a scripted one does, but only on completion.
 */
#include "support/fakes/RemoteConfigServiceFake.h"

#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace Platform {

namespace {

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros())
        .SpecifyKind(Engine::DateTimeKind::Utc);
}

std::exception_ptr ScriptedFailure(const char* what) {
    return std::make_exception_ptr(RemoteConfigException(what));
}

}  // namespace

Engine::Task<> RemoteConfigServiceFake::SetConfigSettingsAsync(RemoteConfigSettings newSettings) {
    ++settingsCalls;
    // Stored before the outcome is known, so the new settings stay in force even when the call
    // fails or is held.
    settings = newSettings;
    if (settingsScript.outcome == Outcome::Hold) return heldSettings_.emplace_back().Task();
    return RunSettings(settingsScript);
}

Engine::Task<> RemoteConfigServiceFake::FetchAsync() {
    fetchRequests.emplace_back(std::nullopt);
    if (fetchScript.outcome == Outcome::Hold) return heldFetches_.emplace_back().Task();
    return RunFetch(fetchScript);
}

Engine::Task<> RemoteConfigServiceFake::FetchAsync(Engine::TimeSpan cacheExpiration) {
    fetchRequests.emplace_back(cacheExpiration);
    if (fetchScript.outcome == Outcome::Hold) return heldFetches_.emplace_back().Task();
    return RunFetch(fetchScript);
}

Engine::Task<bool> RemoteConfigServiceFake::ActivateAsync() {
    ++activations;
    if (activationScript.outcome == Outcome::Hold) return heldActivations_.emplace_back().Task();
    return RunActivation(activationScript);
}

// The coroutines below test `alive` after every wait: a fake destroyed meanwhile is not touched.

Engine::Task<> RemoteConfigServiceFake::RunSettings(Script script) {
    // The coroutine keeps only a weak reference. The fake owns the single strong one, so expiry
    // means that `this` is gone and no member may be read.
    std::weak_ptr<char> alive = alive_;
    if (script.delayFrames > 0) co_await Engine::Tasks::DelayFrames(script.delayFrames);
    if (alive.expired() || script.outcome != Outcome::Succeed)
        std::rethrow_exception(ScriptedFailure("Scripted settings failure."));
}

Engine::Task<> RemoteConfigServiceFake::RunFetch(Script script) {
    std::weak_ptr<char> alive = alive_;
    if (script.delayFrames > 0) co_await Engine::Tasks::DelayFrames(script.delayFrames);
    if (alive.expired()) std::rethrow_exception(ScriptedFailure("The service went away."));
    if (script.outcome == Outcome::TimeOut) {
        // Visible through Info for as long as the time-out runs; ApplyFetch then replaces it with
        // Failure.
        info_.lastFetchStatus = LastFetchStatus::Pending;
        // Milliseconds become seconds: a setting of 1500 waits 1.5 s. The setting is read here,
        // after the scripted frames, so a change made during them counts.
        co_await Engine::Tasks::Delay(static_cast<double>(settings.fetchTimeoutInMilliseconds) / 1000.0);
        if (alive.expired()) std::rethrow_exception(ScriptedFailure("The service went away."));
        ApplyFetch(false);
        std::rethrow_exception(ScriptedFailure("The fetch timed out."));
    }
    const bool success = script.outcome == Outcome::Succeed;
    // Applied before the throw, so whoever catches the failure already finds it in Info.
    ApplyFetch(success);
    if (!success) std::rethrow_exception(ScriptedFailure("Scripted fetch failure."));
}

Engine::Task<bool> RemoteConfigServiceFake::RunActivation(Script script) {
    std::weak_ptr<char> alive = alive_;
    if (script.delayFrames > 0) co_await Engine::Tasks::DelayFrames(script.delayFrames);
    if (alive.expired() || script.outcome != Outcome::Succeed)
        std::rethrow_exception(ScriptedFailure("Scripted activation failure."));
    co_return ApplyActivation();
}

void RemoteConfigServiceFake::ApplyFetch(bool success) {
    if (success) {
        fetched_ = remoteValues;
        info_ = {UtcNow(), LastFetchStatus::Success};
    } else {
        // Only the status changes; the time of the last successful fetch and the fetched values
        // stay.
        info_.lastFetchStatus = LastFetchStatus::Failure;
    }
}

bool RemoteConfigServiceFake::ApplyActivation() {
    // Compared before the copy, so activating twice without a new fetch in between gives true at
    // most the first time.
    const bool changed = fetched_ != active_;
    active_ = fetched_;
    return changed;
}

bool RemoteConfigServiceFake::CompleteSettings(bool success) {
    if (heldSettings_.empty()) return false;
    // Taken out of the list before it is completed, because code resumed by the completion may
    // make another held call and so change the list.
    Engine::TaskCompletionSource<> source = heldSettings_.front();
    heldSettings_.erase(heldSettings_.begin());
    success ? source.SetResult() : source.SetException(ScriptedFailure("Scripted settings failure."));
    return true;
}

bool RemoteConfigServiceFake::CompleteFetch(bool success) {
    if (heldFetches_.empty()) return false;
    Engine::TaskCompletionSource<> source = heldFetches_.front();
    heldFetches_.erase(heldFetches_.begin());
    // The values are in place before the waiting code can resume, so it can activate them straight
    // away.
    ApplyFetch(success);
    success ? source.SetResult() : source.SetException(ScriptedFailure("Scripted fetch failure."));
    return true;
}

bool RemoteConfigServiceFake::CompleteActivation(bool success) {
    if (heldActivations_.empty()) return false;
    Engine::TaskCompletionSource<bool> source = heldActivations_.front();
    heldActivations_.erase(heldActivations_.begin());
    if (success)
        source.SetResult(ApplyActivation());
    else
        source.SetException(ScriptedFailure("Scripted activation failure."));
    return true;
}

RemoteConfigService::SubscriptionId RemoteConfigServiceFake::SubscribeToUpdates(UpdateListener listener) {
    ++subscribeCalls;
    SubscriptionId id = nextSubscription_++;
    listeners_[id] = std::move(listener);
    return id;
}

void RemoteConfigServiceFake::UnsubscribeFromUpdates(SubscriptionId id) {
    listeners_.erase(id);
}

void RemoteConfigServiceFake::PushUpdate(const ConfigUpdateEventArgs& args) {
    // A copy: a listener may unsubscribe while it runs.
    std::map<SubscriptionId, UpdateListener> listeners = listeners_;
    // Because the loop runs over the copy, a listener removed during this push still gets the
    // notice, and one added during it waits for the next push.
    for (auto& [id, listener] : listeners) listener(args);
}

}  // namespace Platform
