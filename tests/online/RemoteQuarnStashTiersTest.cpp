/*
 * Feeds tier sheets through the parser, checks which are accepted and what the rejected ones log,
 * then checks lookups and token payouts on tier tables. A parsed sheet comes back as pending data,
 * and ApplyData hands it to the sheet object. Track pads a few hand-written rows to the full
 * fifteen tiers, so that a case fails for the row it spells out and not for a short sheet. The
 * payout test skips parsing and uses a two-tier table built in code.
 */
#include "online/RemoteQuarnStashTiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/SheetTestWorld.h"

namespace Pellucor::Quarnvane {
namespace {

using Sheet = RemoteQuarnStashTiers;
using Pending = Sheet::PendingQuarnStashTiersData;
using Tier = Sheet::QuarnStashTier;

// The header fills sheet row 1, so tier n stands in row n + 1, and the expected messages count
// rows that way.
constexpr const char* kHeader = "Tier,Min,Start,Max,Product,Save,Minutes\n";

// The given tier rows, then free tiers of 100 tokens numbered on up to the last tier.
std::string Track(const std::vector<std::string>& first) {
    std::string body;
    for (const std::string& row : first) body += row + "\n";
    // Numbering goes on from how many rows were given, not from what they say: after rows for
    // tiers 1 and 3 the filler still starts at tier 3, so the wrong number stays the only fault.
    for (int tier = static_cast<int>(first.size()) + 1; tier <= Sheet::kTierCount; ++tier)
        body += std::to_string(tier) + ",0,0,100,,0,-1\n";
    return body;
}

class RemoteQuarnStashTiersTest : public ProgressionSheets::SheetWorld {
protected:
    // Two real-money products in the registry's hard-products list, and one outside it.
    void SetUp() override {
        SheetWorld::SetUp();
        LoadAssets(R"({"assets": [
            {"type": "IapProduct", "name": "Tier2"},
            {"type": "IapProduct", "name": "Tier3"},
            {"type": "IapProduct", "name": "Unlisted"},
            {"type": "AssetRegistry", "name": "AssetRegistry",
             "Store": {"HardProducts": {"all": ["Tier2", "Tier3"]}}}]})");
    }

    // A table of two tiers: 0 to 100 tokens free, then 20 to 150 with a product.
    static Sheet TwoTiers() {
        Sheet sheet;
        // The values run index, min, start, max, save percent, product, minutes, whereas the sheet
        // has the product before the saving. Indices count from 0, so the sheet's tier 2 is index
        // 1 here.
        sheet.quarnStashTiers = {Tier{0, 0, 0, 100, 0, {}, -1}, Tier{1, 0, 20, 150, 40, {}, 1440}};
        return sheet;
    }
};

TEST_F(RemoteQuarnStashTiersTest, SheetsAreAcceptedOrRejectedWithTheirMessage) {
    struct Case {
        const char* name;
        std::string body;
        size_t tiers;  // accepted with this many tiers, or 0 for rejected
        const char* error;
    };
    // Messages point either to a row and column or to an entry counted from 0: the third tier is
    // entry 2 and stands in row 4. Tier number 0 in the second row is reported as an invalid
    // index, not as a tier out of order.
    const std::vector<Case> cases = {
        {"free and bought tiers with CRLF and a final line feed",
         Track({"1,0,0,100,,0,-1\r", "2,0,20,150,Tier2,40,1440\r", "3,0,30,200,Tier3,45,1440\r"}), 15, ""},
        {"trailing empty rows", Track({}) + "\n,,,\n", 15, ""},
        {"four of the fifteen tiers",
         "1,0,0,100,,0,-1\n2,0,0,150,Tier2,0,0\n3,0,0,200,Tier3,0,0\n4,0,0,250,,0,0\n", 0,
         "Invalid QuarnStashTiers data: The sheet ends at row 5 with 4 of the 15 tiers."},
        {"a tier left out", Track({"1,0,0,100,,0,-1", "3,0,0,150,,0,0"}), 0,
         "Invalid QuarnStashTiers data: Tier at row 3, column A is 3; tier 2 belongs there."},
        {"negative min tokens", Track({"1,-5,0,100,,0,-1"}), 0,
         "Invalid QuarnStashTiers data: Min tokens at row 2, column B is negative (-5)."},
        {"negative start tokens", Track({"1,0,0,100,,0,-1", "2,0,-20,150,Tier2,40,1440"}), 0,
         "Invalid QuarnStashTiers data: Start tokens at row 3, column C is negative (-20)."},
        {"a negative saving", Track({"1,0,0,100,,0,-1", "2,0,20,150,Tier2,-40,1440"}), 0,
         "Invalid QuarnStashTiers data: Save percent at row 3, column F is negative (-40)."},
        {"an unknown product in the third tier",
         Track({"1,0,0,100,,0,-1", "2,0,0,150,Tier2,0,0", "3,0,0,200,Tier4,0,0"}), 0,
         "Invalid QuarnStashTiers data: Entry 2 named an unknown product (Tier4)."},
        {"a product outside the hard-products list", Track({"1,0,0,100,Unlisted,0,0"}), 0,
         "Invalid QuarnStashTiers data: Entry 0 named an unknown product (Unlisted)."},
        {"a product in the wrong case", Track({"1,0,0,100,tier2,0,0"}), 0,
         "Invalid QuarnStashTiers data: Entry 0 named an unknown product (tier2)."},
        {"tier number 0", Track({"1,0,0,100,,0,0", "0,0,0,100,,0,0"}), 0,
         "Invalid QuarnStashTiers data: Entry 1 had an invalid index or max gem count."},
        {"max tokens 0", Track({"1,0,0,0,,0,0"}), 0,
         "Invalid QuarnStashTiers data: Entry 0 had an invalid index or max gem count."},
        {"only the header", "", 0, "Invalid QuarnStashTiers data: Sheet didn't contain any valid entries."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error list outlives a case, so without this a message from an earlier sheet could
        // satisfy the check below.
        errors.clear();
        Sheet sheet;
        std::unique_ptr<Pending> pending = Parse<Pending>(sheet, kHeader + c.body);
        if (c.tiers == 0) {
            EXPECT_EQ(pending, nullptr);
            EXPECT_TRUE(LoggedError(c.error)) << Errors();
        } else {
            ASSERT_NE(pending, nullptr) << Errors();
            EXPECT_EQ(pending->quarnStashTiers.size(), c.tiers);
        }
    }
}

TEST_F(RemoteQuarnStashTiersTest, AppliedTiersAreLookedUpByIndex) {
    Sheet sheet = TwoTiers();
    auto pending =
        Parse<Pending>(sheet, std::string(kHeader) + Track({"1,5,0,100,,0,-1", "2,10,20,150,Tier2,40,1440"}));
    ASSERT_NE(pending, nullptr) << Errors();
    // Up to here the sheet holds two tiers. Applying replaces them; adding to them would give 17.
    sheet.ApplyData(pending.get());
    ASSERT_EQ(sheet.quarnStashTiers.size(), 15u);

    Tier second = sheet.GetTierInfo(1);
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.minTokens, 10);
    EXPECT_EQ(second.startTokens, 20);
    EXPECT_EQ(second.maxTokens, 150);
    EXPECT_EQ(second.savePercent, 40);
    EXPECT_EQ(second.availableMinutes, 1440);
    EXPECT_EQ(second.product.get(), Find<IapProduct>("Tier2"));
    EXPECT_FALSE(sheet.GetTierInfo(0).product);

    for (int index : {15, 99, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(sheet.GetTierInfo(index), Tier{}) << "an unknown tier reads as all zeros without product";
    }
    // The maximum is reached one past the last tier: index 14 is the fifteenth tier and still
    // open, index 15 is the end.
    EXPECT_TRUE(sheet.IsMaxTier(15));
    EXPECT_FALSE(sheet.IsMaxTier(14));
}

TEST_F(RemoteQuarnStashTiersTest, RacesPayTheOfferedTokensUpToTheRoomLeft) {
    Sheet sheet = TwoTiers();
    struct Case {
        const char* name;
        Sheet::TokenRules rules;
        int tokens;
    };
    // Fields: isEnabled, unlockAfterRace, hasSeenIntro, completedRaces, tierIndex, tokens, offered,
    // onboarding.
    const std::vector<Case> cases = {
        {"room for all", {true, 4, true, 10, 0, 20, 50, 30}, 50},
        {"90 of 100", {true, 4, true, 10, 0, 90, 50, 30}, 10},
        {"already over the maximum", {true, 4, true, 10, 0, 120, 50, 30}, 0},
        {"before the intro", {true, 4, false, 10, 1, 0, 50, 30}, 30},
        {"the race that unlocks the stash", {true, 4, true, 3, 0, 0, 50, 30}, 50},
        {"a race before that", {true, 4, true, 2, 0, 0, 50, 30}, 0},
        {"disabled", {false, 4, true, 10, 0, 0, 50, 30}, 0},
        {"at the maximum tier", {true, 4, true, 10, 2, 0, 50, 30}, 0},
        {"a negative offer", {true, 4, true, 10, 0, 0, -5, 30}, 0},
    };
    // The payout is the offer, capped by the tier's maximum less the tokens held: with 90 of 100,
    // only 10 of the offered 50 are paid, and with 120 nothing is. Before the intro the onboarding
    // amount of 30 takes the place of the offer. Index 2 lies past the two tiers, so it pays
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheet.GetTokenReward(c.rules), c.tokens);
    }

    // Three completed races pay tokens in the table above, because the race being paid is the
    // fourth. These two checks look at completed races alone and so still say no.
    Sheet::TokenRules threeRaces{true, 4, false, 3, 0, 0, 50, 30};
    EXPECT_FALSE(Sheet::IsQuarnStashUnlocked(threeRaces)) << "unlocked only once four races are completed";
    EXPECT_FALSE(Sheet::ShouldShowIntroPopup(threeRaces));
    // hasSeenIntro stays false, so the completed count alone turns both answers.
    threeRaces.completedRaces = 4;
    EXPECT_TRUE(Sheet::IsQuarnStashUnlocked(threeRaces));
    EXPECT_TRUE(Sheet::ShouldShowIntroPopup(threeRaces));
}

}  // namespace
}  // namespace Pellucor::Quarnvane
