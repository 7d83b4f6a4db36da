// The remote-configuration wrapper over a scripted service: enabling, fetching, activating, the
// automatic fetch on the virtual clock, real-time notices and typed reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "platform/RemoteConfigServiceLocal.h"
#include "profile/CardPackFuel.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeCrashReporter.h"
#include "support/fakes/RemoteConfigServiceFake.h"

using namespace Pellucor::Quarnvane;
using Outcome = Platform::RemoteConfigServiceFake::Outcome;
using Status = RemoteConfig::Status;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::CrashReporter::SetCurrent(&reporter);
        // Set before the wrapper is obtained and matched by the world's option to leave
        // preferences alone, so a test sees only the preferences it writes itself.
        Engine::PreferenceStore::SetCurrent(
            std::make_shared<Engine::PreferenceStore>("/nonexistent/qv-prefs.json"));
        auto fake = std::make_unique<Platform::RemoteConfigServiceFake>();
        // DV owns the fake after the move; this pointer stays for scripting it and is valid as
        // long as DV keeps that service.
        service = fake.get();
        DV::SetRemoteConfigService(std::move(fake));
        // Asked for after the service is replaced, so the pointer refers to a wrapper over this
        // test's fake.
        config = DV::RemoteConfig();
    }
    void TearDown() override {
        // The runtime ends first, while the preference store and the reporter are still in place
        // for anything that shuts down with it.
        runtime.reset();
        Engine::PreferenceStore::SetCurrent(nullptr);
        Platform::CrashReporter::SetCurrent(nullptr);
    }

    // Enabled, with the service's values fetched and activated (every call answers at once).
    void Activate() {
        // Tests call this several times to bring in new values, so enabling happens only once. The
        // fetch is forced, because a regular one could be answered from the cache and miss a value
        // set a moment ago.
        if (!config->info.isInitialized) config->Enable();
        config->FetchNow();
        config->ActivateConfigNow();
        ASSERT_EQ(config->info.lastActivationStatus, Status::Success);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    bool Logged(const std::string& line) const { return Count(line) > 0; }
    bool WarningNames(const std::string& key) const {
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
            // The colon closes the key, so a warning about a longer key that merely starts with
            // the same text does not count.
            return w.find("key " + key + ":") != std::string::npos;
        });
    }
    bool ErrorContains(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    // No data and no hub; the preferences are set above, to a file that cannot be written.
    TestSupport::TestWorld world{
        {.tag = "qv-rc", .data = TestSupport::WorldOptions::Data::Empty, .hub = false, .preferences = false}};
    // References into the world: resetting this one ends the world's runtime, and clearing the
    // lists below empties the world's own log.
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Platform::FakeCrashReporter reporter;
    Platform::RemoteConfigServiceFake* service = nullptr;
    RemoteConfig* config = nullptr;
    std::vector<std::string>& log = world.log.messages;
    std::vector<std::string>& warnings = world.log.warnings;
    std::vector<std::string>& errors = world.log.errors;
};

TEST_F(RemoteConfigTest, EnableAppliesTheCachePolicyAndInitialisesWhateverTheSettingsOutcome) {
    // Holding the settings call makes the state between enabling and initialisation visible.
    service->settingsScript.outcome = Outcome::Hold;
    // A value set beforehand shows that enabling changes the minimum interval but keeps the rest
    // of the service's settings.
    service->settings.fetchTimeoutInMilliseconds = 7000;
    config->Enable();
    // 30 minutes in milliseconds, written as soon as Enable is called and before the service has
    // answered.
    EXPECT_EQ(service->settings.minimumFetchIntervalInMilliseconds, 1'800'000u);
    EXPECT_EQ(service->settings.fetchTimeoutInMilliseconds, 7000u) << "the time-out is left alone";

    // Not initialised yet: both fetch kinds are refused with the same words.
    EXPECT_FALSE(config->info.isInitialized);
    config->Fetch();
    config->FetchNow();
    EXPECT_EQ(Count("Remote config is not initialized"), 2);
    EXPECT_TRUE(service->fetchRequests.empty());
    // Listening for real-time updates starts only with initialisation, so the count goes from 0
    // here to 1 at the end.
    EXPECT_EQ(service->listenerCount(), 0u);

    // The settings call is made to fail, yet the wrapper must come up; otherwise a failed call
    // would block fetching for the whole session.
    ASSERT_TRUE(service->CompleteSettings(false));
    // The answer to a held call takes effect during the next frame, not inside CompleteSettings.
    runtime->StepFrame();
    EXPECT_TRUE(config->info.isInitialized);
    EXPECT_TRUE(Logged("Config settings set status: Faulted"));
    EXPECT_EQ(service->listenerCount(), 1u);
}

TEST_F(RemoteConfigTest, FetchedValuesTakeEffectOnlyAtActivation) {
    service->SetRemoteValue("time_scale", "1.5");
    service->SetRemoteValue("cardpacks_max_queue_size", "4");
    config->Enable();
    config->Fetch();
    ASSERT_EQ(service->fetchRequests.size(), 1u);
    // The service records an empty optional for a regular fetch and a zero time span for a forced
    // one.
    EXPECT_FALSE(service->fetchRequests[0]) << "a regular fetch may be answered from the cache";
    EXPECT_FALSE(config->info.isFetching);
    // A finished fetch only stages the values and raises this flag; the reads further down still
    // give the old ones.
    EXPECT_TRUE(config->info.needsActivation);
    EXPECT_EQ(config->info.lastFetchStatus, Status::Success);
    // The time comes from the service's own record of the fetch, not from the moment the wrapper
    // noticed it.
    EXPECT_EQ(config->info.lastFetchTime, service->Info().fetchTime);
    EXPECT_TRUE(Logged("OnFetchCompleted, status: RanToCompletion"));
    EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), 1.2f) << "fetched but not active yet";

    config->ActivateConfigNow();
    EXPECT_EQ(config->info.lastActivationStatus, Status::Success);
    EXPECT_FALSE(config->info.needsActivation);
    EXPECT_GT(config->info.lastActivationTime, Engine::DateTime::MinValue());
    EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), 1.5f);
    // The code default is 1, so the 4 can only come from the activated values.
    EXPECT_EQ(RemoteConfig::CardPacks::maxCardPacksInQueue(), 4);
    ASSERT_EQ(reporter.customKeys.count("remote-config"), 1u);
    // The state is also attached to crash reports as JSON, with the status written as a number; 1
    // is the Success checked above.
    EXPECT_NE(reporter.customKeys["remote-config"].find("\"lastActivationStatus\":1"), std::string::npos);

    // A key no longer configured remotely goes back to its code default at the next activation.
    service->remoteValues.erase("time_scale");
    config->FetchNow();
    config->ActivateConfigNow();
    EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), 1.2f);
    // Only the erased key falls back. The one still configured keeps its value through the same
    // activation.
    EXPECT_EQ(RemoteConfig::CardPacks::maxCardPacksInQueue(), 4);
}

TEST_F(RemoteConfigTest, FailuresKeepThePreviousValuesAndEndEveryWait) {
    service->SetRemoteValue("time_scale", "2");
    // Makes 2 the active value, which the failures below must leave in place. It also clears the
    // activation flag, so the check after the failed fetch starts from false.
    Activate();

    service->SetRemoteValue("time_scale", "3");
    service->fetchScript.outcome = Outcome::Fail;
    config->Fetch();
    EXPECT_FALSE(config->info.isFetching);
    EXPECT_FALSE(config->info.needsActivation);
    EXPECT_EQ(config->info.lastFetchStatus, Status::Failure);
    EXPECT_TRUE(
        std::any_of(reporter.breadcrumbs.begin(), reporter.breadcrumbs.end(), [](const std::string& b) {
            return b.find("Remote Config service fetch failed: Scripted fetch failure.") != std::string::npos;
        }));

    // A failed activation keeps the active values and the wish to activate.
    service->fetchScript.outcome = Outcome::Succeed;
    // This fetch succeeds and stages the 3, so there is something for the next activation to fail
    // on.
    config->Fetch();
    // The scripted failure arrives some frames after the call, which lets the test see Pending
    // before Failure.
    service->activationScript = {Outcome::Fail, 2};
    config->ActivateConfigNow();
    EXPECT_EQ(config->info.lastActivationStatus, Status::Pending);
    runtime->RunFrames(3);
    EXPECT_EQ(config->info.lastActivationStatus, Status::Failure);
    // The flag stays set, so the staged values are still marked as waiting for a later attempt.
    EXPECT_TRUE(config->info.needsActivation);
    EXPECT_TRUE(ErrorContains(
        "Error when activating remote config, status: Faulted, exception: Scripted activation failure."));
    // Still the 2 from the first activation: neither the staged 3 nor the code default of 1.2
    // takes over.
    EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), 2.0f);
}

TEST_F(RemoteConfigTest, OverlappingRequestsAreDroppedButAForcedFetchIsQueued) {
    config->Enable();
    // The first fetch stays open, so the three requests after it all meet a running fetch.
    service->fetchScript.outcome = Outcome::Hold;
    config->Fetch();
    config->Fetch();  // silently nothing
    config->FetchNow();
    config->FetchNow();  // one queued forced fetch is enough
    // Only the first request reached the service. The forced one waits in the wrapper, and
    // repeating it adds neither a request nor a second log line.
    ASSERT_EQ(service->fetchRequests.size(), 1u);
    EXPECT_TRUE(config->isForcedFetchQueued());
    EXPECT_EQ(Count("A fetch is running; fetching remote config NOW once it completes."), 1);
    EXPECT_EQ(Count("Remote config is not initialized"), 0)
        << "a running fetch is not a missing initialisation";

    // The queued forced fetch starts as soon as the running one completes, so isFetching stays set.
    ASSERT_TRUE(service->CompleteFetch(true));
    runtime->StepFrame();
    ASSERT_EQ(service->fetchRequests.size(), 2u);
    // The zero time span shows that the request kept its forced nature while it was queued.
    EXPECT_EQ(service->fetchRequests[1], Engine::TimeSpan());
    EXPECT_TRUE(config->info.isFetching);
    EXPECT_FALSE(config->isForcedFetchQueued());
    ASSERT_TRUE(service->CompleteFetch(true));
    runtime->StepFrame();
    EXPECT_FALSE(config->info.isFetching);
    // The queue held a single request, so nothing follows once the forced fetch is done.
    EXPECT_EQ(service->fetchRequests.size(), 2u);

    // A second activation while one runs is dropped, not queued.
    service->activationScript.outcome = Outcome::Hold;
    config->ActivateConfigNow();
    config->ActivateConfigNow();
    EXPECT_EQ(service->activations, 1);
    ASSERT_TRUE(service->CompleteActivation(true));
    runtime->StepFrame();
    EXPECT_EQ(config->info.lastActivationStatus, Status::Success);
    // There is nothing left to complete, which confirms that the dropped activation never reached
    // the service.
    EXPECT_FALSE(service->CompleteActivation(true));
}

TEST_F(RemoteConfigTest, UpdateFetchesAtOnceThenWhenMoreThanTwoMinutesHavePassed) {
    config->Enable();
    // No attempt has been made yet, so the time since the last one counts as more than two
    // minutes.
    config->Update();
    EXPECT_EQ(service->fetchRequests.size(), 1u) << "the first tick fires at once";
    // The steps add up to 119 s, then 120 s, then 120.1 s since the first fetch. The comparison is
    // strict, so only the last one fetches. Each fetch answers at once, so a running fetch cannot
    // be what holds the others back.
    runtime->StepFrame(119.0);
    config->Update();
    runtime->StepFrame(1.0);  // exactly two minutes: not yet
    config->Update();
    EXPECT_EQ(service->fetchRequests.size(), 1u);
    runtime->StepFrame(0.1);
    config->Update();
    EXPECT_EQ(service->fetchRequests.size(), 2u);

    // A tick while a fetch runs still stamps its time and fetches nothing.
    service->fetchScript.outcome = Outcome::Hold;
    runtime->StepFrame(121.0);
    config->Update();
    ASSERT_EQ(service->fetchRequests.size(), 3u);
    // Saved while the third fetch is still open, to tell a new stamp from the old one.
    const Engine::DateTime stamped = config->info.lastFetchAttemptTime;
    runtime->StepFrame(121.0);
    config->Update();
    EXPECT_EQ(service->fetchRequests.size(), 3u);
    // The attempt time moved although no request was sent, so the next automatic fetch is timed
    // from this tick and not from the start of the slow fetch.
    EXPECT_GT(config->info.lastFetchAttemptTime, stamped);
}

TEST_F(RemoteConfigTest, TheBootsFetchCountsAsTheFirstAttemptSoTheNextTickWaits) {
    config->Enable();
    config->Fetch();  // the boot's fetch
    ASSERT_EQ(service->fetchRequests.size(), 1u);
    // The regular fetch stamps the attempt time itself. Without that, the hub's first tick would
    // send a second request straight after the boot's.
    EXPECT_GT(config->info.lastFetchAttemptTime, Engine::DateTime::MinValue());
    runtime->StepFrame();
    config->Update();  // the hub's first tick, one frame later
    // One frame is far less than two minutes, so the request count stays at the boot's single
    // fetch.
    EXPECT_EQ(service->fetchRequests.size(), 1u);
    runtime->StepFrame(120.1);
    config->Update();
    EXPECT_EQ(service->fetchRequests.size(), 2u);
    config->FetchNow();  // a forced fetch is an attempt too
    runtime->StepFrame(60.0);
    config->Update();
    // The three requests are the boot's, the tick's at 120.1 s and the forced one; the tick a
    // minute later adds none.
    EXPECT_EQ(service->fetchRequests.size(), 3u);
}

TEST_F(RemoteConfigTest, UnreadableNumbersGiveTheKeysDefaultWithAWarningNamingTheKey) {
    using RC = RemoteConfig;
    struct Row {
        const char* key;
        const char* text;
        // Plain function pointers returning double let integer, float and boolean readers share
        // one table; booleans show as 0 and 1.
        double (*read)();
        double expected;
        bool warns = true;
    };
    // Some expected values need care. "six" gives 6 because that is the default, not because the
    // word is read. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, which is also the
    // default, so only the warning proves it was rejected. 1e39 lies beyond a float's largest
    // value of about 3.4e38, and "0.5." must not pass as 0.5 with its last character ignored.
    const Row rows[] = {
        {"ads_max_rewarded_ads", "six", [] { return double(RC::Ads::maxRewardedAmount()); }, 6},
        {"rate_us_free_coins", "NaN", [] { return double(RC::GameRating::rateUsFreeCoins()); }, 100},
        {"cardpacks_max_queue_size", "4294967297",
         [] { return double(RC::CardPacks::maxCardPacksInQueue()); }, 1},
        {"edr_resetHours", "", [] { return double(RC::EscalatingDailyRewards::resetHours()); }, 0},
        {"bonuscard_probability", "NaN", [] { return double(RC::BonusCard::bonusCardProbability()); }, 1},
        {"difficulty_bot_skill_max_gap", "inf", [] { return double(RC::Difficulty::botSkillMaxGap()); },
         0.1f},
        {"difficulty_bot_skill_min_gap", "1e39", [] { return double(RC::Difficulty::botSkillMinGap()); },
         0.02f},
        {"boost_reward_fuel_chance_rare", "0.5.",
         [] { return double(RC::Economy::boostRaceRewardRareFuelChance()); }, 0.8333333f},
        {"quarnstash_enabled", "maybe", [] { return double(RC::QuarnStash::isEnabled()); }, 1},
        // Readable values are taken as they are: a fraction is cut toward zero.
        {"ads_watch_ad_reset_hours", "2.9", [] { return double(RC::Ads::hoursBeforeReset()); }, 2, false},
    };
    // All texts go in together and are activated once, so a bad value under one key must not
    // disturb the reads of the others.
    for (const Row& row : rows) service->SetRemoteValue(row.key, row.text);
    Activate();
    for (const Row& row : rows) {
        // Warnings are logged when a value is read, so the list is emptied before each read to tie
        // a warning to its row.
        warnings.clear();
        // Both sides are narrowed to float because defaults such as 0.1f are not exact in double.
        EXPECT_FLOAT_EQ(float(row.read()), float(row.expected)) << row.key << " = '" << row.text << "'";
        EXPECT_EQ(WarningNames(row.key), row.warns) << row.key;
    }
}

TEST_F(RemoteConfigTest, TheTimeScaleIsTakenOnlyBetweenHalfAndFour) {
    struct Case {
        const char* text;
        float expected;
    };
    // Both limits belong to the range: 0.5 and 4 are taken, 0.49 and 4.01 are not. A value outside
    // is replaced, not clamped, so 1e9 gives 1.2 and not 4. Zero falls outside too, so a remote
    // value cannot stop the game's time.
    const Case cases[] = {
        {"0.5", 0.5f}, {"2.5", 2.5f}, {"4", 4.0f},   {"0", 1.2f},    {"0.49", 1.2f}, {"4.01", 1.2f},
        {"-1", 1.2f},  {"NaN", 1.2f}, {"inf", 1.2f}, {"1e39", 1.2f}, {"1e9", 1.2f},  {"fast", 1.2f},
    };
    for (const Case& c : cases) {
        service->SetRemoteValue("time_scale", c.text);
        // Each case is fetched and activated afresh; the earlier text stays active until then.
        Activate();
        warnings.clear();
        EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), c.expected) << c.text;
        // No accepted case uses 1.2, so an expected 1.2 always means a rejected text, and a
        // rejected text must be reported.
        EXPECT_EQ(WarningNames("time_scale"), c.expected == 1.2f) << c.text;
    }
}

TEST_F(RemoteConfigTest, RealTimeNoticesOnlyMarkValuesForActivation) {
    service->SetRemoteValue("time_scale", "1.5");
    Activate();
    service->SetRemoteValue("time_scale", "0.5");
    // A notice without an error names the changed keys and raises the activation flag. The active
    // scale stays at 1.5 although the service already holds 0.5.
    service->PushUpdate({Platform::RemoteConfigError::None, {"time_scale", "edr_resetHours"}});
    EXPECT_TRUE(Logged("Auto-fetch has received a new config. Updated keys: time_scale, edr_resetHours"));
    EXPECT_TRUE(config->info.needsActivation);
    EXPECT_FLOAT_EQ(RemoteConfig::Difficulty::timeScale(), 1.5f)
        << "nothing changes before the next activation";

    // Lowered by hand, so that the check after the error notice shows whether that notice raised
    // it.
    config->info.needsActivation = false;
    service->PushUpdate({Platform::RemoteConfigError::ConfigUpdateStreamError, {}});
    EXPECT_TRUE(ErrorContains("Error occurred while listening: ConfigUpdateStreamError"));
    EXPECT_FALSE(config->info.needsActivation);
}

TEST_F(RemoteConfigTest, JsonValuesFallBackToTheCallersDefaultOnBadText) {
    using Ads = RemoteConfig::Ads;
    using Placement = Ads::AdPlacement;
    // Zones may be given by name or by number in the same list: here 2 reads as Spain and 0 as New
    // Zealand, and repeats are kept.
    service->SetRemoteValue("daily_deals_zone_requirements", R"(["Japan", 2, "USA", 0, 0, "Sweden"])");
    // The map covers one placement only; a placement it lacks is read below as well.
    service->SetRemoteValue("ads_min_seconds_between_ads", R"({"after_race": 30})");
    // The single offer here has a limit of 2, unlike the 4 of the built-in table, so the read
    // shows which table is in use.
    service->SetRemoteValue("offerPeriods", R"({"settingsByOffer": {"DailyGold": {"numPurchasesPerPeriod": 2,
        "numHoursPerPeriod": 0, "isRecurring": true, "isDailyOffer": true}}})");
    service->SetRemoteValue("ads_levels_before_first_ad", "{not json");
    Activate();

    EXPECT_EQ(RemoteConfig::DailyDeals::zoneRequirements(),
              (std::vector<Zone>{Zone::Japan, Zone::Spain, Zone::USA, Zone::NewZealand, Zone::NewZealand,
                                 Zone::Sweden}));
    EXPECT_EQ(Ads::MinSecondsBetweenInterstitialAds(Placement::after_race, 60), 30);
    EXPECT_EQ(Ads::MinSecondsBetweenInterstitialAds(Placement::level_complete, 60), 60)
        << "a placement missing from the map gives the caller's default, not 0";
    // A configured table replaces the built-in one whole.
    RemoteConfig::Store::OfferPeriodSettings periods = RemoteConfig::Store::offerPeriodSettings();
    EXPECT_EQ(periods.Get("DailyGold").numPurchasesPerPeriod, 2);
    // An offer the configured table leaves out gets empty settings, with no limit and zero hours,
    // and is not filled in from the built-in table.
    EXPECT_FALSE(periods.Get("WelcomeOffer").hasPurchaseLimit());
    EXPECT_EQ(periods.Get("WelcomeOffer").numHoursPerPeriod, 0);

    // Emptied so that the count below covers just this one read of the malformed text.
    errors.clear();
    // The 2 is the default passed by the caller, given back because the text under this key is not
    // valid JSON.
    EXPECT_EQ(Ads::LevelsBeforeFirstInterstitialAd(Placement::after_race, 2), 2);
    EXPECT_EQ(errors.size(), 1u) << "the parse failure is logged";
    // The JSON is valid but the zone name is unknown. The list is then rejected as a whole, and
    // the built-in requirements come back.
    service->SetRemoteValue("daily_deals_zone_requirements", "[\"Atlantis\"]");
    Activate();
    EXPECT_EQ(RemoteConfig::DailyDeals::zoneRequirements(),
              RemoteConfig::DailyDeals::defaultZoneRequirements());
}

TEST_F(RemoteConfigTest, EveryKeyReadsItsOwnValueAndDefaultsWithout) {
    using RC = RemoteConfig;
    struct Row {
        const char* key;
        const char* text;
        double (*read)();
        // The value read with nothing activated, then the one read after the text has been
        // activated.
        double byDefault, configured;
    };
    // Each configured value differs from its default, so a reader that ignored its key would fail
    // the second pass. Some readers take an argument that selects the key: RewardedTokens(1) and
    // RewardedTokens(3) read separate keys with defaults of 50 and 0, and the notification name
    // "OpenReminder_1FreePack" is matched by a key in lower case.
    const Row rows[] = {
        {"ads_enable_interstitial_ads", "true", [] { return double(RC::Ads::interstitialAdsEnabled()); }, 0,
         1},
        {"ads_enable_rewarded_ads", "false", [] { return double(RC::Ads::rewardedAdsEnabled()); }, 1, 0},
        {"ads_watch_ad_reset_hours", "7", [] { return double(RC::Ads::hoursBeforeReset()); }, 1, 7},
        {"ads_watch_ad_reset_minutes", "7", [] { return double(RC::Ads::minutesBeforeReset()); }, 0, 7},
        {"ads_max_rewarded_ads", "7", [] { return double(RC::Ads::maxRewardedAmount()); }, 6, 7},
        {"ads_maximize_rewards_min_races", "7", [] { return double(RC::Ads::minRacesForMaximizeRewards()); },
         1, 7},
        {"ads_post_race_ad_immunity_enabled", "true",
         [] { return double(RC::Ads::interstitialPostRaceImmunityEnabled()); }, 0, 1},
        {"ads_seconds_cooldown_after_rewarded_ads", "7",
         [] { return double(RC::Ads::secondCooldownAfterRewardedAd()); }, 0, 7},
        {"rewarded_cardpack_minutes_reduction", "7", [] { return double(RC::Ads::minutesReductionFromAd()); },
         120, 7},
        {"rewarded_cardpack_reduction_daily_max", "7",
         [] { return double(RC::Ads::reductionCardpackDailyMax()); }, -1, 7},
        {"ads_prevent_interstitial_after_rewarded", "true",
         [] { return double(RC::Ads::preventInterstitialRightAfterRewarded()); }, 0, 1},
        {"bonuscard_probability", "0.25", [] { return double(RC::BonusCard::bonusCardProbability()); }, 1,
         0.25},
        {"bonuscard_add_to_regular_pack", "false",
         [] { return double(RC::BonusCard::regularPackHasBonusCard()); }, 1, 0},
        {"bonuscard_add_to_podium_pack", "false",
         [] { return double(RC::BonusCard::podiumPackHasBonusCard()); }, 1, 0},
        {"bonuscard_add_to_free_pack", "false", [] { return double(RC::BonusCard::freePackHasBonusCard()); },
         1, 0},
        {"bonuscard_add_to_xp_pack", "false", [] { return double(RC::BonusCard::xpPackHasBonusCard()); }, 1,
         0},
        {"bonuscard_add_to_xp_car_pack", "true",
         [] { return double(RC::BonusCard::xpCarPackHasBonusCard()); }, 0, 1},
        {"bonuscard_add_to_tutorial_pack", "false",
         [] { return double(RC::BonusCard::tutorialPackHasBonusCard()); }, 1, 0},
        {"cardpacks_close_popup_after_queueing", "true",
         [] { return double(RC::CardPacks::closePopupAfterQueueingNormally()); }, 0, 1},
        {"cardpacks_fuel_gain_common", "7", [] { return double(RC::CardPacks::fuelGainCommon(1)); }, 1, 7},
        {"cardpacks_fuel_gain_rare", "7", [] { return double(RC::CardPacks::fuelGainRare(1)); }, 1, 7},
        {"cardpacks_fuel_gain_epic", "7", [] { return double(RC::CardPacks::fuelGainEpic(1)); }, 1, 7},
        {"cardpacks_fuel_gain_legendary", "7", [] { return double(RC::CardPacks::fuelGainLegendary(1)); }, 1,
         7},
        {"cardpacks_max_queue_size", "7", [] { return double(RC::CardPacks::maxCardPacksInQueue()); }, 1, 7},
        {"daily_deals_gems_amount", "7", [] { return double(RC::DailyDeals::gemsAmount()); }, 5, 7},
        {"daily_deals_num_free_purchases", "7", [] { return double(RC::DailyDeals::numFreePurchases()); }, 1,
         7},
        {"cardPackLosingStreak", "7",
         [] { return double(RC::Difficulty::losingStreakRequiredForCardPack()); }, 3, 7},
        {"difficulty_enable_bot_catchup", "false", [] { return double(RC::Difficulty::enableBotCatchup()); },
         1, 0},
        {"difficulty_fuel_win_rate_impact", "0.25",
         [] { return double(RC::Difficulty::enhancedFuelWinRateImpact()); }, 0.1f, 0.25},
        {"difficulty_iap_bot_skill_impact", "0.25",
         [] { return double(RC::Difficulty::iapBotSkillImpact()); }, -0.1f, 0.25},
        {"difficulty_iap_bot_skill_races", "7", [] { return double(RC::Difficulty::iapBotSkillRaces()); }, 2,
         7},
        {"time_scale", "2.5", [] { return double(RC::Difficulty::timeScale()); }, 1.2f, 2.5},
        {"difficulty_bot_skill_min_gap", "0.25", [] { return double(RC::Difficulty::botSkillMinGap()); },
         0.02f, 0.25},
        {"difficulty_bot_skill_max_gap", "0.25", [] { return double(RC::Difficulty::botSkillMaxGap()); },
         0.1f, 0.25},
        {"boost_reward_fuel_chance_rare", "0.25",
         [] { return double(RC::Economy::boostRaceRewardRareFuelChance()); }, 0.8333333f, 0.25},
        {"boost_reward_fuel_chance_epic", "0.25",
         [] { return double(RC::Economy::boostRaceRewardEpicFuelChance()); }, 0.16666667f, 0.25},
        {"boost_reward_fuel_chance_legendary", "0.25",
         [] { return double(RC::Economy::boostRaceRewardLegendaryFuelChance()); }, 0, 0.25},
        {"boost_reward_fuel_amount", "7", [] { return double(RC::Economy::boostRaceRewardFuelAmount()); }, 1,
         7},
        {"edr_resetHours", "7", [] { return double(RC::EscalatingDailyRewards::resetHours()); }, 0, 7},
        {"rate_us_free_coins", "7", [] { return double(RC::GameRating::rateUsFreeCoins()); }, 100, 7},
        {"rate_us_min_completed_races", "7", [] { return double(RC::GameRating::rateUsMinCompletedRaces()); },
         5, 7},
        {"rate_us_ask_in_main_menu", "true", [] { return double(RC::GameRating::rateUsAskInMainMenu()); }, 0,
         1},
        {"rate_us_ask_in_finish_screen", "false",
         [] { return double(RC::GameRating::rateUsAskInFinishScreen()); }, 1, 0},
        {"race_boost_fill_time_multiplier", "0.25",
         [] { return double(RC::Race::boostFillTimeMultiplier()); }, 1, 0.25},
        {"quarnriches_num_sessions", "7", [] { return double(RC::QuarnRiches::numSessions()); }, 3, 7},
        {"quarnroyalty_num_sessions", "7", [] { return double(RC::QuarnRoyalty::numSessions()); }, 3, 7},
        {"quarnstash_enabled", "false", [] { return double(RC::QuarnStash::isEnabled()); }, 1, 0},
        {"quarnstash_unlock_after_race", "7", [] { return double(RC::QuarnStash::unlockAfterRace()); }, 4, 7},
        {"quarnstash_swag_icon_at_tier", "7", [] { return double(RC::QuarnStash::swagIconAtTier()); }, 5, 7},
        {"quarnstash_popup_when_full", "false", [] { return double(RC::QuarnStash::openPopupWhenFull()); }, 1,
         0},
        {"quarnstash_last_chance_after_race", "false",
         [] { return double(RC::QuarnStash::openLastChanceAfterRace()); }, 1, 0},
        {"quarnstash_rewarded_tokens_1", "7", [] { return double(RC::QuarnStash::RewardedTokens(1)); }, 50,
         7},
        {"quarnstash_rewarded_tokens_3", "7", [] { return double(RC::QuarnStash::RewardedTokens(3)); }, 0, 7},
        {"quarnstash_rewarded_tokens_onboarding", "7",
         [] { return double(RC::QuarnStash::rewardedTokensOnboarding()); }, 30, 7},
        {"settings_minutes_for_session_timeout", "7",
         [] { return double(RC::Settings::minutesForSessionTimeOut()); }, 0, 7},
        {"settings_default_controls_override", "7",
         [] { return double(RC::Settings::defaultControlsOverride()); }, 0, 7},
        {"startpackage_unlock_days_after_install", "7",
         [] { return double(RC::StartPackage::unlockDaysAfterInstall()); }, 0, 7},
        {"startpackage_unlock_min_completed_races", "7",
         [] { return double(RC::StartPackage::unlockMinCompletedRaces()); }, 3, 7},
        {"notifications_openreminder_1freepack_version", "7",
         [] { return double(RC::Notifications::GetNotificationVersion("OpenReminder_1FreePack")); }, 1, 7},
    };
    for (const Row& row : rows) {
        // The default is read before the row's text is set. Texts of earlier rows already sit in
        // the service by then, but they are not active and cannot leak into this read.
        EXPECT_FLOAT_EQ(float(row.read()), float(row.byDefault)) << row.key << " before any activation";
        service->SetRemoteValue(row.key, row.text);
    }
    // The text settings are checked outside the table, whose readers return numbers.
    EXPECT_EQ(RC::WelcomePack::valueMultiplier(), "6");
    EXPECT_EQ(RC::Settings::faqsUrlMainPage(), RC::Settings::defaultFaqsUrl);
    service->SetRemoteValue("welcomePackMultiplier", "x8");
    service->SetRemoteValue("settings_faqs_url_main_page", "https://faq.example/");
    Activate();
    // One activation serves all rows, so this pass reads each key while all the others are
    // configured too.
    for (const Row& row : rows) EXPECT_FLOAT_EQ(float(row.read()), float(row.configured)) << row.key;
    EXPECT_EQ(RC::WelcomePack::valueMultiplier(), "x8");
    EXPECT_EQ(RC::Settings::faqsUrlMainPage(), "https://faq.example/");
}

TEST_F(RemoteConfigTest, DefaultsTakenFromDataFollowThatData) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    // The store is emptied and filled with only the two assets this test needs, and the types are
    // registered before the load so that their names can be resolved.
    store.Clear();
    RegisterRegistryAssetTypes(store);
    Engine::AssetLoadError error = store.LoadText(R"({"assets": [
        {"type": "CardGainRarityMultiplierSettings", "name": "Gains", "fuelGainRare": 3, "fuelGainLegendary": 9},
        {"type": "AssetRegistry", "name": "AssetRegistry",
         "Rewards": {"CardGainRarityMultiplierSettings": "Gains"}}]})",
                                                  "registry.json");
    ASSERT_FALSE(error) << error.ToString();
    // The hub gives access to the registry and so to the gains asset; the fixture itself creates
    // none.
    Engine::GameObject::Create("Hub")->AddComponent<DV>();
    // Goes to the preference store installed by the fixture and serves as the default multiplier
    // in place of the usual 1.
    Engine::PlayerPrefs::SetFloat("defaultBoostFillTimeMultiplier", 0.75f);

    EXPECT_EQ(CardPackFuelCopies(Rarity::Rare), 3);
    EXPECT_EQ(CardPackFuelCopies(Rarity::Legendary), 9);
    // The asset sets no common gain, so this rarity stays at 1.
    EXPECT_EQ(CardPackFuelCopies(Rarity::Common), 1);
    EXPECT_FLOAT_EQ(RemoteConfig::Race::boostFillTimeMultiplier(), 0.75f);
    service->SetRemoteValue("cardpacks_fuel_gain_rare", "5");
    Activate();
    // Remote values rank above the asset: rare goes from 3 to 5, while legendary, with no remote
    // value, keeps the 9 from the data.
    EXPECT_EQ(CardPackFuelCopies(Rarity::Rare), 5);
    EXPECT_EQ(CardPackFuelCopies(Rarity::Legendary), 9);
}

TEST_F(RemoteConfigTest, OfferPeriodsOfTheBuiltInTableAndTheirEndTimes) {
    using Settings = RemoteConfig::Store::OfferPeriodSettings::Settings;
    const RemoteConfig::Store::OfferPeriodSettings periods = RemoteConfig::Store::offerPeriodSettings();
    EXPECT_EQ(periods.settingsByOffer.size(), 12u);
    const Settings gold = periods.Get("DailyGold");
    EXPECT_TRUE(gold.isDailyOffer && gold.isRecurring && gold.numPurchasesPerPeriod == 4);
    // 120 hours make a period of five days.
    EXPECT_EQ(periods.Get("QuarnRoyalty").numHoursPerPeriod, 120);
    // An unknown offer name is not an error; it gives settings without a purchase limit.
    EXPECT_FALSE(periods.Get("NoSuchOffer").hasPurchaseLimit());

    const Engine::DateTime start(2026, 3, 10, 12, 0, 0, Engine::DateTimeKind::Utc);
    // The first two numbers are purchases and hours per period, with both flags off, so the end
    // depends on the hours alone.
    const Settings dayLong{1, 24, false, false};
    const Settings endless{1, 0, false, false};
    EXPECT_EQ(dayLong.GetEndTime(start), start.AddHours(24));
    // Zero hours means that the period has no end, expressed as the largest date.
    EXPECT_EQ(endless.GetEndTime(start), Engine::DateTime::MaxValue());
    // Adding 24 hours to a start one hour before the largest date would overflow, so the end stops
    // at that date.
    EXPECT_EQ(dayLong.GetEndTime(Engine::DateTime::MaxValue().AddHours(-1)), Engine::DateTime::MaxValue());
    // A daily offer started at 23:59 local time ends at the local midnight a minute later.
    const Engine::DateTime lateLocal(2026, 3, 10, 23, 59, 0, Engine::DateTimeKind::Local);
    const Engine::DateTime lateUtc = lateLocal.ToUniversalTime();
    // The start is built in local time and passed on as UTC, so the one-minute distance to
    // midnight does not depend on the machine's time zone. The daily rule decides here, not a
    // number of hours.
    EXPECT_EQ(gold.GetEndTime(lateUtc) - lateUtc, Engine::TimeSpan::FromMinutes(1));
}

TEST_F(RemoteConfigTest, SheetPointersAreCachedUntilTheNextActivation) {
    using Economy = RemoteConfig::Economy;
    service->SetRemoteValue("sheet_a", R"({"versionId": "v1", "csvUrl": "https://host/a.csv"})");
    // The text breaks off after the first key, so parsing it must fail.
    service->SetRemoteValue("sheet_bad", "{\"versionId\": ");
    Activate();

    // The first read parses the text and stores the record, which the check after the next step
    // depends on.
    Economy::RemoteEconomyInfo a = Economy::GetRemoteEconomyInfo("sheet_a");
    EXPECT_EQ(a.versionId, "v1");
    EXPECT_EQ(a.csvUrl, "https://host/a.csv");
    // The cached record answers even though the active text changed underneath.
    config->values["sheet_a"] = Platform::RemoteConfigValue(R"({"versionId": "v2"})");
    EXPECT_EQ(Economy::GetRemoteEconomyInfo("sheet_a").versionId, "v1");

    // Empty and malformed texts give null fields and are not cached: a bad one logs every time.
    Economy::RemoteEconomyInfo missing = Economy::GetRemoteEconomyInfo("sheet_missing");
    // The fields are optional; for a key without any value both stay unset, and the caller has to
    // check them before use.
    EXPECT_FALSE(missing.versionId || missing.csvUrl);
    errors.clear();
    Economy::GetRemoteEconomyInfo("sheet_bad");
    Economy::RemoteEconomyInfo bad = Economy::GetRemoteEconomyInfo("sheet_bad");
    EXPECT_FALSE(bad.versionId || bad.csvUrl);
    // Two reads give two errors: a failed parse is repeated each time instead of being remembered.
    // The message carries the key and the raw text, which shows what was received.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Failed to parse remote economy json [sheet_bad]: {\"versionId\": ");
    // Only sheet_a is cached; the missing and the malformed sheet left no record behind.
    EXPECT_EQ(Economy::cachedInfoCount(), 1u);

    service->SetRemoteValue("sheet_a", R"({"versionId": "v3", "csvUrl": "https://host/a3.csv"})");
    Activate();
    // Activation drops the cached records, so the next read parses the new text. Without that, v1
    // would still be returned.
    EXPECT_EQ(Economy::GetRemoteEconomyInfo("sheet_a").versionId, "v3");
}

TEST_F(RemoteConfigTest, ContentDeliveryPointersReplaceBlanks) {
    using Info = RemoteConfig::Economy::RemoteEconomyInfo;
    // The first argument becomes the folder and the third the file name. Each blank turns into a
    // plus sign while upper and lower case are kept, and the version is stored but does not appear
    // in the address.
    Info info = Info::Create("Race Rewards", "v7", "race rewards.csv");
    EXPECT_EQ(info.versionId, "v7");
    EXPECT_EQ(info.csvUrl,
              RemoteConfig::Economy::contentDeliveryBaseUrl + "RemoteEconomy/Race+Rewards/race+rewards.csv");
    // Without a version or a file name no address is built, so a caller can tell from the unset
    // field that there is nothing to download.
    EXPECT_FALSE(Info::Create("Race Rewards", "", "race.csv").csvUrl);
    EXPECT_FALSE(Info::Create("Race Rewards", "v7", "").csvUrl);
}

// Over the local service's file, whose members are kept as text: an integer beyond 32 bits or a
// double beyond a float reads as the default.
TEST(RemoteConfigOverAFile, NumbersBeyondTheirTypeReadAsTheDefault) {
    // This test does without the fixture and its fake, and needs the world for its save folder.
    TestSupport::TestWorld world{
        {.tag = "qv-rc", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    const std::filesystem::path file = world.SaveFolder() / "remote-config.json";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the service reads it.
    std::ofstream(file, std::ios::binary) << R"({"s": "text", "i": 42, "big": 4294967297, "huge": 1e300})";
    // The wrapper is built directly and owns its service, leaving the one held by DV out of it.
    // The local service answers within each call, so no frames are stepped between the three
    // steps.
    RemoteConfig config(std::make_unique<Platform::RemoteConfigServiceLocal>(file));
    config.Enable();
    config.FetchNow();
    config.ActivateConfigNow();
    // 4294967297 is 2^32 + 1 and would come out as 1 if it were cut to 32 bits; the 7 shows that
    // the caller's default was used instead.
    EXPECT_EQ(config.GetIntValue("big", 7), 7);
    EXPECT_EQ(config.GetIntValue("i", 7), 42);
    // 1e300 fits a double but would turn into infinity as a float, so the default is returned. The
    // comparison is exact because 0.5 has an exact binary form.
    EXPECT_EQ(config.GetFloatValue("huge", 0.5f), 0.5f);
    EXPECT_EQ(config.GetStringValue("s", ""), "text");
}

}  // namespace
