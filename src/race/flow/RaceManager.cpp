/*
 * Drives a race as a state machine: Update advances a timer, UpdateRaceState moves on when it runs
 * out, and SetRaceState does the entry work and announces the change. Spawned cars join
 * carPositions, enabled ones also racingCars. Trigger hits reach ReportProgress, which advances
 * laps, sorts the cars again and passes finishers to OnCarFinishedRace; the player's result then
 * goes out through TriggerFinishRaceEvent. ResetRace has to run before the cars spawn, because it
 * fills the grid that PositionCar reads.
 */
#include "race/flow/RaceManager.h"

#include <algorithm>
#include <cmath>

#include "core/events/FloatEventChannel.h"
#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/physics/ColliderEventSpawner.h"
#include "core/util/ArrayUtil.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/IntVariable.h"
#include "core/variables/TimeVariable.h"
#include "devtools/DeveloperMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "hub/DV.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Race.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "profile/PlayerProfile.h"
#include "profile/RaceScoreboard.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/CarLook.h"
#include "race/car/CarSet.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/PlayerDespawnedEventChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/events/RaceStateEventChannel.h"
#include "race/events/TrackTriggerEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {

namespace {

// The static inside the function is built on first use, so hooks can be set before any manager
// exists. All managers share it.
RaceManager::Hooks& HookStore() {
    static RaceManager::Hooks hooks;
    return hooks;
}

// Null both when the variable is absent and when it holds no track, so callers need a single
// check.
const TrackInfo* CurrentTrackInfo() {
    TrackInfoVariable* variable = DVAssets::CurrentTrack();
    return variable ? variable->value : nullptr;
}

bool TrackHasJokerLap() {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    return setup && setup->Navigation && setup->Navigation->HasJokerLap;
}

// Returns a copy, so a loop over it stays valid if the set changes while cars are being switched.
// Without a set the loop simply has nothing to do.
std::vector<Game::CarController*> CarSetCars() {
    CarSet* set = DVAssets::CarSet();
    if (!set) return {};
    return set->items;
}

}  // namespace

void RaceManager::SetHooks(Hooks hooks) {
    HookStore() = std::move(hooks);
}
const RaceManager::Hooks& RaceManager::hooks() {
    return HookStore();
}

// Constructor and destructor are defined here because the header only forward-declares
// AiWorldSensor, and unique_ptr needs the full type to delete it.
RaceManager::RaceManager() : aiWorldSensor(std::make_unique<AiWorldSensor>()) {}

RaceManager::~RaceManager() = default;

float RaceManager::introDelay() const {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    return setup && setup->gameMode == GameMode::Tutorial ? 2.0f : 0.0f;
}

// Gives a zero-based index or -1. Callers add 1 to get a place, so a car that is not in the list
// comes out as place 0.
int RaceManager::IndexOf(const Game::CarController* car) const {
    auto it = std::find(carPositions.begin(), carPositions.end(), car);
    return it == carPositions.end() ? -1 : static_cast<int>(it - carPositions.begin());
}

// ---- lifecycle ----

void RaceManager::OnEnable() {
    aiWorldSensor->Reset();
    Subscribe();
}

void RaceManager::OnDisable() {
    subscriptions_.Clear();
}

void RaceManager::Subscribe() {
    // A second call while subscriptions exist must do nothing, or every handler would run twice
    // per event. OnDisable empties the list, which lets the next OnEnable subscribe again.
    if (!subscriptions_.Empty()) return;
    auto bind = [this](auto* channel, auto handler) {
        if (channel) subscriptions_ += channel->OnEventRaised.Subscribe(this, handler);
    };
    bind(DVAssets::PlayerSpawnedChannel(), &RaceManager::OnPlayerSpawned);
    bind(DVAssets::PlayerDespawnedChannel(), &RaceManager::OnPlayerDespawned);
    // This is a variable rather than a channel, with its event under another name, so the bind
    // helper does not fit.
    if (BoolVariable* spawned = DVAssets::PlayersSpawned())
        subscriptions_ += spawned->OnValueChanged.Subscribe(this, &RaceManager::OnPlayersSpawnedChanged);
    bind(DVAssets::StartRaceChannel(), &RaceManager::OnStartRace);
    bind(DVAssets::FinishRaceNowChannel(), &RaceManager::OnFinishRaceNow);
    bind(DVAssets::OpponentsFoundChannel(), &RaceManager::OnOpponentsFound);
    bind(DVAssets::StartBotsChannel(), &RaceManager::OnStartTutorialBots);
    bind(DVAssets::TrackLoadedChannel(), &RaceManager::OnTrackLoaded);
    bind(DVAssets::LoadGarageChannel(), &RaceManager::OnLoadGarage);
    bind(DVAssets::LoadGarageWithMenuChannel(), &RaceManager::OnLoadGarageWithMenu);
}

// ---- per frame ----

void RaceManager::Update() {
    // Returning before UpdateRaceState also freezes the state timer, so intro, countdown and
    // finish limit all stand still during a pause.
    if (DV::IsGamePaused) return;
    UpdateRaceState();
    // The states above must advance even without racing cars, for example during the intro. Race
    // time, sorting and the player's display values need at least one.
    if (racingCars.empty()) return;

    // Race time runs on unscaled time while stateTimer uses scaled time, so slow motion stretches
    // the countdown but not a car's race time.
    float realSeconds = Engine::Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < carPositions.size(); ++i) {
        // These places come from the previous sort. UpdateCarPositions below sorts with the new
        // times and reports the places again.
        RaceProgress* progress = carPositions[i]->raceProgress;
        if (!progress) continue;
        progress->AddTime(realSeconds);
        progress->ReportRacePosition(static_cast<int>(i) + 1);
    }
    UpdateCarPositions();

    if (localPlayer && localPlayer->raceProgress) {
        const RaceProgress& progress = *localPlayer->raceProgress;
        if (auto* time = DVAssets::PlayerTime())
            time->SetValue(Engine::TimeSpan::FromSeconds(progress.raceTime));
        // currentLap counts from zero and the display from one, which matches the 1 that ResetRace
        // writes.
        if (auto* lap = DVAssets::PlayerLap()) lap->SetValue(progress.currentLap + 1);
        if (auto* position = DVAssets::PlayerPosition()) position->SetValue(IndexOf(localPlayer) + 1);
    }
}

void RaceManager::UpdateRaceState() {
    stateTimer += Engine::Time::deltaTime();
    switch (raceState) {
        case RaceState::Intro:
            // With the default durations this is 3 seconds, or 5 on a tutorial track. The state is
            // not set here: OnStartRace listens to this channel and resets the race before it
            // moves on.
            if (stateTimer > introDelay() + introDuration) {
                if (auto* channel = DVAssets::StartRaceChannel()) channel->RaiseEvent();
            }
            break;
        case RaceState::WaitingForOpponents:
            if (stateTimer > waitingDuration) {
                Game::TrackSetup* setup = Game::TrackSetup::Published();
                GameMode mode = setup ? setup->gameMode : GameMode::Racing;
                if (mode == GameMode::Tutorial) break;  // the tutorial start routine moves on
                // Practice goes straight to racing without a countdown. With no track setup the
                // mode counts as Racing and the countdown runs.
                SetRaceState(mode == GameMode::Practice ? RaceState::Racing : RaceState::Countdown);
            }
            break;
        case RaceState::Countdown: {
            // Rounding up makes each number last one second: with 4.5 seconds in total, 3 comes at
            // 1.5 seconds, 2 at 2.5, 1 at 3.5 and the start at 4.5.
            countdownTimeLeft = static_cast<int>(std::ceil(countdownDuration - stateTimer));
            // The same formula for the time before this frame, to detect a change of number. Going
            // from 1.45 to 1.55 seconds gives 4 before and 3 now, so 3 is raised once.
            countdownPrevTimeLeft =
                static_cast<int>(std::ceil(countdownDuration - (stateTimer - Engine::Time::deltaTime())));
            auto* channel = DVAssets::RaceStartCountdownChannel();
            if (countdownTimeLeft < 1) {
                if (channel) channel->RaiseEvent(0, false);
                // Leaving the state here ensures that the 0 above is sent once per countdown.
                SetRaceState(RaceState::Racing);
            } else if (countdownTimeLeft <= countdownStartAt && countdownTimeLeft != countdownPrevTimeLeft) {
                if (channel) channel->RaiseEvent(countdownTimeLeft, false);
            }
            break;
        }
        case RaceState::RaceEnding: {
            // A car without progress can't finish, so it must not hold up the end. An empty list
            // also counts as everyone finished.
            bool anyUnfinished = std::any_of(carPositions.begin(), carPositions.end(), [](auto* car) {
                return car->raceProgress && !car->raceProgress->hasFinished();
            });
            // OnFinishRaceNow moves on to NotRacing, so this case does not run again next frame.
            if (!anyUnfinished || stateTimer >= limitedFinishTime) OnFinishRaceNow();
            break;
        }
        default:
            break;
    }
}

// ---- states ----

void RaceManager::SetRaceState(RaceState newState) {
    // Setting the current state again has no effect at all: the timer keeps running and no event
    // is raised. A caller that wants a restart must reset stateTimer itself.
    if (newState == raceState) return;
    Log::CrashReport(std::string("Race state: ") + std::string(Engine::EnumName(raceState)) + " => " +
                     std::string(Engine::EnumName(newState)));
    raceState = newState;
    // State and timer are updated before the entry work, so handlers of the channels raised below
    // already see the new state. The countdown formula relies on the timer starting at zero.
    stateTimer = 0.0f;
    switch (newState) {
        case RaceState::NotRacing:
            DV::SetUseLowResources(false);
            for (Game::CarController* car : CarSetCars())
                if (car) car->EnableSound(false);
            break;
        case RaceState::WaitingForOpponents:
            // Cars spawned by this are placed by OnPlayerSpawned, which needs startPositions
            // filled already.
            if (auto* channel = DVAssets::SpawnPlayersChannel()) channel->RaiseEvent();
            if (auto* channel = DVAssets::RaceStartingChannel()) channel->RaiseEvent();
            break;
        case RaceState::Countdown:
            UpdateCarPositions();
            // UpdateCarPositions returns early when no track setup is published. This loop gives
            // the cars their places in that case too.
            for (std::size_t i = 0; i < carPositions.size(); ++i)
                if (carPositions[i]->raceProgress)
                    carPositions[i]->raceProgress->ReportRacePosition(static_cast<int>(i) + 1);
            break;
        case RaceState::Racing: {
            DV::SetUseLowResources(true);
            if (!DVAssets::CarSet()) Log::CrashReport("DV.CarSet == null");
            std::vector<Game::CarController*> cars = CarSetCars();
            // All cars are enabled before any statistics start and before the started event, so
            // listeners find the whole field in racingCars.
            for (Game::CarController* car : cars)
                if (car) EnableCar(car);
            for (Game::CarController* car : cars) {
                if (!car) {
                    Log::CrashReport("car == null");
                    continue;
                }
                car->raceStatistics.OnStartRace(car->raceProgress ? car->raceProgress->drivingTime() : 0.0f);
            }
            if (auto* channel = DVAssets::RaceStartedChannel()) channel->RaiseEvent();
            // The hook is optional. A missing profile, lineup or fuel leaves the name empty, and
            // the event is still sent.
            if (HookStore().raceStartedAnalytics) {
                std::string fuel;
                if (PlayerProfile* profile = DVAssets::PlayerProfile())
                    if (auto* lineup = profile->GetCurrentLineup()) fuel = lineup->fuel.value_or("");
                HookStore().raceStartedAnalytics(GetPlayerStartLocationIndex(), fuel);
            }
            break;
        }
        case RaceState::RaceEnding:
            // Listeners get the full time limit, because the state timer has just been set to
            // zero.
            if (auto* channel = DVAssets::RaceWillEndChannel()) channel->RaiseEvent(limitedFinishTime);
            break;
        default:
            break;
    }
    // Raised last, after the entry work above is done.
    if (auto* channel = DVAssets::RaceStateChangedChannel()) channel->RaiseEvent(newState);
}

// Prepares grid, tutorial manager, progress and display values for a new race. Without a published
// setup the grid stays empty, and PositionCar then leaves cars where they are.
void RaceManager::ResetRace() {
    startPositions.clear();
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    if (setup) {
        if (!setup->StartPositions.empty()) {
            startPositions = setup->StartPositions;
            // Only the manager's own copy is shuffled. The setup keeps its order, which
            // GetPlayerStartLocationIndex needs to find the original slot. A tutorial uses the
            // slots in the given order.
            if (setup->gameMode != GameMode::Tutorial) Pellucor::Utils::ArrayUtil::Shuffle(startPositions);
        } else {
            Engine::Debug::LogError("Missing start positions for track: " + setup->Name);
        }
        if (setup->gameMode == GameMode::Tutorial) {
            // An existing manager is kept when one tutorial race follows another. Any other mode
            // destroys it, and OnOpponentsFound relies on that to recognise a tutorial.
            if (!tutorialManager && tutorialManagerTemplate) tutorialManager = tutorialManagerTemplate();
        } else if (tutorialManager) {
            Engine::Destroy(tutorialManager);
            tutorialManager = nullptr;
        }
        if (auto* channel = DVAssets::DisableClockAndPositionChannel()) channel->RaiseEvent();
    } else if (tutorialManager) {
        Engine::Destroy(tutorialManager);
        tutorialManager = nullptr;
    }
    // Progress is initialised before the sort below, otherwise the cars would be ranked by the
    // previous race.
    for (Game::CarController* car : carPositions)
        if (car->raceProgress && setup) car->raceProgress->Initialize(*setup);
    UpdateCarPositions();
    if (auto* time = DVAssets::PlayerTime()) time->SetValue(Engine::TimeSpan());
    if (auto* lap = DVAssets::PlayerLap()) lap->SetValue(1);
    if (auto* position = DVAssets::PlayerPosition()) position->SetValue(1);
    // Allows TriggerFinishRaceEvent to raise one result for the new race.
    hasTriggeredFinishRaceEvent = false;
}

// ---- channel handlers ----

void RaceManager::OnTrackLoaded() {
    // A track loaded during another track's intro gets an intro of its own length from the start.
    if (raceState == RaceState::Intro) stateTimer = 0.0f;
    SetRaceState(RaceState::Intro);
}

void RaceManager::OnStartRace() {
    // The reset has to come first: entering the next state asks for the cars to spawn, and they
    // are placed on the grid filled here.
    ResetRace();
    SetRaceState(RaceState::WaitingForOpponents);
}

void RaceManager::OnOpponentsFound() {
    if (!tutorialManager) return;
    SetRaceState(RaceState::ShowingPopups);
    // The consent hook may keep this callback and call it later. It captures the manager, so it
    // must not be called after the manager is gone.
    auto onComplete = [this] { StartRoutine(StartTutorialRace()); };
    if (HookStore().resolveConsent)
        HookStore().resolveConsent(*this, onComplete);
    else
        onComplete();
}

void RaceManager::OnStartTutorialBots() {
    // Every racing car, the player's included, restarts its race time here, so time spent before
    // the bots start does not count. Only the other cars need activating.
    for (Game::CarController* car : racingCars) {
        if (car->raceProgress) car->raceProgress->raceTime = 0.0f;
        if (car == localPlayer) continue;
        car->gameObject()->SetActive(true);
        car->SetCarEnabled();
    }
}

void RaceManager::OnFinishRaceNow() {
    // Sorted once more: the frame loop stops sorting when the last car is through, and the result
    // must see every finisher ranked by its total time.
    UpdateCarPositions();
    // Copy: finishing a car changes the racing list, not the race order.
    std::vector<Game::CarController*> order = carPositions;
    // Cars that finished on their own are skipped, so their finish is not reported twice. The rest
    // finish in race order, which is also the order in which listeners of the finish channel
    // receive them.
    for (Game::CarController* car : order) {
        if (!car->raceProgress || car->raceProgress->hasFinished()) continue;
        OnCarFinishedRace(car, car->raceProgress, car == localPlayer);
    }
    // Covers a player whose result was held back in OnCarFinishedRace. If it was already raised,
    // the flag makes this call do nothing.
    TriggerFinishRaceEvent();
    SetRaceState(RaceState::NotRacing);
}

void RaceManager::OnLoadGarage() {
    SetRaceState(RaceState::NotRacing);
}

void RaceManager::OnLoadGarageWithMenu(UI::MenuScreen) {
    SetRaceState(RaceState::NotRacing);
}

// ---- cars ----

void RaceManager::OnPlayerSpawned(Game::CarController* car) {
    if (!car) return;
    aiWorldSensor->OnCarSpawned(car);
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    // A repeated spawn event for the same car must not list it twice or reset its progress, but
    // the car is still placed and switched below.
    if (IndexOf(car) < 0) {
        carPositions.push_back(car);
        if (car->profile.isLocalPlayer) localPlayer = car;
        if (car->raceProgress && setup) car->raceProgress->Initialize(*setup);
    }
    if (carCount) carCount->SetValue(static_cast<int>(carPositions.size()));
    PositionCar(car);
    GameMode mode = setup ? setup->gameMode : GameMode::Racing;
    // In these two modes a car may drive as soon as it spawns. In the others it is held until
    // SetRaceState enables the field on entering Racing.
    if (mode == GameMode::Tutorial || mode == GameMode::Practice)
        EnableCar(car);
    else
        DisableCar(car);
    if (Game::CarLook* look = Game::CarLook::Installed()) look->SetLodMode(*car, mode == GameMode::Garage);
    if (!(setup && setup->isGarageScene)) car->EnableSound(true);
}

void RaceManager::PositionCar(Game::CarController* car) {
    if (!car || startPositions.empty()) return;  // no grid: the car stays where it was created
    CarSet* set = DVAssets::CarSet();
    // The slot follows the car's index in the car set, not in carPositions, because sorting
    // changes the latter.
    int index = set ? set->IndexOf(car) : -1;
    if (index < 0) index = 0;
    // The modulo wraps when there are more cars than slots: with 4 slots, index 5 takes slot 1. A
    // car outside the set uses slot 0.
    Engine::Transform* start = startPositions[static_cast<std::size_t>(index) % startPositions.size()];
    if (!start) return;
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    if (setup && setup->isGarageScene) car->transform()->SetParent(start);
    // The manager does not move the car itself; it sends the target pose to whoever listens.
    if (auto* channel = DVAssets::PositionCarChannel())
        channel->RaiseEvent(car, start->position(), start->rotation());
}

void RaceManager::OnPlayersSpawnedChanged() {
    BoolVariable* spawned = DVAssets::PlayersSpawned();
    // The event also fires when the value turns false, and then there is nothing to place.
    if (!spawned || !spawned->value) return;
    std::vector<Game::CarController*> cars = CarSetCars();
    // Three separate passes: every car is held before the first is placed, and sound starts once
    // all have been sent to their slots.
    for (Game::CarController* car : cars)
        if (car) DisableCar(car);
    for (Game::CarController* car : cars)
        if (car) PositionCar(car);
    for (Game::CarController* car : cars)
        if (car) car->EnableSound(true);
}

// The car must still exist when this runs, because DisableCar uses its game object. Afterwards
// carPositions, racingCars, collisionHandlers and localPlayer no longer hold the pointer.
void RaceManager::OnPlayerDespawned(Game::CarController* car) {
    if (!car) return;
    aiWorldSensor->OnCarDespawned(car);
    carPositions.erase(std::remove(carPositions.begin(), carPositions.end(), car), carPositions.end());
    if (carCount) carCount->SetValue(static_cast<int>(carPositions.size()));
    if (car == localPlayer) localPlayer = nullptr;
    DisableCar(car);
}

// May be called repeatedly, as for a practice car enabled at spawn and again on entering Racing.
// Handler and list entry are each added once.
void RaceManager::EnableCar(Game::CarController* car) {
    Engine::Debug::Log("Enabling car " + car->gameObject()->name);
    car->SetCarEnabled();
    RegisterEventHandler(car);
    if (std::find(racingCars.begin(), racingCars.end(), car) == racingCars.end()) racingCars.push_back(car);
}

void RaceManager::DisableCar(Game::CarController* car) {
    Engine::Debug::Log("Disabling car " + car->gameObject()->name);
    car->SetCarDisabled();
    UnregisterEventHandler(car);
    racingCars.erase(std::remove(racingCars.begin(), racingCars.end(), car), racingCars.end());
}

void RaceManager::RegisterEventHandler(Game::CarController* car) {
    if (collisionHandlers.count(car)) return;
    auto* spawner = car->gameObject()->GetComponent<Pellucor::Utils::ColliderEventSpawner>();
    // A missing spawner is stored as null too, so the car counts as registered and the component
    // is not looked up again.
    collisionHandlers[car] = spawner;
    if (spawner) spawner->TriggerEnterEventHandler.Add(this, &RaceManager::ReportProgress);
}

void RaceManager::UnregisterEventHandler(Game::CarController* car) {
    auto it = collisionHandlers.find(car);
    if (it == collisionHandlers.end()) return;
    // Uses the spawner remembered at registration, so the handler is removed from the object it
    // was added to.
    if (it->second) it->second->TriggerEnterEventHandler.Remove(this, &RaceManager::ReportProgress);
    collisionHandlers.erase(it);
}

void RaceManager::TriggerRespawnOfLocalPlayer() {
    if (localPlayer) localPlayer->TriggerManualRespawn();
}

// ---- track triggers ----

void RaceManager::ReportProgress(Engine::GameObject* carObject, Engine::Collider& trigger, int layer) {
    // Cars touch other triggers as well; only this layer counts towards the lap.
    if (layer != Engine::Layers::NameToLayer("TrackProgressTriggers") || !carObject) return;
    auto* car = carObject->GetComponent<Game::CarController>();
    if (!car || !car->raceProgress) return;
    RaceProgress* progress = car->raceProgress;
    // A finished car keeps its section up to date but earns no more laps, and its hits are not
    // sent to the track-trigger channel.
    if (progress->hasFinished()) {
        progress->UpdateCurrentSection(&trigger);
        return;
    }
    if (progress->ProgressLap(&trigger)) {
        // The missed-joker penalty is set before the sort, so the place a finisher is given (and
        // the result and reward that follow from it) already counts its total time.
        if (progress->hasFinished()) {
            Game::TrackSetup* setup = Game::TrackSetup::Published();
            if (setup && setup->Navigation) progress->ApplyMissedJokerPenalty(*setup->Navigation);
        }
        UpdateCarPositions();
        // UpdateCarPositions does not report places without a published setup, so the place is set
        // here again before the lap and finish handlers read it.
        progress->ReportRacePosition(IndexOf(car) + 1);
        if (progress->hasFinished()) {
            OnCarFinishedRace(car, progress, car == localPlayer);
        } else {
            OnCarFinishedLap(car, progress);
        }
    }
    // Also reached by the hit that finishes the race, since the finished check above ran before
    // the lap was counted. It follows the lap or finish events.
    if (auto* channel = DVAssets::TrackTriggerChannel()) channel->RaiseEvent(car, &trigger);
}

// Also called for the final lap, so lap listeners hear of it before the finish is raised. Missing
// progress is recorded as place 0 and time 0.
void RaceManager::OnCarFinishedLap(Game::CarController* car, RaceProgress* progress) {
    car->raceStatistics.OnCompleteLap(progress ? progress->racePosition : 0,
                                      progress ? progress->drivingTime() : 0.0f);
    if (auto* channel = DVAssets::CarCompletedLapChannel()) channel->RaiseEvent(car, progress);
}

void RaceManager::OnCarFinishedRace(Game::CarController* car, RaceProgress* progress, bool isLocalPlayer) {
    // Only the first finisher starts the final phase. Later ones find RaceEnding already set, so
    // the time limit is not extended.
    if (raceState == RaceState::Racing) SetRaceState(RaceState::RaceEnding);
    OnCarFinishedLap(car, progress);
    car->raceStatistics.OnCompleteRace(progress ? progress->racePosition : 0,
                                       progress ? progress->drivingTime() : 0.0f);
    // The trigger handler stays registered, so the car's section is still followed. Once the last
    // car leaves this list, Update stops adding time and sorting.
    racingCars.erase(std::remove(racingCars.begin(), racingCars.end(), car), racingCars.end());
    if (auto* channel = DVAssets::CarFinishedChannel()) channel->RaiseEvent(car, progress);
    if (!isLocalPlayer) return;
    const TrackInfo* track = CurrentTrackInfo();
    if (track && track->sceneName == TrackList::tutorialRaceSceneName) {
        if (PlayerProfile* profile = DVAssets::PlayerProfile())
            if (ProfileData* data = profile->profileData())
                data->completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = true;
    }
    // On a joker-lap track a player who missed the joker gets no result yet. The penalty may let
    // cars still driving rank ahead, so the result waits for OnFinishRaceNow and its final sort.
    if (!TrackHasJokerLap() || (progress && progress->hasTakenJoker)) TriggerFinishRaceEvent();
}

void RaceManager::TriggerFinishRaceEvent() {
    const TrackInfo* track = CurrentTrackInfo();
    // The early returns here and below leave the flag unset, so a later call can still raise the
    // result.
    if (!track || hasTriggeredFinishRaceEvent) return;
    // The result needs the player's car and its place; without them there is nothing to reward.
    if (!localPlayer || !localPlayer->raceProgress) {
        Engine::Debug::LogError("Race ended without the player's car: no race result");
        return;
    }
    int place = localPlayer->raceProgress->racePosition;
    // The rewards are looked up by a zero-based position, so places 1 to 4 become 0 to 3. Place 0
    // means the car was not in the race order.
    if (place < 1 || place > 4) {
        Engine::Debug::LogError("Race ended with the player's place unknown (" + std::to_string(place) +
                                "): no race result");
        return;
    }
    // Set before the backend call and the event below, so a listener that gets back here can't
    // raise a second result.
    hasTriggeredFinishRaceEvent = true;
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    // The track's own zone is used only while a setup is published; otherwise a fixed zone stands
    // in, for the rewards and for the saved last zone.
    Zone zone = setup ? track->zone : Zone::NewZealand;
    if (setup && !DV::IsTutorialTrack() && !DeveloperMenu::isCheatingFinish() &&
        !DeveloperMenu::isCheatingBoost()) {
        // The leaderboard takes the race time without the missed-joker penalty.
        if (IBackendClient* backend = DV::BackendClient())
            backend->UpdateScore(*track, localPlayer->raceProgress->raceTime);
    }
    // Without a reward table these keep their default values, and the finish event is still
    // raised.
    RemoteRaceRewards::RaceReward reward, boostReward;
    if (RemoteRaceRewards* rewards = DVAssets::RaceCostsAndRewards()) {
        auto position = static_cast<RaceFinishPosition>(place - 1);
        reward = rewards->GetRaceReward(zone, position, true);
        boostReward = rewards->GetBoostRaceReward(zone, position);
    }
    if (PlayerProfile* profile = DVAssets::PlayerProfile())
        if (ProfileData* data = profile->profileData()) data->lastPlayedZone = zone;
    if (auto* channel = DVAssets::RaceFinishedChannel())
        channel->RaiseEvent(localPlayer, reward, boostReward);
}

// ---- race order ----

void RaceManager::UpdateCarPositions() {
    // Without a published setup the order, its copy and the scoreboard all stay as they were.
    if (!Game::TrackSetup::Published()) return;
    if (carPositions.size() > 1) {
        // A stable sort keeps cars that rank equal in their current order, so they don't swap
        // places from frame to frame.
        std::stable_sort(carPositions.begin(), carPositions.end(),
                         [](Game::CarController* a, Game::CarController* b) {
                             // Cars without progress go behind those with it. Two such cars
                             // compare as equal, which keeps the ordering valid for the sort.
                             if (!a->raceProgress || !b->raceProgress) return a->raceProgress != nullptr;
                             return RaceProgress::RanksAhead(*a->raceProgress, *b->raceProgress);
                         });
    }
    carPositionsArray = carPositions;
    // Every car learns its place from the sort, with or without a scoreboard to show it.
    for (std::size_t i = 0; i < carPositions.size(); ++i)
        if (carPositions[i]->raceProgress)
            carPositions[i]->raceProgress->ReportRacePosition(static_cast<int>(i) + 1);
    RaceScoreboard* board = DVAssets::RaceScoreboard();
    if (!board) return;
    board->cars = carPositionsArray;
    // Both lists share one index, so entry i of each belongs to the same car. A car without
    // progress leaves a null entry.
    board->raceProgresses.resize(carPositions.size());
    for (std::size_t i = 0; i < carPositions.size(); ++i)
        board->raceProgresses[i] = carPositions[i]->raceProgress;
    board->localPlayerIndex = localPlayer ? IndexOf(localPlayer) : -1;
}

// Finds the player's slot in the setup's unshuffled order. If the shuffle put StartPositions[2]
// first and the player has index 0 in the car set, the result is 2. Any failed lookup gives -1.
int RaceManager::GetPlayerStartLocationIndex() const {
    CarSet* set = DVAssets::CarSet();
    int index = set && localPlayer ? set->IndexOf(localPlayer) : -1;
    if (index < 0) {
        Engine::Debug::LogWarning(
            "Unable to get player start location index. Is there a bug here somewhere?");
        return -1;
    }
    if (startPositions.empty()) return -1;
    // Must choose the slot exactly as PositionCar does, or the reported place would differ from
    // the one the car was given.
    Engine::Transform* slot = startPositions[static_cast<std::size_t>(index) % startPositions.size()];
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    if (!slot || !setup) return -1;
    for (std::size_t i = 0; i < setup->StartPositions.size(); ++i) {
        Engine::Transform* original = setup->StartPositions[i];
        // Slots are matched by position. The limit applies to the squared distance, so it allows
        // about 0.00001 units.
        if (original && (original->position() - slot->position()).sqrMagnitude() < 9.9999994e-11f)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- tutorial ----

Engine::Routine RaceManager::StartTutorialRace() {
    // UpdateRaceState never leaves the waiting state in a tutorial, so this call is what starts
    // the countdown.
    SetRaceState(RaceState::Countdown);
    RaceManager* self = this;
    // The countdown runs in UpdateRaceState; this only watches for its end. The routine stays
    // suspended for as long as the race does not reach Racing.
    co_await Engine::Wait::Until([self] { return self->raceState == RaceState::Racing; });
    co_await Engine::Wait::Seconds(0.5);
    if (HookStore().tutorialTrigger)
        HookStore().tutorialTrigger(tutorialManager, RaceTutorialSteps::touch_left_and_right);
}

}  // namespace Pellucor::Quarnvane
