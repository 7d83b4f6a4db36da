#pragma once
// The player profile: the saved records and the rules that change them (designer data asset).
// Minimal for now: what the service hub and the boot use.
#include <map>

#include "engine/assets/Asset.h"
#include "profile/GameEnums.h"

namespace Pellucor::Quarnvane {

class PlayerProfile : public Engine::AssetOf<PlayerProfile> {
public:
    // The loose race-tutorial steps completed so far, by step value (your_first_race is 3).
    std::map<int, bool> completedLooseTutorialSteps;
    // The highest zone the player has unlocked.
    Zone unlockedZone = Zone::NewZealand;

    // Subscribes the profile to its channels; the hub calls it once when it starts.
    void RegisterEvents() {}
    // The first tutorial race has been completed.
    bool HasCompletedFirstTutorialStep() const {
        auto it = completedLooseTutorialSteps.find(3);
        return it != completedLooseTutorialSteps.end() && it->second;
    }
    // The zone has tracks to race: at or below the track list's last playable zone.
    static bool IsZonePlayable(Zone zone, Zone maxPlayableZone) { return maxPlayableZone >= zone; }
    // Chooses a control type when the player has chosen none.
    void UpdateControls() {}

    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
