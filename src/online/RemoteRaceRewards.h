#pragma once
// The race-reward table of the remote economy (a data asset).
// Minimal for now: only the reward record type that the race-finished channel carries.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteRaceRewards : public Engine::AssetOf<RemoteRaceRewards> {
public:
    // The reward of one race.
    struct RaceReward {};

    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
