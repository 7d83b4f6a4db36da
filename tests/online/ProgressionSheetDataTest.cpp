// The shipped economy data of player levels, level rewards, reward-track tiers, bonus cards and car
// cards: each sheet in data/sheets parses and, applied, leaves its asset as authored; and the
// authored values work before any sheet was downloaded.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "hub/assets/Cars.h"
#include "hub/assets/Economy.h"
#include "online/RemoteBonusCardRotation.h"
#include "online/RemoteCarCardAmounts.h"
#include "online/RemoteCarCardCurrencyCosts.h"
#include "online/RemotePlayerProgression.h"
#include "online/RemotePlayerProgressionRewards.h"
#include "online/RemoteQuarnStashTiers.h"
#include "online/SheetTestWorld.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"

namespace Pellucor::Quarnvane {
namespace {

// Loads the whole data folder before each test, on top of the base fixture's own set-up, which has
// to run first.
class ProgressionSheetDataTest : public ProgressionSheets::SheetWorld {
protected:
    void SetUp() override {
        SheetWorld::SetUp();
        LoadDataFolder();
    }

    // The sheet form of an asset: data/sheets/<baseKey in lower case>.csv.
    std::string SheetText(const AbstractRemoteEconomyObject& sheet) const {
        std::string file = sheet.baseKey;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A file that cannot be opened gives an empty string, which the caller reports as a
        // missing sheet.
        std::ifstream in(DataFolder() + "/sheets/" + file + ".csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Parses the shipped sheet and applies it to a copy of the asset: the copy must equal the asset.
    template <class Sheet>
    void ExpectSheetMatchesAsset(Sheet* asset) {
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
        // sheet.
        ASSERT_NE(asset, nullptr);
        SCOPED_TRACE(asset->name);
        EXPECT_FALSE(asset->baseKey.empty());
        EXPECT_FALSE(asset->remoteConfigKey.empty());
        std::string csv = SheetText(*asset);
        ASSERT_FALSE(csv.empty()) << "no sheet for " << asset->baseKey;
        // The sheet is applied to a copy, which leaves the loaded asset as the reference to
        // compare with.
        auto copy = Engine::Instantiate(*asset);
        std::unique_ptr<ProgressionSheets::PendingData> data;
        ASSERT_TRUE(copy->ParseCSV(csv, data)) << Errors();
        copy->ApplyData(data.get());
        // Comparing the serialized form covers every field that WriteJson writes, and the
        // indentation lets a failure show the lines that differ.
        EXPECT_EQ(copy->WriteJson().dump(2), asset->WriteJson().dump(2));
    }
};

TEST_F(ProgressionSheetDataTest, EachShippedSheetHoldsTheAuthoredValues) {
    ExpectSheetMatchesAsset(DVAssets::RemotePlayerProgression());
    ExpectSheetMatchesAsset(DVAssets::RemotePlayerProgressionRewards());
    ExpectSheetMatchesAsset(DVAssets::RemoteQuarnStashTiers());
    ExpectSheetMatchesAsset(DVAssets::RemoteBonusCardRotation());

    // The car-card sheets write into the car cards: applied, they leave the cards as authored.
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    ASSERT_NE(cars, nullptr);
    // These sheets change cards that lie outside the sheet object, so comparing a copy with its
    // asset would not notice a changed card. The text of all cards is therefore taken before the
    // first sheet is applied and again after the second.
    std::string before;
    for (const CarDefinition& car : cars->carDefinitions) before += car.carCard->WriteJson().dump();
    ExpectSheetMatchesAsset(DVAssets::RemoteCarCardAmounts());
    ExpectSheetMatchesAsset(DVAssets::RemoteCarCardCurrencyCosts());
    std::string after;
    for (const CarDefinition& car : cars->carDefinitions) after += car.carCard->WriteJson().dump();
    EXPECT_EQ(after, before);
}

// No sheet is parsed here: every value comes from the assets as loaded.
TEST_F(ProgressionSheetDataTest, TheAuthoredTablesWorkWithoutADownload) {
    const RemotePlayerProgression& levels = *DVAssets::RemotePlayerProgression();
    ASSERT_EQ(levels.totalXpNeededToReachLevel.size(), 100u) << "totals are rebuilt when the asset loads";
    // Each level must cost more than the one before. The loop stops short of the top level, so its
    // cost is not asked for.
    for (int level = 2; level < RemotePlayerProgression::maxLevel; ++level)
        EXPECT_GT(levels.GetXpToLevelUp(level), levels.GetXpToLevelUp(level - 1)) << "level " << level;
    // AddXp updates both variables. Starting from level 1 with no experience, adding exactly the
    // total for level 10 must give level 10, so reaching a threshold is enough and it need not be
    // passed.
    int level = 1, total = 0;
    levels.AddXp(level, total, levels.GetTotalXpNeededForLevel(10));
    EXPECT_EQ(level, 10);
    // Two billion is close to the limit of a 32-bit int. The level must stop at 100, and the total
    // still carries the experience added above.
    levels.AddXp(level, total, 2'000'000'000);
    EXPECT_EQ(level, 100);
    // Common parts give no experience at all, and for the other rarities the amount rises strictly
    // with rarity at each part level.
    for (int partLevel = 1; partLevel <= 9; ++partLevel) {
        EXPECT_EQ(levels.GetXpRewardAmount(partLevel, Rarity::Common), 0);
        EXPECT_LT(levels.GetXpRewardAmount(partLevel, Rarity::Rare),
                  levels.GetXpRewardAmount(partLevel, Rarity::Epic));
        EXPECT_LT(levels.GetXpRewardAmount(partLevel, Rarity::Epic),
                  levels.GetXpRewardAmount(partLevel, Rarity::Legendary));
    }

    const RemotePlayerProgressionRewards& rewards = *DVAssets::RemotePlayerProgressionRewards();
    // Starts at 2 because a player begins at level 1 and no level-up leads there.
    for (int l = 2; l <= RemotePlayerProgressionRewards::maxLevel; ++l) {
        SCOPED_TRACE(l);
        // The size is asserted because the second reward is read by index below.
        ASSERT_EQ(rewards.GetLevelUpRewards(l).size(), 2u);
        EXPECT_NE(rewards.GetCardPackReward(l), nullptr) << "every level's pack resolves to a pack asset";
        using Type = RemotePlayerProgressionRewards::LevelUpReward::Type;
        Type second = rewards.GetLevelUpRewards(l)[1].type;
        // An avatar reward is accepted by its type alone. For any other type, one of the three
        // lookups must find something for this level.
        bool resolves = second == Type::AVATAR || rewards.GetFuelReward(l) || rewards.GetCarCardReward(l) ||
                        rewards.GetCarPartReward(l);
        EXPECT_TRUE(resolves) << "the second reward resolves";
    }

    const RemoteQuarnStashTiers& stash = *DVAssets::RemoteQuarnStashTiers();
    ASSERT_FALSE(stash.quarnStashTiers.empty());
    for (std::size_t i = 0; i < stash.quarnStashTiers.size(); ++i) {
        const auto& tier = stash.quarnStashTiers[i];
        // The stored index has to agree with the position in the list.
        EXPECT_EQ(tier.index, static_cast<int>(i));
        EXPECT_EQ(static_cast<bool>(tier.product), i > 0) << "every tier after the free one has its product";
        // Token limits must rise strictly. The first tier has no predecessor to compare with.
        if (i > 0) {
            EXPECT_GT(tier.maxTokens, stash.quarnStashTiers[i - 1].maxTokens);
        }
    }

    const RemoteBonusCardRotation& bonus = *DVAssets::RemoteBonusCardRotation();
    // The argument false rules car cards out, so no position may yield one. Positions past the end
    // of the rotation wrap round to its start.
    for (int n = 0; n < 20; ++n)
        EXPECT_NE(bonus.GetNextBonusInRotation(false, n).cardType, CardType::CarCard) << n;
    // The lookups above must also have logged no error.
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
}  // namespace Pellucor::Quarnvane
