/*
 * Checks how adverts are loaded, shown, limited and counted, against a fake mediation SDK whose
 * answers the tests queue. Some tests build a single manager and drive it by hand through Update.
 * Others go through the advert service that the fixture registers, where consent has to be given
 * and the loads answered before a show can succeed. Shows finish inside the call, so completions
 * are checked right after it with no frame in between. The limits take their values from remote
 * configuration set by each test, and Step moves the clocks they are measured on.
 */
#include <cstdlib>
#include <ctime>
#include <vector>

#include "AdvertTestSupport.h"
#include "core/util/PrefsUtil.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "hub/assets/Variables.h"

namespace AdvertTests {
namespace {

using Platform::AdKind;
using Platform::FakeAdMediation;
using Outcome = FakeAdMediation::ShowOutcome;

class AdManagerTest : public AdvertWorld {};

TEST_F(AdManagerTest, FailedLoadsBackOffThreeHundredSecondsThenDoubling) {
    // The manager is built directly on the fake, without the service or consent, so the SDK has to
    // be marked as initialised by hand.
    sdk.initialized = true;
    Ads::RewardedManager manager(sdk);
    manager.AddRewardedAd("unit");
    manager.Initialize();
    Ads::RewardedAd& unit = *manager.ads[0];
    std::vector<double> waits;
    for (int i = 0; i < 9; ++i) {
        // One queued answer is used up by each AnswerLoads. With nothing queued the fake fills the
        // load, which the end of this test relies on.
        sdk.loadAnswers.push_back(FakeAdMediation::LoadAnswer::Fail);
        sdk.AnswerLoads();
        waits.push_back(unit.retryDelay.TotalSeconds());
        // The wait is counted from the seconds passed to Update; no engine frame runs here.
        // Stopping one second short and then adding that second pins the reload to the end of the
        // wait.
        manager.Update(static_cast<float>(unit.retryDelay.TotalSeconds()) - 1.0f);
        EXPECT_TRUE(sdk.pendingLoads.empty()) << "reloaded before the wait was over";
        manager.Update(1.0f);
        ASSERT_EQ(sdk.pendingLoads.size(), 1u);
    }
    // The wait is the larger of 300 s and 2 to the power of the attempt: attempt 8 would give 256
    // and is raised to 300, attempt 9 gives 512.
    EXPECT_EQ(waits, (std::vector<double>{300, 300, 300, 300, 300, 300, 300, 300, 512}));
    // A fill starts the count again; a huge attempt count saturates instead of overflowing.
    sdk.AnswerLoads();
    EXPECT_EQ(unit.retryAttempt, 0);
    EXPECT_EQ(Ads::Ad::RetryDelay(1).TotalSeconds(), 300);
    // Two to the power of 200 does not fit an int, so the delay is held at the largest 32-bit
    // value, 2147483647 s.
    EXPECT_EQ(Ads::Ad::RetryDelay(200).TotalSeconds(), 2147483647.0);
}

TEST_F(AdManagerTest, ALoadWithoutAnswerIsAbandonedAfterSixSecondsOfUnscaledTime) {
    sdk.initialized = true;
    Ads::InterstitialsManager manager(sdk);
    manager.AddInterstitialAd("unit");
    manager.Initialize();
    ASSERT_EQ(sdk.loads.size(), 1u);
    Engine::Time::SetTimeScale(0.0f);  // unscaled time counts even while the game is paused
    // Twelve steps of 0.5 s make exactly 6 s, at which the load is still held. The thirteenth, at
    // 6.5 s, goes over the limit and drops it.
    for (int i = 0; i < 12; ++i) {
        Step(0.5);
        manager.Update(0.5f);
    }
    EXPECT_TRUE(manager.ads[0]->isTryingToDownload);
    Step(0.5);
    manager.Update(0.5f);
    EXPECT_FALSE(manager.ads[0]->isTryingToDownload);
    // No failure yet, so no wait: the next frame asks again.
    Step(0.5);
    manager.Update(0.5f);
    EXPECT_EQ(sdk.loads.size(), 2u);
    // The time scale is a static setting, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdManagerTest, ARewardedShowCompletesOnceWithWhetherTheRewardCameFirst) {
    struct Case {
        Outcome outcome;
        bool watched;
    };
    // Only a reward that arrives before the advert is hidden counts. In HiddenThenReward the
    // completion has already run with false when the reward comes, and it must not run a second
    // time with true.
    for (const Case& c : {Case{Outcome::RewardThenHidden, true}, Case{Outcome::HiddenThenReward, false},
                          Case{Outcome::HiddenOnly, false}, Case{Outcome::DisplayFails, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Each case starts the adverts again so that a loaded one is there to show; the assert
        // below stops the test if the show before it left none.
        StartAdverts();
        ASSERT_TRUE(ads->IsRewardedAvailable());
        sdk.showOutcomes.push_back(c.outcome);
        std::vector<bool> answers;
        ads->ShowRewardedAndMuteGame(Placement::after_race, [&](bool watched) {
            EXPECT_TRUE(Engine::AudioListener::pause()) << "the game is muted until the completion";
            answers.push_back(watched);
        });
        // Comparing the whole list checks both the value and the count: a second completion would
        // make it two entries long. The sound comes back only after the completion has returned.
        EXPECT_EQ(answers, std::vector<bool>{c.watched});
        EXPECT_FALSE(Engine::AudioListener::pause());
        EXPECT_EQ(sdk.shownPlacements.back(), "after_race");
    }
}

TEST_F(AdManagerTest, ACompletionRunAtOnceIsNotLeftPendingForALaterAdvert) {
    StartAdverts();
    // Emptying the ready list makes both shows fail at once, although consent was given and the
    // SDK has started. The rewarded completion then has to report false.
    sdk.ready.clear();  // nothing to show
    int interstitialAnswers = 0, rewardedAnswers = 0;
    ads->ShowInterstitialAndMuteGame(Placement::level_complete, [&] { ++interstitialAnswers; });
    ads->ShowRewardedAndMuteGame(Placement::after_race, [&](bool watched) {
        EXPECT_FALSE(watched);
        ++rewardedAnswers;
    });
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(rewardedAnswers, 1);
    // A later advert's events find no completion of the earlier requests.
    sdk.Raise(AdKind::Interstitial, [](Platform::AdListeners& l) { l.hidden("interstitial", {}); });
    sdk.Raise(AdKind::Rewarded, [](Platform::AdListeners& l) { l.rewardReceived("rewarded", "", 1, {}); });
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(rewardedAnswers, 1);
    EXPECT_FALSE(Engine::AudioListener::pause());
}

TEST_F(AdManagerTest, WithoutConsentNothingStartsAndShowsCompleteAtOnce) {
    // Interstitials are switched on remotely, so what stays idle below is held back by the missing
    // consent and not by this switch.
    Remote("ads_enable_interstitial_ads", "true");
    ConsentManager::UpdateConsent();
    EXPECT_EQ(sdk.initializeCalls, 0);
    EXPECT_FALSE(Pellucor::Attribution::isInitialized());
    int answers = 0;
    ads->ShowInterstitialAndMuteGame(Placement::starting_race, [&] { ++answers; });
    // An unwatched advert adds 1 and a watched one 10, so the total of 2 proves that both
    // completions ran and that the rewarded one reported false; true would give 11.
    ads->ShowRewardedAdFromPool(Placement::after_race, [&](bool watched) { answers += watched ? 10 : 1; });
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(Engine::AudioListener::pause());
    EXPECT_TRUE(sdk.shownPlacements.empty());

    GiveConsent();
    ConsentManager::UpdateConsent();
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_TRUE(Pellucor::Attribution::isInitialized());
    EXPECT_TRUE(sdk.hasUserConsent == ConsentManager::canShowDirectedAds());
    // Both managers exist once consent has started the SDK. The interstitial one also depends on
    // the remote switch set at the top being on.
    ASSERT_NE(ads->rewardedManager, nullptr);
    ASSERT_NE(ads->interstitialsManager, nullptr);
    // A later consent change only tells the SDK.
    ConsentManager::UpdateConsent();
    EXPECT_EQ(sdk.initializeCalls, 1);
}

TEST_F(AdManagerTest, PlacementRules) {
    const Engine::DateTime server = Engine::DateTime::FromUnixTimeSeconds(1'800'000'000);
    // One row of the table: the remote values and player state to set up, and whether the
    // placement may then show an advert. Rows are filled by position, so the field order has to
    // match them.
    struct Case {
        const char* name;
        Placement placement;
        std::vector<std::pair<const char*, const char*>> remote;
        int racesFinished;
        bool preRaceAd;
        int secondsSinceInterstitial;
        int secondsSinceRewarded;
        bool allowed;
    };
    const char* both = R"({"starting_race": true, "level_complete": true})";
    // Most rows leave the other conditions satisfied, so the one named decides the result. A value
    // of 999 s keeps a cooldown out of play, and five races clear the two-race minimum. No consent
    // is given and no advert loaded, since HasAdsLeftInPool judges the rules and not what is ready
    // to show.
    const Case cases[] = {
        {"defaults show no interstitial", Placement::starting_race, {}, 10, false, 999, 999, false},
        {"placement switch off",
         Placement::starting_race,
         {{"ads_enable_interstitial_ads", "true"}},
         10,
         false,
         999,
         999,
         false},
        {"enabled",
         Placement::starting_race,
         {{"ads_enable_interstitial_ads", "true"}, {"ads_interstitial_placement_activation", both}},
         2,
         false,
         999,
         999,
         true},
        {"first sessions: one race of two",
         Placement::starting_race,
         {{"ads_enable_interstitial_ads", "true"}, {"ads_interstitial_placement_activation", both}},
         1,
         false,
         999,
         999,
         false},
        {"59 s after the last interstitial",
         Placement::level_complete,
         {{"ads_enable_interstitial_ads", "true"}, {"ads_interstitial_placement_activation", both}},
         5,
         false,
         59,
         999,
         false},
        {"60 s after the last interstitial",
         Placement::level_complete,
         {{"ads_enable_interstitial_ads", "true"}, {"ads_interstitial_placement_activation", both}},
         5,
         false,
         60,
         999,
         true},
        {"cooldown after a rewarded advert",
         Placement::level_complete,
         {{"ads_enable_interstitial_ads", "true"},
          {"ads_interstitial_placement_activation", both},
          {"ads_seconds_cooldown_after_rewarded_ads", "30"}},
         5,
         false,
         999,
         29,
         false},
        {"immunity after a pre-race advert",
         Placement::level_complete,
         {{"ads_enable_interstitial_ads", "true"},
          {"ads_interstitial_placement_activation", both},
          {"ads_post_race_ad_immunity_enabled", "true"}},
         5,
         true,
         999,
         999,
         false},
        {"immunity does not cover the pre-race placement",
         Placement::starting_race,
         {{"ads_enable_interstitial_ads", "true"},
          {"ads_interstitial_placement_activation", both},
          {"ads_post_race_ad_immunity_enabled", "true"}},
         5,
         true,
         999,
         999,
         true},
        {"per-placement first-race count",
         Placement::starting_race,
         {{"ads_enable_interstitial_ads", "true"},
          {"ads_interstitial_placement_activation", both},
          {"ads_levels_before_first_ad", R"({"starting_race": 0})"}},
         0,
         false,
         999,
         999,
         true},
        {"other placements are always allowed", Placement::daily_deals, {}, 0, false, 0, 0, true},
    };
    Utils::TimeUtil::UpdateServerTime(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remote values outlive a case, so they are cleared first; otherwise the immunity or
        // cooldown key of one row would still apply to the next.
        DV::RemoteConfig()->values.clear();
        for (const auto& [key, value] : c.remote) Remote(key, value);
        DVAssets::PlayerProfile()->profileData()->totalRacesFinished = c.racesFinished;
        ads->didSeePreRaceAd = c.preRaceAd;
        // Both last-seen times are set back from a single reading of now, and no frame runs before
        // the check. That keeps the 59 s and 60 s rows on either side of the limit, where exactly
        // 60 s is already allowed.
        const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
        Ads::AdManagerService::setLastSeenInterstitialAdTime(
            now - Engine::TimeSpan::FromSeconds(c.secondsSinceInterstitial));
        Ads::AdManagerService::setLastSeenRewardedAdTime(
            now - Engine::TimeSpan::FromSeconds(c.secondsSinceRewarded));
        EXPECT_EQ(ads->HasAdsLeftInPool(c.placement), c.allowed);
    }
}

TEST_F(AdManagerTest, LastSeenTimesAreOnTheServerClockWhateverTheTimeZone) {
    // Eight hours west of UTC: reading a stored time as local would put it hours ahead of now.
    const char* oldZone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // this, oldZone only tells whether the variable was set.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "America/Los_Angeles", 1);
    // The C library reads TZ again at tzset, so the new zone is applied before any time is stored.
    tzset();
    Utils::TimeUtil::UpdateServerTime(Engine::DateTime::FromUnixTimeSeconds(1'800'000'000));
    Remote("ads_enable_interstitial_ads", "true");
    Remote("ads_interstitial_placement_activation", R"({"starting_race": true})");
    DVAssets::PlayerProfile()->profileData()->totalRacesFinished = 5;
    const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
    // At 61 s the 60 s cooldown has just passed. A stored time shifted by eight hours would leave
    // it unfinished and fail the next check.
    Ads::AdManagerService::setLastSeenInterstitialAdTime(now - Engine::TimeSpan::FromSeconds(61));
    EXPECT_TRUE(ads->HasAdsLeftInPool(Placement::starting_race));
    EXPECT_EQ(Ads::AdManagerService::lastSeenInterstitialAdTime().Ticks(),
              (now - Engine::TimeSpan::FromSeconds(61)).Ticks());
    // A time ahead of now (a clock set back) reads as now.
    Ads::AdManagerService::setLastSeenAdTime(now + Engine::TimeSpan::FromHours(3));
    EXPECT_LE(Ads::AdManagerService::lastSeenAdTime().Ticks(), Utils::TimeUtil::serverTimeNow().Ticks());
    // A variable that was not set before is removed again rather than left behind as an empty one.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(AdManagerTest, CardPackSpeedUpsHaveADailyLimitOnTheLocalDateOfTheServerClock) {
    UserSettings* settings = DVAssets::PlayerProfile()->userSettings();
    // Without a server time the date cannot be known, so the speed-up is refused even though no
    // limit is set yet.
    EXPECT_FALSE(ads->HasAdsLeftInPool(Placement::card_pack_speed_up)) << "no server time";
    Utils::TimeUtil::UpdateServerTime(Engine::DateTime::FromUnixTimeSeconds(1'800'000'000));
    EXPECT_TRUE(ads->HasAdsLeftInPool(Placement::card_pack_speed_up)) << "unlimited by default";
    Remote("rewarded_cardpack_reduction_daily_max", "3");
    // The pool is asked before each advert is consumed: allowed at 0, 1 and 2 seen, refused at 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ads->HasAdsLeftInPool(Placement::card_pack_speed_up));
        ads->ConsumeAdFromPool(Placement::card_pack_speed_up);
    }
    EXPECT_FALSE(ads->HasAdsLeftInPool(Placement::card_pack_speed_up));
    // One frame of 24 hours moves the clock to the next date, whatever the hour the test started
    // at, and the day's count begins again from 0.
    Step(24 * 3600.0);
    EXPECT_TRUE(ads->HasAdsLeftInPool(Placement::card_pack_speed_up));
    EXPECT_EQ(settings->cardPackSpeedUpAdsSeenToday, 0);
    // An advert not watched to the end consumes nothing.
    StartAdverts();
    sdk.showOutcomes.push_back(Outcome::HiddenOnly);
    bool answered = false;
    // The flag turns true only if the completion ran and reported an unwatched advert, so one
    // check covers both.
    ads->ShowRewardedAdFromPool(Placement::card_pack_speed_up, [&](bool watched) { answered = !watched; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(settings->cardPackSpeedUpAdsSeenToday, 0);
}

TEST_F(AdManagerTest, TheRunPoolEmptiesAfterItsPeriodAndAZeroPeriodDividesNothing) {
    using Pool = Ads::RewardedManager::RewardedAdPool;
    // The pool's counter is static, so it is reset at both ends of the test.
    Pool::Reset();
    // The pool runs on the device's UTC clock, not on the server clock. Reading it through a
    // lambda gives a fresh time after each Step.
    const auto now = [] { return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros()); };
    for (int i = 0; i < 6; ++i) Pool::ConsumeAd();
    EXPECT_FALSE(Pool::isAllowedToWatchAd());
    EXPECT_EQ(Pool::numRewardedAdsLeft(), 0);
    EXPECT_NEAR(Pool::GetRewardedResetTimeLeft(now()).TotalMinutes(), 60, 0.01);
    Step(3601);
    // The result is dropped; the call is made for its effect on the counter. One second after the
    // hour has run out, the count goes from 6 to 4.
    Pool::GetResetTimeLeft(now());
    EXPECT_EQ(Pool::rewardedCounter(), 4) << "an expired period gives two adverts back";
    Remote("ads_watch_ad_reset_hours", "0");
    Step(7200);
    Pool::GetResetTimeLeft(now());
    // A period of 0 hours cannot be used to count how many periods have passed, so the counter is
    // cleared outright, from 4 to 0.
    EXPECT_EQ(Pool::rewardedCounter(), 0);
    Pool::Reset();
}

}  // namespace
}  // namespace AdvertTests
