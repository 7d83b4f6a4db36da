#pragma once
// The advert manager as the hub holds it: also the rewarded-advert service of the purchase rules and
// the interstitial service of the track swap.
#include "race/loading/TrackManager.h"
#include "services/AdManager.h"
#include "services/RewardedAdService.h"

namespace Pellucor::Quarnvane::Ads {

class AdManagerService final : public AdManager,
                               public IRewardedAdService,
                               public Game::IInterstitialAdService {
public:
    using AdPlacement = AdManager::AdPlacement;
    bool IsRewardedAvailable() override { return AdManager::IsRewardedAvailable(); }
    void ShowRewardedAdFromPool(AdPlacement placement, std::function<void(bool)> onFinish) override {
        AdManager::ShowRewardedAdFromPool(placement, std::move(onFinish));
    }
    void ShowWatchAdTillTheEndPopup() override { AdManager::ShowWatchAdTillTheEndPopup(); }
    bool HasAdsLeftInPool(AdPlacement placement) override { return AdManager::HasAdsLeftInPool(placement); }
    bool IsInterstitialAvailable() override { return AdManager::IsInterstitialAvailable(); }
    void ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish) override {
        AdManager::ShowInterstitialAdFromPool(placement, std::move(onFinish));
    }
    void ClearDidSeePreRaceAd() override { didSeePreRaceAd = false; }
};

}  // namespace Pellucor::Quarnvane::Ads
