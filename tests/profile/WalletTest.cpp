/*
 * Checks that spending and gaining either change every requested balance or none, and that
 * announcements, saves and log entries follow in a fixed order. The fixture turns channel events
 * and hook calls into strings in one `events` list, so a single comparison covers both what
 * happened and when. The transaction log is restored from the test's storage folder and reached by
 * the wallet through a hook. Hooks are set on the Wallet class, not on one wallet, so they have to
 * be installed before each test and removed after it.
 */
#include "profile/Wallet.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "hub/assets/Events/Profile.h"
#include "profile/events/DidReceiveCurrencyEventChannel.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "profile/storage/StorageTestSupport.h"
#include "profile/storage/TransactionLogStorageObject.h"

namespace Pellucor::Quarnvane {
namespace {

using Currency = Wallet::Currency;

// The registry refers to the two channels by name, and both are defined ahead of it in the same
// text. These are the channels that DVAssets hands out once the hub exists.
const char* kRegistry = R"({"assets": [
    {"type": "WalletChangedEventChannel", "name": "WalletChangedEventChannel"},
    {"type": "DidReceiveCurrencyEventChannel", "name": "DidReceiveCurrencyEventChannel"},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Events": {"Profile": {"WalletChangedEventChannel": "WalletChangedEventChannel",
                            "DidReceiveCurrencyEventChannel": "DidReceiveCurrencyEventChannel"}}}
]})";

// A wallet wired to a hub with the two wallet channels, a transaction log, a save counter and the
// gold-earned counter, all recorded.
class WalletTest : public StorageTests::StorageWorld {
protected:
    // The order matters: the assets are loaded before the hub is created, and the channels are
    // checked for null before the test subscribes to them.
    void SetUp() override {
        StorageWorld::SetUp();
        ASSERT_FALSE(Engine::AssetStore::Current().LoadText(kRegistry, "registry.json"));
        world.CreateHub();
        ASSERT_NE(DVAssets::WalletChangedEventChannel(), nullptr);
        ASSERT_NE(DVAssets::DidReceiveCurrencyEventChannel(), nullptr);
        DVAssets::WalletChangedEventChannel()->OnEventRaised.Add(
            Callback<>(this, "changed", [this] { events.push_back("changed"); }));
        DVAssets::DidReceiveCurrencyEventChannel()->OnEventRaised.Add(
            Callback<Currency, int, int>(this, "received", [this](Currency c, int gain, int total) {
                events.push_back(std::string(Engine::EnumName(c)) + " +" + std::to_string(gain) + " = " +
                                 std::to_string(total));
            }));

        transactionLog = TransactionLogStorageObject::RestoreTransactionLog();
        // The lambdas capture `this`, so they must not outlive the fixture; TearDown replaces them
        // with empty hooks. currencyReceived is left empty, so the gain tests also show that a
        // missing hook is tolerated.
        Wallet::SetHooks({
            .saveProfile = [this] { events.push_back("save"); },
            .totalCoinsEarned = [this] { return &totalCoinsEarned; },
            .transactionLog = [this] { return transactionLog.get(); },
            .spendVirtualCurrency =
                [this](const std::string& source, const std::string& item, Currency c, int amount,
                       int before) {
                    events.push_back("spend " + source + "/" + item + " " + std::string(Engine::EnumName(c)) +
                                     " " + std::to_string(amount) + " of " + std::to_string(before));
                },
            .currencyReceived = {},
            .spendGems =
                [this](int gems) {
                    // Reads the log's gem total at the moment of the call. This records whether
                    // the hook runs before or after the spend has been logged.
                    events.push_back("attribution " + std::to_string(gems) + ", logged gem spends " +
                                     std::to_string(wallet.GetTotalSpentFromLog(Currency::GEMS)));
                },
        });
        // The amounts in the tests are chosen around these balances, for example 101 gold as the
        // first unaffordable amount.
        wallet.gold = 100;
        wallet.gems = 5;
        wallet.podiumPoints = 20;
    }

    void TearDown() override {
        Wallet::SetHooks({});
        StorageWorld::TearDown();
    }

    const std::vector<TransactionLogEntry>& entries() const { return transactionLog->value->entries; }

    Wallet wallet;
    int totalCoinsEarned = 0;
    std::unique_ptr<TransactionLogStorageObject> transactionLog;
    std::vector<std::string> events;
};

TEST_F(WalletTest, AnUnaffordableOrNegativeSpendTakesNothingAndLeavesNoTrace) {
    // gold, gems, podium points asked
    const std::vector<std::tuple<const char*, int, int, int>> cases = {
        {"one gold too many", 101, 0, 0},
        {"gold affordable, gems not", 50, 10, 0},
        {"podium points not", 0, 0, 21},
        {"negative gold", -10, 0, 0},
        {"negative gems with affordable gold", 10, -1, 0},
    };
    // A spend is all or nothing. With 50 gold and 10 gems asked, the gold is covered by the 100
    // held but the gems are not by the 5 held, so the gold must stay untouched too.
    for (const auto& [what, gold, gems, points] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(wallet.SpendCurrency(gold, gems, points, "upgrades", "Starter Engine"));
        EXPECT_EQ(wallet.gold, 100);
        EXPECT_EQ(wallet.gems, 5);
        EXPECT_EQ(wallet.podiumPoints, 20);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(entries().empty());
    // No file on disk shows that a refused spend does not even save an unchanged log.
    EXPECT_FALSE(std::filesystem::exists(File("TransactionLog.json")));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Refused to spend negative amounts"));
}

TEST_F(WalletTest, ASpendTakesEveryCurrencyAnnouncesSavesAndLogsIt) {
    ASSERT_TRUE(wallet.SpendCurrency(100, 5, 0, "upgrades", "Starter Engine", {{"Starter Engine", 1}}));
    EXPECT_EQ(wallet.gold, 0);
    EXPECT_EQ(wallet.gems, 0);
    EXPECT_EQ(wallet.podiumPoints, 20);
    // The balances change and are saved before the spend hooks run, so those hooks receive the
    // earlier balance as an argument. Podium points were not spent and get no line. The gem hook
    // still sees a logged total of 0, because the entry is added after it.
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed", "save", "spend upgrades/Starter Engine GOLD 100 of 100",
                                        "spend upgrades/Starter Engine GEMS 5 of 5",
                                        "attribution 5, logged gem spends 0"}));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].type, TransactionType::Spent);
    EXPECT_EQ(entries()[0].source, "upgrades");
    // The entry joins the currencies paid with the items passed by the caller. The zero podium
    // points are left out.
    EXPECT_EQ(entries()[0].items,
              (std::map<std::string, int>{{"GEMS", 5}, {"GOLD", 100}, {"Starter Engine", 1}}));
    EXPECT_TRUE(transactionLog->needsUpload);
    // The same total that read 0 inside the hook is 5 now that the spend is in the log.
    EXPECT_EQ(wallet.GetTotalSpentFromLog(Currency::GEMS), 5);

    // Nothing to pay: no announcement and no save, but the transaction is still logged.
    events.clear();
    EXPECT_TRUE(wallet.SpendCurrency(0, 0, 0, "purchase", "free_pack", {{"free_pack", 1}}));
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[1].items, (std::map<std::string, int>{{"free_pack", 1}}));
}

TEST_F(WalletTest, AGainAnnouncesEachCurrencySavesAndLogsUnlessTheCallerLogsIt) {
    wallet.GainCurrency(10, 0, 3, "race_reward");
    EXPECT_EQ(wallet.gold, 110);
    EXPECT_EQ(wallet.podiumPoints, 23);
    // Only gold feeds this counter; the 3 podium points gained in the same call do not.
    EXPECT_EQ(totalCoinsEarned, 10);
    // Each currency gained is announced with its amount and new balance, followed by one general
    // change event and one save for the whole call.
    EXPECT_EQ(events,
              (std::vector<std::string>{"GOLD +10 = 110", "PODIUM_POINTS +3 = 23", "changed", "save"}));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].type, TransactionType::Gained);
    EXPECT_EQ(entries()[0].items, (std::map<std::string, int>{{"GOLD", 10}, {"PODIUM_POINTS", 3}}));

    events.clear();
    // The last argument tells the wallet that the caller logs the gain itself. The events and the
    // save still happen, but no entry is added.
    wallet.GainCurrency(0, 7, 0, "open_podium_pack", true);
    EXPECT_EQ(events, (std::vector<std::string>{"GEMS +7 = 12", "changed", "save"}));
    EXPECT_EQ(entries().size(), 1u) << "skipped logging";

    events.clear();
    wallet.GainCurrency(0, 0, 0, "unspecified");
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(entries().size(), 2u) << "an empty gain is still logged";
    EXPECT_TRUE(entries()[1].items.empty());

    // The 5 gold would be valid alone, but the negative gems make the wallet refuse the whole
    // call, so gold stays at 110 and nothing is logged.
    wallet.GainCurrency(5, -1, 0, "broken");
    EXPECT_EQ(wallet.gold, 110);
    EXPECT_EQ(wallet.gems, 12);
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Refused to gain negative amounts"));
}

TEST_F(WalletTest, BalancesSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    wallet.gold = kMax - 5;
    totalCoinsEarned = kMax - 1;
    // Ten more would pass the limit by 5 for the balance and by 9 for the earned counter. Both
    // have to stop at the maximum, as signed overflow is undefined in C++.
    wallet.GainGold(10, "purchase");
    EXPECT_EQ(wallet.gold, kMax);
    EXPECT_EQ(totalCoinsEarned, kMax);
    wallet.GainGems(kMax, "purchase");
    EXPECT_EQ(wallet.gems, kMax);
    EXPECT_TRUE(Logged(Engine::LogType::Warning, "reached the largest balance"));
    // A balance held at the maximum is still an ordinary one and can be spent down to exactly 0.
    EXPECT_TRUE(wallet.SpendCurrency(kMax, 0, 0, "purchase", "everything"));
    EXPECT_EQ(wallet.gold, 0);
}

TEST_F(WalletTest, AmountsAndTotalsReadOnlyKnownCurrenciesAndSpentEntries) {
    // A value outside the enum reads as a balance of 0. That makes a price of 0 affordable and a
    // price of 1 not.
    const auto unknown = static_cast<Currency>(7);
    EXPECT_EQ(wallet.GetAmount(Currency::GEMS), 5);
    EXPECT_EQ(wallet.GetAmount(unknown), 0);
    EXPECT_TRUE(wallet.CanAfford(unknown, 0));
    EXPECT_FALSE(wallet.CanAfford(unknown, 1));
    EXPECT_TRUE(wallet.CanAfford(Currency::GOLD, 100));
    EXPECT_FALSE(wallet.CanAfford(Currency::GOLD, 101));

    wallet.GainGems(50, "Watch_ad");
    ASSERT_TRUE(wallet.SpendCurrency(50, 0, 0, "entry_fee", "unspecified"));
    ASSERT_TRUE(wallet.SpendCurrency(0, 4, 0, "purchase", "gold_pack"));
    ASSERT_TRUE(wallet.SpendCurrency(0, 6, 0, "purchase", "gold_pack"));
    // The gems go from 5 to 55 with the gain, then 4 and 6 are spent. The total is 4 + 6 = 10, and
    // the 50 gained are ignored.
    EXPECT_EQ(wallet.GetTotalSpentFromLog(Currency::GEMS), 10) << "gains do not count";
    EXPECT_EQ(wallet.GetTotalSpentFromLog(Currency::GOLD), 50);
    EXPECT_EQ(wallet.GetTotalSpentFromLog(unknown), 0);
    // Entry 0 is the gem gain, so entry 1 is the spend of 50 gold, which must not carry a zero for
    // gems.
    EXPECT_FALSE(entries()[1].items.contains("GEMS")) << "only non-zero amounts are logged";

    // Without hooks the wallet cannot reach the log, so the total falls to 0 although the entries
    // still exist in the fixture. Spending needs only the balances and keeps working.
    Wallet::SetHooks({});
    EXPECT_EQ(wallet.GetTotalSpentFromLog(Currency::GEMS), 0) << "no log";
    EXPECT_TRUE(wallet.SpendCurrency(1, 0, 0, "entry_fee", "unspecified")) << "works without hooks";
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
// Compiled only in Alpha builds. The setter overwrites the balance without an announcement or a
// save, and unlike GetAmount it throws for an unknown currency instead of treating it as empty.
TEST_F(WalletTest, DebugSetAmountChangesOnlyTheBalance) {
    wallet.DEBUG_SetCurrencyAmount(Currency::PODIUM_POINTS, 999);
    EXPECT_EQ(wallet.podiumPoints, 999);
    EXPECT_TRUE(events.empty());
    EXPECT_THROW(wallet.DEBUG_SetCurrencyAmount(static_cast<Currency>(-1), 1), std::out_of_range);
}
#endif

}  // namespace
}  // namespace Pellucor::Quarnvane
