#pragma once
// Registry category Events.Player: the channels of spawning and of the player's car.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class IntEventChannel;
class MenuCarSpawnedEventChannel;
class PlayerDespawnedEventChannel;
class PlayerSpawnedEventChannel;
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_PLAYER(X) \
    X(Events.Player, VoidEventChannel, DespawnPlayersChannel) \
    X(Events.Player, VoidEventChannel, PlayerDidChangeCarChannel) \
    X(Events.Player, VoidEventChannel, SpawnPlayersChannel) \
    X(Events.Player, MenuCarSpawnedEventChannel, MenuCarSpawnedEventChannel) \
    X(Events.Player, IntEventChannel, PlayerAvatarChangedChannel) \
    X(Events.Player, PlayerDespawnedEventChannel, PlayerDespawnedChannel) \
    X(Events.Player, PlayerSpawnedEventChannel, PlayerSpawnedChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_PLAYER(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
