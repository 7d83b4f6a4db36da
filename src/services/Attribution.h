#pragma once
// The wrapper of the install-attribution SDK: started once consent is resolved, told the consent
// state, the player's backend id and advert revenue, and a short first-day funnel (the first gem
// spend, the first card pack, the first three races within 24 hours of installing).
//
// Declared here for the profile and the race below it; defined with the services' implementations
// (vendors/). Main thread only.
#include <string>

namespace Platform {
struct AdInfo;
}

namespace Pellucor {

class Attribution {
public:
    static constexpr const char* didHaveConsentOnceKey = "AttributionDidHaveConsentOnce";
    static constexpr const char* customUserIdKey = "AttributionCustomUserId";
    static constexpr const char* kMediationPlatform = "LocalMediation";

    static bool isInitialized() { return isInitialized_; }
    static void Initialize();
    static void UpdateConsent(bool hasGivenConsent);
    static void SetMessagingDeviceToken(const std::string& token);
    static void Event(const std::string& name);
    static void AdRevenue(const Platform::AdInfo& adInfo);
    static void SpendGems(int amount);
    static void OpenFirstCardPackOnDay0();
    static void FinishRace(int position);
    static bool IsOnDay0();
    static void UpdateCustomUserId();
    static void SetCustomUserId(const std::string& userId);
    static std::string customUserId();

    // Forgets the process state (tests only).
    static void ResetForTests() { isInitialized_ = false; }

private:
    static inline bool isInitialized_ = false;
};

}  // namespace Pellucor
