#pragma once
// The reward popups that granting a purchase opens: the daily-fuel claim popup and the avatar
// popup, each on the top layer and one at a time. The main menu's popup code provides them; while
// none is set the grant goes on without a popup.
#include "enums/DefinitionEnums.h"

namespace Pellucor::Quarnvane::UI::Popups {

class IProfilePopups {
public:
    virtual ~IProfilePopups() = default;
    // The daily-fuel claim popup, filled with the fuel type and amount.
    virtual void ShowClaimDailyFuelPopup(FuelType fuelType, int amount) = 0;
    // The avatar popup.
    virtual void ShowAvatarPopup() = 0;

    // The popups in use; null while none is set. Not owned.
    static IProfilePopups* Current() { return current_; }
    static void SetCurrent(IProfilePopups* popups) { current_ = popups; }

private:
    static inline IProfilePopups* current_ = nullptr;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
