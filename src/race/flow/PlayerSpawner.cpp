/*
 * Fills the shared car set when a race starts and empties it of bots when the race is left, driven
 * by event channels. The player's car is built from the profile, bots from a random definition
 * with upgrades and skill derived from the zone and the player's progress. The player's car
 * outlives a despawn: it stays in the set and in localPlayer, and the next spawn reuses it. The
 * load-race event should come before the spawn event, because it stores the game mode that limits
 * the number of bots.
 */
#include "race/flow/PlayerSpawner.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/BoolVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizedStrings.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "profile/AttributeCaps.h"
#include "profile/PlayerProfile.h"
#include "profile/PublicProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/Fuel.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "race/ai/AutoPilot.h"
#include "race/bots/BotBehaviour.h"
#include "race/bots/BotSkillManager.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/PlayerDespawnedEventChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

namespace {

// Used only to scale a bot's premium value in CreateCar.
constexpr int kZoneCount = 8;

// Points into the set's own vector, so additions and removals show through it; null when there is
// no car set.
std::vector<Game::CarController*>* CarSetItems() {
    CarSet* set = DVAssets::CarSet();
    return set ? &set->items : nullptr;
}

// Detaches the car from its parent before the move, so that it changes scene as a root object.
// Does nothing without a runtime, scene or car.
void MoveToScene(Game::CarController* car, Engine::Scene* scene) {
    Engine::Runtime* rt = Engine::Runtime::Current();
    if (!rt || !scene || !car) return;
    car->transform()->SetParent(nullptr);
    rt->scenes().MoveGameObjectToScene(car->gameObject(), scene);
}

}  // namespace

int PlayerSpawner::GetMaxNumCars() const {
    return currentGameMode == GameMode::Practice ? 1 : 4;
}

// With 6 start positions in Racing this gives min(4, 6) - 1 = 3, in Practice min(1, 6) - 1 = 0.
// Without a published track setup the result of -1 is raised to 0.
int PlayerSpawner::NumberOfBots() const {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    int starts = setup ? static_cast<int>(setup->StartPositions.size()) : 0;
    return std::max(0, std::min(GetMaxNumCars(), starts) - 1);
}

Zone PlayerSpawner::CurrentZone() const {
    TrackInfoVariable* current = DVAssets::CurrentTrack();
    return current && current->value ? current->value->zone : Zone::NewZealand;
}

// Each missing link (profile, part list, lineup, fuel, part) ends in LowTest, so bot setup has a
// fuel to work with even before the profile is ready.
FuelType PlayerSpawner::PlayerFuel() const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    CarPartList* parts = DVAssets::CarPartList();
    if (!profile || !parts) return FuelType::LowTest;
    auto* lineup = profile->GetCurrentLineup();
    std::unique_ptr<Fuel> fuel =
        parts->GetFuel(lineup && lineup->fuel ? *lineup->fuel : std::string("LowTest"));
    return fuel ? fuel->type : FuelType::LowTest;
}

// ---- lifecycle ----

void PlayerSpawner::OnEnable() {
    Subscribe();
}
void PlayerSpawner::OnDisable() {
    subscriptions_.Clear();
}

void PlayerSpawner::Subscribe() {
    // A second call while subscribed would run each handler twice per event. Channels that are
    // null here are skipped, and stay unbound until OnDisable clears the list and Subscribe runs
    // again.
    if (!subscriptions_.Empty()) return;
    auto bind = [this](auto* channel, auto handler) {
        if (channel) subscriptions_ += channel->OnEventRaised.Subscribe(this, handler);
    };
    bind(DVAssets::SpawnPlayersChannel(), &PlayerSpawner::OnSpawnPlayers);
    bind(DVAssets::DespawnPlayersChannel(), &PlayerSpawner::OnDespawnPlayers);
    bind(DVAssets::PlayerDidChangeCarChannel(), &PlayerSpawner::OnPlayerDidChangeCar);
    bind(DVAssets::LoadRaceEventChannel(), &PlayerSpawner::OnLoadRaceEvent);
    if (BoolVariable* remote = DVAssets::SpawnRemotePlayers())
        subscriptions_ += remote->OnValueChanged.Subscribe(this, &PlayerSpawner::OnSpawnRemotePlayersChanged);
}

// ---- channel handlers ----

void PlayerSpawner::OnLoadRaceEvent(TrackInfo*, GameMode mode) {
    // Stored before the mode filter below, because GetMaxNumCars reads it for every mode when bots
    // are counted.
    currentGameMode = mode;
    if (mode != GameMode::Tutorial && mode != GameMode::Practice && mode != GameMode::Racing) return;
    PlayerProfile* profile = DVAssets::PlayerProfile();
    // A car kept from an earlier race may still wear an old lineup, so it is dressed again here.
    // With no car yet, CreatePlayerCar does this later.
    if (!profile || !profile->HasCompletedFirstTutorialStep() || !localPlayer) return;
    if (auto* lineup = profile->GetCurrentLineup()) localPlayer->SetupCustomization(*lineup);
}

// Builds the player's car and records it in localPlayer, but neither adds it to the set nor
// announces it; both are left to the caller. Returns null on failure and then leaves localPlayer
// as it was.
Game::CarController* PlayerSpawner::CreatePlayerCar(Zone zone) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    CarDefinitionList* cars = DVAssets::CarDefinitionList();
    if (!profile || !cars) {
        Engine::Debug::LogError("Cannot spawn the player's car without the profile and the car list");
        return nullptr;
    }
    const CarDefinition* definition = cars->GetCarDefinition(profile->CurrentCar());
    if (!definition) {
        Engine::Debug::LogError("No car definition for the player's current car");
        return nullptr;
    }
    // Must come before CreateCar, which copies the profile's physics settings into the new car.
    if (const CarPhysicsSettings* settings = definition->physicsSettings.get())
        profile->SetPhysicsSettings(*settings, zone);
    Game::CarController* car = CreateCar(definition, false, zone);
    if (!car) return nullptr;
    localPlayer = car;
    if (auto* lineup = profile->GetCurrentLineup()) car->SetupCustomization(*lineup);
    return car;
}

void PlayerSpawner::OnSpawnPlayers() {
    Game::TrackSetup* setup = Game::TrackSetup::Published();
    // The garage scene gets no race cars, and the players-spawned flag is left untouched.
    if (setup && setup->isGarageScene) return;
    Engine::Debug::Log("Spawning players");
    Zone zone = CurrentZone();
    std::vector<Game::CarController*>* cars = CarSetItems();
    CarSet* set = DVAssets::CarSet();
    // This check also covers the cars pointer, which comes from the same car set and is null
    // exactly when the set is.
    if (!set) {
        Engine::Debug::LogError("Cannot spawn players without the car set");
        return;
    }
    // After a despawn the player's car is still in the set, so a new one is made only when the set
    // is empty.
    if (cars->empty()) {
        if (Game::CarController* car = CreatePlayerCar(zone)) set->Add(car);
    }
    BoolVariable* remote = DVAssets::SpawnRemotePlayers();
    // More than one entry means that bots are already there, so none are added twice.
    if (cars->size() <= 1 && remote && remote->value) {
        FuelType fuel = PlayerFuel();
        // Runs before the bots are created, since CreateRandomBotCar asks the same manager for
        // each bot's skill.
        Race::BotSkillManager::SetupNewRace(zone, fuel);
        int bots = NumberOfBots();
        for (int i = 0; i < bots; ++i)
            if (Game::CarController* bot = CreateRandomBotCar(i, fuel, zone)) set->Add(bot);
    }
    Engine::Runtime* rt = Engine::Runtime::Current();
    Engine::Scene* active = rt ? rt->scenes().GetActiveScene() : nullptr;
    std::vector<Game::CarController*> spawned = *cars;  // listeners may change the set
    for (std::size_t k = 0; k < spawned.size(); ++k) {
        Game::CarController* car = spawned[k];
        if (!car) continue;
        MoveToScene(car, active);
        if (auto* channel = DVAssets::PlayerSpawnedChannel()) channel->RaiseEvent(car);
        // The index is the car's place in the copied list: a player's car followed by three bots
        // gets 0 to 3. It is set after the spawn event, so listeners of that event do not see it
        // yet.
        if (car->autoPilot) car->autoPilot->carIndex = static_cast<int>(k);
    }
    // Raised only after the loop, so whoever waits for this flag finds the cars announced.
    // OnPlayerDidChangeCar also relies on it.
    if (auto* playersSpawned = DVAssets::PlayersSpawned()) playersSpawned->SetValue(true);
}

void PlayerSpawner::OnDespawnPlayers() {
    Engine::Debug::Log("Despawning players");
    CarSet* set = DVAssets::CarSet();
    if (set) {
        Engine::Runtime* rt = Engine::Runtime::Current();
        Engine::Scene* first = rt && rt->scenes().sceneCount() > 0 ? rt->scenes().GetSceneAt(0) : nullptr;
        // Goes backwards, so removing an entry does not shift the ones still to be visited.
        for (int i = set->Count() - 1; i >= 0; --i) {
            Game::CarController* car = (*set)[i];
            if (!car) {
                set->RemoveAt(i);
                continue;
            }
            MoveToScene(car, first);
            if (auto* channel = DVAssets::PlayerDespawnedChannel()) channel->RaiseEvent(car);
            // Bots leave the set before they are destroyed, so it holds no dead pointers. The
            // player's car stays in the set, now in the first loaded scene, ready for the next
            // OnSpawnPlayers.
            if (car != localPlayer) {
                set->Remove(car);
                Engine::Destroy(car->gameObject());
            }
        }
    }
    if (auto* playersSpawned = DVAssets::PlayersSpawned()) playersSpawned->SetValue(false);
}

void PlayerSpawner::OnPlayerDidChangeCar() {
    BoolVariable* spawned = DVAssets::PlayersSpawned();
    CarSet* set = DVAssets::CarSet();
    // Before the first spawn or after a despawn nothing is replaced here.
    if (!spawned || !spawned->value || !set) return;
    if (localPlayer) {
        // Listeners get the old car while it still exists; only then is it removed and destroyed.
        // The pointer is cleared so that it does not dangle if the new car cannot be made.
        if (auto* channel = DVAssets::PlayerDespawnedChannel()) channel->RaiseEvent(localPlayer);
        set->Remove(localPlayer);
        Engine::Destroy(localPlayer->gameObject());
        localPlayer = nullptr;
    }
    if (Game::CarController* car = CreatePlayerCar(CurrentZone())) {
        set->Add(car);
        if (auto* channel = DVAssets::PlayerSpawnedChannel()) channel->RaiseEvent(car);
    }
}

void PlayerSpawner::OnSpawnRemotePlayersChanged() {
    BoolVariable* remote = DVAssets::SpawnRemotePlayers();
    CarSet* set = DVAssets::CarSet();
    if (!remote || !set) return;
    if (remote->value) {
        FuelType fuel = PlayerFuel();
        Zone zone = CurrentZone();
        int bots = NumberOfBots();
        for (int i = 0; i < bots; ++i) {
            Game::CarController* bot = CreateRandomBotCar(i, fuel, zone);
            if (!bot) continue;
            set->Add(bot);
            if (auto* channel = DVAssets::PlayerSpawnedChannel()) channel->RaiseEvent(bot);
        }
    } else {
        while (set->Count() > 1) {
            Game::CarController* car = (*set)[1];
            // Empty entries are removed without an event, since there is no car to announce.
            if (car)
                if (auto* channel = DVAssets::PlayerDespawnedChannel()) channel->RaiseEvent(car);
            set->RemoveAt(1);
            if (car) Engine::Destroy(car->gameObject());
        }
    }
}

// ---- cars ----

Game::CarController* PlayerSpawner::CreateCar(const CarDefinition* definition, bool isBot, Zone zone) {
    // Creates a car from the bot or the player template, then gives it physics settings, a profile
    // and its definition. It does not touch the set or raise events. An empty template, a null
    // definition or a template that returns null gives null.
    const CarTemplate& make = isBot ? RemotePlayerTemplate : LocalPlayerTemplate;
    if (!make || !definition) {
        Engine::Debug::LogError(std::string("Cannot create a car: ") +
                                (make ? "no car definition" : "no car template"));
        return nullptr;
    }
    Game::CarController* car = make(*definition);
    if (!car) return nullptr;
    PublicProfile face;
    if (isBot) {
        // Values are copied into the car's own runtime settings, and this happens before
        // CreateRandomBotCar applies upgrades on top.
        if (const CarPhysicsSettings* settings = definition->physicsSettings.get())
            if (car->runtimeCarPhysicsSettings) car->runtimeCarPhysicsSettings->CopyFrom(*settings);
        // Grows with the zone's number: zone value 4 gives 4 / 9, about 0.44. The extra 1 in the
        // divisor keeps the value below 1 even for zone value 8.
        float premium = static_cast<float>(static_cast<int>(zone)) / static_cast<float>(kZoneCount + 1);
        face = PublicProfile::CreateRandom(premium);
    } else {
        PlayerProfile* profile = DVAssets::PlayerProfile();
        if (profile && car->runtimeCarPhysicsSettings)
            if (RuntimeCarPhysicsSettings* player = profile->PlayerCarPhysicsSettings())
                car->runtimeCarPhysicsSettings->CopyFrom(*player);
        AvatarId avatar = AvatarId::Invalid;
        if (profile && profile->inventory()) avatar = profile->inventory()->equippedAvatar;
        // The backend's player name comes with the leaderboards; until then the player is "YOU".
        face = PublicProfile::localPlayer(std::string(), avatar,
                                          Localization::LocalizedStrings::ProfilePopup::YOU());
    }
    car->SetProfile(face);
    car->SetCarDefinition(definition);
    return car;
}

// Picks a model, works out an upgrade budget, spreads it over the attributes and then fills in the
// bot's behaviour settings. The caller adds the car to the set. Without a profile it still works,
// using zone 0, race 0 and the remote baseline.
Game::CarController* PlayerSpawner::CreateRandomBotCar(int botIndex, FuelType playerFuel, Zone zone) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    CarDefinitionList* cars = DVAssets::CarDefinitionList();
    if (!cars || cars->carDefinitions.empty()) {
        Engine::Debug::LogError("Cannot create a bot car without car definitions");
        return nullptr;
    }
    ProfileData* data = profile ? profile->profileData() : nullptr;
    int unlocked = data ? static_cast<int>(data->unlockedZone) : 0;
    TrackList* tracks = DVAssets::TrackList();
    if (tracks) unlocked = std::min(unlocked, static_cast<int>(tracks->maxPlayableZone));
    // Zone numbers serve as indices into the definition list. With zone 5 unlocked, a playable
    // maximum of 3 and 8 definitions, highest is 3 and Range(0, 4) picks 0 to 3, its upper end
    // being exclusive.
    int highest = std::clamp(unlocked, 0, cars->numCarDefinitions() - 1);
    const CarDefinition* definition =
        &cars->carDefinitions[static_cast<std::size_t>(Engine::Random::Range(0, highest + 1))];
    Game::CarController* car = CreateCar(definition, true, zone);
    if (!car) return nullptr;

    int upgrades = 0;
    if (RemoteBotSettings* settings = DVAssets::RemoteBotSettings()) {
        int z = static_cast<int>(zone);
        if (z >= 0 && z < static_cast<int>(settings->winRateSettings.size()))
            upgrades = settings->winRateSettings[static_cast<std::size_t>(z)]
                           .skillPredictionSettings.totalBotUpgradesBaseline;
        else
            Engine::Debug::LogWarning("No bot settings for zone " + std::to_string(z) +
                                      ": bots get no baseline upgrades");
    }
    // The larger of the two totals wins: a baseline of 12 against a player's 20 gives 20, so bots
    // do not fall behind an upgraded player.
    if (profile)
        if (auto* lineup = profile->GetCurrentLineup())
            upgrades = std::max(upgrades, lineup->GetTotalAttributesLevelForAllParts(zone, false));

    using A = CarAttributeType;
    // This order must match the parameters of GetRandomizeUpgrades, because caps go in and levels
    // come out by position.
    const A order[6] = {A::TopSpeed, A::Acceleration, A::Traction, A::Suspension, A::Recovery, A::Handling};
    int caps[6];
    for (int i = 0; i < 6; ++i) caps[i] = AttributeCaps::GetAttributeLevelCap(order[i], definition);
    std::array<int, 6> levels =
        GetRandomizeUpgrades(upgrades, caps[0], caps[1], caps[2], caps[3], caps[4], caps[5]);
    std::map<CarAttributeType, int> upgradeMap;
    for (int i = 0; i < 6; ++i) upgradeMap[order[i]] = levels[static_cast<std::size_t>(i)];
    car->ApplyCarUpgrades(upgradeMap, definition);

    auto* bot = car->gameObject()->GetComponent<Race::BotBehaviour>();
    // A template without bot behaviour still yields a usable car with upgrades and looks, just no
    // skill or boost settings.
    if (!bot) {
        car->SetupRandomCustomization();
        return car;
    }
    int raceIndex = profile ? profile->GetNumCompletedRaces() : 0;
    auto& settings = bot->origBotSettings;
    float skill =
        Race::BotSkillManager::CalculateOptimalBotSkill(zone, botIndex, raceIndex, playerFuel, true);
    bot->DoLaneChange = true;
    settings.dirty = true;
    settings.skillLevel = skill;
    settings.attributes = upgradeMap;
    float playerSkill = data ? data->botDifficultyRaceStatistics.playerSkill : 0.0f;
    // One of two fixed values, chosen by comparison: against a player skill of 0.5, a bot at 0.6
    // or exactly 0.5 gets 0.95 and one at 0.4 gets 0.05. Without profile data the player's skill
    // counts as 0.
    settings.skillForRaceGuide = skill >= playerSkill ? 0.95f : 0.05f;
    if (car->runtimeCarPhysicsSettings)
        settings.baseAttributes.CopyFromPhysics(*car->runtimeCarPhysicsSettings);
    using Boost = Race::BotBehaviour::BotBehaviorSettings::BoostBehaviour;
    // Only the log line below uses these names. The same number is cast to the enum, so the order
    // here has to follow the enum's values.
    static const char* const kBoostNames[] = {"Desperate", "PlainAsMilk", "SaveForLater", "GoldenLeader",
                                              "GoldenFollower"};
    int boost = Engine::Random::Range(0, 5);
    settings.boostBehaviour = static_cast<Boost>(boost);
    if (RemoteFixedRaces* fixed = DVAssets::RemoteFixedRaces()) {
        // The count of completed races is the index of the coming one: after 2 races the third
        // entry is used. Past the list, or with too few placements for this bot, targetPlacement
        // is left unchanged.
        if (raceIndex >= 0 && raceIndex < static_cast<int>(fixed->fixedRaces.size())) {
            const auto& placements = fixed->fixedRaces[static_cast<std::size_t>(raceIndex)].placements;
            if (botIndex >= 0 && botIndex < static_cast<int>(placements.size()))
                settings.targetPlacement = placements[static_cast<std::size_t>(botIndex)];
        }
    }
    Log::BotDifficulty("bot[" + std::to_string(botIndex) + "] boost behavior: " + kBoostNames[boost]);
    car->SetupRandomCustomization();
    return car;
}

std::array<int, 6> PlayerSpawner::GetRandomizeUpgrades(int n, int speedCap, int accelCap, int tractionCap,
                                                       int suspensionCap, int recoveryCap, int handlingCap) {
    const int caps[6] = {speedCap, accelCap, tractionCap, suspensionCap, recoveryCap, handlingCap};
    std::array<int, 6> levels{};
    std::vector<int> candidates;
    long long capSum = 0;
    for (int i = 0; i < 6; ++i) {
        if (caps[i] > 0) candidates.push_back(i);
        capSum += caps[i];
    }
    // Enough upgrades to fill everything, so no draw is needed and the surplus is dropped: caps 3,
    // 2, 0, 0, 0, 0 with n = 7 give exactly those caps.
    if (n >= capSum) {
        for (int i = 0; i < 6; ++i) levels[static_cast<std::size_t>(i)] = caps[i];
        return levels;
    }
    if (n < 0) {
        // Levels start at 0 and have no lower limit here, so n = -2 gives either -2 on one
        // attribute or -1 on two. With no candidates the result stays all zero.
        while (!candidates.empty() && n < 0) {
            int pick = candidates[static_cast<std::size_t>(
                Engine::Random::Range(0, static_cast<int>(candidates.size())))];
            --levels[static_cast<std::size_t>(pick)];
            ++n;
        }
        return levels;
    }
    while (n > 0 && !candidates.empty()) {
        std::size_t slot =
            static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())));
        int pick = candidates[slot];
        // A full attribute leaves the draw, so no level passes its cap. slot is the place in
        // candidates, pick the attribute: with n = 3 and caps 2 and 5, drawing the first twice
        // removes it, and the third upgrade goes to the second, giving 2 and 1.
        if (++levels[static_cast<std::size_t>(pick)] >= caps[pick])
            candidates.erase(candidates.begin() + static_cast<long>(slot));
        --n;
    }
    return levels;
}

}  // namespace Pellucor::Quarnvane
