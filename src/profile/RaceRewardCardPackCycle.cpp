/*
 * Picks the next card pack of a repeating list from a cursor kept in the player's record. One
 * overload works on a given record and leaves saving to its caller; the other finds the hub's
 * player, delegates to the first and saves if the cursor moved.
 */
#include "profile/RaceRewardCardPackCycle.h"

#include "core/logging/Log.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CardPack.h"
#include "profile/records/ProfileData.h"

namespace Pellucor::Quarnvane {

int RaceRewardCardPackCycle::NextIndex(int cursor) const {
    const int size = static_cast<int>(cardPackList.size());
    // A saved cursor may be anything; only -1 (nothing handed out yet) and list indexes continue.
    if (cursor < -1 || cursor >= size) {
        Log::Warning("Race reward cycle cursor {0} is outside the {1} packs; starting over", cursor, size);
        return 0;
    }
    // With three packs, -1 gives 0, 0 gives 1 and 2 wraps to 0. An empty list also gives 0, which
    // is no valid index, so callers must check for emptiness first.
    return cursor + 1 >= size ? 0 : cursor + 1;
}

CardPack* RaceRewardCardPackCycle::GetNextCardPack(ProfileData& profile, bool moveCursor) const {
    if (cardPackList.empty()) {
        Log::Error("The race reward cycle {0} holds no card packs", name);
        return nullptr;
    }
    const int next = NextIndex(profile.lastReceivedLootBoxListIndex);
    // Without moveCursor this is a preview: repeated calls return the same pack.
    if (moveCursor) profile.lastReceivedLootBoxListIndex = next;
    return cardPackList[static_cast<std::size_t>(next)].get();
}

CardPack* RaceRewardCardPackCycle::GetNextCardPack(bool moveCursor) const {
    PlayerProfile* player = DVAssets::PlayerProfile();
    ProfileData* profile = player ? player->profileData() : nullptr;
    if (!profile) {
        Log::Error("No player profile to continue the race reward cycle");
        // Without a record there is no position to continue from, so the first pack is returned
        // and nothing is stored.
        return cardPackList.empty() ? nullptr : cardPackList.front().get();
    }
    CardPack* pack = GetNextCardPack(*profile, moveCursor);
    if (moveCursor && !cardPackList.empty()) player->profileDataObject->Save(true);
    return pack;
}

}  // namespace Pellucor::Quarnvane
