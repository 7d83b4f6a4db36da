#pragma once
// What the player profile reads from the remote economy sheets, as small interfaces that the sheets
// (online/) implement. The hub hands them out (DV::RaceRewardTable() and the others, null while the
// registry has no such sheet), so the profile's rules never name a sheet.
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/EconomyRows.h"
#include "profile/definitions/RewardCard.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane {

class CardPack;
class IapProduct;

// Trophies and part levels per zone; the default when the zone has no row.
class RaceRewardTable {
public:
    virtual ~RaceRewardTable() = default;
    virtual int GetRequiredTrophies(Zone zone, int defaultValue) const = 0;
    virtual int GetMaxTrophies(Zone zone, int defaultValue) const = 0;
    virtual int GetMaxCarPartLevel(Zone zone, int defaultValue) const = 0;
};

// The reward track's tiers.
class QuarnStashTierTable {
public:
    virtual ~QuarnStashTierTable() = default;
    // The tier of that index; an empty tier when there is none.
    virtual QuarnStashTier GetTierInfo(int tierIndex) const = 0;
    // The index lies past the last tier.
    virtual bool IsMaxTier(int tierIndex) const = 0;
};

// The start package's paid streak.
class StartPackageTable {
public:
    virtual ~StartPackageTable() = default;
    // Hours the paid streak stays on offer.
    virtual float paidStreakAvailableHours() const = 0;
    // The product that buys the paid streak; null when none is set.
    virtual IapProduct* paidStreakProduct() const = 0;
};

// The bonus cards of opened packs.
class BonusCardTable {
public:
    virtual ~BonusCardTable() = default;
    // The car cards a bonus may give now.
    virtual std::vector<RewardCard> GetViableCarCards() const = 0;
};

// The daily deals.
class DailyDealsTable {
public:
    virtual ~DailyDealsTable() = default;
    // A new set of deals for the hub's player.
    virtual std::vector<PlayerProfileRecords::DailyDeal> CreateDailyDeals() const = 0;
};

// The store offers' contents; null for an unknown offer.
class StoreOfferTable {
public:
    virtual ~StoreOfferTable() = default;
    virtual const StoreOfferContent* GetSingleOffer(const std::string& offerId) const = 0;
    virtual const std::vector<StoreOfferContent>* GetTrifoldOfferContents(
        const std::string& offerId) const = 0;
    virtual const StoreOfferContent* GetWelcomePack() const = 0;
    virtual const StoreOfferContent* GetZoneOffer(Zone zone) const = 0;
};

// The bonus gems of curated packs.
class CuratedCardPackTable {
public:
    virtual ~CuratedCardPackTable() = default;
    virtual int GetGemsInRegularPack() const = 0;
    virtual int GetGemsInXpPack(int playerLevel) const = 0;
};

// Player levels and the experience that parts give.
class PlayerProgressionTable {
public:
    virtual ~PlayerProgressionTable() = default;
    // Gives the hub's player the experience of a part of that rarity won at oldLevel.
    virtual void GainXp(int oldLevel, Rarity rarity) = 0;
};

// The car packs' rotations.
class CarPackRotationTable {
public:
    virtual ~CarPackRotationTable() = default;
    // The car cards of one opened car pack of the hub's player; other packs give nothing.
    virtual RotationCarCards GetCarCardsFromRotation(const CardPack& cardPack,
                                                     Engine::RandomGenerator& rng) const = 0;
};

}  // namespace Pellucor::Quarnvane
