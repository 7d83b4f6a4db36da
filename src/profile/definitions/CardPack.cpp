/*
 * Turns a pack definition into concrete reward cards and works out its guaranteed content and the
 * gem price of its timer. A draw runs from GetContents through DrawCards to ApplyConditionsFirst:
 * condition cards come first, loot-list rolls top them up, a shuffle mixes them, and GetContents
 * then expands them into copies and appends fuel, gold and gems. One generator passes through the
 * whole draw, so reordering steps changes the result for a given seed. GetLevelUpContent reads a
 * reward table instead.
 */
#include "profile/definitions/CardPack.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/logging/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "hub/assets/Rewards.h"
#include "profile/CarCardPicker.h"
#include "profile/CardGainRarityMultiplierSettings.h"
#include "profile/CardPackFuel.h"
#include "profile/EconomyTables.h"
#include "profile/LevelUpPackRewardList.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

// Counts that come from the remote sheet are capped so a bad value cannot exhaust memory.
constexpr int kMaxCardsPerDraw = 1000;

// Only the upper side is held: 1001 becomes 1000, while zero and negative counts pass through and
// make the callers' loops run no times.
int CappedCount(int count, const char* what, const std::string& pack) {
    if (count <= kMaxCardsPerDraw) return count;
    Log::Error("Card pack {0}: {1} {2} is more than {3}; drawing {3}", pack, what, count, kMaxCardsPerDraw);
    return kMaxCardsPerDraw;
}

CardPack* FindIn(const AssetRegistry::AssetList& list, CardPackId packId) {
    for (const auto& ref : list)
        if (auto* pack = dynamic_cast<CardPack*>(ref.get()); pack && pack->packId == packId) return pack;
    return nullptr;
}

// value * multiplier^zone in single precision, rounded to the nearest integer with halves to even
// and held inside the int range.
int GoldForZone(int goldAmount, float multiplier, Zone zone) {
    float gold = static_cast<float>(goldAmount);
    // The zone's numeric value is the exponent: value 0 leaves the amount alone, and value 2 takes
    // 100 gold at a multiplier of 1.5 through 150 to 225.
    for (int i = 0; i < static_cast<int>(zone); ++i) gold *= multiplier;
    // NaN compares false with both limits below, so it is caught first; converting it to int would
    // be undefined. An infinite product is caught by the limits.
    if (std::isnan(gold)) return 0;
    const float rounded = std::nearbyint(gold);  // the default rounding mode sends halves to even
    if (rounded >= 2147483520.0f) return std::numeric_limits<int>::max();  // the largest float below 2^31
    if (rounded <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Shared by all packs. Only the address is kept, so the generator must stay alive until another
// one or null is set.
Engine::RandomGenerator* overrideRandomSource = nullptr;

}  // namespace

// Copies of one rolled fuel card. The settings value, or 1 without a settings asset, is handed to
// the remote config lookup, whose result is returned.
int CardPackFuelCopies(Rarity rarity) {
    const CardGainRarityMultiplierSettings* settings = DVAssets::CardGainRarityMultiplierSettings();
    const auto fallback = [settings](int CardGainRarityMultiplierSettings::*field) {
        return settings ? settings->*field : 1;
    };
    switch (rarity) {
        case Rarity::Rare:
            return RemoteConfig::CardPacks::fuelGainRare(
                fallback(&CardGainRarityMultiplierSettings::fuelGainRare));
        case Rarity::Epic:
            return RemoteConfig::CardPacks::fuelGainEpic(
                fallback(&CardGainRarityMultiplierSettings::fuelGainEpic));
        case Rarity::Legendary:
            return RemoteConfig::CardPacks::fuelGainLegendary(
                fallback(&CardGainRarityMultiplierSettings::fuelGainLegendary));
        default:
            return RemoteConfig::CardPacks::fuelGainCommon(
                fallback(&CardGainRarityMultiplierSettings::fuelGainCommon));
    }
}

Engine::RandomGenerator& CardPack::randomSource() {
    return overrideRandomSource ? *overrideRandomSource : Engine::Random::Default();
}

void CardPack::SetRandomSource(Engine::RandomGenerator* rng) {
    overrideRandomSource = rng;
}

CardPack* CardPack::GetCardPack(CardPackId packId) {
    AssetRegistry* registry = DV::Registry();
    if (!registry) return nullptr;
    if (CardPack* pack = FindIn(registry->CardPacks.all, packId)) return pack;
    if (CardPack* pack = FindIn(registry->CardPacks.LevelUp.all, packId)) return pack;
    return FindIn(registry->CardPacks.Store.all, packId);
}

void CardPack::ApplyToImage(Engine::Image& image) const {
    if (!iconSprite.empty()) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = iconSprite;
        image.sprite = std::move(sprite);
    }
    image.color = iconColor;
    if (Engine::Transform* transform = image.transform()) {
        Engine::Vector3 angles = transform->localEulerAngles();
        angles.z = iconZAngle;
        transform->SetLocalEulerAngles(angles);
    }
}

int CardPack::GetCarPartAmountForRarity(Zone zone, Rarity rarity) const {
    if (isTutorialPack()) return 1;
    const CardGainRarityMultiplierSettings* settings = DVAssets::CardGainRarityMultiplierSettings();
    if (!settings) {
        Log::Error("No card gain settings; card pack {0} gives one copy per card", name);
        return CardGainRarityMultiplierSettings::defaultCopies;
    }
    return settings->GetCopies(rarity, zone);
}

RewardCard CardPack::RandomlyGetOneFuelCard(Engine::RandomGenerator& rng) const {
    if (!fuelList) {
        Log::Error("Card pack {0} has no fuel list", name);
        return {};
    }
    return fuelList->GetRandomFuelBasedOnProbability(rng);
}

RewardCard CardPack::RandomlyGetOneFuelCard() const {
    return RandomlyGetOneFuelCard(randomSource());
}

// Draws card by card, in the order of the conditions. Earlier picks are not excluded, so the same
// card may come up several times.
std::vector<RewardCard> CardPack::ApplyConditionsFirst(Zone zone, Engine::RandomGenerator& rng) {
    std::vector<RewardCard> cards;
    for (const CardPackConditions& condition : conditions) {
        int n = condition.minAmount;
        // A fixed amount takes no roll. Range leaves out its upper bound, hence the + 1: amounts 2
        // to 4 call Range(2, 5). At the int maximum the + 1 would overflow, so it is dropped. A
        // maxAmount below minAmount is ignored.
        if (condition.minAmount < condition.maxAmount) {
            const int upper = condition.maxAmount == std::numeric_limits<int>::max()
                                  ? condition.maxAmount
                                  : condition.maxAmount + 1;
            n = rng.Range(condition.minAmount, upper);
        }
        n = CappedCount(n, "condition amount", name);
        for (int i = 0; i < n; ++i) {
            switch (condition.condition) {
                case CardPackConditionType::Rare:
                case CardPackConditionType::Epic:
                case CardPackConditionType::Legendary: {
                    const Rarity rarity = condition.condition == CardPackConditionType::Rare ? Rarity::Rare
                                          : condition.condition == CardPackConditionType::Epic
                                              ? Rarity::Epic
                                              : Rarity::Legendary;
                    cards.push_back(lootList
                                        ? lootList->GetRandomUnlockedCardBasedOnRarity(rarity, zone, {}, rng)
                                        : RewardCard());
                    break;
                }
                case CardPackConditionType::CarPart:
                case CardPackConditionType::HardCurrency:
                case CardPackConditionType::SoftCurrency:
                case CardPackConditionType::Fuel: {
                    const CardType type =
                        condition.condition == CardPackConditionType::CarPart        ? CardType::CarPart
                        : condition.condition == CardPackConditionType::HardCurrency ? CardType::HardCurrency
                        : condition.condition == CardPackConditionType::SoftCurrency ? CardType::SoftCurrency
                                                                                     : CardType::Fuel;
                    cards.push_back(lootList
                                        ? lootList->GetRandomUnlockedCardBasedOnType(type, zone, true, rng)
                                        : RewardCard());
                    break;
                }
                // The picker receives rng and runs before carLootList is tested, so swapping the
                // two tests could shift later rolls. If either fails, nothing is added.
                case CardPackConditionType::Car:
                    // Only when the player has a car whose card may still come; the card given is any
                    // unlocked car card of the list.
                    if (CarCardPicker::FindCarCardToGive(CarCardPicker::CardType::OwnedUnlocked, zone, rng)
                                .cardType == CardType::CarCard &&
                        carLootList)
                        cards.push_back(carLootList->GetRandomUnlockedCardBasedOnType(CardType::CarCard, zone,
                                                                                      false, rng));
                    break;
                case CardPackConditionType::CarPackRotation: {
                    const CarPackRotationTable* rotation = DV::CarPackRotationTable();
                    if (!rotation) break;
                    const RotationCarCards carCards = rotation->GetCarCardsFromRotation(*this, rng);
                    // One repeat may add several copies of the same reward: a condition amount of
                    // 2 with rotation amounts of 3 gives six cards.
                    if (carCards.amount > 0 && carCards.carReward.cardType == CardType::CarCard)
                        for (int k = 0; k < CappedCount(carCards.amount, "rotation car cards", name); ++k)
                            cards.push_back(carCards.carReward);
                    break;
                }
            }
        }
    }
    return cards;
}

std::vector<RewardCard> CardPack::DrawCards(int count, Zone zone, Engine::RandomGenerator& rng) {
    if (!lootList) {
        Log::Error("Card pack {0} has no loot list", name);
        return {};
    }
    // Condition cards count towards the total but are not cut back: with a count of 5 and two of
    // them, three rolls follow; with a count of 2 and three of them, all three stay.
    std::vector<RewardCard> cards =
        conditions.empty() ? std::vector<RewardCard>() : ApplyConditionsFirst(zone, rng);
    count = CappedCount(count, "NumUniqueCards", name);
    // The size is converted to int so that a negative count ends the loop at once; compared as
    // unsigned it would look like a huge number.
    while (static_cast<int>(cards.size()) < count)
        cards.push_back(lootList->GetRandomUnlockedCardBasedOnProbability(zone, {}, rng));
    // A Fisher-Yates shuffle from the back, where n is the length of the unsettled part and k may
    // equal n - 1. Four cards take three rolls: Range(0, 4), Range(0, 3) and Range(0, 2).
    for (int n = static_cast<int>(cards.size()); n >= 2; --n) {
        const int k = rng.Range(0, n);
        std::swap(cards[static_cast<std::size_t>(k)], cards[static_cast<std::size_t>(n - 1)]);
    }
    return cards;
}

// Car parts become several copies and car cards go in once. A drawn fuel card is not added itself;
// it only sets drewFuel. Gold and gems come from the pack's own amounts.
std::vector<RewardCard> CardPack::GetContents(Zone zone, Engine::RandomGenerator& rng) {
    std::vector<RewardCard> contents;
    bool drewFuel = false;
    for (const RewardCard& card : DrawCards(NumUniqueCards, zone, rng)) {
        if (card.cardType == CardType::CarPart) {
            const int copies = CappedCount(GetCarPartAmountForRarity(zone, card.rarity()), "copies", name);
            for (int i = 0; i < copies; ++i) contents.push_back(card);
        } else if (card.cardType == CardType::CarCard) {
            contents.push_back(card);
        } else if (card.cardType == CardType::Fuel) {
            drewFuel = true;
        }
    }
    // However many fuel cards were drawn, at most one roll is taken off: fuelRolls 3 becomes 2,
    // and 0 becomes -1, which runs no loop.
    const int rolls = CappedCount(fuelRolls - (drewFuel ? 1 : 0), "fuelRolls", name);
    for (int i = 0; i < rolls; ++i) {
        const RewardCard fuel = RandomlyGetOneFuelCard(rng);
        const int copies = CappedCount(CardPackFuelCopies(fuel.rarity()), "fuel copies", name);
        for (int k = 0; k < copies; ++k) contents.push_back(fuel);
    }
    // Gold is scaled by zone, gems are not. Both tests look at the unscaled amount.
    if (goldAmount > 0)
        contents.emplace_back("Gold", Zone::NewZealand, CardType::SoftCurrency,
                              GoldForZone(goldAmount, goldMultiplierPerZone, zone));
    if (gemsAmount > 0) contents.emplace_back("Gems", Zone::NewZealand, CardType::HardCurrency, gemsAmount);
    return contents;
}

std::vector<RewardCard> CardPack::GetContents(Zone zone) {
    return GetContents(zone, randomSource());
}

std::vector<RewardCard> CardPack::GetLevelUpContent(int level) {
    const LevelUpPackRewardList* rewards = DVAssets::LevelUpRewards();
    if (!rewards) {
        Log::Error("No level-up rewards; level-up pack {0} is empty", name);
        return {};
    }
    std::vector<RewardCard> contents = rewards->GetFuelReward(packId, level);
    // Written to the members, not to locals: a later GetContents on this pack pays out these
    // amounts, with the gold scaled by zone, until something overwrites them.
    goldAmount = rewards->GetCurrencyAmount(Wallet::Currency::GOLD, packId, level);
    gemsAmount = rewards->GetCurrencyAmount(Wallet::Currency::GEMS, packId, level);
    if (goldAmount > 0) contents.emplace_back("Gold", Zone::NewZealand, CardType::SoftCurrency, goldAmount);
    if (gemsAmount > 0) contents.emplace_back("Gems", Zone::NewZealand, CardType::HardCurrency, gemsAmount);
    return contents;
}

// Rolls nothing and uses each condition's minAmount, so 2 to 4 rare cards count as 2. One loot
// card that is not a car part makes the whole summary zero.
CardPack::CardAmounts CardPack::GetCardRarityCount(Zone zone) const {
    if (lootList)
        for (const RewardCard& card : lootList->lootCardList)
            if (card.cardType != CardType::CarPart) {
                Engine::Debug::LogError(
                    "Only car parts are supported in the calculation of content pack info");
                return {};
            }
    long long rare = 0, epic = 0, legendary = 0, car = 0;
    for (const CardPackConditions& condition : conditions) {
        switch (condition.condition) {
            case CardPackConditionType::Rare:
                rare += condition.minAmount;
                break;
            case CardPackConditionType::Epic:
                epic += condition.minAmount;
                break;
            case CardPackConditionType::Legendary:
                legendary += condition.minAmount;
                break;
            case CardPackConditionType::Car:
                car += condition.minAmount;
                break;
            default:
                Engine::Debug::LogError(
                    "This condition type is not supported in the calculation of content pack info");
                // The positions follow the member order of CardAmounts, where legendary comes
                // before epic. These are card counts before copies are applied.
                return {0, static_cast<int>(rare), static_cast<int>(legendary), static_cast<int>(epic),
                        static_cast<int>(car)};
        }
    }
    // Sums and products stay in 64 bits until clamped. With 10 unique cards, 2 rare, 1 epic and 1
    // car, 6 count as common, or 30 at 5 copies each. Car cards take up places but are not
    // multiplied.
    const long long total = rare + epic + legendary + car;
    auto clamp = [](long long v) {
        return static_cast<int>(
            std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    CardAmounts amounts;
    amounts.common =
        clamp(std::max(0LL, NumUniqueCards - total) * GetCarPartAmountForRarity(zone, Rarity::Common));
    amounts.rare = clamp(rare * GetCarPartAmountForRarity(zone, Rarity::Rare));
    amounts.epic = clamp(epic * GetCarPartAmountForRarity(zone, Rarity::Epic));
    amounts.legendary = clamp(legendary * GetCarPartAmountForRarity(zone, Rarity::Legendary));
    amounts.carCards = clamp(car);
    return amounts;
}

int CardPack::GetGemCostToUnlock(Engine::TimeSpan timeLeft) const {
    if (isTutorialPack()) return 0;
    if (timeReductionGemCosts.empty()) return defaultGemCostToUnlock;
    const std::int64_t left = timeLeft.Ticks();
    const TimeReductionCost* above = nullptr;
    const TimeReductionCost* largest = nullptr;
    // Finds the nearest threshold strictly above the time left, so the list needs no order. With
    // thresholds 10, 20 and 30, a time left of 10 takes the price of 20, and 35 takes the price of
    // 30.
    for (const TimeReductionCost& cost : timeReductionGemCosts) {
        if (cost.timeLeftTicks > left && (!above || cost.timeLeftTicks < above->timeLeftTicks)) above = &cost;
        if (!largest || cost.timeLeftTicks > largest->timeLeftTicks) largest = &cost;
    }
    return above ? above->gemCost : largest->gemCost;
}

}  // namespace Pellucor::Quarnvane
