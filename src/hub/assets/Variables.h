#pragma once
// Registry category Variables: the shared variables, the car set and the player profile.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BoolVariable;
class CarSet;
class FPSCounter;
class IntVariable;
class PlayerProfile;
class RuntimeCarPhysicsSettings;
class TrackInfoVariable;
class TrackSetupVariable;
class VectorVariable;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_VARIABLES(X) \
    X(Variables, RuntimeCarPhysicsSettings, BotCarRuntimePhysicsSettings) \
    X(Variables, CarSet, CarSet) \
    X(Variables, IntVariable, CurrentFPS) \
    X(Variables, IntVariable, PlayerCount) \
    X(Variables, IntVariable, RaceLaps) \
    X(Variables, TrackInfoVariable, CurrentTrack) \
    X(Variables, BoolVariable, DisableSections) \
    X(Variables, BoolVariable, PlayersSpawned) \
    X(Variables, BoolVariable, SpawnRemotePlayers) \
    X(Variables, VectorVariable, GarageRotationControl) \
    X(Variables, FPSCounter, IngameFPSCounter) \
    X(Variables, PlayerProfile, PlayerProfile) \
    X(Variables, TrackSetupVariable, TrackSetup)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_VARIABLES(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
