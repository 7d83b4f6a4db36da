/*
 * Plays the consent flow on this machine: an update settles the status, the form turns Required
 * into Obtained, and the answer is kept as TCF strings in the preference store. Both requests go
 * through Later, so their completions run after the call has returned. The update has to finish
 * before the form is asked for, because the form step looks at the status it left. The stored
 * strings carry an answer over to the next run until Reset deletes them.
 */
#include "platform/ConsentSdk.h"

#include <memory>
#include <string>

#include "engine/io/PreferenceStore.h"
#include "engine/tasks/Tasks.h"
#include "platform/LocalOverlays.h"

namespace Platform {
namespace {

ConsentSdk* current = nullptr;

ConsentSdk& Local() {
    static LocalConsentSdk sdk;
    return sdk;
}

// Calls back in a later frame unless the SDK is gone.
Engine::Task<void> Later(std::weak_ptr<bool> alive, std::function<void()> then) {
    co_await Engine::Tasks::Yield();
    // The lock fails once the SDK has released alive_, which keeps the raw this captured in the
    // callbacks from being used after its end.
    if (alive.lock()) then();
}

// TCF strings: ten purposes, and consent for every vendor up to the highest id the game names.
constexpr int kVendorCount = 1000;

}  // namespace

ConsentSdk& ConsentSdk::Current() {
    return current ? *current : Local();
}

void ConsentSdk::SetCurrent(ConsentSdk* sdk) {
    current = sdk;
}

LocalConsentSdk::LocalConsentSdk() : LocalConsentSdk(Settings{}) {}

LocalConsentSdk::LocalConsentSdk(Settings s) : settings(s) {}

LocalConsentSdk::~LocalConsentSdk() {
    *alive_ = false;
}

bool LocalConsentSdk::CanRequestAds() const {
    return status_ == Status::Obtained || status_ == Status::NotRequired;
}

void LocalConsentSdk::RequestConsentInfoUpdate(bool, Completion onComplete) {
    Later(alive_, [this, onComplete = std::move(onComplete)] {
        // An unreachable server leaves the status as it was, so consent obtained earlier in this
        // run still allows adverts.
        if (!settings.serverAvailable) {
            if (onComplete) onComplete(Error{2, "The consent server is not reachable"});
            return;
        }
        // A form answered in an earlier run left its strings behind: consent stays obtained.
        const bool answeredBefore = Engine::PreferenceStore::Current().HasKey(kPurposeConsentsKey);
        // With regulation Required, a stored purpose string gives Obtained and a missing one gives
        // Required. With NotRequired the stored string has no effect. A refusal, "0000000000",
        // also counts as answered, since the key's presence is what is tested.
        if (status_ != Status::Obtained)
            status_ = settings.regulation == Status::Required && answeredBefore ? Status::Obtained
                                                                                : settings.regulation;
        updated_ = true;
        if (onComplete) onComplete(std::nullopt);
    }).Forget();
}

void LocalConsentSdk::LoadAndShowConsentFormIfRequired(Completion onComplete) {
    Later(alive_, [this, onComplete = std::move(onComplete)] {
        // Unknown takes this path too: before a successful update the call completes without error
        // and shows no form.
        if (status_ != Status::Required) {
            if (onComplete) onComplete(std::nullopt);
            return;
        }
        if (settings.form == FormOutcome::Fails) {
            if (onComplete) onComplete(Error{3, "The consent form could not be loaded"});
            return;
        }
        if (!settings.overlay) {
            Grant(settings.form == FormOutcome::AcceptAll);
            if (onComplete) onComplete(std::nullopt);
            return;
        }
        std::weak_ptr<bool> alive = alive_;
        ConsentFormOverlay::Show(settings.overlayAnswerSeconds, settings.form == FormOutcome::AcceptAll,
                                 [this, alive, onComplete](std::optional<bool> accepted) {
                                     if (!alive.lock()) return;
                                     // The answer is stored first, so onComplete already sees the
                                     // new status and strings.
                                     if (accepted) Grant(*accepted);
                                     if (!onComplete) return;
                                     if (accepted)
                                         onComplete(std::nullopt);
                                     else
                                         onComplete(Error{4, "The consent form was closed unanswered"});
                                 });
    }).Forget();
}

void LocalConsentSdk::Grant(bool granted) {
    const char value = granted ? '1' : '0';
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Current();
    prefs.SetString(kPurposeConsentsKey, std::string(10, value));
    prefs.SetString(kPurposeLegitimateInterestsKey, std::string(10, value));
    prefs.SetString(kVendorConsentsKey, std::string(kVendorCount, value));
    prefs.Save();
    // Obtained means answered, not accepted: CanRequestAds turns true after a refusal as well, and
    // the refusal shows in the zeros of the strings.
    status_ = Status::Obtained;
}

void LocalConsentSdk::Reset() {
    status_ = Status::Unknown;
    updated_ = false;
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Current();
    prefs.DeleteKey(kPurposeConsentsKey);
    prefs.DeleteKey(kPurposeLegitimateInterestsKey);
    prefs.DeleteKey(kVendorConsentsKey);
    prefs.Save();
}

}  // namespace Platform
