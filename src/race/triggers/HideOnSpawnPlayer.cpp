#include "race/triggers/HideOnSpawnPlayer.h"

#include "core/events/VoidEventChannel.h"
#include "core/hub/DV.h"
#include "engine/core/GameObject.h"

namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation {

void HideOnSpawnPlayer::Awake() {
    if (auto* channel = DV::SpawnPlayersChannel()) {
        channel->OnEventRaised.Add(this, &HideOnSpawnPlayer::OnSpawnPlayers);
        subscribed_ = true;
    }
}

// Hidden once and for all: the subscription ends with the first hide.
void HideOnSpawnPlayer::OnDisable() {
    Unsubscribe();
}
void HideOnSpawnPlayer::OnDestroy() {
    Unsubscribe();
}

void HideOnSpawnPlayer::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* channel = DV::SpawnPlayersChannel())
        channel->OnEventRaised.Remove(this, &HideOnSpawnPlayer::OnSpawnPlayers);
}

void HideOnSpawnPlayer::OnSpawnPlayers() {
    gameObject()->SetActive(false);
}

}  // namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation
