#pragma once
// Registry category Variables.Player.CarVariables: the player car's variables.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BoolVariable;
class FloatVariable;
class VectorVariable;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_VARIABLES_PLAYER_CARVARIABLES(X) \
    X(Variables.Player.CarVariables, FloatVariable, PlayerBoostTank) \
    X(Variables.Player.CarVariables, FloatVariable, PlayerDriftFactor) \
    X(Variables.Player.CarVariables, FloatVariable, PlayerSpeed) \
    X(Variables.Player.CarVariables, FloatVariable, PlayerSteering) \
    X(Variables.Player.CarVariables, FloatVariable, PlayerThrottle) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerForward) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerGroundNormal) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerGroundTangent) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerRight) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerUp) \
    X(Variables.Player.CarVariables, VectorVariable, PlayerVelocity) \
    X(Variables.Player.CarVariables, BoolVariable, PlayerIsBoosting)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_VARIABLES_PLAYER_CARVARIABLES(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
