// The two car-card sheets: card amounts and gold costs per car level, written into the car cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/RemoteCarCardAmounts.h"
#include "online/RemoteCarCardCurrencyCosts.h"
#include "online/SheetTestWorld.h"
#include "profile/definitions/CarCard.h"

namespace Pellucor::Quarnvane {
namespace {

using Amounts = RemoteCarCardAmounts;
using Costs = RemoteCarCardCurrencyCosts;

// Runs both sheets against the same three cards, so a test can show that each sheet writes its own
// array and leaves the other one alone.
class RemoteCarCardSheetsTest : public ProgressionSheets::SheetWorld {
protected:
    // Three cars with their cards; each card starts with arrays of 0, 1, 2.
    void SetUp() override {
        SheetWorld::SetUp();
        LoadAssets(R"({"assets": [
            {"type": "CarCard", "name": "FalconCard", "carName": "Falcon",
             "cardAmountsPerLevel": [0, 1, 2], "upgradeCostPerLevel": [0, 1, 2]},
            {"type": "CarCard", "name": "CapriCard", "carName": "Capri",
             "cardAmountsPerLevel": [0, 1, 2], "upgradeCostPerLevel": [0, 1, 2]},
            {"type": "CarCard", "name": "DeltaCard", "carName": "Delta",
             "cardAmountsPerLevel": [0, 1, 2], "upgradeCostPerLevel": [0, 1, 2]},
            {"type": "CarDefinitionList", "name": "CarDefinitionList", "carDefinitions": [
                {"name": "Falcon", "carCard": "FalconCard"}, {"name": "Capri", "carCard": "CapriCard"},
                {"name": "Delta", "carCard": "DeltaCard"}]},
            {"type": "AssetRegistry", "name": "AssetRegistry", "Cars": {"CarDefinitionList": "CarDefinitionList"}}]})");
        falcon = Find<CarCard>("FalconCard");
        capri = Find<CarCard>("CapriCard");
        delta = Find<CarCard>("DeltaCard");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // three pointers without checking them.
        ASSERT_TRUE(falcon && capri && delta);
    }

    // Parses and applies a sheet; false when the parser rejected it.
    template <class Sheet>
    bool Apply(const std::string& csv) {
        // The sheet object lives only for this call. What a test sees afterwards is what ApplyData
        // wrote into the car cards.
        Sheet sheet;
        std::unique_ptr<ProgressionSheets::PendingData> data;
        // Returning here leaves the cards untouched, because parsing by itself writes nothing to
        // them.
        if (!sheet.ParseCSV(csv, data)) return false;
        sheet.ApplyData(data.get());
        return true;
    }

    CarCard* falcon = nullptr;
    CarCard* capri = nullptr;
    CarCard* delta = nullptr;
};

TEST_F(RemoteCarCardSheetsTest, RowsReplaceTheArraysOfTheCarsTheyName) {
    // The header has three levels followed by two empty cells, which add no levels.
    const std::string csv =
        "Car,1,2,3,,\n"
        "Falcon,10,20,40\n"
        "1,5,0,7,,\n"        // Capri by number; empty cells past the header's levels are nothing
        "Falcon,11,21,31\n"  // a car named twice takes the later row
        "\n";
    ASSERT_TRUE(Apply<Amounts>(csv)) << Errors();
    // Index 0 stays 0 and the header's levels fill the indices from 1, so an index equals its
    // level. Three values therefore make an array of four, longer than the three elements the card
    // started with.
    EXPECT_EQ(falcon->cardAmountsPerLevel, (std::vector<int>{0, 11, 21, 31}));
    EXPECT_EQ(capri->cardAmountsPerLevel, (std::vector<int>{0, 5, 0, 7}));
    EXPECT_EQ(delta->cardAmountsPerLevel, (std::vector<int>{0, 1, 2}))
        << "a car the sheet does not name keeps its array";
    EXPECT_EQ(falcon->upgradeCostPerLevel, (std::vector<int>{0, 1, 2}))
        << "the amounts sheet leaves the costs";

    // This sheet uses CRLF line ends and closes with an empty row; neither may end up in a value
    // or count as a car. It is applied on top of the amounts sheet, so Falcon's earlier amounts
    // must survive it.
    ASSERT_TRUE(Apply<Costs>("Car,1,2,3\r\nFalcon,100,350,720\r\nDelta,4,5,6\r\n\r\n")) << Errors();
    EXPECT_EQ(falcon->upgradeCostPerLevel, (std::vector<int>{0, 100, 350, 720}));
    EXPECT_EQ(delta->upgradeCostPerLevel, (std::vector<int>{0, 4, 5, 6}));
    EXPECT_EQ(capri->upgradeCostPerLevel, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(falcon->cardAmountsPerLevel, (std::vector<int>{0, 11, 21, 31}))
        << "the costs sheet leaves the amounts";
}

TEST_F(RemoteCarCardSheetsTest, EveryLevelOfTheHeaderNeedsAWholeNumberOfAtLeastZero) {
    struct Case {
        const char* name;
        std::string rows;  // after the header "Car,1,2,3"
        const char* cell;  // the message after "<what> at "
    };
    // Messages count rows from 1 with the header as row 1, and column A holds the car. In the
    // first case Capri is on the third line and its missing third level is column D, hence row 3,
    // column D. A short row is treated like one with an empty cell.
    const Case cases[] = {
        {"a row cut short", "Falcon,1,2,3\nCapri,1,2\n", "row 3, column D is not a whole number ('')."},
        {"an empty level", "Falcon,1,,3\n", "row 2, column C is not a whole number ('')."},
        {"a text", "Falcon,1,2,x\n", "row 2, column D is not a whole number ('x')."},
        {"a fraction", "Delta,1.5,2,3\n", "row 2, column B is not a whole number ('1.5')."},
        {"a negative value", "Falcon,1,2,3\nDelta,1,-2,3\n", "row 3, column C is negative (-2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One clear serves both sheets: their messages start with different names, so the two
        // checks cannot be confused.
        errors.clear();
        const std::string csv = "Car,1,2,3\n" + c.rows;
        // In the cases where a good Falcon row comes before the fault, that row must not be
        // applied either. The checks at the end of the test rely on this.
        EXPECT_FALSE(Apply<Amounts>(csv));
        EXPECT_TRUE(LoggedError(std::string("Invalid CarCardAmounts data: Card amount at ") + c.cell))
            << Errors();
        EXPECT_FALSE(Apply<Costs>(csv));
        EXPECT_TRUE(LoggedError(std::string("Invalid CarCardCurrencyCosts data: Upgrade cost at ") + c.cell))
            << Errors();
    }
    errors.clear();
    // Four values stand against three levels, so the 4 in column E has no level. An empty cell in
    // that place would be accepted.
    EXPECT_FALSE(Apply<Amounts>("Car,1,2,3\nFalcon,1,2,3,4\n"));
    EXPECT_TRUE(
        LoggedError("Invalid CarCardAmounts data: The value at row 2, column E is beyond the header's "
                    "last column."))
        << Errors();
    // Empty header cells name no levels, so the row has nowhere to put its values.
    EXPECT_FALSE(Apply<Costs>("Car,,\nFalcon,1,2\n"));
    EXPECT_TRUE(LoggedError("Invalid CarCardCurrencyCosts data: The header names no levels.")) << Errors();
    EXPECT_EQ(falcon->cardAmountsPerLevel, (std::vector<int>{0, 1, 2})) << "a rejected sheet changes nothing";
    EXPECT_EQ(falcon->upgradeCostPerLevel, (std::vector<int>{0, 1, 2}));
}

TEST_F(RemoteCarCardSheetsTest, ARowWithoutACarIsSkippedByTheAmountsAndRejectsTheCosts) {
    // A misspelled name, a wrong case, a number that belongs to no car, and an empty name.
    for (const char* row : {"Falkon,1,2", "falcon,1,2", "9,1,2", ",1,2"}) {
        SCOPED_TRACE(row);
        errors.clear();
        // The good Capri row comes first, so it shows whether the bad row costs its neighbours
        // anything: the amounts keep Capri's 3 and 4, the costs drop them.
        const std::string csv = std::string("Car,1,2\nCapri,3,4\n") + row + "\n";
        EXPECT_TRUE(Apply<Amounts>(csv));
        EXPECT_EQ(capri->cardAmountsPerLevel, (std::vector<int>{0, 3, 4}));
        EXPECT_FALSE(Apply<Costs>(csv));
        // This message counts from 0 and leaves out the header: Capri is row 0 and the bad row, on
        // the third line, is row 1. The messages about single cells count differently.
        EXPECT_TRUE(LoggedError("Invalid CarCardCurrencyCosts data: Row 1 does not start with a car name"))
            << Errors();
        EXPECT_EQ(capri->upgradeCostPerLevel, (std::vector<int>{0, 1, 2}))
            << "a rejected sheet changes nothing";
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
