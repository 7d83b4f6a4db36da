/*
 * Turns a sheet with a free and a paid streak of daily rewards into typed reward objects and swaps
 * them in where the player's progress allows. ParseCSV reads both blocks through ReadStreakInfo,
 * which calls ReadReward for each day; one bad day refuses the whole sheet. Both the sheet and
 * authored JSON get their objects from Reward::Create, so the reward type alone decides the class.
 * The profile's start package stops downloads once the second streak is unlocked and is asked
 * again when data is applied, because it may have changed in between.
 */
#include "online/RemoteStartPackage.h"

#include <string_view>

#include "core/logging/Log.h"
#include "hub/AssetRegistry.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CardPackRewards.h"
#include "store/StoreSheetSupport.h"

namespace Pellucor::Quarnvane {

namespace {

using Reward = RemoteStartPackage::StartPackageReward;
using DayType = RemoteStartPackage::StartPackageRewardType;

// Null while there is no profile or no profile data; callers then act as if no streak had been
// started or unlocked.
const PlayerProfile::StartPackage* PlayerStartPackage() {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const ProfileData* data = profile ? profile->profileData() : nullptr;
    return data ? &data->startPackage : nullptr;
}

// The first car card of the car rewards list that is for that car.
const RewardCard* FindCarCardReward(CarName car) {
    const CardPackRewards* rewards = DVAssets::CarRewards();
    if (!rewards) return nullptr;
    for (const RewardCard& card : rewards->lootCardList) {
        // Both the card's type and its asset's actual class are checked, so an entry with a
        // missing or different asset is passed over.
        if (card.cardType != CardType::CarCard) continue;
        const auto* carCard = dynamic_cast<const CarCard*>(card.definitionAsset.get());
        // Points into the shared rewards list; ReadReward copies the card instead of keeping the
        // pointer.
        if (carCard && carCard->carName == car) return &card;
    }
    return nullptr;
}

}  // namespace

// ---- rewards in authored data ----

#define QV_START_PACKAGE_REWARD_JSON(Class)                                                 \
    Engine::JsonValue RemoteStartPackage::Class::Write() const {                            \
        return Engine::Json::Write(*this);                                                  \
    }                                                                                       \
    Engine::JsonReadResult RemoteStartPackage::Class::Read(const Engine::JsonValue& json) { \
        return Engine::Json::Read(json, *this);                                             \
    }
// Each class writes and reads itself with its own static type, so a call through the base class
// still covers the fields of the actual reward.
QV_START_PACKAGE_REWARD_JSON(CurrencyReward)
QV_START_PACKAGE_REWARD_JSON(FuelReward)
QV_START_PACKAGE_REWARD_JSON(CardPackReward)
QV_START_PACKAGE_REWARD_JSON(CardReward)
QV_START_PACKAGE_REWARD_JSON(AvatarReward)
#undef QV_START_PACKAGE_REWARD_JSON

bool RemoteStartPackage::FuelReward::isNew() const {
    // A reward whose fuel is not set never counts as new.
    return fuel && !fuel->isSeenByPlayer();
}

bool RemoteStartPackage::CardReward::isNew() const {
    return !rewardCard.isSeenByPlayer();
}

// The class made here must match the casts in ReadReward, so a new reward type needs a case in
// both places.
std::unique_ptr<Reward> Reward::Create(StartPackageRewardType type) {
    std::unique_ptr<Reward> reward;
    switch (type) {
        case DayType::Hard:
        // Hard and soft currency share one class; the type stored at the end tells them apart.
        case DayType::Soft:
            reward = std::make_unique<CurrencyReward>();
            break;
        case DayType::Fuel:
            reward = std::make_unique<FuelReward>();
            break;
        case DayType::CardPack:
            reward = std::make_unique<CardPackReward>();
            break;
        case DayType::CarCard:
            reward = std::make_unique<CardReward>();
            break;
        case DayType::Avatar:
            reward = std::make_unique<AvatarReward>();
            break;
        default:
            // Covers Invalid and undefined numbers, so callers must test for null.
            return nullptr;
    }
    reward->rewardType = type;
    return reward;
}

Engine::JsonValue RemoteStartPackage::RewardRef::ToJsonValue() const {
    // An empty reference is written as null, which FromJsonValue reads back as empty.
    return reward ? reward->Write() : Engine::JsonValue();
}

bool RemoteStartPackage::RewardRef::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    if (json.is_null()) {
        reward.reset();
        return true;
    }
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    // The type is read ahead of the rest because the object of the right class must exist before
    // its fields can be filled. Without the field it stays Invalid, and Create then refuses it.
    DayType type = DayType::Invalid;
    if (auto it = json.find("rewardType"); it != json.end()) {
        if (Engine::JsonReadResult r = Engine::Json::Read(*it, type); !r) {
            error = "rewardType: " + r.error;
            return false;
        }
    }
    // Filled apart from the current reward, so a failed read leaves the old one in place.
    std::shared_ptr<Reward> fresh = Reward::Create(type);
    if (!fresh) {
        error = "rewardType: a reward needs one of the defined reward types";
        return false;
    }
    if (Engine::JsonReadResult r = fresh->Read(json); !r) {
        error = r.error;
        return false;
    }
    reward = std::move(fresh);
    return true;
}

Reward* RemoteStartPackage::StreakInfo::GetReward(int dayIndex) const {
    if (dayIndex < 0 || dayIndex >= kDaysPerStreak) {
        Log::Error("Start package has no day with index {0}.", dayIndex);
        return nullptr;
    }
    // Also null for a valid day that has no reward set, so callers must check even for 0 to 6.
    return rewards[static_cast<std::size_t>(dayIndex)].get();
}

// ---- download rules ----

bool RemoteStartPackage::HasUnlockedSecondStreak() {
    const PlayerProfile::StartPackage* startPackage = PlayerStartPackage();
    // False without a profile, so downloads are not held back before one is loaded.
    return startPackage && startPackage->hasUnlockedSecondStreak;
}

bool RemoteStartPackage::needsDownload() const {
    // Once the second streak is unlocked no new sheet is wanted, whatever the base class would
    // say.
    return !HasUnlockedSecondStreak() && AbstractRemoteEconomyObject::needsDownload();
}

bool RemoteStartPackage::needsActivation() const {
    return !HasUnlockedSecondStreak() && AbstractRemoteEconomyObject::needsActivation();
}

// ---- parsing ----

bool RemoteStartPackage::ReadReward(Utils::CSVReader& reader, std::shared_ptr<Reward>& reward) const {
    // The day number in column 0 has been read by the caller, so the cells follow as type, sub
    // type, amount and visual style in columns 1 to 4. The order of the reads must stay the same.
    reward.reset();
    // An undefined number is as unusable as an unknown name: the day would be left empty.
    const DayType type = ReadDefinedEnum(reader, DayType::Invalid);
    const std::string subType = reader.ReadNextString();
    const int amount = reader.ReadNextInt(0);
    if (!SheetCheck{"Start Package Reward", 0}.NotNegative(amount, reader.currentLine, 3, "Amount"))
        return false;

    // Null for an unusable type, but then the switch goes to its default and returns before
    // anything is dereferenced.
    std::unique_ptr<Reward> fresh = Reward::Create(type);
    switch (type) {
        case DayType::Hard:
            static_cast<CurrencyReward&>(*fresh).hardAmount = amount;
            break;
        case DayType::Soft:
            static_cast<CurrencyReward&>(*fresh).softAmount = amount;
            break;
        case DayType::Fuel: {
            auto& fuel = static_cast<FuelReward&>(*fresh);
            // An unknown fuel name falls back to LowTest, whereas an unknown card pack below fails
            // the sheet.
            fuel.fuel = Engine::AssetRef<Fuel>(Fuel::GetFuel(ParseDefinedEnum(subType, FuelType::LowTest)));
            fuel.amount = amount;
            break;
        }
        case DayType::CardPack: {
            std::optional<CardPackId> id = Utils::CSVReader::ParseEnum<CardPackId>(subType);
            CardPack* pack = id ? CardPack::GetCardPack(*id) : nullptr;
            if (!pack) {
                Log::Error("Invalid Start Package Reward data: Could not recognize the card pack sub type.");
                return false;
            }
            auto& packReward = static_cast<CardPackReward&>(*fresh);
            packReward.cardPack = Engine::AssetRef<CardPack>(pack);
            packReward.amount = amount;
            break;
        }
        case DayType::CarCard: {
            // An unknown car name is looked up as Falcon, so this fails only when the list holds
            // no card for the resulting car.
            const RewardCard* card = FindCarCardReward(ParseDefinedEnum(subType, CarName::Falcon));
            if (!card) {
                Log::Error("Invalid Start Package Reward data: Could not recognize the car card sub type.");
                return false;
            }
            auto& cardReward = static_cast<CardReward&>(*fresh);
            cardReward.rewardCard = *card;
            cardReward.amount = amount;
            break;
        }
        case DayType::Avatar:
            static_cast<AvatarReward&>(*fresh).spinAmount = amount;
            break;
        default:
            Log::Error("Invalid Start Package Reward data: Could not recognize the reward type.");
            return false;
    }
    // Read after the switch because all types share this cell; reading it earlier would not change
    // the column, but the object must exist.
    fresh->visualStyle = reader.ReadNextInt(0);
    reward = std::move(fresh);
    return true;
}

bool RemoteStartPackage::ReadStreakInfo(Utils::CSVReader& reader, StreakInfo& streakInfo) const {
    // Starts from a blank streak so that nothing of an earlier read remains.
    streakInfo = StreakInfo();
    reader.ReadNextLine();  // product row
    // Read by row and column, not from the cursor's place in the row. An empty name is allowed and
    // leaves the streak without a product; a name that is not found fails the sheet.
    const std::string productName = reader.GetString(reader.currentLine, 1);
    if (!productName.empty()) {
        AssetRegistry* registry = GetAssetRegistry();
        IapProduct* product =
            registry ? FindStoreAsset<IapProduct>(productName, {&registry->Store.HardProducts.all}) : nullptr;
        if (!product) {
            Log::Error("Invalid Start Package Streak data: Could not find product with name " + productName);
            return false;
        }
        streakInfo.product = Engine::AssetRef<IapProduct>(product);
    }
    reader.ReadNextLine();  // hours row
    // Missing or unreadable hours become -1, which keeps them apart from a written 0.
    streakInfo.availableHours = reader.GetFloat(reader.currentLine, 1, -1.0f);
    reader.ReadNextLine();  // column header

    // Days may come in any order. Seven rows with seven different indexes from 0 to 6 must cover
    // every day, so no separate check for gaps is needed.
    std::array<bool, kDaysPerStreak> filled{};
    for (int row = 0; row < kDaysPerStreak; ++row) {
        reader.ReadNextLine();
        // A missing day number becomes -1 and is refused, instead of passing for day 0.
        const int dayIndex = reader.ReadNextInt(-1);
        if (dayIndex < 0 || dayIndex >= kDaysPerStreak) {
            Log::Error("Invalid Start Package Streak data: Day index {0} at row {1} is not between 0 and 6",
                       dayIndex, row);
            return false;
        }
        if (filled[static_cast<std::size_t>(dayIndex)]) {
            Log::Error("Invalid Start Package Streak data: Day index {0} at row {1} repeats an earlier day",
                       dayIndex, row);
            return false;
        }
        std::shared_ptr<Reward> reward;
        if (!ReadReward(reader, reward)) {
            Log::Error(
                "Invalid Start Package Streak data: Could not read reward for day with index {0} at row {1}",
                dayIndex, row);
            return false;
        }
        filled[static_cast<std::size_t>(dayIndex)] = true;
        streakInfo.rewards[static_cast<std::size_t>(dayIndex)] = RewardRef(std::move(reward));
    }
    // Entered on row 0, the block has product, hours and header on rows 1 to 3 and days on rows 4
    // to 10, so this ends on row 11.
    reader.ReadNextLine();  // the row after the last day
    return true;
}

bool RemoteStartPackage::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    auto pending = std::make_unique<PendingStartPackageData>();
    // No header lines are dropped, because the block reader counts its rows from the top of the
    // sheet.
    Utils::CSVReader reader = OpenSheet(csv, 0);
    if (!ReadStreakInfo(reader, pending->freeStreak)) {
        Log::Error("Invalid Start Package data: Failed to read Free Streak settings");
        return false;
    }
    // The free block leaves the cursor on row 11; the paid block starts after row 12.
    reader.ReadNextLine();
    // Entered on row 12, so its product is on row 13 and its days are on rows 16 to 22.
    if (!ReadStreakInfo(reader, pending->paidStreak)) {
        Log::Error("Invalid Start Package data: Failed to read Paid Streak settings");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteStartPackage::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingStartPackageData>(data);
    if (!pending) return;
    const PlayerProfile::StartPackage* startPackage = PlayerStartPackage();
    // A streak the player is in keeps its rewards.
    if (!startPackage || startPackage->numClaimedRewards < 1) freeStreak = pending->freeStreak;
    // Judged apart from the free streak: with 3 rewards claimed and the second streak still
    // locked, the free one stays and the paid one is replaced. Without a profile both are
    // replaced.
    if (!startPackage || !startPackage->hasUnlockedSecondStreak) paidStreak = pending->paidStreak;
}

}  // namespace Pellucor::Quarnvane
