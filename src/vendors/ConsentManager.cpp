/*
 * Takes the player through terms, age and the GDPR consent form, then applies the result to the
 * attribution, advert and social SDKs. Resolve is the routine behind both ResolveConsent forms: it
 * asks for the terms if needed, refreshes the consent info from the server, shows the form and
 * calls UpdateConsent. One busy flag allows a single flow at a time, and CleanUp releases it on
 * each way out. Consent levels are not cached but read again from the consent SDK's status and its
 * stored strings on each query.
 */
#include "vendors/ConsentManager.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/logging/Log.h"
#include "engine/core/Component.h"
#include "engine/io/PreferenceStore.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "platform/AdMediation.h"
#include "platform/ConsentSdk.h"
#include "platform/SocialSdk.h"
#include "profile/PlayerProfile.h"
#include "remoteconfig/RemoteConfig.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/menus/ConsentPopup.h"
#include "vendors/AdManager.h"
#include "vendors/Attribution.h"

namespace Pellucor::Utils {
namespace {

using Pellucor::Log;
using Quarnvane::DV;
namespace DVAssets = Quarnvane::DVAssets;
using Quarnvane::UI::Popups::ConsentPopup;
using Quarnvane::UI::Popups::PopupLayer;
using Sdk = Platform::ConsentSdk;

// The popup writes the age that the manager reads.
static_assert(std::string_view(ConsentManager::kPlayerAgeKey) == ConsentPopup::kPlayerAgeKey);

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// Any status other than NotRequired makes doesGDPRApply true, so an undecided status gets the
// strict rules.
bool ConsentNotRequired() {
    return Sdk::Current().consentStatus() == Sdk::Status::NotRequired;
}

// A TCF string that holds other characters than "0" and "1" is not trusted: no purpose or vendor
// counts as granted (with a warning).
std::string ReadTcf(const char* key) {
    std::string value = Engine::PreferenceStore::Current().GetString(key, "");
    if (value.find_first_not_of("01") != std::string::npos) {
        Log::Warning(std::string("The consent string ") + key +
                     " holds characters other than 0 and 1; consent is treated as not given.");
        return {};
    }
    return value;
}

// Purposes count from 1 while the string counts from 0: in "1011" purpose 3 reads index 2 and is
// granted, and purpose 2 is refused. A purpose beyond the end of the string is refused. The number
// must be at least 1.
bool Granted(const std::string& purposes, int purpose) {
    return static_cast<int>(purposes.size()) >= purpose && purposes[purpose - 1] == '1';
}

// What a resolve routine shares with the callbacks it waits for; callbacks that come after the
// routine was stopped find it still alive.
struct Flow {
    Engine::Ref<ConsentPopup> popup;
    bool popupRequested = false;
    bool serverAnswered = false;
    bool serverAvailable = false;
    bool formComplete = false;
    bool formFailed = false;
};

// Clears the busy flag (and closes the popup) however the routine ends, also when its host goes
// away; then runs the caller's completion once.
struct CleanUp {
    std::shared_ptr<Flow> flow;
    std::function<void()> onComplete;
    // Becomes true only after the routine has taken the busy flag. A second routine that gives up
    // because one is running therefore does not clear the first one's flag or close its popup.
    bool owns = false;
    ~CleanUp() { Run(); }
    // The flag is released before the completion runs, so the completion may start a new flow.
    // Both owns and onComplete are reset before their work is done, so a second call has no
    // effect.
    void Run() {
        if (owns) {
            owns = false;
            if (ConsentPopup* popup = flow->popup.get()) popup->Close();
            ConsentManagerBusy() = false;
        }
        if (auto done = std::exchange(onComplete, nullptr)) done();
    }
    static bool& ConsentManagerBusy();
};

// Requests the consent popup; false when no one can show it (no channel or no listener).
bool RequestPopup(const std::shared_ptr<Flow>& flow) {
    Quarnvane::ShowPopupEventChannel* channel = DVAssets::ShowPopupEventChannel();
    if (!channel || !channel->OnEventRaised) return false;
    flow->popupRequested = true;
    // Held weakly so that a popup which opens after the flow has ended does not keep the flow
    // alive or get stored in it.
    std::weak_ptr<Flow> weak = flow;
    channel->RaiseEvent<ConsentPopup>(
        [weak](ConsentPopup& popup) {
            if (auto f = weak.lock()) f->popup = &popup;
        },
        {}, PopupLayer::AboveAll, false);
    return true;
}

// Waits until the flag is set or the real-time limit has passed (a flag, not a callable, for the
// reason given at WaitForPopup).
Engine::Routine WaitAtMost(double seconds, const bool* flag) {
    const double deadline = Engine::Time::realtimeSinceStartup() + seconds;
    co_await Engine::Wait::Until(
        [flag, deadline] { return *flag || Engine::Time::realtimeSinceStartup() >= deadline; });
}

// Waits until the requested popup is held; gives up when it does not come in time. The flow is
// held by the caller's routine; the waits below see it through a plain pointer, since g++ 12
// destroys the copies that temporaries in a co_await expression hold twice.
Engine::Routine WaitForPopup(Flow* flow) {
    const double deadline = Engine::Time::realtimeSinceStartup() + ConsentManager::kPopupWaitSeconds;
    co_await Engine::Wait::Until([flow, deadline] {
        return flow->popup.get() != nullptr || Engine::Time::realtimeSinceStartup() >= deadline;
    });
}

// Each co_return, and the destruction of a suspended routine, goes through the CleanUp local, so
// the completion runs on success, on abort and on timeout alike. It gets no result; a caller has
// to ask hasResolvedConsent().
Engine::Routine Resolve(std::function<void()> onComplete) {
    std::shared_ptr<Flow> flow = std::make_shared<Flow>();
    CleanUp cleanUp;
    cleanUp.flow = flow;
    cleanUp.onComplete = std::move(onComplete);
    if (ConsentManager::hasResolvedConsent()) {
        Log::Verbose("Aborting consent flow: Has already resolved consent.");
        // Nothing is asked again, but the stored consent is still applied, which also starts the
        // SDKs in a new session.
        ConsentManager::UpdateConsent();
        co_return;
    }
    // The completion of this second caller runs now, not when the flow already under way has
    // finished.
    if (ConsentManager::isBusy()) {
        Log::Verbose("Aborting consent flow: Flow is already running");
        co_return;
    }
    CleanUp::ConsentManagerBusy() = true;
    cleanUp.owns = true;

    // Evaluated anew at each use, since the popup changes both values while the routine waits. An
    // age of -1 means that none was entered.
    auto termsGiven = [] { return ConsentManager::agreedToTos() && ConsentManager::playerAge() != -1; };
    if (!termsGiven()) {
        // The exits in this block skip UpdateConsent, because without terms and age consent cannot
        // be resolved and the call would do nothing.
        if (!RequestPopup(flow)) co_return;
        co_await WaitForPopup(flow.get());
        ConsentPopup* popup = flow->popup.get();
        if (!popup) co_return;
        popup->ShowTOSScreen();
        // A popup closed before the terms are given (by the player or a scene load) ends the flow.
        co_await Engine::Wait::Until(
            [f = flow.get(), termsGiven] { return termsGiven() || !f->popup.get(); });
        if (!termsGiven()) co_return;
    }

    // The server may answer after the time limit. The weak pointer then drops the answer if the
    // flow is gone, and does not extend its life.
    std::weak_ptr<Flow> weak = flow;
    ConsentManager::CheckConsentServerAvailability([weak](bool available) {
        if (auto f = weak.lock()) {
            f->serverAnswered = true;
            f->serverAvailable = available;
        }
    });
    // On a timeout serverAvailable is still false, so silence is handled below like a server that
    // reported an error.
    co_await WaitAtMost(ConsentManager::kServerWaitSeconds, &flow->serverAnswered);
    if (!flow->serverAnswered)
        Log::Warning("The consent server did not answer within {0} s.",
                     static_cast<int>(ConsentManager::kServerWaitSeconds));

    // Stays empty while the flow may go on. A text set at any of the steps below ends the flow,
    // after being logged, at the check that follows the form.
    std::string outcome;
    if (!flow->serverAvailable)
        outcome = "Aborting consent flow: Consent server is unavailable.";
    else if (ConsentManager::hasResolvedConsent())
        outcome = "Aborting consent flow: Consent is already resolved.";
    if (outcome.empty()) {
        Sdk::Current().LoadAndShowConsentFormIfRequired([weak](std::optional<Sdk::Error> error) {
            auto f = weak.lock();
            // An answer after the flow gave up on the form: what the player chose applies now.
            if (!f) {
                if (!error) ConsentManager::UpdateConsent();
                return;
            }
            if (error) {
                f->formFailed = true;
                Log::Error("Error showing consent form: ({0}) : {1}", error->code, error->message);
            }
            f->formComplete = true;
        });
        // The popup is the backdrop of the form; without one that can be shown the form still runs.
        if (!flow->popup.get() && !flow->formComplete && RequestPopup(flow))
            co_await WaitForPopup(flow.get());
        co_await WaitAtMost(ConsentManager::kFormWaitSeconds, &flow->formComplete);
        if (!flow->formComplete) {
            Log::Warning("The consent form did not complete within {0} s.",
                         static_cast<int>(ConsentManager::kFormWaitSeconds));
            // Giving up does not cancel the form. If the player answers it later, once the flow is
            // gone, the callback above applies that choice.
            flow->formFailed = true;
        }
        if (flow->formFailed) outcome = "Aborting consent flow: Could not show consent form.";
    }
    if (!outcome.empty()) {
        Log::Verbose(outcome);
        // An abort can still leave usable consent, such as one resolved earlier while the server
        // is now unreachable. UpdateConsent checks this itself and returns if nothing is resolved.
        ConsentManager::UpdateConsent();
        co_return;
    }

    std::string summary = "==== GDPR Consent Resolved ====\n";
    summary += std::string("hasResolvedConsent: ") + Bool(ConsentManager::hasResolvedConsent()) + "\n";
    summary += std::string("agreedToTos: ") + Bool(ConsentManager::agreedToTos()) + "\n";
    summary += std::string("isUnderAgeOfConsent: ") + Bool(ConsentManager::isUnderAgeOfConsent()) + " (" +
               std::to_string(ConsentManager::playerAge()) + ")\n";
    summary += std::string("doesGdprApply: ") + Bool(ConsentManager::doesGDPRApply()) + "\n";
    summary +=
        "Consent level: " + std::string(Engine::EnumName(ConsentManager::GetGDPRConsentLevel())) + "\n";
    summary +=
        std::string("doesATTrackingConsentApply: ") + Bool(ConsentManager::doesATTrackingConsentApply());
    Log::Verbose(summary);
    std::string vendors = "==== VENDORS ====";
    for (const auto& entry : Engine::EnumEntries<ConsentManager::TCFVendor>())
        vendors += "\n" + std::string(entry.name) +
                   " consent: " + Bool(ConsentManager::HasVendorConsent(entry.value));
    Log::Verbose(vendors);
    ConsentManager::UpdateConsent();
    DV::RemoteConfig()->FetchNow();
}

bool busyFlag = false;

}  // namespace

bool& CleanUp::ConsentManagerBusy() {
    return busyFlag;
}

bool ConsentManager::isBusy() {
    return busyFlag;
}

bool ConsentManager::agreedToTos() {
    Quarnvane::PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile && profile->hasAgreedToTermsOfService();
}

int ConsentManager::playerAge() {
    return Engine::PreferenceStore::Current().GetInt(kPlayerAgeKey, -1);
}

// All three parts are needed: accepted terms, a stored age and the consent SDK's permission to
// request adverts. The first two alone are what the popup step waits for.
bool ConsentManager::hasResolvedConsent() {
    return agreedToTos() && playerAge() != -1 && Sdk::Current().CanRequestAds();
}

bool ConsentManager::doesGDPRApply() {
    return !ConsentNotRequired();
}

// The age test comes first, so a player under the age of consent has no consent even where GDPR
// does not apply.
bool ConsentManager::hasGDPRConsent() {
    if (isUnderAgeOfConsent()) return false;
    return ConsentNotRequired() || GetGDPRConsentLevel() == ConsentLevel::All;
}

// Purposes 2, 7, 9 and 10 may rest on consent or legitimate interest, and lacking one of them
// gives None. Purposes 1, 3 and 4 need consent itself. With no legitimate interests, "1100001011"
// gives NonPersonalized, "1111001011" gives All, and "0111001011" gives Limited because purpose 1
// is refused.
ConsentManager::ConsentLevel ConsentManager::GetGDPRConsentLevel() {
    if (isUnderAgeOfConsent()) return ConsentLevel::None;
    if (ConsentNotRequired()) return ConsentLevel::All;
    std::string p = ReadTcf(Sdk::kPurposeConsentsKey);
    std::string l = ReadTcf(Sdk::kPurposeLegitimateInterestsKey);
    if (p.size() < 10) p.resize(10, '0');
    if (l.size() < 10) l.resize(10, '0');
    for (int purpose : {2, 7, 9, 10})
        if (!Granted(p, purpose) && !Granted(l, purpose)) return ConsentLevel::None;
    if (!Granted(p, 1)) return ConsentLevel::Limited;
    return Granted(p, 3) && Granted(p, 4) ? ConsentLevel::All : ConsentLevel::NonPersonalized;
}

bool ConsentManager::HasVendorConsent(TCFVendor vendor) {
    if (isUnderAgeOfConsent()) return false;
    if (ConsentNotRequired()) return true;
    // These two are not looked up in the vendor string; they need the full consent level. For the
    // other vendors the enum value is the position in that string, counted from 1, so changing a
    // value changes whose consent is read.
    if (vendor == TCFVendor::Bidstack || vendor == TCFVendor::SocialNetwork)
        return GetGDPRConsentLevel() == ConsentLevel::All;
    const std::string vendors = ReadTcf(Sdk::kVendorConsentsKey);
    return Granted(vendors, static_cast<int>(vendor));
}

// Resets the consent SDK only. The accepted terms and the stored age remain, so the next flow goes
// straight to the server check.
void ConsentManager::ClearConsent() {
    Sdk::Current().Reset();
}

Engine::Routine ConsentManager::ResolveConsent() {
    return Resolve({});
}

void ConsentManager::ResolveConsent(Engine::Behaviour& listener, std::function<void()> onComplete) {
    listener.StartRoutine(Resolve(std::move(onComplete)));
}

// Starts each SDK the first time and only updates it afterwards, so it can be called after any
// change of consent. Before consent is resolved it does nothing, which keeps this function from
// starting an SDK too early.
void ConsentManager::UpdateConsent() {
    if (!hasResolvedConsent()) return;
    if (Attribution::isInitialized())
        Attribution::UpdateConsent(canShowDirectedAds());
    else
        Attribution::Initialize();
    if (Quarnvane::Ads::AdManagerService* ads = Quarnvane::Ads::AdManagerService::Current()) {
        if (Platform::AdMediation::Current().IsInitialized())
            ads->UpdateAdSdkConsent();
        else
            ads->Initialize();
    }
    const bool v = HasVendorConsent(TCFVendor::SocialNetwork);
    Platform::SocialSdk& social = Platform::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.SetAdvertiserTracking(v);
        social.SetAdvertiserIdCollection(v);
    } else if (!socialInitializing_) {
        socialInitializing_ = true;
        social.Initialize([v] {
            socialInitializing_ = false;
            Platform::SocialSdk& sdk = Platform::SocialSdk::Current();
            sdk.SetAdvertiserTracking(v);
            sdk.SetAdvertiserIdCollection(v);
            // Automatic event logging is switched on last, after both tracking settings have been
            // applied.
            sdk.SetAutoLogAppEvents(true);
        });
    }
}

// Reports true when the request ended without an error. It says nothing about whether consent was
// given.
void ConsentManager::CheckConsentServerAvailability(std::function<void(bool)> onComplete) {
    Sdk::Current().RequestConsentInfoUpdate(isUnderAgeOfConsent(),
                                            [onComplete](std::optional<Sdk::Error> error) {
                                                if (onComplete) onComplete(!error);
                                            });
}

Engine::Routine ConsentManager::ResolveATTrackingConsent() {
    co_await Engine::Wait::NextFrame();
}

void ConsentManager::ResetForTests() {
    busyFlag = false;
    isCaliforniaCitizen_ = false;
    socialInitializing_ = false;
}

}  // namespace Pellucor::Utils
