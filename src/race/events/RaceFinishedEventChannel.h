#pragma once
// Channel: the race finished for the local player, with the rewards.
#include "core/events/EventChannel.h"
#include "online/RemoteRaceRewards.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RaceFinishedEventChannel
    : public EventChannel<RaceFinishedEventChannel, Game::CarController*,
                          const RemoteRaceRewards::RaceReward&, const RemoteRaceRewards::RaceReward&> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Game::CarController* localPlayerCar, const RemoteRaceRewards::RaceReward& reward,
                    const RemoteRaceRewards::RaceReward& boostReward);
};

}  // namespace Pellucor::Quarnvane
