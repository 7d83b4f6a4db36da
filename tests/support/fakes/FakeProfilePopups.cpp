/*
 * Writes each fuel popup as one line of text, with the enum's name and the amount in decimal.
 */
#include "support/fakes/FakeProfilePopups.h"

#include "engine/serialization/Enum.h"

namespace Platform {

void FakeProfilePopups::ShowClaimDailyFuelPopup(Pellucor::Quarnvane::FuelType fuelType, int amount) {
    shown.push_back("ClaimDailyFuelPopup " + std::string(Engine::EnumName(fuelType)) + " " +
                    std::to_string(amount));
}

}  // namespace Platform
