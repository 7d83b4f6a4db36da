/*
 * Writes only the local player's name as a breadcrumb, then hands the car and both rewards to the
 * listeners by reference; the reward values are not part of the breadcrumb.
 */
#include "race/events/RaceFinishedEventChannel.h"

#include "race/events/CarBreadcrumb.h"

namespace Pellucor::Quarnvane {

void RaceFinishedEventChannel::RaiseEvent(Game::CarController* localPlayerCar,
                                          const RemoteRaceRewards::RaceReward& reward,
                                          const RemoteRaceRewards::RaceReward& boostReward) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::PlayerName(localPlayerCar));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(localPlayerCar, reward, boostReward);
}

}  // namespace Pellucor::Quarnvane
