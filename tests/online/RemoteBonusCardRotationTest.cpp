/*
 * Checks a bonus-card table from its CSV text to the bonus that is handed out. Parsing yields
 * pending data, or nothing and a logged error; ApplyData then moves the limits and rotations into
 * the sheet object. Picking a bonus takes a position and a choice between two rotations, with or
 * without car cards. The last test lets the sheet make that choice itself from the player's
 * record, which holds the owned cars and the bonuses collected so far. Logged errors gather in the
 * fixture, so a test that expects several has to clear them in between.
 */
#include "online/RemoteBonusCardRotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/SheetTestWorld.h"
#include "profile/PlayerProfile.h"

namespace Pellucor::Quarnvane {
namespace {

using Sheet = RemoteBonusCardRotation;
using Pending = Sheet::PendingBonusCardRotationData;
using Bonus = Sheet::BonusType;

// Limits (the later Fuel row wins, an unknown kind is ignored), the blank row, the rotation
// block's title and column header, then rotation rows with gaps and an unknown kind.
constexpr const char* kSheet =
    "Limit,Amount\n"
    "car,2\n"
    "fuel,5\n"
    "Fuel,3\n"
    "xyz,4\n"
    "\n"
    "Rotations,,,,,,,\n"
    "Base,,No avatars,,No cars,,No avatars or cars,\n"
    "sc,100,hc,1,sc,300,fuel,4\n"
    "car,1,sc,2,zz,9,hc,5\n"
    "avatar,1,CAR,3,,,sc,6\r\n";

class RemoteBonusCardRotationTest : public ProgressionSheets::SheetWorld {};

// Each rotation is read from its own pair of columns, type then amount, going down the rows. An
// empty or unknown pair is skipped without shifting the pairs beside it.
TEST_F(RemoteBonusCardRotationTest, ASheetFillsTheLimitsAndTheFourRotations) {
    Sheet sheet;
    auto pending = Parse<Pending>(sheet, kSheet);
    ASSERT_NE(pending, nullptr) << Errors();
    EXPECT_EQ(pending->cardLimits, (std::map<CardType, Bonus>{{CardType::CarCard, {CardType::CarCard, 2}},
                                                              {CardType::Fuel, {CardType::Fuel, 3}}}));
    EXPECT_EQ(
        pending->baseRotation,
        (std::vector<Bonus>{{CardType::SoftCurrency, 100}, {CardType::CarCard, 1}, {CardType::Avatar, 1}}));
    EXPECT_EQ(pending->noAvatarsRotation,
              (std::vector<Bonus>{
                  {CardType::HardCurrency, 1}, {CardType::SoftCurrency, 2}, {CardType::CarCard, 3}}));
    // Only the first row counts here: the second has the unknown kind zz and the third is blank in
    // these columns.
    EXPECT_EQ(pending->noCarsRotation, (std::vector<Bonus>{{CardType::SoftCurrency, 300}}));
    // The last entry also shows that a carriage return at the end of a line does not spoil the
    // amount 6.
    EXPECT_EQ(
        pending->noAvatarsOrCarsRotation,
        (std::vector<Bonus>{{CardType::Fuel, 4}, {CardType::HardCurrency, 5}, {CardType::SoftCurrency, 6}}));

    // Sets a limit that the sheet does not contain, to show that applying replaces the limits
    // instead of merging them. Afterwards the missing limit reads as -1.
    sheet.cardLimits[CardType::Avatar] = {CardType::Avatar, 1};
    sheet.ApplyData(pending.get());
    EXPECT_EQ(sheet.GetBonusLimit(CardType::Fuel), 3);
    EXPECT_EQ(sheet.GetBonusLimit(CardType::Avatar), -1) << "the old limits are emptied first";
    // The pending data still holds its rotations after being applied, so it can be compared with
    // the sheet.
    EXPECT_EQ(sheet.noCarsRotation, pending->noCarsRotation);
}

TEST_F(RemoteBonusCardRotationTest, BrokenSheetsAreRejectedWithTheirMessage) {
    // The leading line breaks end the limit row and add the blank row that separates the blocks.
    // Appended to a header and one limit, this leaves only the rotation rows for each case to
    // supply.
    const std::string rotationHeader = "\n\nRotations\nBase,,No avatars,,No cars,,None,\n";
    struct Case {
        const char* name;
        std::string csv;
        const char* error;
    };
    // The cases cover three rules: enough rows, where trailing blank lines do not count; a
    // positive amount for each entry, where a missing amount is as bad as 0; and at least one
    // entry in both rotations that bonuses are drawn from. In the last case the row simply ends
    // after three pairs, which leaves the fourth rotation empty.
    const std::vector<Case> cases = {
        {"three lines after the header", "h\ncar,1\n\nRotations\n",
         "Invalid BonusCardRotation data: Sheet had too few rows."},
        {"three lines and trailing blank lines", "h\ncar,1\n\nRotations\n\n\n",
         "Invalid BonusCardRotation data: Sheet had too few rows."},
        {"an entry of amount 0", "h\ncar,1" + rotationHeader + "sc,1,sc,1,sc,1,sc,1\nsc,1,hc,0,sc,1,sc,1\n",
         "Invalid BonusCardRotation data: Sheet contained an entry with a zero or negative amount."},
        {"an entry without amount", "h\ncar,1" + rotationHeader + "sc,1,sc,1,sc,1,sc\n",
         "Invalid BonusCardRotation data: Sheet contained an entry with a zero or negative amount."},
        {"no entry for the rotation without avatars", "h\ncar,1" + rotationHeader + "sc,1,,,sc,1,sc,1\n",
         "Invalid BonusCardRotation data: Sheet left a rotation that bonus cards are drawn from empty."},
        {"no entry for the rotation without avatars or cars",
         "h\ncar,1" + rotationHeader + "sc,1,sc,1,sc,1\n",
         "Invalid BonusCardRotation data: Sheet left a rotation that bonus cards are drawn from empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same message, so one left over from the previous case would let
        // this one pass wrongly.
        errors.clear();
        Sheet sheet;
        EXPECT_EQ(Parse<Pending>(sheet, c.csv), nullptr);
        EXPECT_TRUE(LoggedError(c.error)) << Errors();
    }
}

// The rotations are filled directly, without a CSV, and every amount is different, so a result
// shows exactly which table and entry it came from.
TEST_F(RemoteBonusCardRotationTest, TheNextBonusComesFromTheTableForWhatMayStillBeGiven) {
    Sheet sheet;
    sheet.noAvatarsRotation = {{CardType::SoftCurrency, 1},
                               {CardType::HardCurrency, 2},
                               {CardType::CarCard, 3},
                               {CardType::Fuel, 4},
                               {CardType::CarPart, 5}};
    sheet.noAvatarsOrCarsRotation = {{CardType::SoftCurrency, 10}, {CardType::Fuel, 20}};
    // The position wraps at the length of the chosen rotation: 7 modulo 5 is 2, the third entry,
    // while in the two-entry rotation below 7 modulo 2 is 1, the second entry.
    EXPECT_EQ(sheet.GetNextBonusInRotation(true, 7), (Bonus{CardType::CarCard, 3}));
    EXPECT_EQ(sheet.GetNextBonusInRotation(true, 0), (Bonus{CardType::SoftCurrency, 1}));
    EXPECT_EQ(sheet.GetNextBonusInRotation(false, 7), (Bonus{CardType::Fuel, 20}));
    EXPECT_TRUE(errors.empty()) << Errors();

    sheet.noAvatarsOrCarsRotation.clear();
    // An empty rotation has no length to wrap at, so the result is a default Bonus together with
    // an error in the log.
    EXPECT_EQ(sheet.GetNextBonusInRotation(false, 3), Bonus{});
    EXPECT_TRUE(LoggedError("The bonus card rotation without avatars or cars is empty.")) << Errors();

    // Both the full type name and the short code are accepted, and upper case is too. Spaces are
    // not trimmed, and an empty text is no type.
    EXPECT_EQ(Sheet::ParseCardType("CarPart"), CardType::CarPart);
    EXPECT_EQ(Sheet::ParseCardType("HC"), CardType::HardCurrency);
    EXPECT_EQ(Sheet::ParseCardType(" car"), std::nullopt);
    EXPECT_EQ(Sheet::ParseCardType(""), std::nullopt);
}

TEST_F(RemoteBonusCardRotationTest, CarCardsAreOfferedForOwnedCarsBelowTheirLimits) {
    // Both cars have a card with ten levels and a place in the loot list, so ownership is what
    // tells them apart. The soft-currency entry checks that other card types are left out.
    LoadAssets(R"({"assets": [
        {"type": "PlayerProfile", "name": "PlayerProfile"},
        {"type": "CarCard", "name": "FalconCard", "carName": "Falcon", "carLevels": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]},
        {"type": "CarCard", "name": "CapriCard", "carName": "Capri", "carLevels": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]},
        {"type": "CardPackRewards", "name": "CarRewards", "lootCardList": [
            {"name": "Capri", "unlockRequirement": "NewZealand", "cardType": "CarCard", "amount": 1,
             "definitionAsset": "CapriCard"},
            {"name": "Falcon", "unlockRequirement": "USA", "cardType": "CarCard", "amount": 1,
             "definitionAsset": "FalconCard"},
            {"name": "Gold", "cardType": "SoftCurrency", "amount": 100}]},
        {"type": "AssetRegistry", "name": "AssetRegistry",
         "Rewards": {"CarRewards": "CarRewards"}, "Variables": {"PlayerProfile": "PlayerProfile"}}]})");
    // This is a reference to the live record, so the changes made to it below are seen by the
    // sheet's next call.
    ProfileData& record = *Find<PlayerProfile>("PlayerProfile")->profileData();

    Sheet sheet;
    sheet.cardLimits[CardType::CarCard] = {CardType::CarCard, 2};
    // With a single entry in each rotation the position does not matter, and the result tells only
    // which rotation was chosen.
    sheet.noAvatarsRotation = {{CardType::CarCard, 3}};
    sheet.noAvatarsOrCarsRotation = {{CardType::SoftCurrency, 10}};

    // A new player owns only the Falcon, at level 1 of 10; its card's unlock zone does not matter.
    std::vector<RewardCard> viable = sheet.GetViableCarCards();
    ASSERT_EQ(viable.size(), 1u);
    EXPECT_EQ(viable[0].name, "Falcon");
    // One car card is below the limit of 2, so another may be collected. Five fuel bonuses are no
    // obstacle, because a type without a limit is never used up.
    record.bonusCards.collectedCardTypes = {{CardType::CarCard, 1}, {CardType::Fuel, 5}};
    EXPECT_TRUE(sheet.CanCollectMoreOfType(CardType::CarCard));
    EXPECT_TRUE(sheet.CanCollectMoreOfType(CardType::Fuel)) << "no limit set";
    EXPECT_EQ(sheet.GetNextBonusInRotation(), (Bonus{CardType::CarCard, 3}));

    // At the car-card limit the rotation without cars takes over.
    record.bonusCards.collectedCardTypes[CardType::CarCard] = 2;
    // The limit is the number allowed in total: with 2 collected and a limit of 2, no more may
    // follow.
    EXPECT_FALSE(sheet.CanCollectMoreOfType(CardType::CarCard));
    EXPECT_EQ(sheet.GetNextBonusInRotation(), (Bonus{CardType::SoftCurrency, 10}));

    // So it does when the only owned car is at its top level.
    sheet.cardLimits.clear();
    for (auto& car : record.inventory.carsData) car.level = PlayerProfile::CarData::kMaxLevel;
    EXPECT_TRUE(sheet.GetViableCarCards().empty());
    EXPECT_EQ(sheet.GetNextBonusInRotation(), (Bonus{CardType::SoftCurrency, 10}));
}

}  // namespace
}  // namespace Pellucor::Quarnvane
