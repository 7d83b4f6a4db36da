#pragma once
// The install-attribution wrapper as the layers below it call it: the first-day funnel's steps that
// the profile reports and the player's backend id that the online client and the boot hand on. The
// rest of the wrapper (starting the SDK once consent is resolved, the consent state, advert revenue,
// the race funnel) is vendors/Attribution.h, where consent and the race are known. Main thread only.

namespace Pellucor::Attribution {

// The player installed the game less than 24 hours ago (by the server clock when known).
bool IsOnDay0();
// The first gem spend of the first day (amount of at least 1; the transaction log says whether it
// is the first).
void SpendGems(int amount);
// The first card pack opened on the first day.
void OpenFirstCardPackOnDay0();
// The backend's public id becomes the SDK's custom user id while the session is connected.
void UpdateCustomUserId();

}  // namespace Pellucor::Attribution
