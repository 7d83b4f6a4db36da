// Every remote-configuration key of the game with its type and built-in default.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/text/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::Analytics {

namespace {

// Asks for the configuration object at each read, so no getter here holds on to an old one. The
// pointer must not be null by then.
const RemoteConfig& Config() {
    return *DV::RemoteConfig();
}

// The typed helpers below share one pattern: the value is looked up on every call and the default
// is passed along with the key. Nothing is stored here, so two calls can differ if the
// configuration changes between them.
int Int(const char* key, int defaultValue) {
    return Config().GetIntValue(key, defaultValue);
}
bool Bool(const char* key, bool defaultValue) {
    return Config().GetBoolValue(key, defaultValue);
}
float Float(const char* key, float defaultValue) {
    return Config().GetFloatValue(key, defaultValue);
}
std::string Text(const char* key, const std::string& defaultValue) {
    return Config().GetStringValue(key, defaultValue);
}

// An entry that exists wins even when it is 0 or false; the default applies only when the
// placement is missing from the map. The value is returned by copy, so the map may be a temporary,
// as it is in the callers below.
template <class Value>
Value PlacementEntry(const std::map<RemoteConfig::Ads::AdPlacement, Value>& map,
                     RemoteConfig::Ads::AdPlacement placement, Value defaultValue) {
    auto it = map.find(placement);
    return it == map.end() ? defaultValue : it->second;
}

}  // namespace

// ---- adverts ----

using Ads = RemoteConfig::Ads;

// Interstitial adverts must be switched on remotely, while rewarded ones run unless switched off.
bool Ads::interstitialAdsEnabled() {
    return Bool("ads_enable_interstitial_ads", false);
}
bool Ads::rewardedAdsEnabled() {
    return Bool("ads_enable_rewarded_ads", true);
}
// Hours and minutes come from separate keys, 1 and 0 by default, and are not combined here.
int Ads::hoursBeforeReset() {
    return Int("ads_watch_ad_reset_hours", 1);
}
int Ads::minutesBeforeReset() {
    return Int("ads_watch_ad_reset_minutes", 0);
}
int Ads::maxRewardedAmount() {
    return Int("ads_max_rewarded_ads", 6);
}
int Ads::minRacesForMaximizeRewards() {
    return Int("ads_maximize_rewards_min_races", 1);
}
// The built-in default is an empty map, so without a remote value every placement falls through to
// the default given by the caller of the lookup method below. The same holds for the two maps that
// follow.
std::map<Ads::AdPlacement, int> Ads::levelsBeforeFirstInterstitialAdDict() {
    return Config().GetObject("ads_levels_before_first_ad", std::map<AdPlacement, int>());
}
std::map<Ads::AdPlacement, int> Ads::minSecondsBetweenInterstitialAdsDict() {
    return Config().GetObject("ads_min_seconds_between_ads", std::map<AdPlacement, int>());
}
std::map<Ads::AdPlacement, bool> Ads::isInterstitialPlacementEnabledDict() {
    return Config().GetObject("ads_interstitial_placement_activation", std::map<AdPlacement, bool>());
}
// Fetches the whole map for a single entry. Code that needs several placements at once can take
// the map once and look them up itself.
int Ads::LevelsBeforeFirstInterstitialAd(AdPlacement placement, int defaultValue) {
    return PlacementEntry(levelsBeforeFirstInterstitialAdDict(), placement, defaultValue);
}
int Ads::MinSecondsBetweenInterstitialAds(AdPlacement placement, int defaultValue) {
    return PlacementEntry(minSecondsBetweenInterstitialAdsDict(), placement, defaultValue);
}
bool Ads::IsInterstitialPlacementEnabled(AdPlacement placement, bool defaultValue) {
    return PlacementEntry(isInterstitialPlacementEnabledDict(), placement, defaultValue);
}
bool Ads::interstitialPostRaceImmunityEnabled() {
    return Bool("ads_post_race_ad_immunity_enabled", false);
}
int Ads::secondCooldownAfterRewardedAd() {
    return Int("ads_seconds_cooldown_after_rewarded_ads", 0);
}
int Ads::minutesReductionFromAd() {
    return Int("rewarded_cardpack_minutes_reduction", 120);
}
// Gives -1 when nothing is configured, so a caller cannot treat the result as a plain count.
int Ads::reductionCardpackDailyMax() {
    return Int("rewarded_cardpack_reduction_daily_max", -1);
}
bool Ads::preventInterstitialRightAfterRewarded() {
    return Bool("ads_prevent_interstitial_after_rewarded", false);
}

// ---- bonus card ----

using BonusCard = RemoteConfig::BonusCard;

// The remote value is handed on without being limited to the range from 0 to 1.
float BonusCard::bonusCardProbability() {
    return Float("bonuscard_probability", 1.0f);
}
bool BonusCard::regularPackHasBonusCard() {
    return Bool("bonuscard_add_to_regular_pack", true);
}
bool BonusCard::podiumPackHasBonusCard() {
    return Bool("bonuscard_add_to_podium_pack", true);
}
bool BonusCard::freePackHasBonusCard() {
    return Bool("bonuscard_add_to_free_pack", true);
}
bool BonusCard::xpPackHasBonusCard() {
    return Bool("bonuscard_add_to_xp_pack", true);
}
// The one pack switch in this group that is off by default.
bool BonusCard::xpCarPackHasBonusCard() {
    return Bool("bonuscard_add_to_xp_car_pack", false);
}
bool BonusCard::tutorialPackHasBonusCard() {
    return Bool("bonuscard_add_to_tutorial_pack", true);
}

// ---- card packs ----

using CardPacks = RemoteConfig::CardPacks;

bool CardPacks::closePopupAfterQueueingNormally() {
    return Bool("cardpacks_close_popup_after_queueing", false);
}
// The four fuel gains have no built-in number: the caller supplies the default, and a remote value
// overrides it.
int CardPacks::fuelGainCommon(int defaultValue) {
    return Int("cardpacks_fuel_gain_common", defaultValue);
}
int CardPacks::fuelGainRare(int defaultValue) {
    return Int("cardpacks_fuel_gain_rare", defaultValue);
}
int CardPacks::fuelGainEpic(int defaultValue) {
    return Int("cardpacks_fuel_gain_epic", defaultValue);
}
int CardPacks::fuelGainLegendary(int defaultValue) {
    return Int("cardpacks_fuel_gain_legendary", defaultValue);
}
int CardPacks::maxCardPacksInQueue() {
    return Int("cardpacks_max_queue_size", 1);
}

// ---- daily deals ----

using DailyDeals = RemoteConfig::DailyDeals;

int DailyDeals::gemsAmount() {
    return Int("daily_deals_gems_amount", 5);
}
int DailyDeals::numFreePurchases() {
    return Int("daily_deals_num_free_purchases", 1);
}
// Six entries in a fixed order, the first four of them the same zone. Duplicates are intended to
// stay, so this must remain a list and not become a set.
std::vector<Zone> DailyDeals::defaultZoneRequirements() {
    return {Zone::NewZealand, Zone::NewZealand, Zone::NewZealand,
            Zone::NewZealand, Zone::Spain,      Zone::Argentina};
}
// The length of a remote list is not checked against the six defaults, so a reader that goes by
// position has to check it.
std::vector<Zone> DailyDeals::zoneRequirements() {
    return Config().GetObject("daily_deals_zone_requirements", defaultZoneRequirements());
}

// ---- difficulty ----

using Difficulty = RemoteConfig::Difficulty;

// Key spelling is part of the contract with the remote side. This one differs in style from its
// neighbours, and renaming it would make the lookup miss and return the default.
int Difficulty::losingStreakRequiredForCardPack() {
    return Int("cardPackLosingStreak", 3);
}
bool Difficulty::enableBotCatchup() {
    return Bool("difficulty_enable_bot_catchup", true);
}
float Difficulty::enhancedFuelWinRateImpact() {
    return Float("difficulty_fuel_win_rate_impact", 0.1f);
}
// Negative by default, unlike the fuel impact above, so the sign has to survive any change to how
// the two are applied.
float Difficulty::iapBotSkillImpact() {
    return Float("difficulty_iap_bot_skill_impact", -0.1f);
}
int Difficulty::iapBotSkillRaces() {
    return Int("difficulty_iap_bot_skill_races", 2);
}
float Difficulty::timeScale() {
    // The engine's whole clock runs at this rate: a value that would crawl, freeze or race the
    // game is refused.
    constexpr float byDefault = 1.2f;
    const float scale = Float("time_scale", byDefault);
    // Both limits are themselves allowed. A value that is not a number fails both comparisons and
    // so also ends at the default; writing the test the other way round, as below the minimum or
    // above the maximum, would let it through.
    if (scale >= kMinTimeScale && scale <= kMaxTimeScale) return scale;
    Log::Warning("Remote config key time_scale: {0} is outside {1} to {2}; using the default {3}.", scale,
                 kMinTimeScale, kMaxTimeScale, byDefault);
    return byDefault;
}
// Read independently of botSkillMaxGap. The defaults, 0.02 and 0.1, are in order, but the two
// remote values are not compared here.
float Difficulty::botSkillMinGap() {
    return Float("difficulty_bot_skill_min_gap", 0.02f);
}
float Difficulty::botSkillMaxGap() {
    return Float("difficulty_bot_skill_max_gap", 0.1f);
}

// ---- economy ----

using Economy = RemoteConfig::Economy;

// The default chances for rare, epic and legendary are about 5/6, 1/6 and 0, which add up to one.
// Each comes from its own key and the sum is not adjusted, so changing one remotely calls for
// changing another.
float Economy::boostRaceRewardRareFuelChance() {
    return Float("boost_reward_fuel_chance_rare", 0.8333333f);
}
float Economy::boostRaceRewardEpicFuelChance() {
    return Float("boost_reward_fuel_chance_epic", 0.16666667f);
}
float Economy::boostRaceRewardLegendaryFuelChance() {
    return Float("boost_reward_fuel_chance_legendary", 0.0f);
}
int Economy::boostRaceRewardFuelAmount() {
    return Int("boost_reward_fuel_amount", 1);
}

// ---- escalating daily rewards, rating, notifications, race ----

int RemoteConfig::EscalatingDailyRewards::resetHours() {
    return Int("edr_resetHours", 0);
}

int RemoteConfig::GameRating::rateUsFreeCoins() {
    return Int("rate_us_free_coins", 100);
}
int RemoteConfig::GameRating::rateUsMinCompletedRaces() {
    return Int("rate_us_min_completed_races", 5);
}
bool RemoteConfig::GameRating::rateUsAskInMainMenu() {
    return Bool("rate_us_ask_in_main_menu", false);
}
bool RemoteConfig::GameRating::rateUsAskInFinishScreen() {
    return Bool("rate_us_ask_in_finish_screen", true);
}

// The id is lowered so that its spelling by the caller does not matter: "DailyGift" and
// "dailygift" both give "notifications_dailygift_version". The lambda takes an unsigned char
// because std::tolower is undefined for negative values, which a plain char can hold.
std::string RemoteConfig::Notifications::NotificationVersionKey(const std::string& id) {
    std::string lowered = id;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "notifications_" + lowered + "_version";
}
// A notification without a configured version counts as version 1. The key is built at run time as
// a std::string, so this goes to the configuration directly and not through the Int helper.
int RemoteConfig::Notifications::GetNotificationVersion(const std::string& id) {
    return Config().GetIntValue(NotificationVersionKey(id), 1);
}

float RemoteConfig::Race::boostFillTimeMultiplier() {
    // The drift boost's own default, a local preference.
    const float byDefault = Engine::PlayerPrefs::GetFloat("defaultBoostFillTimeMultiplier", 1.0f);
    // Three levels of fallback: the remote value, then the local preference, then 1.0.
    return Float("race_boost_fill_time_multiplier", byDefault);
}

// ---- timed offers, reward track, settings, start package ----

int RemoteConfig::QuarnRiches::numSessions() {
    return Int("quarnriches_num_sessions", 3);
}
int RemoteConfig::QuarnRoyalty::numSessions() {
    return Int("quarnroyalty_num_sessions", 3);
}

using QuarnStash = RemoteConfig::QuarnStash;

bool QuarnStash::isEnabled() {
    return Bool("quarnstash_enabled", true);
}
int QuarnStash::unlockAfterRace() {
    return Int("quarnstash_unlock_after_race", 4);
}
int QuarnStash::swagIconAtTier() {
    return Int("quarnstash_swag_icon_at_tier", 5);
}
bool QuarnStash::openPopupWhenFull() {
    return Bool("quarnstash_popup_when_full", true);
}
bool QuarnStash::openLastChanceAfterRace() {
    return Bool("quarnstash_last_chance_after_race", true);
}
// Each placement has its own key, made from its number. Placement 2 reads
// "quarnstash_rewarded_tokens_2" with a default of 50, while placement 3 and above default to 0
// and give tokens only when configured.
int QuarnStash::RewardedTokens(int placement) {
    return Config().GetIntValue("quarnstash_rewarded_tokens_" + std::to_string(placement),
                                placement < 3 ? 50 : 0);
}
int QuarnStash::rewardedTokensOnboarding() {
    return Int("quarnstash_rewarded_tokens_onboarding", 30);
}

int RemoteConfig::Settings::minutesForSessionTimeOut() {
    return Int("settings_minutes_for_session_timeout", 0);
}
std::string RemoteConfig::Settings::faqsUrlMainPage() {
    return Text("settings_faqs_url_main_page", defaultFaqsUrl);
}
int RemoteConfig::Settings::defaultControlsOverride() {
    return Int("settings_default_controls_override", 0);
}

int RemoteConfig::StartPackage::unlockDaysAfterInstall() {
    return Int("startpackage_unlock_days_after_install", 0);
}
int RemoteConfig::StartPackage::unlockMinCompletedRaces() {
    return Int("startpackage_unlock_min_completed_races", 3);
}

// Text and not a number, so a caller that wants to calculate with it has to convert it and deal
// with text that does not parse.
std::string RemoteConfig::WelcomePack::valueMultiplier() {
    return Text("welcomePackMultiplier", "6");
}

// ---- offer periods ----

using OfferPeriodSettings = RemoteConfig::Store::OfferPeriodSettings;

// Returns a copy, which the caller may keep or change without touching the shared default table.
OfferPeriodSettings RemoteConfig::Store::offerPeriodSettings() {
    return Config().GetObject("offerPeriods", Defaults::offerPeriodSettings());
}

const OfferPeriodSettings& RemoteConfig::Defaults::offerPeriodSettings() {
    // Filled once, by the first call, and then kept for the life of the program, so the returned
    // reference stays valid. The language makes this first initialization safe to reach from
    // several threads.
    static const OfferPeriodSettings table = [] {
        OfferPeriodSettings t;
        // The values follow the order in which Settings declares its fields. Inserting or moving a
        // field there silently changes the meaning of every row in this table.
        t.settingsByOffer["DailyGold"] = {4, 0, true, true};
        t.settingsByOffer["DailyFuel"] = {4, 0, true, true};
        // These eight offers share one setting; the two added after the loop differ from it only
        // in the second number, 120 in place of 24.
        for (const char* id : {"WelcomeOffer", "JapanOffer", "SpainOffer", "FranceOffer", "AustraliaOffer",
                               "ArgentinaOffer", "SwedenOffer", "USAOffer"})
            t.settingsByOffer[id] = {1, 24, false, false};
        t.settingsByOffer["QuarnRiches"] = {1, 120, false, false};
        t.settingsByOffer["QuarnRoyalty"] = {1, 120, false, false};
        return t;
    }();
    return table;
}

// An unknown offer gets default-constructed settings, so a caller cannot tell it from a listed one
// with the same values. The lookup uses find because indexing would insert an entry, which a const
// method cannot do.
OfferPeriodSettings::Settings OfferPeriodSettings::Get(const std::string& offerId) const {
    auto it = settingsByOffer.find(offerId);
    return it == settingsByOffer.end() ? Settings{} : it->second;
}

// Has three outcomes: a daily offer ends at midnight and ignores its hours, an offer without a
// positive number of hours has no real end, and the rest end a fixed span after the start.
Engine::DateTime OfferPeriodSettings::Settings::GetEndTime(Engine::DateTime startTime) const {
    if (isDailyOffer) {
        // The next local midnight after the start.
        Engine::DateTime local = startTime.SpecifyKind(Engine::DateTimeKind::Utc).ToLocalTime();
        // Steps by calendar date and not by 24 hours: a start at 22:30 local time ends 90 minutes
        // later, and a start exactly at midnight gets the whole day. Converting back only after
        // the step keeps the end on local midnight when the clocks change in between.
        Engine::DateTime midnight = local.Date().AddDays(1);
        return midnight.ToUniversalTime();
    }
    // The largest date stands for a period that does not end.
    if (numHoursPerPeriod < 1) return Engine::DateTime::MaxValue();
    // Ticks left between the start and the largest date. The span is compared with this before it
    // is added, so a very late start or a long period gives MaxValue and not a date out of range.
    const std::int64_t room = Engine::DateTime::MaxTicks - startTime.Ticks();
    const std::int64_t span = static_cast<std::int64_t>(numHoursPerPeriod) * Engine::TimeSpan::TicksPerHour;
    if (span > room) return Engine::DateTime::MaxValue();
    return startTime.AddTicks(span);
}

}  // namespace Pellucor::Quarnvane::Analytics
