#include "services/RewardedAdService.h"

#include "core/hub/DV.h"

namespace Pellucor::Quarnvane::Ads {

IRewardedAdService* IRewardedAdService::Current() {
    return dynamic_cast<IRewardedAdService*>(DV::AdManager());
}

}  // namespace Pellucor::Quarnvane::Ads
