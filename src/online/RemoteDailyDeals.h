#pragma once
// The daily deals: the price settings of each deal category and the building of a day's six
// deals. A remote economy sheet; the authored settings serve until a downloaded sheet is
// activated.
//
// Sheet: one header line, then row i holds category i: category (name or number), purchase
// limit, full price, discounted price, price increase. Categories without a row keep their
// settings; empty rows at the end are ignored.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/serialization/Enum.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "profile/EconomyTables.h"
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane {

class CarPart;

enum class DailyDealsCategory {
    FreeOffer = 0,
    RareCarParts = 1,
    EpicCarParts = 2,
    LegendaryCarParts = 3,
    CarCards = 4
};
ENGINE_ENUM(DailyDealsCategory, FreeOffer, RareCarParts, EpicCarParts, LegendaryCarParts, CarCards)

class RemoteDailyDeals : public Engine::AssetOf<RemoteDailyDeals, AbstractRemoteEconomyObject>,
                         public DailyDealsTable {
public:
    using DailyDeal = PlayerProfileRecords::DailyDeal;
    using DailyDealsOfferType = PlayerProfileRecords::DailyDealsOfferType;

    static constexpr int kNumCategories = 5;
    static constexpr int kNumDeals = 6;
    // Zones the deals require when the remote configuration names fewer than six.
    static constexpr std::array<Zone, kNumDeals> kDefaultZoneRequirements{
        Zone::NewZealand, Zone::NewZealand, Zone::NewZealand, Zone::NewZealand, Zone::Spain, Zone::Argentina};

    struct Settings {
        int purchaseLimit = 0;
        int fullPrice = 0;
        int discountedPrice = 0;
        int priceIncrease = 0;

        bool operator==(const Settings&) const = default;

        template <class V>
        void Fields(V& v) {
            v("purchaseLimit", purchaseLimit);
            v("fullPrice", fullPrice);
            v("discountedPrice", discountedPrice);
            v("priceIncrease", priceIncrease);
        }
    };

    class PendingData : public AbstractPendingData {
    public:
        std::vector<Settings> categorySettings;
    };

    // What a day's deals are drawn from.
    struct DealSources {
        // Every car part, in the order body, engine, glass, paint, sponsor, wheels.
        std::vector<const CarPart*> carParts;
        // The cars whose card is below its highest level (an unowned car counts as level 1).
        std::vector<CarName> carsBelowMaxLevel;
        // The zone each deal requires; padded with kDefaultZoneRequirements when shorter.
        std::vector<Zone> zoneRequirements;
        // Gems of a HardCurrency deal.
        int gemsAmount = 5;
    };

    // Indexed by DailyDealsCategory.
    std::vector<Settings> categorySettings = std::vector<Settings>(kNumCategories);

    // The six deals of a new day, from the hub's part list, car list and player profile and the
    // remote configuration, drawn from the shared random source.
    std::vector<DailyDeal> CreateDailyDeals() const override;
    // The same from given sources. Deal 0 is the free offer; deals 1 to 3 are three different
    // categories of RareCarParts, EpicCarParts, LegendaryCarParts and CarCards; deals 4 and 5 two
    // different part categories among those of deals 1 to 3. A category that cannot be offered
    // (no part of that rarity left, every car at its highest level) gives way to one that can.
    std::vector<DailyDeal> CreateDailyDeals(const DealSources& sources, Engine::RandomGenerator& rng) const;

    // One deal priced from its category's settings; gems as the reward of a HardCurrency deal,
    // 1 for every other kind.
    DailyDeal CreateDailyDeal(DailyDealsCategory category, DailyDealsOfferType offerType, int subType,
                              std::optional<std::string> partName, Zone zoneRequirement) const;
    DailyDeal CreateDailyDeal(DailyDealsCategory category, DailyDealsOfferType offerType, int subType,
                              std::optional<std::string> partName, Zone zoneRequirement,
                              int gemsAmount) const;

    // The category's settings; a category outside the table logs an error and gives zeros.
    Settings GetSettings(DailyDealsCategory category) const;

    // The deal sources of the hub's part list, car list and profile and the remote configuration.
    static DealSources GatherDealSources();
    // Six zones: the given ones (a value outside the zones is replaced), then the defaults.
    static std::vector<Zone> PadZoneRequirements(const std::vector<Zone>& zones);

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
        v("categorySettings", categorySettings);
    }
};

}  // namespace Pellucor::Quarnvane
