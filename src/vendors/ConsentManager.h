#pragma once
// Privacy consent: whether the game may request adverts, whether they may be personalised, and what
// the advert, attribution and social SDKs are told. Consent is the accepted terms (saved settings),
// an age (preference "PlayerAge") and the consent SDK's answer, whose IAB TCF v2 strings the level
// is read from. A frame-stepped routine walks the player through the steps; only one runs at a time.
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/serialization/Enum.h"

namespace Engine {
class Behaviour;
}

namespace Pellucor::Utils {

class ConsentManager {
public:
    enum class ConsentLevel { None = 0, Limited = 1, NonPersonalized = 2, All = 3 };
    enum class TCFVendor {
        Bidstack = 462,
        SocialNetwork = 89,
        Google = 755,
        Gadsme = 888,
        ByteDance = 986,
        Adverty = 822
    };

    static constexpr const char* kPlayerAgeKey = "PlayerAge";
    static constexpr int kAgeOfConsent = 13;
    // Real seconds the routine waits for a requested popup before it gives up on it.
    static constexpr double kPopupWaitSeconds = 10.0;
    // Real seconds the routine waits for the consent server's answer: a small request that a
    // working service answers well within this, also on a slow mobile network.
    static constexpr double kServerWaitSeconds = 10.0;
    // Real seconds it waits for the consent form: loading it and the player reading and answering
    // it. Past this the flow ends as with a failed form, so that a service that never answers does
    // not hold the race start or the adverts; a later answer still applies the consent.
    static constexpr double kFormWaitSeconds = 60.0;

    static bool agreedToTos();
    static int playerAge();
    static bool isUnderAgeOfConsent() { return playerAge() < kAgeOfConsent; }
    static bool hasResolvedConsent();
    static bool doesGDPRApply();
    static bool hasGDPRConsent();
    static bool canShowDirectedAds() { return hasResolvedConsent() && hasGDPRConsent(); }
    static bool doesATTrackingConsentApply() { return false; }
    static bool hasATTrackingConsent() { return true; }
    static bool isBusy();
    static bool isCaliforniaCitizen() { return isCaliforniaCitizen_; }
    static void setIsCaliforniaCitizen(bool value) { isCaliforniaCitizen_ = value; }

    static ConsentLevel GetGDPRConsentLevel();
    static bool HasVendorConsent(TCFVendor vendor);
    static void ClearConsent();
    static Engine::Routine ResolveConsent();
    // Steps the routine on the listener; onComplete (may be empty) runs once when it has ended,
    // however it ended (also when the listener goes away first).
    static void ResolveConsent(Engine::Behaviour& listener, std::function<void()> onComplete);
    static void UpdateConsent();
    static void CheckConsentServerAvailability(std::function<void(bool available)> onComplete);
    static Engine::Routine ResolveATTrackingConsent();

    // Forgets the process state (tests only).
    static void ResetForTests();

private:
    static inline bool isCaliforniaCitizen_ = false;
    static inline bool socialInitializing_ = false;
};
ENGINE_ENUM(ConsentManager::ConsentLevel, None, Limited, NonPersonalized, All)
ENGINE_ENUM(ConsentManager::TCFVendor, Bidstack, SocialNetwork, Google, Gadsme, ByteDance, Adverty)

}  // namespace Pellucor::Utils
