/*
 * Waits for the spawn event and then deactivates its own object, with the subscription held from
 * waking until the object is disabled or destroyed.
 */
#include "race/triggers/HideOnSpawnPlayer.h"

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "hub/assets/Events/Player.h"

namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation {

void HideOnSpawnPlayer::Awake() {
    if (auto* channel = DVAssets::SpawnPlayersChannel())
        subscription_ = channel->OnEventRaised.Subscribe(this, &HideOnSpawnPlayer::OnSpawnPlayers);
}

// Hidden once and for all: the subscription ends with the first hide.
void HideOnSpawnPlayer::OnDisable() {
    subscription_.Reset();
}
void HideOnSpawnPlayer::OnDestroy() {
    subscription_.Reset();
}

void HideOnSpawnPlayer::OnSpawnPlayers() {
    // The handler needs no guard against repeats, because disabling the object drops the
    // subscription.
    gameObject()->SetActive(false);
}

}  // namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation
