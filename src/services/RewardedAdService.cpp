/*
 * Cross-casts the hub's advert manager on each call, so no pointer is cached.
 */
#include "services/RewardedAdService.h"

#include "hub/DV.h"

namespace Pellucor::Quarnvane::Ads {

IRewardedAdService* IRewardedAdService::Current() {
    return dynamic_cast<IRewardedAdService*>(DV::AdManager());
}

}  // namespace Pellucor::Quarnvane::Ads
