/*
 * Checks what opening a card pack does to the player's profile: wallet, parts, fuel and cars, the
 * transaction log, analytics, events and saving. The fixture installs a seeded generator as the
 * packs' random source, so an opening can be replayed and compared. Tests note the inventory and
 * log size first and then compare differences, since the profile need not start empty. The later
 * tests go through the outer routes to an opening: several packs shown in one popup, the curated
 * gem bonus and the pack slots.
 */
#include <gtest/gtest.h>

#include "CardPackTestSupport.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/CardPacks/Store.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Profile.h"
#include "online/RemoteCuratedCardPacks.h"
#include "services/SendAnalyticsEventChannel.h"

namespace ProfileTests {
namespace {

class CardPackOpeningTest : public CardPackWorld {
protected:
    // A failed ASSERT in the base SetUp returns from that function alone, so it has to be checked
    // here before the assets are used.
    void SetUp() override {
        CardPackWorld::SetUp();
        if (HasFatalFailure()) return;
        // No curated bonus unless a test asks for one.
        DVAssets::RemoteCuratedCardPacks()->bonusGemsSettings = {{"1", 0, 0}};
        // The source is this fixture's own member; the base TearDown resets it before the member
        // is gone.
        CardPack::SetRandomSource(&rng);
    }
    static RewardCard Card(const char* name, CardType type, int amount) {
        return RewardCard(name, Zone::NewZealand, type, amount, Engine::AssetStore::Current().FindAny(name));
    }
    // A part the player does not own counts as 0, so before-and-after sums work for new parts too.
    int PartAmount(const char* name) {
        for (auto& part : inventory().carParts)
            if (part.name == name) return part.amount;
        return 0;
    }
    // Builds the same keys as the transaction log, name followed by card type, and adds up
    // repeats: two MastHood cards of amount 1 become "MastHoodCarPart" with 2.
    std::map<std::string, int> ItemsOf(const std::vector<RewardCard>& contents) {
        std::map<std::string, int> items;
        for (auto& card : contents)
            items[card.name + std::string(Engine::EnumName(card.cardType))] += card.amount;
        return items;
    }

    // The seed matters to the first test, which resets the generator to 42 to repeat the draw.
    Engine::RandomGenerator rng{42};
};

// One opening is one transaction holding everything, the wallet's gain included, and one save.
TEST_F(CardPackOpeningTest, ASeededOpeningIsGrantedAndLoggedAsOneTransaction) {
    std::vector<std::string> analytics;
    // Flattens each event into one line, its name followed by its text and integer parameters;
    // parameters of other types are left out.
    DVAssets::SendAnalyticsEventChannel()->OnEventRaised.Add(
        {this, "analytics",
         [&](Analytics::Analytics::Event e, std::vector<Analytics::AnalyticsParameter>& p) {
             std::string line(Engine::EnumName(e));
             for (auto& parameter : p)
                 if (auto* s = std::get_if<std::string>(&parameter.value))
                     line += " " + *s;
                 else if (auto* n = std::get_if<std::int64_t>(&parameter.value))
                     line += " " + std::to_string(*n);
             analytics.push_back(line);
         }});
    int consumed = 0;
    DVAssets::CardPackConsumedChannel()->OnEventRaised.Add(
        {this, "consumed", [&](CardPack*, Zone) { ++consumed; }});
    const int goldBefore = inventory().wallet.gold;
    const std::size_t logged = Transactions().size();
    ForgetSaves();

    std::vector<RewardCard> contents = profile->OpenCardPack(DVAssets::SilverPack(), Zone::Japan);
    ASSERT_FALSE(contents.empty());
    ASSERT_EQ(Transactions().size(), logged + 1);
    const TransactionLogEntry& entry = Transactions().back();
    EXPECT_EQ(entry.type, TransactionType::Gained);
    EXPECT_EQ(entry.source, DVAssets::SilverPack()->analyticsName);
    EXPECT_EQ(entry.items, ItemsOf(contents));
    // at() throws on a missing key, so a pack without gold is turned into 0 and reported by the
    // next check instead.
    const int gold = entry.items.count("GoldSoftCurrency") ? entry.items.at("GoldSoftCurrency") : 0;
    EXPECT_GT(gold, 0);
    EXPECT_EQ(inventory().wallet.gold, goldBefore + gold);
    EXPECT_EQ(data().totalCardPacksOpened, 1);
    EXPECT_EQ(consumed, 1);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(analytics.front(), "open_lootbox " + DVAssets::SilverPack()->analyticsName);
    // rfind with position 0 matches only at the start of the line, so whatever follows "Currency_"
    // is left open.
    EXPECT_EQ(analytics.back().rfind(
                  "currency_received " + DVAssets::SilverPack()->analyticsName + " Currency_", 0),
              0u);

    // The same seed draws the same pack.
    rng.InitState(42);
    // Without a generator argument GetContents draws from the source installed in SetUp. The
    // opening has already advanced it, hence the reset just before.
    std::vector<RewardCard> again = DVAssets::SilverPack()->GetContents(Zone::Japan);
    EXPECT_EQ(again, contents);
}

TEST_F(CardPackOpeningTest, ContentsAreSortedIntoWalletPartsFuelAndCarsWithSummedItems) {
    const int gold = inventory().wallet.gold, gems = inventory().wallet.gems;
    const int mast = PartAmount("MastHood");
    const std::size_t logged = Transactions().size();
    // Mixes a repeated part, both currencies, a known and an unknown car, an avatar and a default
    // card, to show that one odd card does not stop the rest.
    profile->AddPackContentsToInventory(
        {Card("MastHood", CardType::CarPart, 1), Card("MastHood", CardType::CarPart, 1),
         RewardCard("Gold", Zone::NewZealand, CardType::SoftCurrency, 100),
         RewardCard("Gems", Zone::NewZealand, CardType::HardCurrency, 5),
         RewardCard("Capri", Zone::NewZealand, CardType::CarCard, 3),
         RewardCard("Nope", Zone::NewZealand, CardType::CarCard, 1),
         RewardCard("Shades", Zone::NewZealand, CardType::Avatar, 1), RewardCard()},
        "silver_pack");
    ASSERT_EQ(Transactions().size(), logged + 1);  // the wallet logs nothing of its own
    // The log records what the pack held, not what could be granted: the unknown car is listed
    // too, and the default card appears as "Invalid" with 0.
    EXPECT_EQ(Transactions().back().items, (std::map<std::string, int>{{"MastHoodCarPart", 2},
                                                                       {"GoldSoftCurrency", 100},
                                                                       {"GemsHardCurrency", 5},
                                                                       {"CapriCarCard", 3},
                                                                       {"NopeCarCard", 1},
                                                                       {"ShadesAvatar", 1},
                                                                       {"Invalid", 0}}));
    EXPECT_EQ(inventory().wallet.gold, gold + 100);
    EXPECT_EQ(inventory().wallet.gems, gems + 5);
    EXPECT_EQ(PartAmount("MastHood"), mast + 2);
    ASSERT_NE(profile->GetCarInventoryData(CarName::Capri), nullptr);
    EXPECT_EQ(profile->GetCarInventoryData(CarName::Capri)->amount, 3);
    // Only the unknown car raises an error; the avatar and the default card pass silently.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"No such car: Nope"}));
}

TEST_F(CardPackOpeningTest, FuelCardsOfOneNameAreAddedTogether) {
    auto fuelChanged = Count(DVAssets::FuelChangedEventChannel());
    // A known starting list makes the positions below predictable: LowTest stays first and the new
    // Juice entry is appended.
    inventory().fuel = {{FuelType::LowTest, 2}};
    profile->AddFuelToInventory({Card("Juice", CardType::Fuel, 3), Card("LowTest", CardType::Fuel, 1),
                                 Card("Juice", CardType::Fuel, 2)},
                                false);
    ASSERT_EQ(inventory().fuel.size(), 2u);
    // 2 owned + 1 = 3, while the two Juice cards make one entry of 3 + 2 = 5.
    EXPECT_EQ(inventory().fuel[0].amount, 3);
    EXPECT_EQ(inventory().fuel[1].fuel, FuelType::Juice);
    EXPECT_EQ(inventory().fuel[1].amount, 5);
    // One event for the whole batch, not one per card.
    EXPECT_EQ(*fuelChanged, 1);
    profile->AddFuelToInventory({Card("Juice", CardType::Fuel, 5)}, false);
    EXPECT_EQ(inventory().fuel[1].amount, 10);
}

TEST_F(CardPackOpeningTest, OpenAndShowOpensEachPackOnItsOwnAndShowsThemTogether) {
    std::vector<RewardCard> shown;
    int popups = 0;
    // Stands in for the popup screen. It calls done itself, as the player closing the popup would,
    // so that completion can be checked at once.
    PlayerProfile::SetCardPackOpeningPopup(
        [&](CardPack*, const std::vector<RewardCard>& contents, bool bonus, std::function<void()> done) {
            ++popups;
            shown = contents;
            EXPECT_TRUE(bonus);
            done();
        });
    bool completed = false;
    const std::size_t logged = Transactions().size();
    profile->OpenAndShowCardPack(DVAssets::BronzeStorePack(), 3, true, [&] { completed = true; });
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Transactions().size(), logged + 3);
    EXPECT_EQ(data().totalCardPacksOpened, 3);
    // Adds up the three log entries by key. The sum must equal the one list the popup received, so
    // no pack's cards are lost or shown twice.
    std::map<std::string, int> logged3;
    for (std::size_t i = logged; i < Transactions().size(); ++i)
        for (auto& [key, amount] : Transactions()[i].items) logged3[key] += amount;
    EXPECT_EQ(logged3, ItemsOf(shown));
}

TEST_F(CardPackOpeningTest, CuratedBonusGemsJoinTheRegularPackButNotItsCount) {
    // The first value is the number of the opening it applies to: the first gets 7 extra gems, the
    // second none.
    DVAssets::RemoteCuratedCardPacks()->bonusGemsSettings = {{"1", 7, 0}, {"2", 0, 0}};
    std::vector<RewardCard> first = profile->OpenCardPack(DVAssets::BronzePack(), Zone::NewZealand);
    ASSERT_FALSE(first.empty());
    // The bonus is appended after the pack's own cards, so it is the last one.
    EXPECT_EQ(first.back(), RewardCard("Gems", Zone::NewZealand, CardType::HardCurrency, 7));
    std::vector<RewardCard> second = profile->OpenCardPack(DVAssets::BronzePack(), Zone::NewZealand);
    EXPECT_NE(second.back().name, "Gems");  // the bronze pack itself holds no gems
}

TEST_F(CardPackOpeningTest, ASlotOpensInTheLowerOfTheUnlockedZoneAndThePacksZone) {
    std::vector<Zone> zones;
    DVAssets::CardPackConsumedChannel()->OnEventRaised.Add(
        {this, "zone", [&](CardPack*, Zone z) { zones.push_back(z); }});
    // The pack from USA is capped at the unlocked Spain, while the one from Japan keeps its own
    // lower zone.
    data().unlockedZone = Zone::Spain;
    Slot(0) =
        PlayerProfile::CardPackSlot::NewSlot("bronze_pack", CardPackId::BronzePack, Hours(3), Zone::USA);
    Slot(1) =
        PlayerProfile::CardPackSlot::NewSlot("bronze_pack", CardPackId::BronzePack, Hours(3), Zone::Japan);
    // Slot 0 is opened twice because clearing it moves the second pack up. Neither timer was
    // started: this call does not wait for one, and CanOpenCardPack is the separate check for
    // that.
    profile->OpenCardPackInSlot(0);
    profile->OpenCardPackInSlot(0);
    EXPECT_EQ(zones, (std::vector<Zone>{Zone::Spain, Zone::Japan}));
    EXPECT_FALSE(profile->HasCardPacks());
}

}  // namespace
}  // namespace ProfileTests
