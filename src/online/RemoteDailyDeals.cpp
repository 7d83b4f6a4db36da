/*
 * Builds a set of daily deals from the car parts, the cars below their top card level and the
 * remote config, with prices taken from per-category settings. Gathering the sources is kept apart
 * from drawing the deals, so the drawing depends on its arguments and the settings alone.
 * Categories are drawn first, then the free offer, then the remaining deals, all sharing pools
 * from which a drawn part is removed. A deal whose category has run dry moves to another category
 * and finally to gems. A downloaded sheet replaces the settings as a whole after passing its
 * checks.
 */
#include "online/RemoteDailyDeals.h"

#include <algorithm>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/math/Random.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPart.h"
#include "profile/definitions/CarPartList.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

using Category = DailyDealsCategory;
using OfferType = RemoteDailyDeals::DailyDealsOfferType;

// Rows up to the last one holding anything; empty rows at the end of a sheet are not categories.
int RowsWithContent(Utils::CSVReader& reader) {
    // The cursor is moved by the scan and must be rewound before the rows are read. A blank row
    // between categories stays in the count, and ParseCSV then rejects it as out of order.
    int rows = static_cast<int>(reader.table.size());
    for (; rows > 0; --rows) {
        reader.currentLine = rows - 1;
        if (!reader.IsCurrentRowEmpty()) break;
    }
    reader.RewindToStart();
    return rows;
}

bool IsDefinedCategory(int value) {
    return value >= 0 && value < RemoteDailyDeals::kNumCategories;
}

// Draws without replacement. The list must not be empty, since index 0 would then be out of range;
// the upper bound of Range is exclusive. The element is copied before erase shifts the later ones
// down.
template <class T>
T PopAt(std::vector<T>& list, Engine::RandomGenerator& rng) {
    const int k = rng.Range(0, static_cast<int>(list.size()));
    T picked = list[static_cast<std::size_t>(k)];
    list.erase(list.begin() + k);
    return picked;
}

// The parts still on offer today, by rarity; a part leaves its list when a deal takes it.
struct PartPools {
    // Borrowed pointers: the parts must outlive the pools.
    std::vector<const CarPart*> rare, epic, legendary;

    // Null for a category without a part pool, such as CarCards. The list is returned by pointer
    // so that a draw removes the part from the pool itself.
    std::vector<const CarPart*>* For(Category category) {
        switch (category) {
            case Category::RareCarParts:
                return &rare;
            case Category::EpicCarParts:
                return &epic;
            case Category::LegendaryCarParts:
                return &legendary;
            default:
                return nullptr;
        }
    }
};

}  // namespace

RemoteDailyDeals::Settings RemoteDailyDeals::GetSettings(DailyDealsCategory category) const {
    const int index = static_cast<int>(category);
    // Compared with the actual list size, because the list may be shorter than the number of
    // categories. The deal is then still made, from default settings.
    if (index < 0 || index >= static_cast<int>(categorySettings.size())) {
        Log::Error(Format("Daily deals: no settings for category {0}.", Engine::EnumToString(category)));
        return {};
    }
    return categorySettings[static_cast<std::size_t>(index)];
}

RemoteDailyDeals::DailyDeal RemoteDailyDeals::CreateDailyDeal(DailyDealsCategory category,
                                                              DailyDealsOfferType offerType, int subType,
                                                              std::optional<std::string> partName,
                                                              Zone zoneRequirement) const {
    return CreateDailyDeal(category, offerType, subType, std::move(partName), zoneRequirement,
                           static_cast<int>(RemoteConfig::DailyDeals::gemsAmount()));
}

RemoteDailyDeals::DailyDeal RemoteDailyDeals::CreateDailyDeal(DailyDealsCategory category,
                                                              DailyDealsOfferType offerType, int subType,
                                                              std::optional<std::string> partName,
                                                              Zone zoneRequirement, int gemsAmount) const {
    const Settings settings = GetSettings(category);
    DailyDeal deal;
    deal.offerType = offerType;
    deal.subType = subType;
    deal.partName = std::move(partName);
    deal.numPurchases = 0;
    deal.purchaseLimit = settings.purchaseLimit;
    deal.zoneRequirement = zoneRequirement;
    // The gem amount applies to gem offers alone; a card, part or pack is given once.
    deal.rewardAmount = offerType == DailyDealsOfferType::HardCurrency ? gemsAmount : 1;
    // Prices follow the category and not the offer type. They are copied, so a deal already made
    // keeps its numbers when new settings are applied.
    deal.fullPrice = settings.fullPrice;
    deal.discountedPrice = settings.discountedPrice;
    deal.priceIncrease = settings.priceIncrease;
    return deal;
}

// The result is as long as the default list, whatever is given: surplus zones are ignored, and a
// missing or invalid one keeps the default of its own position. Given one valid zone and then 99,
// deal 0 uses the given zone, and deal 1 and those after it use their defaults.
std::vector<Zone> RemoteDailyDeals::PadZoneRequirements(const std::vector<Zone>& zones) {
    std::vector<Zone> padded(kDefaultZoneRequirements.begin(), kDefaultZoneRequirements.end());
    const std::size_t given = std::min(zones.size(), padded.size());
    for (std::size_t i = 0; i < given; ++i) {
        const int zone = static_cast<int>(zones[i]);
        // The test treats NewZealand as the lowest zone value and USA as the highest, so a zone
        // added outside that span would be refused here.
        if (zone < static_cast<int>(Zone::NewZealand) || zone > static_cast<int>(Zone::USA)) {
            Log::Error(Format("Daily deals: zone requirement {0} of deal {1} is no zone; using {2}.", zone, i,
                              Engine::EnumToString(padded[i])));
            continue;
        }
        padded[i] = zones[i];
    }
    if (zones.size() < padded.size())
        Log::Warning(
            Format("Daily deals: {0} zone requirements given for {1} deals; the rest use the defaults.",
                   zones.size(), padded.size()));
    return padded;
}

std::vector<RemoteDailyDeals::DailyDeal> RemoteDailyDeals::CreateDailyDeals() const {
    return CreateDailyDeals(GatherDealSources(), Engine::Random::Default());
}

// For the same sources and settings, the outcome follows from the order of the draws on rng.
// Adding, removing or moving a draw changes the deals that a given generator state yields.
std::vector<RemoteDailyDeals::DailyDeal> RemoteDailyDeals::CreateDailyDeals(
    const DealSources& sources, Engine::RandomGenerator& rng) const {
    PartPools pools;
    // Parts of other rarities enter no pool and so are never offered.
    for (const CarPart* part : sources.carParts) {
        if (!part) continue;
        if (part->rarity == Rarity::Rare) pools.rare.push_back(part);
        if (part->rarity == Rarity::Epic) pools.epic.push_back(part);
        if (part->rarity == Rarity::Legendary) pools.legendary.push_back(part);
    }
    const std::vector<Zone> zones = PadZoneRequirements(sources.zoneRequirements);

    // Deals 1 to 3 draw three different categories; deals 4 and 5 two of their part categories.
    std::vector<Category> categories{Category::FreeOffer};
    std::vector<Category> open{Category::RareCarParts, Category::EpicCarParts, Category::LegendaryCarParts,
                               Category::CarCards};
    // Suppose the draws are 3, 0, 0: index 3 takes CarCards, then index 0 takes RareCarParts and,
    // from what is left, EpicCarParts.
    for (int i = 0; i < 3; ++i) categories.push_back(PopAt(open, rng));
    // Three of four categories were drawn and one at most is CarCards, so at least two part
    // categories remain for the two draws below. In the example, Rare and Epic are left; draws 1,
    // 0 make deal 4 Epic and deal 5 Rare.
    std::vector<Category> partCategories;
    for (int i = 1; i <= 3; ++i)
        if (categories[static_cast<std::size_t>(i)] != Category::CarCards)
            partCategories.push_back(categories[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2; ++i) categories.push_back(PopAt(partCategories, rng));

    std::vector<DailyDeal> deals;
    deals.reserve(kNumDeals);

    // Deal 0: gems, a card pack or a rare part, priced as the free offer.
    const OfferType freeOfferTypes[] = {OfferType::HardCurrency, OfferType::CardPack, OfferType::CarPart};
    OfferType freeOfferType = freeOfferTypes[rng.Range(0, 3)];
    // The type is drawn before the pool is checked, so with no rare parts the chance of a part
    // goes to gems and not to the card pack.
    if (freeOfferType == OfferType::CarPart && pools.rare.empty()) {
        Log::Error("Daily deals: no rare part left for the free offer; it offers gems instead.");
        freeOfferType = OfferType::HardCurrency;
    }
    if (freeOfferType == OfferType::CarPart) {
        // Taken from the same pool as the paid deals, so a later rare deal cannot offer this entry
        // again.
        const CarPart* part = PopAt(pools.rare, rng);
        deals.push_back(CreateDailyDeal(Category::FreeOffer, freeOfferType, static_cast<int>(part->type),
                                        part->name, zones[0], sources.gemsAmount));
    } else {
        deals.push_back(CreateDailyDeal(Category::FreeOffer, freeOfferType, 0, std::nullopt, zones[0],
                                        sources.gemsAmount));
    }

    // The deal of a category, or nothing when it has nothing left to offer.
    auto tryDeal = [&](Category category, Zone zone) -> std::optional<DailyDeal> {
        // Cars are not removed when drawn, unlike parts. CarCards is drawn as a category at most
        // once, but deals that fall back to it can offer the same car again.
        if (category == Category::CarCards) {
            if (sources.carsBelowMaxLevel.empty()) return std::nullopt;
            const CarName car = sources.carsBelowMaxLevel[static_cast<std::size_t>(
                rng.Range(0, static_cast<int>(sources.carsBelowMaxLevel.size())))];
            return CreateDailyDeal(category, OfferType::CarCard, static_cast<int>(car), std::nullopt, zone,
                                   sources.gemsAmount);
        }
        std::vector<const CarPart*>* pool = pools.For(category);
        // Guards PopAt, which needs a filled list. Returning nothing lets the loop below try
        // another category.
        if (!pool || pool->empty()) return std::nullopt;
        const CarPart* part = PopAt(*pool, rng);
        return CreateDailyDeal(category, OfferType::CarPart, static_cast<int>(part->type), part->name, zone,
                               sources.gemsAmount);
    };

    // The index runs over both categories and zones. Categories holds six entries, the free offer
    // plus three plus two, so kNumDeals may not exceed that or the number of zones.
    for (int i = 1; i < kNumDeals; ++i) {
        const Category category = categories[static_cast<std::size_t>(i)];
        const Zone zone = zones[static_cast<std::size_t>(i)];
        std::optional<DailyDeal> deal = tryDeal(category, zone);
        // Fallbacks are tried in this fixed order, not at random. If deal 2 is Epic and that pool
        // is empty, Rare is tried first, then Legendary, then CarCards. The deal keeps its own
        // zone but takes the price settings of the category that supplied it.
        for (Category fallback : {Category::RareCarParts, Category::EpicCarParts, Category::LegendaryCarParts,
                                  Category::CarCards}) {
            if (deal) break;
            if (fallback == category) continue;
            deal = tryDeal(fallback, zone);
            if (deal)
                Log::Warning(Format("Daily deals: nothing left to offer as {0}; deal {1} is {2} instead.",
                                    Engine::EnumToString(category), i, Engine::EnumToString(fallback)));
        }
        // Reached when the three part pools and the car list are all empty. The gems are sold at
        // the prices of the category first drawn, and the optional is filled before it is
        // dereferenced below.
        if (!deal) {
            Log::Error(Format("Daily deals: nothing left to offer for deal {0}; it offers gems instead.", i));
            deal =
                CreateDailyDeal(category, OfferType::HardCurrency, 0, std::nullopt, zone, sources.gemsAmount);
        }
        deals.push_back(std::move(*deal));
    }
    return deals;
}

// The part pointers are borrowed from the hub's list, so the result should be used while that list
// is alive and unchanged. A missing list is logged and leaves its part of the sources empty, which
// CreateDailyDeals handles through its fallbacks.
RemoteDailyDeals::DealSources RemoteDailyDeals::GatherDealSources() {
    DealSources sources;
    if (const CarPartList* parts = DVAssets::CarPartList()) {
        for (const CarPartList::PartList* list : {&parts->bodyList, &parts->engineList, &parts->glassList,
                                                  &parts->paintList, &parts->sponsorList, &parts->wheelsList})
            for (const auto& part : *list)
                if (part) sources.carParts.push_back(part.get());
    } else {
        Log::Error("Daily deals: no car part list.");
    }

    const PlayerProfile* profile = DVAssets::PlayerProfile();
    // Without a profile or inventory, each car is rated as one with no owned cards.
    const PlayerProfile::Inventory* inventory = profile ? profile->inventory() : nullptr;
    if (const CarDefinitionList* cars = DVAssets::CarDefinitionList()) {
        for (const CarDefinition& car : cars->carDefinitions) {
            const CarCard* card = car.carCard.get();
            if (!card) continue;  // a car without a card has no level to reach
            std::optional<OwnedCards> owned;
            // The search does not stop at a match, so if a car has several records, the last one
            // counts.
            if (inventory)
                for (const PlayerProfile::CarData& data : inventory->carsData)
                    if (data.carName == car.name) owned = OwnedCards{data.amount, data.level};
            if (CarCard::GetCurrentLevel(owned) < card->GetMaxLevel())
                sources.carsBelowMaxLevel.push_back(car.name);
        }
    } else {
        Log::Error("Daily deals: no car definition list.");
    }

    // Passed on as configured; CreateDailyDeals does the padding and range check.
    sources.zoneRequirements = RemoteConfig::DailyDeals::zoneRequirements();
    sources.gemsAmount = static_cast<int>(RemoteConfig::DailyDeals::gemsAmount());
    return sources;
}

// Rows must stand in the order of the category values: row 0 names the category with value 0, row
// 1 the one with value 1. A bad row marks the sheet invalid but reading goes on, so one pass logs
// the problems of several rows.
bool RemoteDailyDeals::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    const int rows = RowsWithContent(reader);
    const SheetCheck check{"DailyDeals", 1};
    auto pending = std::make_unique<PendingData>();
    // Works on a copy, so the live settings stay untouched if the sheet fails. The resize makes
    // every category index valid for the assignment below, even when the current list is short.
    pending->categorySettings = categorySettings;
    pending->categorySettings.resize(kNumCategories);
    bool valid = true;
    for (int i = 0; i < rows; ++i, reader.ReadNextLine()) {
        // No row has index -1, so a category that cannot be read fails the order check below.
        const auto category = reader.ReadNextEnum<DailyDealsCategory>(static_cast<DailyDealsCategory>(-1));
        Settings settings;
        settings.purchaseLimit = reader.ReadNextInt(0);
        settings.fullPrice = reader.ReadNextInt(0);
        settings.discountedPrice = reader.ReadNextInt(0);
        settings.priceIncrease = reader.ReadNextInt(0);
        if (static_cast<int>(category) != i) {
            Log::Error(Format("Category settings are in an unexpected order, category: {0} settingsIndex:{1}",
                              Engine::EnumToString(category), i));
            valid = false;
            continue;
        }
        // The category equals i here, so this catches rows past the last category, which would
        // otherwise be written beyond the end of the list.
        if (!IsDefinedCategory(i)) {
            Log::Error(Format("Unsupported daily deals category: {0}", Engine::EnumToString(category)));
            valid = false;
            continue;
        }
        // The free offer may cost 0; other categories need both prices to be at least 1.
        if (category != DailyDealsCategory::FreeOffer &&
            (settings.fullPrice < 1 || settings.discountedPrice < 1)) {
            Log::Error("Price must be positive");
            valid = false;
            continue;
        }
        // Paid prices have passed a stricter test already, so for them this covers the purchase
        // limit and price increase. For the free offer it also keeps both prices from being
        // negative; 0 is accepted.
        if (!check.NotNegative(settings.purchaseLimit, i, 1, "PurchaseLimit") ||
            !check.NotNegative(settings.fullPrice, i, 2, "FullPrice") ||
            !check.NotNegative(settings.discountedPrice, i, 3, "DiscountedPrice") ||
            !check.NotNegative(settings.priceIncrease, i, 4, "PriceIncrease")) {
            valid = false;
            continue;
        }
        pending->categorySettings[static_cast<std::size_t>(i)] = settings;
    }
    if (!valid) return false;
    // One row per category; a sheet cut short would keep older settings for the rest.
    if (!check.Complete(rows, kNumCategories, "categories", rows)) return false;
    data = std::move(pending);
    return true;
}

// Data of another type or null changes nothing. Otherwise the whole list is replaced, and later
// deals read the new prices.
void RemoteDailyDeals::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingData>(data);
    if (!pending) return;
    categorySettings = pending->categorySettings;
}

}  // namespace Pellucor::Quarnvane
