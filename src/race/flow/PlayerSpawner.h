#pragma once
// Creates the cars of a race: the player's from the current lineup and up to three bots with a
// random model, upgrades matched to the player's, a random face, a skill from the bot skill manager
// and a boost behaviour. Announces every car on the player-spawned channel and removes the cars
// again when the track is left. Works through channels only.
#include <array>
#include <functional>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane {

class CarDefinition;
class TrackInfo;
namespace Game {
class CarController;
}

class PlayerSpawner : public Engine::Behaviour {
public:
    // Makes a car from its template (scene data): the player's carries player input and an
    // autopilot, a bot's its bot behaviour and an autopilot. The template also puts the model's
    // body on the car, which the definition names.
    using CarTemplate = std::function<Game::CarController*(const CarDefinition& model)>;

    CarTemplate LocalPlayerTemplate;
    CarTemplate RemotePlayerTemplate;
    Game::CarController* localPlayer = nullptr;
    GameMode currentGameMode = GameMode::Racing;

    // 1 in Practice, else 4.
    int GetMaxNumCars() const;
    // Bots of the coming race: min(max cars, the track's start positions) - 1, never negative.
    int NumberOfBots() const;

    void OnEnable() override;
    void OnDisable() override;

    void OnLoadRaceEvent(TrackInfo* track, GameMode mode);
    void OnSpawnPlayers();
    void OnDespawnPlayers();
    void OnPlayerDidChangeCar();
    void OnSpawnRemotePlayersChanged();

    Game::CarController* CreateCar(const CarDefinition* definition, bool isBot, Zone zone);
    Game::CarController* CreateRandomBotCar(int botIndex, FuelType playerFuel, Zone zone);
    // Spreads n upgrades at random over the attributes with a cap above 0, in the order top speed,
    // acceleration, traction, suspension, recovery, handling; n < 0 takes levels away.
    static std::array<int, 6> GetRandomizeUpgrades(int n, int speedCap, int accelCap, int tractionCap,
                                                   int suspensionCap, int recoveryCap, int handlingCap);

private:
    Zone CurrentZone() const;
    FuelType PlayerFuel() const;
    Game::CarController* CreatePlayerCar(Zone zone);
    // Subscribes the spawner's channels (once while enabled).
    void Subscribe();

    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
