/*
 * Decides which car cards a bronze, silver, gold or platinum car pack gives. Each grade has a
 * predefined rotation, played once from the start, and a default rotation that repeats after it; a
 * per-grade counter in the player's profile holds the position in both. Opening a pack takes the
 * entry at the counter, advances it, and then looks for a car card matching the entry. ParseCSV
 * fills all eight rotations in a pending object, and ApplyData copies them over the live ones
 * without touching the counters.
 */
#include "online/RemoteCarPackRotation.h"

#include <limits>
#include <optional>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/math/Random.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CardPack.h"
#include "profile/definitions/CardPackRewards.h"
#include "profile/definitions/TrackList.h"
#include "profile/records/ProfileData.h"

namespace Pellucor::Quarnvane {

// The counter is the caller's and is changed in place. With 3 predefined and 4 default entries, a
// count of 9 gives default index (9 - 3) % 4 = 2 and leaves the count at 10.
RemoteCarPackRotation::CarPackContent RemoteCarPackRotation::PopCarPackContent(
    const Rotation& defaultRotation, const Rotation& predefinedRotation, int& numOpened) {
    if (numOpened < 0) {
        Log::Error(Format("Car pack rotation: opened count {0} is negative; counting from 0.", numOpened));
        numOpened = 0;
    }
    const auto advance = [&numOpened] {
        // Stops at the largest int, since going past it would be undefined behaviour. From then on
        // the same entry is given each time.
        if (numOpened < std::numeric_limits<int>::max()) ++numOpened;
    };
    // Signed and wide, so that comparing with the int counter and subtracting below involve no
    // unsigned conversion.
    const long long predefined = static_cast<long long>(predefinedRotation.size());
    if (numOpened < predefined) {
        CarPackContent content = predefinedRotation[static_cast<std::size_t>(numOpened)];
        advance();
        return content;
    }
    // Guards the modulo below against a zero divisor. The counter is not advanced, so the position
    // is kept until a default rotation exists.
    if (defaultRotation.empty()) return {0, CardType::Any};
    const long long index = (numOpened - predefined) % static_cast<long long>(defaultRotation.size());
    CarPackContent content = defaultRotation[static_cast<std::size_t>(index)];
    advance();
    return content;
}

// Uses the shared default generator; the overload taking a generator lets the caller control the
// random draws.
RemoteCarPackRotation::CarCards RemoteCarPackRotation::GetCarCardsFromRotation(
    const CardPack& cardPack) const {
    return GetCarCardsFromRotation(cardPack, Engine::Random::Default());
}

// Supplies the current player's data and the hub's card pool to the overload that does the work.
// It stops before any counter is touched when there is no profile data.
RemoteCarPackRotation::CarCards RemoteCarPackRotation::GetCarCardsFromRotation(
    const CardPack& cardPack, Engine::RandomGenerator& rng) const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    ProfileData* data = profile ? profile->profileData() : nullptr;
    if (!data) {
        Log::Error("Car pack rotation: no player profile; the pack gives no car cards.");
        return {};
    }
    return GetCarCardsFromRotation(cardPack, *data, HubCarCardPool(), rng);
}

RemoteCarPackRotation::CarCards RemoteCarPackRotation::GetCarCardsFromRotation(
    const CardPack& cardPack, ProfileData& profile, const CarCardPool& pool,
    Engine::RandomGenerator& rng) const {
    const Rotation* defaults = nullptr;
    const Rotation* predefined = nullptr;
    int* opened = nullptr;
    // Picks the two rotations and the counter together, so that they belong to the same grade. A
    // new grade needs all three set, as they are dereferenced below.
    switch (cardPack.packId) {
        case CardPackId::CarBronzePack:
            defaults = &bronzeDefaultRotation, predefined = &bronzePredefinedRotation;
            opened = &profile.bronzeCarPacksOpened;
            break;
        case CardPackId::CarSilverPack:
            defaults = &silverDefaultRotation, predefined = &silverPredefinedRotation;
            opened = &profile.silverCarPacksOpened;
            break;
        case CardPackId::CarGoldPack:
            defaults = &goldDefaultRotation, predefined = &goldPredefinedRotation;
            opened = &profile.goldCarPacksOpened;
            break;
        case CardPackId::CarPlatinumPack:
            defaults = &platinumDefaultRotation, predefined = &platinumPredefinedRotation;
            opened = &profile.platinumCarPacksOpened;
            break;
        default:
            // Packs of other kinds give no car cards and advance no counter.
            return {};
    }
    // Advances the profile's counter before a card is searched for, so an entry is used up even
    // when no fitting card is found.
    const CarPackContent entry = PopCarPackContent(*defaults, *predefined, *opened);
    if (entry.cards < 1) return {};
    RewardCard card = FindCarCardToGive(entry.cardType, profile.unlockedZone, pool, rng);
    // A result of any other kind means that no car card was found, and the pack gives none.
    if (card.cardType != Quarnvane::CardType::CarCard) return {};
    return {entry.cards, std::move(card)};
}

void RemoteCarPackRotation::ReadContent(Utils::CSVReader& reader, Rotation& destination) {
    CarPackContent content;
    // Both cells are read before anything is decided, because each read moves the cursor on.
    // Leaving early would shift the columns of the grades that follow.
    content.cards = reader.ReadNextInt(0);
    content.cardType = reader.ReadNextEnum<CardType>(CardType::Any);
    // A number that names no kind is not recognised either.
    if (Engine::EnumName(content.cardType).empty()) content.cardType = CardType::Any;
    // Dropped entries leave no gap, so the rotation closes up and may be shorter than those of the
    // other grades.
    if (content.cards >= 1) destination.push_back(content);
}

bool RemoteCarPackRotation::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 3);
    auto pending = std::make_unique<PendingCarPackRotationData>();
    const SheetCheck check{"CarPackRotation", 3};
    // False when a card count is negative; 0 or an empty cell leaves the grade out of that pack.
    const auto readBlock = [&reader, &check](Rotation& bronze, Rotation& silver, Rotation& gold,
                                             Rotation& platinum) {
        // Ends at an empty row or at the end of the sheet. That empty row is what separates the
        // default block from the predefined one.
        for (; reader.HasNextLine() && !reader.IsCurrentRowEmpty(); reader.ReadNextLine()) {
            // Column 0 is the row index, then each grade has a count and a kind, which puts the
            // counts in the odd columns. The check comes before ReadContent, which would silently
            // drop a negative count.
            for (int column : {1, 3, 5, 7})
                if (!check.NotNegative(reader.GetInt(reader.currentLine, column, 0), reader.currentLine,
                                       column, "Card count"))
                    return false;
            reader.Skip();  // the row index
            ReadContent(reader, bronze);
            ReadContent(reader, silver);
            ReadContent(reader, gold);
            ReadContent(reader, platinum);
        }
        return true;
    };
    // The default block stands first in the sheet, although its entries are used after the
    // predefined ones.
    if (!readBlock(pending->bronzeDefaultRotation, pending->silverDefaultRotation,
                   pending->goldDefaultRotation, pending->platinumDefaultRotation))
        return false;
    // The empty row that ended the default block and the predefined block's three header rows.
    for (int i = 0; i < 4; ++i) reader.ReadNextLine();
    if (!readBlock(pending->bronzePredefinedRotation, pending->silverPredefinedRotation,
                   pending->goldPredefinedRotation, pending->platinumPredefinedRotation))
        return false;
    data = std::move(pending);
    return true;
}

// The opened counts carry over to the new tables. If a player has opened 5 packs and the
// predefined rotation grows from 3 to 6 entries, the next pack gives predefined index 5 before the
// defaults resume.
void RemoteCarPackRotation::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingCarPackRotationData>(data);
    if (!pending) return;
    bronzePredefinedRotation = pending->bronzePredefinedRotation;
    silverPredefinedRotation = pending->silverPredefinedRotation;
    goldPredefinedRotation = pending->goldPredefinedRotation;
    platinumPredefinedRotation = pending->platinumPredefinedRotation;
    bronzeDefaultRotation = pending->bronzeDefaultRotation;
    silverDefaultRotation = pending->silverDefaultRotation;
    goldDefaultRotation = pending->goldDefaultRotation;
    platinumDefaultRotation = pending->platinumDefaultRotation;
}

}  // namespace Pellucor::Quarnvane
