/*
 * Turns a downloaded sheet into bonus card limits and four rotation tables, and answers which
 * bonus card a player gets next. ParseCSV builds a separate pending object and hands it over only
 * when the whole sheet passes; ApplyData then copies it into the live tables. The choice is a pure
 * lookup: the collected counts in the player's profile give the position, and the car card limit
 * and the ownable car cards decide which table is used. Nothing here changes those counts, so
 * asking again gives the same entry until the profile records another card.
 */
#include "online/RemoteBonusCardRotation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CardPackRewards.h"

namespace Pellucor::Quarnvane {

namespace {

using BonusType = RemoteBonusCardRotation::BonusType;

// Moves the reader's cursor to the start of the row, because the emptiness test works on the
// current row. The parsing loops pass explicit row and column numbers, so they don't depend on
// where this leaves the cursor.
bool IsRowEmpty(Utils::CSVReader& reader, int row) {
    reader.currentLine = row;
    reader.currentColumn = 0;
    return reader.IsCurrentRowEmpty();
}

// Null when there is no profile or it has no data record. The callers below treat that as nothing
// collected.
const PlayerProfile::BonusCards* PlayerBonusCards() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    ProfileData* record = profile ? profile->profileData() : nullptr;
    return record ? &record->bonusCards : nullptr;
}

int CollectedOfType(CardType cardType) {
    const PlayerProfile::BonusCards* cards = PlayerBonusCards();
    if (!cards) return 0;
    auto it = cards->collectedCardTypes.find(cardType);
    return it == cards->collectedCardTypes.end() ? 0 : it->second;
}

// Sums in long long so that large counts can't overflow, then clamps to the int range; a negative
// sum becomes 0.
int CollectedInTotal() {
    const PlayerProfile::BonusCards* cards = PlayerBonusCards();
    long long total = 0;
    if (cards)
        for (const auto& [type, count] : cards->collectedCardTypes) total += count;
    return static_cast<int>(std::clamp<long long>(total, 0, INT_MAX));
}

}  // namespace

// A limit row whose amount could not be read is stored as -1, so it gives the same answer as a
// kind with no row.
int RemoteBonusCardRotation::GetBonusLimit(CardType cardType) const {
    auto it = cardLimits.find(cardType);
    return it == cardLimits.end() ? -1 : it->second.amount;
}

// With a limit of 3, a player holding 2 may collect another and a player holding 3 may not. A
// limit of 0 blocks the kind even without a profile, since 0 < 0 is false.
bool RemoteBonusCardRotation::CanCollectMoreOfType(CardType cardType) const {
    int limit = GetBonusLimit(cardType);
    return limit < 0 || CollectedOfType(cardType) < limit;
}

BonusType RemoteBonusCardRotation::GetNextBonusInRotation() const {
    // The limit is tested first, so the rewards list is searched only while car cards are still
    // allowed. Both must hold: an entry for a car card is of no use when no card can fill it.
    bool carCardsAllowed = CanCollectMoreOfType(CardType::CarCard) && !GetViableCarCards().empty();
    return GetNextBonusInRotation(carCardsAllowed, CollectedInTotal());
}

BonusType RemoteBonusCardRotation::GetNextBonusInRotation(bool carCardsAllowed, int numCollectedCards) const {
    // Both tables are indexed by the same total count, so switching between them continues at that
    // count and does not restart at the first entry.
    const std::vector<BonusType>& table = carCardsAllowed ? noAvatarsRotation : noAvatarsOrCarsRotation;
    if (table.empty()) {
        Log::Error(carCardsAllowed ? "The bonus card rotation without avatars is empty."
                                   : "The bonus card rotation without avatars or cars is empty.");
        return BonusType{};
    }
    // A negative count is treated as 0 before the unsigned conversion, which would otherwise make
    // it huge. With 5 entries and 12 collected cards, 12 % 5 picks index 2.
    std::size_t n = numCollectedCards > 0 ? static_cast<std::size_t>(numCollectedCards) : 0;
    return table[n % table.size()];
}

std::vector<RewardCard> RemoteBonusCardRotation::GetViableCarCards() const {
    std::vector<RewardCard> viable;
    const CardPackRewards* rewards = DVAssets::CarRewards();
    PlayerProfile* profile = DVAssets::PlayerProfile();
    if (!rewards || !profile) return viable;
    for (const RewardCard& card : rewards->lootCardList) {
        if (card.cardType != CardType::CarCard) continue;
        // The cast yields null for a missing definition as well as for one of another type, so
        // both are passed over before carName is read.
        const auto* carCard = dynamic_cast<const CarCard*>(card.definitionAsset.get());
        if (!carCard || !profile->DoesPlayerOwnCar(carCard->carName)) continue;
        // Asked for the last zone, so a card's unlock zone never excludes it; a maxed car does.
        if (CardPackRewards::CanGiveCard(card, Zone::USA)) viable.push_back(card);
    }
    return viable;
}

std::optional<CardType> RemoteBonusCardRotation::ParseCardType(std::string_view key) {
    std::string lower(key);
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF. Spaces are not trimmed, so a padded key is not recognised.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "car") return CardType::CarCard;
    if (lower == "hc") return CardType::HardCurrency;
    if (lower == "sc") return CardType::SoftCurrency;
    if (lower == "avatar") return CardType::Avatar;
    if (lower == "fuel") return CardType::Fuel;
    if (lower == "carpart") return CardType::CarPart;
    return std::nullopt;
}

bool RemoteBonusCardRotation::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();
    // Four rows are the least a sheet without limits needs: the empty row, the title, the column
    // header and one row of entries.
    if (rows < 4) {
        Log::Error("Invalid BonusCardRotation data: Sheet had too few rows.");
        return false;
    }
    auto pending = std::make_unique<PendingBonusCardRotationData>();

    // Limits block: one kind and amount per row, down to the first empty row.
    int row = 0;
    for (; row < rows && !IsRowEmpty(reader, row); ++row) {
        // Rows of an unknown kind are skipped, and a kind listed twice keeps its later amount.
        if (std::optional<CardType> kind = ParseCardType(reader.GetString(row, 0)))
            pending->cardLimits[*kind] = BonusType{*kind, reader.GetInt(row, 1, -1)};
    }
    // The empty row, then the rotation block's title and column header.
    row += 3;

    // Rotation block: four tables side by side, two cells per entry.
    std::array<std::vector<BonusType>*, 4> tables = {&pending->baseRotation, &pending->noAvatarsRotation,
                                                     &pending->noCarsRotation,
                                                     &pending->noAvatarsOrCarsRotation};
    // With limits in rows 0 to 2, the loop above stops at empty row 3 and the entries start at row
    // 6. Table t reads its kind from column 2t and its amount from 2t + 1, so the third table (t =
    // 2) uses columns 4 and 5.
    for (; row < rows; ++row) {
        for (int t = 0; t < 4; ++t) {
            std::optional<CardType> kind = ParseCardType(reader.GetString(row, 2 * t));
            // An unrecognised or empty kind skips just this table's cell pair, so the four tables
            // may end up with different lengths.
            if (!kind) continue;
            // The -1 default makes a recognised kind without an amount fail the check below and
            // reject the whole sheet.
            int amount = reader.GetInt(row, 2 * t + 1, -1);
            if (amount < 1) {
                Log::Error(
                    "Invalid BonusCardRotation data: Sheet contained an entry with a zero or negative "
                    "amount.");
                return false;
            }
            tables[static_cast<std::size_t>(t)]->push_back(BonusType{*kind, amount});
        }
    }

    // The two tables the choice draws from must have an entry to give.
    if (pending->noAvatarsRotation.empty() || pending->noAvatarsOrCarsRotation.empty()) {
        Log::Error(
            "Invalid BonusCardRotation data: Sheet left a rotation that bonus cards are drawn from empty.");
        return false;
    }
    // Reached only after every check, so a rejected sheet leaves data null.
    data = std::move(pending);
    return true;
}

// Pending data of another type, or none, leaves the current tables as they are. The player's
// counts are not touched, so the next bonus is looked up at the same count in the new tables.
void RemoteBonusCardRotation::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingBonusCardRotationData>(data);
    if (!pending) return;
    cardLimits = pending->cardLimits;
    baseRotation = pending->baseRotation;
    noAvatarsRotation = pending->noAvatarsRotation;
    noCarsRotation = pending->noCarsRotation;
    noAvatarsOrCarsRotation = pending->noAvatarsOrCarsRotation;
}

}  // namespace Pellucor::Quarnvane
