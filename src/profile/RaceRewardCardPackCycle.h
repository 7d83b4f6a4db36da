#pragma once
// The cycle of card packs that races award, in order and round again (designer data asset). The
// cursor is the profile's lastReceivedLootBoxListIndex, so the cycle continues across sessions.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"

namespace Pellucor::Quarnvane {

class CardPack;
class ProfileData;

class RaceRewardCardPackCycle : public Engine::AssetOf<RaceRewardCardPackCycle> {
public:
    std::vector<Engine::AssetRef<CardPack>> cardPackList;

    // The pack after the hub profile's cursor (the first after the last); with moveCursor the cursor
    // moves there and the profile is saved with the upload mark. Null for an empty cycle (logged).
    CardPack* GetNextCardPack(bool moveCursor) const;
    // The same on a given record; the caller saves.
    CardPack* GetNextCardPack(ProfileData& profile, bool moveCursor) const;
    // The index after `cursor` (0 past the end, or for a cursor that is no index of the list).
    int NextIndex(int cursor) const;

    template <class V>
    void Fields(V& v) {
        v("cardPackList", cardPackList);
    }
};

}  // namespace Pellucor::Quarnvane
