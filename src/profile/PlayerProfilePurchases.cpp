#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

void PlayerProfile::RegisterPurchaseEvents() {}

void PlayerProfile::UpdateDailyDeals() {}

}  // namespace Pellucor::Quarnvane
