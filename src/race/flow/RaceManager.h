#pragma once
// Runs a race: the state machine from the track's intro through waiting, countdown and racing to
// the end, the cars in race order, track-trigger hits turned into laps and finishes, race time for
// every car, the end of the race and the result with the player's rewards, raised once. It talks to
// the rest of the game through the hub's channels and variables only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serialization/Enum.h"
#include "profile/RaceTutorialSteps.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Collider;
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Utils {
class ColliderEventSpawner;
}

namespace Pellucor::Quarnvane {

class AiWorldSensor;
class IntVariable;
class RaceProgress;
namespace Game {
class CarController;
}

class RaceManager : public Engine::Behaviour {
public:
    enum class RaceState {
        NotRacing = 0,
        ShowingPopups = 1,
        Intro = 2,
        WaitingForOpponents = 3,
        Countdown = 4,
        Racing = 5,
        RaceEnding = 6,
    };

    // Services of other parts of the game that a race calls when they exist; each may be empty.
    struct Hooks {
        // Asks for the player's consent, then calls onComplete (absent: completes at once).
        std::function<void(RaceManager&, std::function<void()> onComplete)> resolveConsent;
        // Tells the running tutorial a trigger step happened.
        std::function<void(Engine::GameObject* tutorialManager, RaceTutorialSteps step)> tutorialTrigger;
        // The "race started" analytics event with the player's grid place and fuel name.
        std::function<void(int startLocationIndex, const std::string& fuelName)> raceStartedAnalytics;
    };
    static void SetHooks(Hooks hooks);
    static const Hooks& hooks();

    static constexpr float countdownDuration = 4.5f;
    static constexpr int countdownStartAt = 3;

    RaceManager();
    ~RaceManager() override;

    // ---- fields, in declaration order ----
    IntVariable* carCount = nullptr;  // scene data: receives the number of cars
    float limitedFinishTime = 25.0f;  // how long the race goes on after the first finish
    // Makes the tutorial manager of a tutorial race (scene data; may be empty).
    std::function<Engine::GameObject*()> tutorialManagerTemplate;
    float introDuration = 3.0f;
    RaceState raceState = RaceState::NotRacing;
    float stateTimer = 0.0f;  // scaled seconds in the current state
    Engine::GameObject* tutorialManager = nullptr;
    bool hasTriggeredFinishRaceEvent = false;
    std::vector<Game::CarController*> carPositionsArray;
    std::vector<Game::CarController*> carPositions;  // race order, first place first
    Game::CarController* localPlayer = nullptr;
    std::map<Game::CarController*, Pellucor::Utils::ColliderEventSpawner*> collisionHandlers;
    std::vector<Game::CarController*> racingCars;  // enabled and not finished
    std::vector<Engine::Transform*> startPositions;
    int countdownTimeLeft = 0;
    int countdownPrevTimeLeft = 0;
    float waitingDuration = 2.0f;
    std::unique_ptr<AiWorldSensor> aiWorldSensor;

    // 2 seconds on a tutorial track, else 0; added to the intro.
    float introDelay() const;

    // ---- operations ----
    void SetRaceState(RaceState newState);
    void TriggerRespawnOfLocalPlayer();
    // The trigger-enter callback of every enabled car.
    void ReportProgress(Engine::GameObject* carObject, Engine::Collider& trigger, int layer);
    int GetPlayerStartLocationIndex() const;
    void UpdateCarPositions();
    void ResetRace();
    void PositionCar(Game::CarController* car);
    void EnableCar(Game::CarController* car);
    void DisableCar(Game::CarController* car);
    void RegisterEventHandler(Game::CarController* car);
    void UnregisterEventHandler(Game::CarController* car);
    void OnCarFinishedRace(Game::CarController* car, RaceProgress* progress, bool isLocalPlayer);
    void OnCarFinishedLap(Game::CarController* car, RaceProgress* progress);
    void TriggerFinishRaceEvent();
    // Countdown, then once racing and half a second later the first tutorial step.
    Engine::Routine StartTutorialRace();

    // ---- channel handlers ----
    void OnTrackLoaded();
    void OnStartRace();
    void OnOpponentsFound();
    void OnStartTutorialBots();
    void OnFinishRaceNow();
    void OnLoadGarage();
    void OnLoadGarageWithMenu(UI::MenuScreen screen);
    void OnPlayerSpawned(Game::CarController* car);
    void OnPlayerDespawned(Game::CarController* car);
    void OnPlayersSpawnedChanged();

    // ---- engine callbacks ----
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateRaceState();
    // Subscribes the manager's channels (once while enabled).
    void Subscribe();
    int IndexOf(const Game::CarController* car) const;

    SubscriptionList subscriptions_;
};
ENGINE_ENUM(RaceManager::RaceState, NotRacing, ShowingPopups, Intro, WaitingForOpponents, Countdown, Racing,
            RaceEnding)

}  // namespace Pellucor::Quarnvane
