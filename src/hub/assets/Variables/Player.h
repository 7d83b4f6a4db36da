#pragma once
// Registry category Variables.Player: the player's race variables.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BoolVariable;
class IntVariable;
class RuntimeCarPhysicsSettings;
class StringVariable;
class TimeVariable;
class VehicleRuntimeValues;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_VARIABLES_PLAYER(X) \
    X(Variables.Player, RuntimeCarPhysicsSettings, PlayerCarRuntimePhysicsSettings) \
    X(Variables.Player, VehicleRuntimeValues, PlayerCarRuntimeVariables) \
    X(Variables.Player, IntVariable, PlayerLap) \
    X(Variables.Player, IntVariable, PlayerPosition) \
    X(Variables.Player, BoolVariable, PlayerOnTrack) \
    X(Variables.Player, TimeVariable, PlayerTime) \
    X(Variables.Player, StringVariable, SelectedZone) \
    X(Variables.Player, StringVariable, TrackName) \
    X(Variables.Player, StringVariable, ZoneName)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_VARIABLES_PLAYER(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
