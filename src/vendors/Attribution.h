#pragma once
// The wrapper of the install-attribution SDK: started once consent is resolved, told the consent
// state, the player's backend id and advert revenue, and a short first-day funnel (the first gem
// spend, the first card pack, the first three races within 24 hours of installing). What the layers
// below call is services/Attribution.h. Main thread only.
#include <string>

#include "services/Attribution.h"

namespace Platform {
struct AdInfo;
}

namespace Pellucor::Attribution {

inline constexpr const char* didHaveConsentOnceKey = "AttributionDidHaveConsentOnce";
inline constexpr const char* customUserIdKey = "AttributionCustomUserId";
inline constexpr const char* kMediationPlatform = "LocalMediation";

bool isInitialized();
void Initialize();
void UpdateConsent(bool hasGivenConsent);
void SetMessagingDeviceToken(const std::string& token);
void Event(const std::string& name);
void AdRevenue(const Platform::AdInfo& adInfo);
void FinishRace(int position);
void SetCustomUserId(const std::string& userId);
std::string customUserId();

// Forgets the process state (tests only).
void ResetForTests();

}  // namespace Pellucor::Attribution
