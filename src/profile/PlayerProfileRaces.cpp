#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {

void PlayerProfile::RegisterRaceEvents() {}

}  // namespace Pellucor::Quarnvane
