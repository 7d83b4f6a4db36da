/*
 * Works out how many tokens a finished race pays into the player's current tier, and loads the
 * tiers from a sheet. CurrentTokenRules gathers the remote settings and the profile's progress
 * into one TokenRules value, and the rules then work on that value alone. A payout depends on the
 * unlock race, on whether the intro was seen and on the room left in the tier. Nothing here adds
 * the tokens to the profile. Sheets are checked in full before ApplyData replaces the tier list.
 */
#include "online/RemoteQuarnStashTiers.h"

#include <algorithm>

#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "hub/AssetRegistry.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

// The real-money product of the registry's hard-products list with exactly that name.
IapProduct* FindHardProduct(const std::string& name) {
    AssetRegistry* registry = AbstractRemoteEconomyObject::GetAssetRegistry();
    if (!registry) return nullptr;
    for (const auto& entry : registry->Store.HardProducts.all) {
        // The list is not limited to this type by its entries, so one that is no IapProduct gives
        // null from the cast and is passed over.
        auto* product = dynamic_cast<IapProduct*>(entry.get());
        if (product && product->name == name) return product;
    }
    return nullptr;
}

}  // namespace

// The search goes by the stored index, not by the place in the list. An index past the last tier
// gives a default tier without an error, and only a negative one is logged.
RemoteQuarnStashTiers::QuarnStashTier RemoteQuarnStashTiers::GetTierInfo(int tierIndex) const {
    for (const QuarnStashTier& tier : quarnStashTiers)
        if (tier.index == tierIndex) return tier;
    if (tierIndex < 0) Log::Error("There is no QuarnStash tier {0}.", tierIndex);
    return QuarnStashTier{};
}

bool RemoteQuarnStashTiers::IsQuarnStashUnlocked(const TokenRules& rules) {
    // This counts finished races only. With unlockAfterRace at 3 it turns true once the third race
    // is recorded, while GetTokenReward already pays for that third race as it ends, with
    // completedRaces still at 2.
    return rules.isEnabled && rules.completedRaces >= rules.unlockAfterRace;
}

bool RemoteQuarnStashTiers::ShouldShowIntroPopup(const TokenRules& rules) {
    return IsQuarnStashUnlocked(rules) && !rules.hasSeenIntro;
}

int RemoteQuarnStashTiers::GetTokenReward(int finishPosition) const {
    return GetTokenReward(CurrentTokenRules(finishPosition));
}

int RemoteQuarnStashTiers::GetTokenReward(const TokenRules& rules) const {
    if (!rules.isEnabled || IsMaxTier(rules.tierIndex)) return 0;
    // The race being finished counts: the race that completes unlockAfterRace already pays.
    if (static_cast<long long>(rules.completedRaces) + 1 < rules.unlockAfterRace) return 0;
    QuarnStashTier tier = GetTierInfo(rules.tierIndex);
    // Until the intro has been seen, the onboarding amount replaces the one for the finishing
    // place, so the place makes no difference.
    long long offered = rules.hasSeenIntro ? rules.rewardedTokens : rules.rewardedTokensOnboarding;
    // With a maximum of 100 and 95 tokens held, an offer of 10 pays 5. With 120 held the room is
    // -20 and the payout 0. The subtraction is done in long long so that it cannot overflow.
    long long room = static_cast<long long>(tier.maxTokens) - rules.tokens;
    // Never overfill the tier; a tier already over its maximum pays nothing rather than taking.
    return static_cast<int>(std::max(0LL, std::min(offered, room)));
}

// finishPosition counts from 0, so the winner's 0 asks for place 1. It is clamped to -1 to 99
// before 1 is added, which keeps the key within 0 to 100 and the addition from overflowing.
RemoteQuarnStashTiers::TokenRules RemoteQuarnStashTiers::CurrentTokenRules(int finishPosition) {
    TokenRules rules;
    rules.isEnabled = RemoteConfig::QuarnStash::isEnabled();
    rules.unlockAfterRace = RemoteConfig::QuarnStash::unlockAfterRace();
    // The remote keys count places from 1.
    rules.rewardedTokens = RemoteConfig::QuarnStash::RewardedTokens(std::clamp(finishPosition, -1, 99) + 1);
    rules.rewardedTokensOnboarding = RemoteConfig::QuarnStash::rewardedTokensOnboarding();
    // Without a profile or its record, the fields read from it keep the defaults of TokenRules.
    if (PlayerProfile* profile = DVAssets::PlayerProfile()) {
        rules.completedRaces = profile->GetNumCompletedRaces();
        if (ProfileData* record = profile->profileData()) {
            rules.hasSeenIntro = record->quarnStash.hasSeenIntro;
            rules.tierIndex = record->quarnStash.tierIndex;
            rules.tokens = record->quarnStash.tokens;
        }
    }
    return rules;
}

bool RemoteQuarnStashTiers::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    // Cleared first, so a failed parse hands back null and not an older result.
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();
    auto pending = std::make_unique<PendingQuarnStashTiersData>();
    const SheetCheck check{"QuarnStashTiers", 1};

    for (int row = 0; row < rows; ++row) {
        // A number that falls back to 0 is rejected below, so a row without a tier number fails
        // the whole sheet.
        int number = reader.GetInt(row, 0, 0);
        QuarnStashTier tier;
        tier.minTokens = reader.GetInt(row, 1, 0);
        tier.startTokens = reader.GetInt(row, 2, 0);
        tier.maxTokens = reader.GetInt(row, 3, 0);
        std::string productName = reader.GetString(row, 4, "");
        tier.savePercent = reader.GetInt(row, 5, 0);
        tier.availableMinutes = reader.GetInt(row, 6, 0);

        // An empty name is allowed and leaves the tier without a product.
        if (!productName.empty()) {
            IapProduct* product = FindHardProduct(productName);
            if (!product) {
                // A misspelt product must not silently drop this tier and all after it.
                Log::Error("Invalid QuarnStashTiers data: Entry {0} named an unknown product ({1}).", row,
                           productName);
                return false;
            }
            // The product is resolved during parsing and kept in the pending tier, so ApplyData
            // needs no lookup of its own.
            tier.product = Engine::AssetRef<IapProduct>(product);
        }
        if (tier.maxTokens <= 0 || number < 1) {
            Log::Error("Invalid QuarnStashTiers data: Entry {0} had an invalid index or max gem count.", row);
            return false;
        }
        if (!check.NotNegative(tier.minTokens, row, 1, "Min tokens") ||
            !check.NotNegative(tier.startTokens, row, 2, "Start tokens") ||
            !check.NotNegative(tier.savePercent, row, 5, "Save percent"))
            return false;
        // The track runs tier 1, 2, 3 ... in order, so a tier's place in the list is its number.
        if (number != row + 1) {
            check.Fail("Tier at " + check.Cell(row, 0) + " is " + std::to_string(number) + "; tier " +
                       std::to_string(row + 1) + " belongs there.");
            return false;
        }
        // The sheet counts tiers from 1, but the stored index starts at 0: tier 1 gets index 0.
        // GetTierInfo compares this value with the profile's tierIndex, so both must count the
        // same way.
        tier.index = number - 1;
        pending->quarnStashTiers.push_back(std::move(tier));
    }

    if (pending->quarnStashTiers.empty()) {
        Log::Error("Invalid QuarnStashTiers data: Sheet didn't contain any valid entries.");
        return false;
    }
    if (!check.Complete(static_cast<int>(pending->quarnStashTiers.size()), kTierCount, "tiers", rows))
        return false;
    data = std::move(pending);
    return true;
}

void RemoteQuarnStashTiers::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingQuarnStashTiersData>(data);
    if (!pending) return;
    // The whole list is replaced, not merged. The player's tierIndex and tokens stay as they are
    // and from now on are measured against the new tiers.
    quarnStashTiers = pending->quarnStashTiers;
}

}  // namespace Pellucor::Quarnvane
