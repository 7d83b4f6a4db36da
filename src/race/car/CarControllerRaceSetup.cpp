// Setting a car up for a race: its driver's face, its model's collider, its attribute upgrades and
// its paint and fuel.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "profile/AttributeCaps.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"
#include "profile/definitions/TrackList.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/bots/BotBehaviour.h"
#include "race/car/CarColliderMeshes.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"

namespace Pellucor::Quarnvane::Game {

// Both customization methods below pass profile.playerName on to the look, so the profile has to
// be set before either of them runs.
void CarController::SetProfile(const PublicProfile& newProfile) {
    profile = newProfile;
    gameObject()->name = (profile.isLocalPlayer ? "(Player) " : "(Bot) ") + profile.playerName;
}

// A null definition is still stored, but the collider then keeps the mesh it had. The same holds
// when the lookup finds no mesh, so a failed lookup does not clear the collision shape.
void CarController::SetCarDefinition(const CarDefinition* definition) {
    carDefinition = definition;
    if (definition && chassisCollider) {
        if (Engine::MeshPtr mesh = CarColliderMeshes::Find(definition->colliderMesh))
            chassisCollider->SetSharedMesh(std::move(mesh));
    }
}

void CarController::ApplyCarUpgrades(const std::map<CarAttributeType, int>& upgrades,
                                     const CarDefinition* carDef) {
    auto level = [&](CarAttributeType attribute) {
        auto it = upgrades.find(attribute);
        // An attribute absent from the map counts as level 0, so a partial map is valid input.
        return it == upgrades.end() ? 0 : it->second;
    };
    // The six levels are plain ints passed by position: swapping two would still compile and would
    // upgrade the wrong attribute.
    ApplyCarUpgrades(level(CarAttributeType::TopSpeed), level(CarAttributeType::Acceleration),
                     level(CarAttributeType::Traction), level(CarAttributeType::Suspension),
                     level(CarAttributeType::Recovery), level(CarAttributeType::Handling), carDef);
}

void CarController::ApplyCarUpgrades(int speedlevel, int accelerationLevel, int tractionlevel,
                                     int suspensionLevel, int recoveryLevel, int handlingLevel,
                                     const CarDefinition* carDef) {
    RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
    // The base settings go in first, because copying them after the levels would overwrite the
    // values just set. Without a definition the levels are applied to the ranges already there.
    if (carDef && carDef->physicsSettings) s.CopyFrom(*carDef->physicsSettings);
    auto set = [&](CarAttributeType attribute, int lvl,
                   std::initializer_list<CarPhysicsSettings::MinMax*> ranges) {
        // One cap per attribute serves its whole group, so a single suspension level moves all
        // eight suspension ranges together.
        const int cap = AttributeCaps::GetAttributeLevelCap(attribute, carDef);
        for (CarPhysicsSettings::MinMax* range : ranges) range->SetCurrentValue(lvl, cap);
    };
    set(CarAttributeType::TopSpeed, speedlevel, {&s.TopSpeed});
    set(CarAttributeType::Acceleration, accelerationLevel, {&s.Acceleration});
    set(CarAttributeType::Traction, tractionlevel, {&s.Traction});
    set(CarAttributeType::Suspension, suspensionLevel,
        {&s.SuspensionDamper, &s.SuspensionSpring, &s.SuspensionLandingPenaltyForce,
         &s.SuspensionLandingPenaltyTorque, &s.SuspensionLandingTorqueReductionSpeed,
         &s.SuspensionLandingBouncyness, &s.SuspensionBouncynessTimeBackToNormal,
         &s.SuspensionAirTimeBoostBonus});
    set(CarAttributeType::Recovery, recoveryLevel,
        {&s.RespawnPenaltyTime, &s.RespawnBonusSpeed, &s.OutOfControlPenaltyTime,
         &s.OutOfControlAccelerationMultiplier, &s.FallForce});
    set(CarAttributeType::Handling, handlingLevel, {&s.TurnSpeed, &s.TurnStrength});
    // Called last, so that whatever reacts to the change finds every range at its new value.
    OnRuntimeCarPhysicsSettingsChanged();
}

void CarController::SetupCustomization(const Lineup& newLineup) {
    SetLineup(newLineup);
    CarCompanions::SetupLineupLook(*this, newLineup, profile.playerName, 0);
    if (driftBoost) driftBoost->Setup(newLineup);
}

void CarController::SetupRandomCustomization() {
    // The look is drawn before the drift boost check, so a car without a drift boost still gets
    // its paint.
    CarCompanions::SetupRandomLook(*this, profile.playerName, Engine::Random::Range(10, 100));
    if (!driftBoost) return;
    // Bots stronger than the player are likelier to race on an enhanced fuel, more so in later zones.
    const bool stronger =
        botBehaviour && botBehaviour->origBotSettings.skillLevel > CarCompanions::PlayerSkill();
    const float a = stronger ? 0.5f : 0.2f;
    const float b = stronger ? 0.9f : 0.7f;
    float z = 0.0f;
    const TrackList* tracks = DVAssets::TrackList();
    const TrackInfoVariable* current = DVAssets::CurrentTrack();
    if (tracks && current && current->value) {
        // A zero here would divide by zero; z then stays 0 and the chance is the lower end, a.
        // Missing track data ends the same way.
        const int maxZone = static_cast<int>(tracks->maxPlayableZone);
        if (maxZone != 0)
            z = std::clamp(
                static_cast<float>(static_cast<int>(current->value->zone)) / static_cast<float>(maxZone),
                0.0f, 1.0f);
    }
    // With zone 3 of 6, z is 0.5: a stronger bot gets 0.5 + 0.4 * 0.5 = 0.7, any other 0.2 + 0.5 *
    // 0.5 = 0.45.
    const float chance = a + (b - a) * z;
    FuelType fuel = FuelType::LowTest;
    if (Engine::Random::value() < chance) {
        // Any value but the first (LowTest) and the last (Special).
        const int first = static_cast<int>(FuelType::LowTest) + 1;
        // The draw relies on the integer Range leaving out its upper bound, which keeps Special
        // from coming up.
        const int last = static_cast<int>(FuelType::Special);
        fuel = static_cast<FuelType>(Engine::Random::Range(first, last));
    }
    // In DriftBoost the fuel only selects the two boost colour gradients; it does not change the
    // charge or the force.
    driftBoost->Setup(fuel);
}

}  // namespace Pellucor::Quarnvane::Game
