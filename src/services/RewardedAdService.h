#pragma once
// What the purchase rules ask of the rewarded adverts: whether one is loaded, playing one from a
// placement's pool with the answer whether it was watched to the end, and the popup that asks the
// player to watch to the end. The hub's advert manager offers it; without one (or when the manager
// does not offer it) no rewarded advert is available.
#include <functional>

#include "services/AdManager.h"

namespace Pellucor::Quarnvane::Ads {

class IRewardedAdService {
public:
    using AdPlacement = AdManager::Placements::AdPlacement;

    virtual ~IRewardedAdService() = default;
    // Rewarded adverts are enabled, the advert SDK is ready and an advert is loaded.
    virtual bool IsRewardedAvailable() = 0;
    // Plays an advert of the placement's pool; onFinish(watched) may come later (when the advert
    // closes) or at once (false) when the pool is empty.
    virtual void ShowRewardedAdFromPool(AdPlacement placement,
                                        std::function<void(bool watched)> onFinish) = 0;
    // Opens the popup that tells the player to watch the advert to the end.
    virtual void ShowWatchAdTillTheEndPopup() = 0;

    // The hub's advert manager as a rewarded-advert service; null when there is none.
    static IRewardedAdService* Current();
};

}  // namespace Pellucor::Quarnvane::Ads
