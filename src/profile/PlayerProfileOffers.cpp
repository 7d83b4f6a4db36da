// The reward track (QuarnStash), the bonus cards, the start package and the daily deals: the
// profile records' own rules and the profile operations that pay into them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/serialization/Enum.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Variables.h"
#include "profile/EconomyTables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CardPackRewards.h"
#include "profile/definitions/Fuel.h"
#include "profile/events/QuarnStashEventChannel.h"
#include "profile/records/PlayerProfileRecords.h"
#include "remoteconfig/RemoteConfig.h"
#include "store/IapStore.h"

namespace Pellucor::Quarnvane {

namespace {

using Utils::TimeUtil;
using Tier = QuarnStashTier;

// The source text of bonus-card grants.
constexpr const char* kBonusCardSource = "bonus_card";

// Device clock, available without a server time. The reward track runs on it, and the daily deals
// fall back to it.
Engine::DateTime DeviceUtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// The row of a tier; all zeros without a product when there is no sheet or no such row.
Tier TierInfo(int tierIndex) {
    const QuarnStashTierTable* tiers = DV::QuarnStashTierTable();
    return tiers ? tiers->GetTierInfo(tierIndex) : Tier{};
}

ProfileData* PlayerData() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->profileData() : nullptr;
}

void SavePlayerProfile() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    if (profile && profile->profileDataObject) profile->profileDataObject->Save(true);
}

// The local calendar date of a UTC time.
Engine::DateTime LocalDate(Engine::DateTime utc) {
    // The kind is set to UTC first so that ToLocalTime really converts. At UTC+2, 23:30 UTC falls
    // on the next local day.
    return utc.SpecifyKind(Engine::DateTimeKind::Utc).ToLocalTime().Date();
}

// Today's local calendar date on the server clock; the caller checks that a server time is known.
Engine::DateTime Today() {
    return LocalDate(TimeUtil::serverTimeNow());
}

// Hours the paid streak's offer stays open after it was first shown.
double PaidStreakAvailableHours() {
    // Without the sheet the window is zero hours, so an active offer is in its last chance as soon
    // as time has passed.
    const StartPackageTable* sheet = DV::StartPackageTable();
    return sheet ? sheet->paidStreakAvailableHours() : 0.0;
}

}  // namespace

// ---- Reward track ----

namespace PlayerProfileRecords {

// The clock starts when the tier fills up. A negative availableMinutes means no limit, and a tier
// that is not full or has no recorded time does not expire. Full at 12:00 with 60 minutes, it is
// still open at 13:00 exactly and expired just after.
bool QuarnStash::HasExpired() const {
    const Tier tier = TierInfo(tierIndex);
    if (tier.availableMinutes < 0) return false;
    if (tokens < tier.maxTokens) return false;
    if (becameFullTime.Ticks() <= 0) return false;
    return DeviceUtcNow() > becameFullTime.AddMinutes(tier.availableMinutes);
}

// Moves to the next tier first and pays out afterwards, so the old limit, tokens and index are
// copied before they are overwritten. With 80 tokens of 100 in tier 0, the player gets 80 gems,
// tierIndex becomes 1, and the event reports 80 and tier 0.
void QuarnStash::ClaimCurrentTier() {
    const int maxTokens = TierInfo(tierIndex).maxTokens;
    const int saved = tokens;
    const int old = tierIndex;
    tierIndex = old < std::numeric_limits<int>::max() ? old + 1 : old;
    tokens = TierInfo(tierIndex).startTokens;
    // A zero time marks the new tier as not yet full. AddQuarnStashTokens records a time just when
    // it finds zero here.
    becameFullTime = Engine::DateTime{};

    // The payout is held between 0 and the claimed tier's limit: 120 saved tokens with a limit of
    // 100 pay 100 gems.
    const int gems = std::max(0, std::min(saved, maxTokens));
    if (PlayerProfile* profile = DVAssets::PlayerProfile(); profile && profile->inventory())
        profile->inventory()->wallet.GainCurrency(0, gems, 0, "quarn_stash_tier" + std::to_string(tierIndex));
    if (auto* channel = DVAssets::QuarnStashEventChannel()) channel->RaiseStashClaimedEvent(gems, old);
}

// Restarts the same tier without a payout. The save comes before the event, so listeners react to
// a stored state.
void QuarnStash::ResetCurrentTier() {
    tokens = TierInfo(tierIndex).startTokens;
    becameFullTime = Engine::DateTime{};
    SavePlayerProfile();
    if (auto* channel = DVAssets::QuarnStashEventChannel()) channel->RaiseStashResetEvent(tierIndex);
}

// Gives the saving as a fraction, or -1 when the tier has no product, discount or store price.
// With savePercent 50 and 80 of 100 tokens, full is 1.25 and the result is 1 - 0.5 * 1.25 = 0.375.
// At 50 tokens it is 0, and below that it turns negative.
float QuarnStash::CalculateCurrentSavings() const {
    const Tier tier = TierInfo(tierIndex);
    const IapProduct* product = tier.product.get();
    if (!product || tier.savePercent < 1 || !Store::IIapStore::PriceOf(product)) return -1.0f;
    // The store price divides out; an empty tier gives minus infinity.
    if (tokens == 0) return -std::numeric_limits<float>::infinity();
    const float full = static_cast<float>(tier.maxTokens) / static_cast<float>(tokens);
    return 1.0f - (1.0f - static_cast<float>(tier.savePercent) / 100.0f) * full;
}

}  // namespace PlayerProfileRecords

void PlayerProfile::AddQuarnStashTokens(int amount) {
    ProfileData* data = profileData();
    if (!data) return;
    QuarnStash& stash = data->quarnStash;
    const Tier tier = TierInfo(stash.tierIndex);
    // The subtraction is done in long long to avoid int overflow. Tokens already above the limit
    // leave no room rather than a negative one.
    const long long room = std::max(0LL, static_cast<long long>(tier.maxTokens) - stash.tokens);
    // With 95 of 100 tokens, an amount of 20 adds 5. A negative amount adds 0, so tokens cannot be
    // taken away here.
    const int added = static_cast<int>(std::clamp<long long>(amount, 0, room));
    stash.tokens += added;
    // Records the moment of filling once, since later calls find a time already set. HasExpired
    // measures from it, and the save here keeps it across restarts.
    if (!stash.isMaxTier() && stash.tokens >= tier.maxTokens && stash.becameFullTime.Ticks() == 0) {
        stash.becameFullTime = DeviceUtcNow();
        profileDataObject->Save(true);
    }
    // Reports what was really added, which may be 0 when the tier is full.
    if (auto* channel = DVAssets::QuarnStashEventChannel()) channel->RaiseTokensReceivedEvent(added);
}

// ---- Bonus cards ----

namespace PlayerProfileRecords {

namespace {

// The fuel card of the bonus: one of the fuel types (LowTest aside) the player holds least of,
// Pronto when none is held.
RewardCard BonusFuelCard(const PlayerProfile& profile) {
    // Holds the types tied for the smallest amount so far. Held amounts of 5, 3 and 3 first store
    // the 5, then drop it for the first 3 and add the second, leaving two types to draw from.
    std::vector<FuelType> candidates;
    int smallest = std::numeric_limits<int>::max();
    for (const auto& entry : Engine::EnumEntries<FuelType>()) {
        if (entry.value == FuelType::LowTest) continue;
        const int held = profile.GetFuelAmount(entry.value);
        // Skipping types that are not held keeps a 0 from winning as the smallest amount.
        if (held <= 0) continue;
        if (held < smallest) {
            smallest = held;
            candidates.clear();
        }
        // Also true right after a new minimum was set above, which is how that type gets into the
        // cleared list.
        if (held == smallest) candidates.push_back(entry.value);
    }
    if (candidates.empty()) candidates.push_back(FuelType::Pronto);
    const FuelType chosen =
        candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];

    const CardPackRewards* fuelRewards = DVAssets::FuelRewards();
    if (!fuelRewards) return {};
    // Turns the chosen type into a card by searching the fuel rewards. If none matches, the result
    // is a default card.
    for (const RewardCard& card : fuelRewards->lootCardList) {
        if (card.cardType != CardType::Fuel) continue;
        const auto* fuel = dynamic_cast<const Fuel*>(card.definitionAsset.get());
        if (fuel && fuel->type == chosen) return card;
    }
    return {};
}

}  // namespace

// Picks a card by type, sets its amount, counts it, grants it and then describes the result.
// Without a profile the bonus is still counted, but the contents hold just the card and amount.
UpgradeCardContents BonusCards::EvaluateAndAddBonusToInventory(const BonusCardEntry& bonusType) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    RewardCard card;
    switch (bonusType.cardType) {
        case CardType::SoftCurrency:
            card = RewardCard("Gold", Zone::NewZealand, CardType::SoftCurrency, 0);
            break;
        case CardType::HardCurrency:
            card = RewardCard("Gems", Zone::NewZealand, CardType::HardCurrency, 0);
            break;
        case CardType::Fuel:
            if (profile) card = BonusFuelCard(*profile);
            break;
        case CardType::CarPart:
            if (const CardPackRewards* parts = DVAssets::CarPartRewards();
                parts && profile && profile->profileData())
                card = parts->GetRandomUnlockedCardBasedOnType(CardType::CarPart,
                                                               profile->profileData()->unlockedZone, true);
            break;
        case CardType::CarCard:
            if (const BonusCardTable* rotation = DV::BonusCardTable()) {
                const std::vector<RewardCard> viable = rotation->GetViableCarCards();
                // An empty list has no valid index to draw, so the card stays at its default.
                if (!viable.empty())
                    card = viable[static_cast<std::size_t>(
                        Engine::Random::Range(0, static_cast<int>(viable.size())))];
            }
            break;
        case CardType::Avatar:
            // The rotation offers no avatars; such a bonus is counted and grants nothing.
            card = RewardCard("Gems", Zone::NewZealand, CardType::Avatar, 0);
            break;
        default:
            card = RewardCard("", Zone::NewZealand, CardType::Invalid, 0);
            break;
    }
    // Set once for every branch, which is why the cards above can be built with amount 0.
    card.amount = bonusType.amount;

    int& count = collectedCardTypes[card.cardType];
    // Stops at the largest int instead of overflowing.
    if (count < std::numeric_limits<int>::max()) ++count;

    UpgradeCardContents contents;
    contents.card = card;
    contents.amount = bonusType.amount;
    if (!profile) return contents;
    // Must come before the reads below, which describe the inventory after the grant.
    profile->AddPackContentsToInventory({card}, kBonusCardSource);
    const Engine::Asset* asset = card.definitionAsset.get();
    // Works back to the amount before the grant: 25 held now after a bonus of 10 gives 15.
    contents.startAmount = profile->GetInventoryAmount(card.cardType, asset) - bonusType.amount;
    contents.requiredAmount = profile->GetAmountRequiredForLevelUp(card.cardType, asset);
    contents.level = profile->GetCurrentLevel(card.cardType, asset);
    return contents;
}

// ---- Start package ----

Engine::DateTime StartPackage::unlockDate() const {
    // Counts in local calendar days from the install date: installed late on a Monday with a delay
    // of 3, the package unlocks as Thursday begins.
    const ProfileData* data = PlayerData();
    const Engine::DateTime installed = data ? data->firstInstallDateUTC.dateTime : Engine::DateTime{};
    return LocalDate(installed).AddDays(Analytics::RemoteConfig::StartPackage::unlockDaysAfterInstall());
}

// Server time is required first because Today() depends on it. One claimed reward then keeps the
// package unlocked, even if the configured days or races go up later. Before that, both the date
// and the race count must be reached.
bool StartPackage::isUnlocked() const {
    if (!TimeUtil::hasServerTime()) return false;
    const ProfileData* data = PlayerData();
    const int claimed = data ? data->startPackage.numClaimedRewards : numClaimedRewards;
    if (claimed > 0) return true;
    if (Today() < unlockDate()) return false;
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const int races = profile ? profile->GetNumCompletedRaces() : 0;
    return races >= Analytics::RemoteConfig::StartPackage::unlockMinCompletedRaces();
}

bool StartPackage::canClaimReward() const {
    if (dontShowAgain || !isUnlocked()) return false;
    // Compares calendar dates, not elapsed hours: after a claim at 23:50, the next is possible at
    // 00:10.
    if (!(Today() > LocalDate(lastClaimedDateUtc))) return false;
    // Rewards 1 to 7 are open to everyone, and 8 to 14 need the second streak.
    return numClaimedRewards < 7 || (numClaimedRewards < 14 && hasUnlockedSecondStreak);
}

// The offer belongs to the gap between the streaks: exactly 7 rewards claimed and the second
// streak not yet unlocked.
bool StartPackage::shouldShowBuyOffer() const {
    return !dontShowAgain && TimeUtil::hasServerTime() && numClaimedRewards == 7 && !hasUnlockedSecondStreak;
}

bool StartPackage::isBuyOfferActive() const {
    return shouldShowBuyOffer() && offerActivatedDateUtc.Ticks() != 0;
}

// A claimable reward is reason enough, whenever the popup was last shown. The offer alone brings
// it up at most once per local day, provided the last shown date is kept current.
bool StartPackage::isTimeToShowPopup() const {
    if (dontShowAgain) return false;
    if (canClaimReward()) return true;
    if (!TimeUtil::hasServerTime() || !shouldShowBuyOffer()) return false;
    return Today() > LocalDate(GetLastShownDateUtc());
}

// Uses elapsed hours rather than calendar days: with a window of 48 hours, the last chance starts
// just after 48 hours have passed.
bool StartPackage::isLastChance() const {
    if (!isBuyOfferActive() || !TimeUtil::hasServerTime()) return false;
    return (TimeUtil::serverTimeNow() - offerActivatedDateUtc).TotalHours() > PaidStreakAvailableHours();
}

}  // namespace PlayerProfileRecords

// ---- Daily deals ----

void PlayerProfile::UpdateDailyDeals() {
    ProfileData* data = profileData();
    if (!data) return;
    const Engine::DateTime now = TimeUtil::hasServerTime() ? TimeUtil::serverTimeNow() : DeviceUtcNow();
    const Engine::DateTime endTime = data->dailyDeals.endTime.dateTime;
    // Missing deals are created even before the end time. An empty list still counts as present,
    // so a missing sheet does not cause a reset on each call.
    if (now > endTime || !data->dailyDeals.currentDeals) {
        Log::Verbose("Daily deals ended at {0}, resetting!", endTime.ToString("O"));
        ResetDailyDeals(now);
    }
}

// Builds the new deals apart and then replaces the old ones as a whole, so nothing carries over.
// The day runs from now, not from the old end: after three days away, the player still gets a full
// 24 hours. The method does not save.
void PlayerProfile::ResetDailyDeals(Engine::DateTime now) {
    ProfileData* data = profileData();
    if (!data) return;
    ProfileData::DailyDeals deals;
    const DailyDealsTable* sheet = DV::DailyDealsTable();
    deals.currentDeals = sheet ? sheet->CreateDailyDeals() : std::vector<DailyDeal>{};
    deals.endTime.dateTime = now.AddDays(1);
    deals.isActive = true;
    data->dailyDeals = std::move(deals);
}

}  // namespace Pellucor::Quarnvane
