// Each shipped sheet with one cell made impossible (a negative price, fee, limit or amount) is
// rejected with a message naming that cell as a spreadsheet shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "online/SheetTestWorld.h"

namespace Pellucor::Quarnvane {
namespace {

// Puts shipped sheets through their own table's parser twice: first untouched, which must succeed,
// then with a single cell replaced, which must fail. Table finds the parser by base key,
// ShippedSheet reads the file, and WithCell makes the faulty copy by counting line feeds and
// commas. SetUp has to load the data folder first, because Table searches the current asset store.
// The error log is emptied between the two parses, so the expected message can only come from the
// faulty copy.
class ShippedSheetFaultsTest : public ProgressionSheets::SheetWorld {
protected:
    void SetUp() override {
        SheetWorld::SetUp();
        LoadDataFolder();
    }

    AbstractRemoteEconomyObject* Table(const std::string& baseKey) const {
        // The comparison is case-sensitive, so a key in the case list must be spelled as in the
        // asset. No match gives null, which the test asserts against before it parses.
        for (auto* sheet : Engine::AssetStore::Current().All<AbstractRemoteEconomyObject>())
            if (sheet->baseKey == baseKey) return sheet;
        return nullptr;
    }

    std::string ShippedSheet(const std::string& baseKey) const {
        std::string file = baseKey;
        // Sheet files are named after the base key in lower case: CarPackRotation is read from
        // carpackrotation.csv. The cast to unsigned char is needed because std::tolower is
        // undefined for negative char values.
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Binary mode keeps the line ends exactly as stored. A file that can't be opened gives an
        // empty string here.
        std::ifstream in(DataFolder() + "/sheets/" + file + ".csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The text with the cell at a sheet row (from 1) and column (from 0) replaced.
    static std::string WithCell(const std::string& csv, int row, int column, const std::string& value) {
        // For row 3, column 2 this passes two line feeds and then two commas, which lands on cell
        // C3. The cell must exist, and the text before it must have no commas or line feeds inside
        // quotes, since find doesn't know about quoting.
        std::size_t start = 0;
        for (int r = 1; r < row; ++r) start = csv.find('\n', start) + 1;
        for (int c = 0; c < column; ++c) start = csv.find(',', start) + 1;
        // Stopping at a carriage return as well as a line feed keeps the line end out of the
        // replaced part when the cell is the last in its row.
        const std::size_t end = csv.find_first_of(",\r\n", start);
        return csv.substr(0, start) + value + csv.substr(end);
    }
};

TEST_F(ShippedSheetFaultsTest, AnImpossibleValueIsRejectedNamingItsCell) {
    // Row and column are in WithCell's terms, while the message uses column letters: column 4 is E
    // and column 9 is J.
    struct Case {
        const char* baseKey;
        int row;
        int column;
        const char* value;
        const char* message;
    };
    // The name in a message isn't always the base key: EscalatingDailyRewards reports as EDR and
    // StoreOffers as Store Offer. The reset time has a minimum of 1, so its wording differs from
    // the negative-value cases.
    const Case cases[] = {
        {"EscalatingDailyRewards", 1, 1, "-24",
         "Invalid EDR data: DefaultResetTimeHours at row 1, column B must be at least 1 (-24)."},
        {"RaceRewards", 4, 1, "-10",
         "Invalid RaceRewards data: Entry fee at row 4, column B is negative (-10)."},
        {"QuarnStashTiers", 3, 2, "-30",
         "Invalid QuarnStashTiers data: Start tokens at row 3, column C is negative (-30)."},
        {"DailyDeals", 3, 4, "-10",
         "Invalid DailyDeals data: PriceIncrease at row 3, column E is negative (-10)."},
        {"DailyDeals", 4, 1, "-2",
         "Invalid DailyDeals data: PurchaseLimit at row 4, column B is negative (-2)."},
        {"PlayerProgression", 3, 4, "-10",
         "Invalid PlayerProgression data: Part XP at row 3, column E is negative (-10)."},
        {"PlayerProgressionRewards", 2, 2, "-1",
         "Invalid PlayerProgressionRewards data: Amount at row 2, column C is negative (-1)."},
        {"CardPackContents", 2, 1, "-2",
         "Invalid CardPackContents data: UniqueCards at row 2, column B is negative (-2)."},
        {"CardPackContents", 3, 5, "-1.25",
         "Invalid CardPackContents data: GoldMultiplierPerZone at row 3, column F is negative (-1.25)."},
        {"CarPackRotation", 4, 1, "-1",
         "Invalid CarPackRotation data: Card count at row 4, column B is negative (-1)."},
        {"CarPackRotation", 11, 7, "-8",
         "Invalid CarPackRotation data: Card count at row 11, column H is negative (-8)."},
        {"CarCardAmounts", 2, 2, "-4",
         "Invalid CarCardAmounts data: Card amount at row 2, column C is negative (-4)."},
        {"CarCardCurrencyCosts", 7, 9, "-1",
         "Invalid CarCardCurrencyCosts data: Upgrade cost at row 7, column J is negative (-1)."},
        {"StoreItems", 2, 3, "-1",
         "Invalid StoreItems data: Tier amount 0 at row 2, column D is negative (-1)."},
        {"StoreItems", 3, 4, "-5", "Invalid StoreItems data: Savings at row 3, column E is negative (-5)."},
        {"StoreOffers", 2, 4, "-2500",
         "Invalid Store Offer data: GoldAmount at row 2, column E is negative (-2500)."},
        {"StoreOffers", 3, 9, "-5",
         "Invalid Store Offer data: FuelAmount at row 3, column J is negative (-5)."},
        {"StartPackage", 5, 3, "-1000",
         "Invalid Start Package Reward data: Amount at row 5, column D is negative (-1000)."},
    };
    for (const Case& c : cases) {
        // Failures below carry this sheet and row. A failed ASSERT still ends the whole test,
        // including the cases after it.
        SCOPED_TRACE(std::string(c.baseKey) + " row " + std::to_string(c.row));
        AbstractRemoteEconomyObject* table = Table(c.baseKey);
        ASSERT_NE(table, nullptr);
        const std::string shipped = ShippedSheet(c.baseKey);
        std::unique_ptr<ProgressionSheets::PendingData> data;
        // If the untouched sheet didn't parse, a rejected copy would say nothing about the changed
        // cell.
        ASSERT_TRUE(table->ParseCSV(shipped, data)) << Errors();

        errors.clear();
        const std::string faulty = WithCell(shipped, c.row, c.column, c.value);
        // Catches a replacement that leaves the text as it was, for instance because the cell
        // already holds that value.
        ASSERT_NE(faulty, shipped);
        EXPECT_FALSE(table->ParseCSV(faulty, data));
        // The pointer was also passed to the successful parse, so null shows that a rejected sheet
        // leaves no earlier pending data behind.
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(LoggedError(c.message)) << Errors();
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
