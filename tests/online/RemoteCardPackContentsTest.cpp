/*
 * Checks that the contents sheet changes card packs in two steps. Parsing starts from what the
 * named packs hold and collects the merged contents by pack id; ApplyData then writes them into
 * the pack assets. The packs must therefore be loaded before a sheet is parsed. The first fixture
 * uses a small set of packs written in the test, and the derived one swaps in the asset files and
 * runs the sheet from the data folder against them.
 */
#include "online/RemoteCardPackContents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CardAndDealSheetsTestSupport.h"
#include "composition/hub/HubTestSupport.h"
#include "profile/definitions/CardPack.h"

namespace Pellucor::Quarnvane {
namespace {

using Contents = RemoteCardPackContents::PackContents;
using Pending = RemoteCardPackContents::PendingCardPackContentsData;

// Two regular packs and a store pack; the level-up packs are left out of the registry.
const char* kPacks = R"({"assets": [
    {"type": "CardPack", "name": "BronzePack", "packId": "BronzePack", "NumUniqueCards": 3, "goldAmount": 100,
     "gemsAmount": 0, "fuelRolls": 1, "goldMultiplierPerZone": 1.25},
    {"type": "CardPack", "name": "GoldPack", "packId": "GoldPack", "NumUniqueCards": 6, "goldAmount": 600,
     "gemsAmount": 5, "fuelRolls": 2, "goldMultiplierPerZone": 1.5},
    {"type": "CardPack", "name": "GoldStorePack", "packId": "StoreGoldPack", "NumUniqueCards": 7, "goldAmount": 800,
     "gemsAmount": 8, "fuelRolls": 2, "goldMultiplierPerZone": 1.5},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "CardPacks": {"BronzePack": "BronzePack", "GoldPack": "GoldPack", "all": ["BronzePack", "GoldPack"],
                   "Store": {"GoldStorePack": "GoldStorePack", "all": ["GoldStorePack"]}}}
]})";

class RemoteCardPackContentsTest : public HubTests::HubTest {
protected:
    // The packs go into the asset store before the hub is created. Derived fixtures change the
    // packs through LoadPacks and keep this order.
    void SetUp() override {
        LoadPacks();
        CreateHub();
    }
    virtual void LoadPacks() {
        const Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(kPacks, "packs.json");
        ASSERT_FALSE(error) << error.ToString();
    }
    static CardPack& Pack(CardPackId id) {
        CardPack* pack = CardPack::GetCardPack(id);
        EXPECT_NE(pack, nullptr);
        return *pack;
    }
    // Rows that cannot be used are dropped without failing the sheet, so a false result from
    // ParseCSV is a test failure here. The caller owns the returned data, so several results can
    // exist side by side.
    std::unique_ptr<Pending> Parse(const std::string& csv) {
        std::unique_ptr<AbstractRemoteEconomyObject::AbstractPendingData> data;
        EXPECT_TRUE(sheet.ParseCSV(csv, data)) << "the contents sheet is always valid";
        return std::unique_ptr<Pending>(dynamic_cast<Pending*>(data.release()));
    }

    RemoteCardPackContents sheet;
};

TEST_F(RemoteCardPackContentsTest, RowsOverwriteTheNamedPacksAndKeepWhatTheyLeaveOpen) {
    const std::string csv =
        "PackId,Unique,Gold,Gems,FuelRolls,Multiplier\n"
        ",150,1,1,1,1\n"               // no id
        "Undefined,4,1,1,1,1\n"        // the undefined pack
        "42,4,1,1,1,1\n"               // a number no pack id has
        "bronzepack,4,1,1,1,1\n"       // ids match in exact case
        "LevelUpGoldPack,4,1,1,1,1\n"  // an id without a pack asset
        "BronzePack,,150\n"            // only the gold
        "7,9,700,abc,3,1.75\n"         // GoldPack by number; unreadable gems
        "StoreGoldPack,1,1,1,1,1\n"
        "StoreGoldPack,10,1000,12,4,2\r\n";  // a later row replaces an earlier one
    auto pending = Parse(csv);
    ASSERT_NE(pending, nullptr);
    // Nine rows leave three entries: the first five match no loaded pack, and the two
    // StoreGoldPack rows share one entry.
    EXPECT_EQ(pending->packContents.size(), 3u);
    // BronzePack gives only its gold, 150 instead of 100. The empty cell and the cells missing
    // after the gold keep the pack's own 3, 0, 1 and 1.25.
    EXPECT_EQ(pending->packContents[CardPackId::BronzePack], (Contents{3, 150, 0, 1, 1.25f}));
    // The unreadable gems cell keeps the pack's 5, while the other cells of the same row still
    // count.
    EXPECT_EQ(pending->packContents[CardPackId::GoldPack], (Contents{9, 700, 5, 3, 1.75f}));
    EXPECT_EQ(Pack(CardPackId::GoldPack).goldAmount, 600) << "parsing leaves the packs alone";

    sheet.ApplyData(pending.get());
    EXPECT_EQ(RemoteCardPackContents::ContentsOf(Pack(CardPackId::BronzePack)),
              (Contents{3, 150, 0, 1, 1.25f}));
    EXPECT_EQ(RemoteCardPackContents::ContentsOf(Pack(CardPackId::GoldPack)),
              (Contents{9, 700, 5, 3, 1.75f}));
    // The values come from the last of the two rows, although its line ends in CRLF.
    EXPECT_EQ(RemoteCardPackContents::ContentsOf(Pack(CardPackId::StoreGoldPack)),
              (Contents{10, 1000, 12, 4, 2.0f}));

    // A sheet naming no pack is valid and changes nothing.
    auto empty = Parse("PackId,Unique\n");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->packContents.empty());
    sheet.ApplyData(empty.get());
    // Null data is accepted and ignored, so GoldPack still has the 9 unique cards applied before.
    sheet.ApplyData(nullptr);
    EXPECT_EQ(Pack(CardPackId::GoldPack).NumUniqueCards, 9);
}

// The game's own card packs and registry.
class ShippedCardPackContentsTest : public RemoteCardPackContentsTest {
protected:
    // Replaces the small test packs altogether; both files must load for the test to mean
    // anything.
    void LoadPacks() override {
        // Without the environment variable the path starts at "data", relative to the working
        // directory.
        const char* root = std::getenv("QV_TEST_DATA");
        for (const char* file : {"/assets/registry/CardPacks.json", "/assets/registry/AssetRegistry.json"}) {
            const Engine::AssetLoadError error =
                Engine::AssetStore::Current().LoadFile(std::string(root ? root : "data") + file);
            ASSERT_FALSE(error) << error.ToString();
        }
    }
};

TEST_F(ShippedCardPackContentsTest, TheShippedSheetNamesOnlyShippedPacks) {
    const std::string csv = SheetTests::ReadDataFile("sheets/cardpackcontents.csv");
    auto pending = Parse(csv);
    ASSERT_NE(pending, nullptr);
    // Each line break adds one, and starting at -1 takes the header's off again: a header and two
    // rows have three breaks, which gives 2. The last row counts only if it ends with a line
    // break.
    int rows = -1;  // the header
    for (char c : csv) rows += c == '\n';
    // Entries are keyed by pack id, so a row that names no loaded pack and a pack named twice
    // would both make the map smaller than the row count.
    EXPECT_EQ(static_cast<int>(pending->packContents.size()), rows) << "every row names a pack of the game";
    // The contents are already merged with the packs, so these lower limits also cover values that
    // the sheet leaves open.
    for (const auto& [id, contents] : pending->packContents) {
        EXPECT_GE(contents.uniqueCards, 1) << Engine::EnumToString(id);
        EXPECT_GE(contents.goldMultiplierPerZone, 1.0f) << Engine::EnumToString(id);
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
