/*
 * Fills the hub's advert and frame-rate slots, then connects the loading-advert panel and the race
 * manager to the advert, analytics and consent services.
 */
#include <memory>

#include "composition/links/Links.h"
#include "hub/DV.h"
#include "race/flow/RaceManager.h"
#include "services/AnalyticsEvents.h"
#include "services/FPSCounter.h"
#include "services/RewardedAdService.h"
#include "ui/framework/popups/LoadingAdPopup.h"
#include "vendors/AdManager.h"
#include "vendors/ConsentManager.h"

namespace Pellucor::Quarnvane {

void ServiceLinks::Install() {
    // A slot already filled is kept, so a second Install does not replace the service in it.
    if (!DV::AdManager()) DV::SetAdManager(std::make_unique<Ads::AdManagerService>());
    if (!DV::FrameRateSampler()) DV::SetFrameRateSampler(std::make_unique<IngameFrameRateSampler>());
    // The loading-advert panel asks the hub's advert manager whether a rewarded advert is ready.
    UI::Popups::LoadingAdPanel::isRewardedAvailable = [] {
        Ads::IRewardedAdService* adverts = Ads::IRewardedAdService::Current();
        // No current service counts as no advert ready.
        return adverts && adverts->IsRewardedAvailable();
    };
    // RaceScreenLinks writes to the same struct; storing a fresh one here would lose its tutorial
    // hook if that had been set first.
    RaceManager::Hooks hooks = RaceManager::hooks();
    hooks.raceStartedAnalytics = [](int startLocationIndex, const std::string& fuelName) {
        Analytics::AnalyticsEvents::RaceStarted(startLocationIndex, fuelName);
    };
    hooks.resolveConsent = [](RaceManager& race, std::function<void()> onComplete) {
        ::Pellucor::Utils::ConsentManager::ResolveConsent(race, std::move(onComplete));
    };
    RaceManager::SetHooks(std::move(hooks));
}

}  // namespace Pellucor::Quarnvane
