#pragma once
// Reward popups for tests: records each popup asked for, in order.
#include <string>
#include <vector>

#include "profile/ProfilePopups.h"

namespace Platform {

class FakeProfilePopups : public Pellucor::Quarnvane::UI::Popups::IProfilePopups {
public:
    void ShowClaimDailyFuelPopup(Pellucor::Quarnvane::FuelType fuelType, int amount) override;
    void ShowAvatarPopup() override { shown.emplace_back("AvatarPopup"); }

    // "ClaimDailyFuelPopup <fuel type> <amount>" or "AvatarPopup", in order.
    std::vector<std::string> shown;
};

}  // namespace Platform
