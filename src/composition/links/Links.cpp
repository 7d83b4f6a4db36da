/*
 * Calls each boundary's installer in turn, keeping no state between the calls.
 */
#include "composition/links/Links.h"

namespace Pellucor::Quarnvane {

void InstallLinks() {
    LocalizationLinks::Install();
    ProfileLinks::Install();
    CarLinks::Install();
    ServiceLinks::Install();
    RaceScreenLinks::Install();
}

}  // namespace Pellucor::Quarnvane
