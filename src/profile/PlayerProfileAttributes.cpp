// The player car's attribute levels and their mapping onto the car's runtime physics values.
#include <vector>

#include "hub/assets/Variables/Player.h"
#include "profile/AttributeCaps.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinition.h"

namespace Pellucor::Quarnvane {

namespace {

using MinMax = CarPhysicsSettings::MinMax;

// The ranges each attribute drives.
std::vector<MinMax*> RangesOf(CarAttributeType attribute, RuntimeCarPhysicsSettings& s) {
    // The pointers lead into the settings passed in, so a write through them changes the live car.
    // They stay valid only while that object does.
    switch (attribute) {
        case CarAttributeType::TopSpeed:
            return {&s.TopSpeed};
        case CarAttributeType::Traction:
            return {&s.Traction};
        case CarAttributeType::Acceleration:
            return {&s.Acceleration};
        case CarAttributeType::Suspension:
            return {&s.SuspensionSpring,
                    &s.SuspensionDamper,
                    &s.SuspensionLandingPenaltyForce,
                    &s.SuspensionLandingPenaltyTorque,
                    &s.SuspensionLandingTorqueReductionSpeed,
                    &s.SuspensionLandingBouncyness,
                    &s.SuspensionBouncynessTimeBackToNormal,
                    &s.SuspensionAirTimeBoostBonus};
        // Recovery mixes times, speeds, a multiplier and a force, yet one level moves all five
        // ranges together.
        case CarAttributeType::Recovery:
            return {&s.RespawnPenaltyTime, &s.RespawnBonusSpeed, &s.OutOfControlPenaltyTime,
                    &s.OutOfControlAccelerationMultiplier, &s.FallForce};
        case CarAttributeType::Handling:
            return {&s.TurnSpeed, &s.TurnStrength};
    }
    // An attribute outside the six cases drives no range, so a loop over the result does nothing.
    return {};
}

}  // namespace

// The profile's own settings win and the shared asset is the fallback. The result can still be
// null, so callers check it.
RuntimeCarPhysicsSettings* PlayerProfile::PlayerCarPhysicsSettings() const {
    if (RuntimeCarPhysicsSettings* settings = playerCarPhysicsSettings.get()) return settings;
    return DVAssets::PlayerCarRuntimePhysicsSettings();
}

int PlayerProfile::GetTotalAttributesUpgradeCount(Zone zone) const {
    Lineup* lineup = GetCurrentLineup();
    return lineup ? lineup->GetTotalAttributesLevelForAllParts(zone, false) : 0;
}

// The copy comes first because it brings in the ranges that the levels are then applied to.
// Without a lineup the copied values stand as they are, and listeners are still told.
void PlayerProfile::SetPhysicsSettings(const CarPhysicsSettings& newSettings, Zone zone) {
    RuntimeCarPhysicsSettings* settings = PlayerCarPhysicsSettings();
    if (!settings) return;
    settings->CopyFrom(newSettings);
    Lineup* lineup = GetCurrentLineup();
    const CarDefinition* car = CurrentCarDefinition();
    if (lineup) {
        for (CarAttributeType attribute :
             {CarAttributeType::TopSpeed, CarAttributeType::Traction, CarAttributeType::Acceleration,
              CarAttributeType::Suspension, CarAttributeType::Recovery, CarAttributeType::Handling}) {
            // Level and cap are read once per attribute, so every range of Suspension, for
            // example, is placed by the same pair.
            const int level = lineup->GetAttributeLevel(attribute, zone, false);
            const int cap = AttributeCaps::GetAttributeLevelCap(attribute, car);
            for (MinMax* range : RangesOf(attribute, *settings))
                range->current = range->GetCurrentValue(level, cap, false);
        }
    }
    // Raised once, after the last range is written, so a listener reads a complete set of values.
    settings->RaiseValuesChanged();
}

}  // namespace Pellucor::Quarnvane
