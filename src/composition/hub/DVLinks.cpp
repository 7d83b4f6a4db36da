#include "composition/registry/RegistryAssets.h"
#include "hub/DV.h"
#include "profile/storage/CloudFiles.h"

// The hub's interface getters: the registry's objects handed to lower layers as the interfaces
// those layers declare. Defined here, where every type is known.

namespace Pellucor::Quarnvane {

ICloudFiles* DV::CloudFiles() {
    return dynamic_cast<ICloudFiles*>(BackendClient());
}

const Quarnvane::StoreCustomer* DV::StoreCustomer() {
    return PlayerProfile();
}

const Quarnvane::RaceRewardTable* DV::RaceRewardTable() {
    return RaceCostsAndRewards();
}

const Quarnvane::QuarnStashTierTable* DV::QuarnStashTierTable() {
    return RemoteQuarnStashTiers();
}

const Quarnvane::StartPackageTable* DV::StartPackageTable() {
    return RemoteStartPackage();
}

const Quarnvane::BonusCardTable* DV::BonusCardTable() {
    return RemoteBonusCardRotation();
}

const Quarnvane::DailyDealsTable* DV::DailyDealsTable() {
    return RemoteDailyDeals();
}

const Quarnvane::StoreOfferTable* DV::StoreOfferTable() {
    return RemoteStoreOffers();
}

const Quarnvane::CuratedCardPackTable* DV::CuratedCardPackTable() {
    return RemoteCuratedCardPacks();
}

Quarnvane::PlayerProgressionTable* DV::PlayerProgressionTable() {
    return RemotePlayerProgression();
}

const Quarnvane::CarPackRotationTable* DV::CarPackRotationTable() {
    return RemoteCarPackRotation();
}

Quarnvane::ControlTypeTarget* DV::ControlTypeTarget() {
    return InputReader();
}

MulticastCallback<Game::CarController*, const RaceReward&, const RaceReward&>* DV::RaceFinishedEvents() {
    RaceFinishedEventChannel* channel = RaceFinishedChannel();
    return channel ? &channel->OnEventRaised : nullptr;
}

MulticastCallback<Game::CarController*, RaceProgress*>* DV::CarFinishedEvents() {
    CarFinishedEventChannel* channel = CarFinishedChannel();
    return channel ? &channel->OnEventRaised : nullptr;
}

}  // namespace Pellucor::Quarnvane
