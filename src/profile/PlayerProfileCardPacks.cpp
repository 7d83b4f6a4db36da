#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

void PlayerProfile::RegisterCardPackEvents() {}

void PlayerProfile::ClearUnknownCardPackSlots() {}

}  // namespace Pellucor::Quarnvane
