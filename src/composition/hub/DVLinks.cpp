/*
 * Hands out hub-owned objects under the narrower types that lower layers know, without copying or
 * storing anything. Most getters fetch a registry asset and let the pointer convert to its base,
 * which needs the full class definitions included here. A null from the asset getter, as when no
 * hub or registry exists, passes through as null, so callers must check.
 */
#include "composition/registry/RegistryAssets.h"
#include "hub/DV.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Input.h"
#include "hub/assets/Variables.h"
#include "profile/storage/CloudFiles.h"

// The hub's interface getters: the registry's objects handed to lower layers as the interfaces
// those layers declare. Defined here, where every type is known.

namespace Pellucor::Quarnvane {

// Asks at run time whether the current backend client also implements cloud files. The result is
// null when it does not or when no client is set, and it is valid only until the client is
// replaced.
ICloudFiles* DV::CloudFiles() {
    return dynamic_cast<ICloudFiles*>(BackendClient());
}

const Quarnvane::StoreCustomer* DV::StoreCustomer() {
    return DVAssets::PlayerProfile();
}

const Quarnvane::RaceRewardTable* DV::RaceRewardTable() {
    return DVAssets::RaceCostsAndRewards();
}

const Quarnvane::QuarnStashTierTable* DV::QuarnStashTierTable() {
    return DVAssets::RemoteQuarnStashTiers();
}

const Quarnvane::StartPackageTable* DV::StartPackageTable() {
    return DVAssets::RemoteStartPackage();
}

const Quarnvane::BonusCardTable* DV::BonusCardTable() {
    return DVAssets::RemoteBonusCardRotation();
}

const Quarnvane::DailyDealsTable* DV::DailyDealsTable() {
    return DVAssets::RemoteDailyDeals();
}

const Quarnvane::StoreOfferTable* DV::StoreOfferTable() {
    return DVAssets::RemoteStoreOffers();
}

const Quarnvane::CuratedCardPackTable* DV::CuratedCardPackTable() {
    return DVAssets::RemoteCuratedCardPacks();
}

Quarnvane::PlayerProgressionTable* DV::PlayerProgressionTable() {
    return DVAssets::RemotePlayerProgression();
}

const Quarnvane::CarPackRotationTable* DV::CarPackRotationTable() {
    return DVAssets::RemoteCarPackRotation();
}

Quarnvane::ControlTypeTarget* DV::ControlTypeTarget() {
    return DVAssets::InputReader();
}

// Returns the address of a member inside the channel, so it lives no longer than the channel does.
// The null check comes first because no member address can be taken from a missing channel.
MulticastCallback<Game::CarController*, const RaceReward&, const RaceReward&>* DV::RaceFinishedEvents() {
    RaceFinishedEventChannel* channel = DVAssets::RaceFinishedChannel();
    return channel ? &channel->OnEventRaised : nullptr;
}

MulticastCallback<Game::CarController*, RaceProgress*>* DV::CarFinishedEvents() {
    CarFinishedEventChannel* channel = DVAssets::CarFinishedChannel();
    return channel ? &channel->OnEventRaised : nullptr;
}

}  // namespace Pellucor::Quarnvane
