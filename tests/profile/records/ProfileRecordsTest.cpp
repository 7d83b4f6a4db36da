/*
 * Checks how the player profile and the user settings are written as JSON, read back, migrated and
 * merged with server copies. The first tests compare whole records as text, so member names, order
 * and defaults are part of the saved format and a change to them fails here. Later tests go
 * through the storage objects, which wrap a record with its upload state and its file. The fixture
 * gives each test its own preference store and afterwards clears the static hooks, which would
 * otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/util/PrefsUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/serialization/Json.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "profile/storage/StorageTestSupport.h"

namespace Pellucor::Quarnvane {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Pellucor::Utils::PrefsUtil;
namespace Records = PlayerProfileRecords;

// The text form of a DateTime with zero ticks, which is how an unset date is saved.
constexpr const char* kZero = "0001-01-01T00:00:00.0000000Z";
// A fixed UTC time, so that every date in these tests is derived from it and none depends on the
// clock.
const DateTime kNow(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Puts the zero date in place of each ZERO marker, which keeps the expected texts below readable.
// The search restarts from the beginning after each replacement and ends because the inserted date
// does not itself contain ZERO.
std::string Expand(std::string text) {
    for (std::size_t at; (at = text.find("ZERO")) != std::string::npos;) text.replace(at, 4, kZero);
    return text;
}

// Writes a record on one line with enums as names, the form the expected texts use.
std::string Compact(const auto& record) {
    return Engine::Json::Dump(Engine::Json::Write(record, {.enumsAsNames = true}));
}

class ProfileRecordsTest : public StorageTests::StorageWorld {
protected:
    void SetUp() override {
        // The base class sets up first and is torn down last, so the preference store here lives
        // within the storage world.
        StorageWorld::SetUp();
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(File("prefs.json")));
    }
    void TearDown() override {
        // The hooks are static, and tests install lambdas that capture locals by reference. Left
        // in place, they would refer to variables of a finished test.
        Records::StartPackage::SetDerivedStateHook({});
        Records::QuarnStash::SetIsMaxTierHook({});
        UserSettings::SetHooks({});
        Engine::PreferenceStore::SetCurrent(nullptr);
        StorageWorld::TearDown();
    }
};

TEST_F(ProfileRecordsTest, FreshRecordsWriteEveryMemberInOrderWithTheirDefaults) {
    // One empty card-pack slot. A fresh inventory always holds four of them, so this text is
    // inserted four times below.
    const std::string slot =
        R"({"hasCardPack":false,"isQueued":false,"queueIndex":0,"packId":"Undefined","zone":"NewZealand",)"
        R"("unlockTime":"ZERO","timeToUnlock":"00:00:00","isOpening":false})";
    // Calculated members such as isUnlocked and canClaimReward are written as well, and are false
    // here because no hook is installed. Optional members with no value, such as the claimed
    // level-up rewards and the current daily deals, do not appear at all.
    const std::string profile =
        R"({"trackStatistics":{},"inventory":{"version":0,"fuel":[],"carParts":[],"carsData":[],)"
        R"("wallet":{"gold":0,"gems":0,"podiumPoints":0},"cardPackSlots":[)" +
        slot + "," + slot + "," + slot + "," + slot +
        R"(],"hasBoughtWelcomePack":false,"boughtZoneOffers":[],"numOfferPurchases":{},"hasBoughtGems":false,)"
        R"("hasBoughtIap":false,"unlockedAvatars":[],"newAvatars":[],"equippedAvatar":"Invalid",)"
        R"("numFreeAvatarSpins":0},"quarnStash":{"hasSeenIntro":false,"tierIndex":0,"tokens":0,)"
        R"("becameFullTime":"ZERO","isMaxTier":false},"bonusCards":{"collectedCardTypes":{}},)"
        R"("startPackage":{"numClaimedRewards":0,"lastClaimedDateUtc":"ZERO","offerActivatedDateUtc":"ZERO",)"
        R"("hasUnlockedSecondStreak":false,"dontShowAgain":false,"lastShownDateUtc":"ZERO","isUnlocked":false,)"
        R"("canClaimReward":false,"shouldShowBuyOffer":false,"isBuyOfferActive":false,"isTimeToShowPopup":false,)"
        R"("isLastChance":false},"winStreak":0,"loseStreak":0,"lastLosingStreakWhenClaimingCardPack":0,)"
        R"("zoneWinLoseStreaks":{},"longestWinStreak":0,"longestLoseStreak":0,"heavyImpactCount":0,)"
        R"("respawnCount":0,"lastReceivedLootBoxListIndex":-1,"trophyCountPerZone":[],)"
        R"("lastReceivedCarCardIndexFromPodiumboxList":-1,"totalCoinsEarned":0,"tutorialProgress":"None",)"
        R"("completedLooseTutorialSteps":{},"completedMenuTutorialSteps":{},"unlockedZone":"NewZealand",)"
        R"("lastPlayedZone":"NewZealand","lastPlayedTrack":"","numCompletedRacesWhenWelcomeOfferFirstShown":0,)"
        R"("numCompletedRacesWhenWelcomeOfferLastShown":0,"welcomeOfferStartTime":{"dateTime":"ZERO"},)"
        R"("firstInstallDateUTC":{"dateTime":"ZERO"},"totalRacesFinished":0,"totalCardPacksOpened":0,)"
        R"("bronzeCarPacksOpened":0,"silverCarPacksOpened":0,"goldCarPacksOpened":0,"platinumCarPacksOpened":0,)"
        R"("currentSessionNumber":0,"numSessionsWhenQuarnRichesEnded":0,"zoneOfferStartTimes":[],)"
        R"("offerStartTimes":{},"claimedNotifications":[],"escalatingDailyRewards":{"claimedFreeCoins":false,)"
        R"("numClaimedAdRewards":0,"startTime":{"dateTime":"ZERO"}},"zoneUnlock":{"lastShown":"NewZealand",)"
        R"("isNewZoneUnlocked":false},"playerProgression":{"level":0,"totalXp":0},)"
        R"("botDifficultyRaceStatistics":{"playerSkill":0.0,"hasMadeIapRecently":false,"lastRaceTotalPower":0,)"
        R"("racesLeftWithReducedBots":0},"dailyDeals":{"endTime":{"dateTime":"ZERO"},"isActive":false}})";
    EXPECT_EQ(Compact(ProfileData()), Expand(profile));

    // The lineups and seenPopupForNewCars have no value in a plain UserSettings, so they are
    // missing from this text; DefaultSettings fills them in.
    const std::string settings =
        R"({"version":1,"hasAgreedToTermsOfService":false,"hasShownLoginPopup":false,"controlSettings":)"
        R"({"showInputVisualizer":true,"showVirtualStick":true,"inverseXAxis":false,"inverseYAxis":false,)"
        R"("vstickSize":1.0,"vstickSensitivity":5.2,"controlType":"Default"},"audioSettings":{"masterVolume":1.0,)"
        R"("sfxVolume":0.7,"menuMusicVolume":1.0,"raceMusicVolume":1.0},"timeAtClaimedFreePackOffer":"ZERO",)"
        R"("nrOfClaimedFreePackOffers":0,"currentLineupIndex":0,"language":"","graphicQualityValue":2,)"
        R"("haveSeenRateUsPopup":false,"cardPackSpeedUpAdsSeenToday":0,"lastCardPackSpeedUpAdRefillDate":"ZERO",)"
        R"("dateShowWatchAdSpeedUpAgain":"ZERO","dontShowPackQueueFullSinceDate":"ZERO"})";
    EXPECT_EQ(Compact(UserSettings()), Expand(settings));

    // The best time starts at the largest float, so any finished race is faster.
    EXPECT_EQ(Compact(Records::TrackStatistics()),
              R"({"numStartedRaces":0,"numCompletedRaces":0,"numWonRaces":0,"weightedLostRaces":0,)"
              R"("bestTime":3.4028235e+38})");
    // -1 stands for no race number; 0 remains usable as a real one.
    EXPECT_EQ(Compact(Records::CarCustomizationData().raceNumber), "-1");
}

// A default record differs from a default-constructed one: it owns the first car, starts at level
// 1 and has an empty list of claimed rewards where the plain record has none.
TEST_F(ProfileRecordsTest, DefaultRecordsHoldTheStartingCarAndFiveLineups) {
    const ProfileData profile = ProfileData::DefaultProfile();
    ASSERT_EQ(profile.inventory.carsData.size(), 1u);
    EXPECT_EQ(Compact(profile.inventory.carsData[0]), R"({"carName":"Falcon","amount":1,"level":1})");
    EXPECT_EQ(Compact(profile.playerProgression), R"({"level":1,"totalXp":0,"claimedLevelUpRewards":[]})");

    const UserSettings settings = UserSettings::DefaultSettings();
    EXPECT_EQ(settings.seenPopupForNewCars, "Falcon");
    ASSERT_TRUE(settings.lineups.has_value());
    ASSERT_EQ(settings.lineups->size(), 5u);
    // Two dereferences are needed because both the list and each lineup in it are optional.
    EXPECT_EQ(Compact(*(*settings.lineups)[0]),
              R"({"engine":"Starter Engine","sponsor":"Starter Sponsor","glass":"Starter Glass",)"
              R"("paint":"Starter White","wheels":"Starter Wheels","body":"Starter Body","fuel":"LowTest",)"
              R"("car":"Falcon","isUnlocked":true})");
    std::vector<bool> unlocked;
    for (const auto& lineup : *settings.lineups) unlocked.push_back(lineup->isUnlocked);
    // All five lineups exist from the start, but only the first three are open.
    EXPECT_EQ(unlocked, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(ProfileRecordsTest, FilledRecordsRoundTripUnchanged) {
    // Makes the calculated isUnlocked true once a reward has been claimed. With the 2 claimed
    // below the saved text must contain true, although the record stores no such value itself.
    Records::StartPackage::SetDerivedStateHook([](const Records::StartPackage& p) {
        return Records::StartPackage::DerivedState{.isUnlocked = p.numClaimedRewards > 0};
    });
    ProfileData profile = ProfileData::DefaultProfile();
    // The five numbers all differ, so two members swapped on the way through would show, and 61.25
    // is exact as a float.
    profile.trackStatistics["Zone1_Track2"] = {3, 2, 1, 4, 61.25f};
    profile.inventory.fuel.push_back({FuelType::Juice, 3});
    profile.inventory.carParts.push_back({"Turbo V8", CarPartType::Engine, 5, 2});
    profile.inventory.cardPackSlots[1] =
        Records::CardPackSlot::NewSlot("GoldPack", CardPackId::GoldPack, TimeSpan::FromHours(8), Zone::Spain);
    profile.inventory.cardPackSlots[1].setIsOpening(true);
    // unlockTime is set by hand so that the date written is a fixed one.
    profile.inventory.cardPackSlots[1].unlockTime = kNow;
    profile.inventory.numOfferPurchases["QuarnRiches1"] = 2;
    profile.inventory.unlockedAvatars = {AvatarId::Viking, AvatarId::Alien};
    profile.inventory.equippedAvatar = AvatarId::Viking;
    profile.inventory.wallet.gold = 1500;
    profile.quarnStash.tokens = 12;
    profile.bonusCards.collectedCardTypes[Records::CardType::CarPart] = 4;
    profile.startPackage.numClaimedRewards = 2;
    // A losing run is stored as a negative number, so the sign must survive the round trip too.
    profile.zoneWinLoseStreaks[Zone::Japan] = -3;
    profile.trophyCountPerZone = {40, 12};
    profile.tutorialProgress = Records::Step::TutorialComplete;
    profile.completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = true;
    profile.completedMenuTutorialSteps[Records::Step::GoToFuel_part2] = true;
    profile.firstInstallDateUTC = kNow;
    profile.offerStartTimes["WelcomeOffer"] = kNow;
    profile.claimedNotifications = {"launch_gift"};
    profile.botDifficultyRaceStatistics.EnsureRecordingEntryExists(Zone::France).raceResults = {1, 4, 2};
    profile.botDifficultyRaceStatistics.playerSkill = 0.75f;
    profile.dailyDeals.currentDeals.emplace(1);
    (*profile.dailyDeals.currentDeals)[0].partName = "Racing Glass";
    // This member lives only in memory: its name must not appear in the text, and the record read
    // back has the default TimeSpan.
    profile.lostFocusTime = TimeSpan::FromSeconds(9);

    const std::string text = Engine::Json::ToPretty(profile);
    EXPECT_EQ(text.find("lostFocusTime"), std::string::npos);
    EXPECT_NE(text.find(R"("isUnlocked": true)"), std::string::npos) << "written-only member from the hook";
    EXPECT_NE(text.find(R"("zone": "Spain")"), std::string::npos);
    EXPECT_NE(text.find(R"("Japan": -3)"), std::string::npos);
    ProfileData read;
    ASSERT_TRUE(Engine::Json::FromString(text, read));
    // Writing the record again and comparing texts covers every saved member at once. The hook is
    // still installed, so the calculated members come out the same both times.
    EXPECT_EQ(Engine::Json::ToPretty(read), text);
    EXPECT_TRUE(read.inventory.cardPackSlots[1].isOpening());
    EXPECT_EQ(read.lostFocusTime, TimeSpan());

    UserSettings settings = UserSettings::DefaultSettings();
    // The setter stores the choice in graphicQualityValue, where LOW is 1; that number is what
    // gets saved.
    settings.setGraphicQuality(UserSettings::GraphicQuality::LOW);
    settings.controlSettings.controlType = UserSettings::ControlType::LeftHanded;
    settings.language = "sv";
    settings.currentLineupIndex = 2;
    settings.dontShowPackQueueFullSinceDate = kNow;
    const std::string settingsText = Engine::Json::ToPretty(settings);
    // The closing quote is part of the search, since graphicQuality alone would also match
    // graphicQualityValue, which must be there.
    EXPECT_EQ(settingsText.find("graphicQuality\""), std::string::npos);
    EXPECT_EQ(settingsText.find("OnChangeControlType"), std::string::npos);
    UserSettings readSettings;
    ASSERT_TRUE(Engine::Json::FromString(settingsText, readSettings));
    EXPECT_EQ(Engine::Json::ToPretty(readSettings), settingsText);
    EXPECT_EQ(readSettings.graphicQualityValue, 1);
}

TEST_F(ProfileRecordsTest, OlderFilesKeepDefaultsAndUnknownMembersAreIgnored) {
    ProfileData profile;
    // Members that are absent keep their defaults, and unknown ones are skipped at the top level
    // and inside the inventory. isUnlocked belongs to the start package, so at this level it is
    // unknown as well.
    ASSERT_TRUE(Engine::Json::FromString(
        R"({"winStreak": 4, "someRetiredMember": [1, 2], "inventory": {"equippedAvatar": 19, "oldFlag": true},
            "unlockedZone": 2, "tutorialProgress": "GarageIntro", "isUnlocked": true})",
        profile));
    EXPECT_EQ(profile.winStreak, 4);
    // The default of -1 survives, so a missing member is not reset to 0.
    EXPECT_EQ(profile.lastReceivedLootBoxListIndex, -1);
    EXPECT_TRUE(profile.trophyCountPerZone.empty());
    EXPECT_EQ(profile.inventory.equippedAvatar, AvatarId::Artemis) << "enum numbers are read too";
    // The inventory object is present but has no slot list, and the four default slots stay.
    EXPECT_EQ(profile.inventory.cardPackSlots.size(), 4u);
    // Zones may be given as numbers too: 2 is Spain.
    EXPECT_EQ(profile.unlockedZone, Zone::Spain);
    EXPECT_EQ(profile.tutorialProgress, Records::Step::GarageIntro);

    UserSettings settings;
    ASSERT_TRUE(Engine::Json::FromString(
        R"({"hasAgreedToTermsOfService": true, "graphicQuality": 0, "controlSettings": {"inverseYAxis": true}})",
        settings));
    EXPECT_TRUE(settings.hasAgreedToTermsOfService);
    // The file holds graphicQuality, which is not a saved member, so its 0 is ignored and the
    // default 2 remains.
    EXPECT_EQ(settings.graphicQualityValue, 2);
    EXPECT_TRUE(settings.controlSettings.inverseYAxis);
    EXPECT_FLOAT_EQ(settings.controlSettings.vstickSensitivity, 5.2f);
    // No lineups in the file leaves the optional empty; the five default lineups are not created
    // by reading.
    EXPECT_FALSE(settings.lineups.has_value());
}

TEST_F(ProfileRecordsTest, UpdateOldOffersMovesOlderOfferMembers) {
    ProfileData profile;
    profile.welcomeOfferStartTime = kNow;
    profile.inventory.hasBoughtWelcomePack = true;
    // The older list is indexed by zone number: entry 1 is one day after kNow, entry 2 two days
    // and entry 3 three. Entry 0 is unset.
    profile.zoneOfferStartTimes = {DateTime(0), kNow + TimeSpan::FromDays(1), kNow + TimeSpan::FromDays(2),
                                   kNow + TimeSpan::FromDays(3)};
    profile.inventory.boughtZoneOffers = {Zone::Spain};
    // Each item pairs an offer's new key with its zone number. Zone 7 lies past the four stored
    // times, to cover a list shorter than the set of zones.
    const std::vector<ProfileData::ZoneOfferItem> items = {
        {"JapanOfferItem", 1}, {"SpainOfferItem", 2}, {"FranceOfferItem", 3}, {"USAOfferItem", 7}};
    // Times and purchases move into maps keyed by offer name, and the old members are then cleared
    // so that a second run finds nothing to move.
    profile.UpdateOldOffers(items);

    EXPECT_EQ(profile.GetOfferStartTime("WelcomeOffer"), kNow);
    EXPECT_EQ(profile.welcomeOfferStartTime.dateTime.Ticks(), 0);
    // The old flag for the welcome pack becomes a purchase count of 1.
    EXPECT_EQ(profile.inventory.GetNumOfferPurchases("WelcomeOffer"), 1);
    EXPECT_FALSE(profile.inventory.hasBoughtWelcomePack);
    EXPECT_EQ(profile.GetOfferStartTime("JapanOfferItem"), kNow + TimeSpan::FromDays(1));
    EXPECT_EQ(profile.GetOfferStartTime("FranceOfferItem"), kNow + TimeSpan::FromDays(3));
    EXPECT_EQ(profile.GetOfferStartTime("USAOfferItem").Ticks(), 0) << "zone beyond the stored times";
    // The welcome offer, Japan, Spain and France. The USA offer gets no entry, and asking for its
    // time above did not add one.
    EXPECT_EQ(profile.offerStartTimes.size(), 4u);
    // Spain was in the list of bought zone offers, so it counts one purchase; Japan was not and
    // stays at 0.
    EXPECT_EQ(profile.inventory.GetNumOfferPurchases("SpainOfferItem"), 1);
    EXPECT_EQ(profile.inventory.GetNumOfferPurchases("JapanOfferItem"), 0);
    EXPECT_TRUE(profile.zoneOfferStartTimes.empty());
}

TEST_F(ProfileRecordsTest, OutOfRangeLookupsLogAndGiveNothing) {
    ProfileData profile;
    // Valid slots are 0 to 3, so 4 is the first index past the end. Bad indices on either side
    // give a null pointer rather than a failure.
    EXPECT_EQ(profile.inventory.GetCardPackSlot(4), nullptr);
    EXPECT_EQ(profile.inventory.GetCardPackSlot(-1), nullptr);
    EXPECT_NE(profile.inventory.GetCardPackSlot(3), nullptr);
    // A fresh profile has no list of deals, so even index 0 finds nothing.
    EXPECT_EQ(profile.GetDailyDeal(0), nullptr);
    UserSettings settings = UserSettings::DefaultSettings();
    // With five lineups the last valid index is 4.
    settings.currentLineupIndex = 5;
    EXPECT_EQ(settings.CurrentLineup(), nullptr);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "No lineup 5"));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "No card-pack slot 4"));

    // An empty lineup slot in a saved file stays empty through a load and a save.
    UserSettings withGap;
    // The second lineup is null in the file. It must keep its place, because currentLineupIndex
    // counts by position and dropping it would shift those behind it.
    ASSERT_TRUE(Engine::Json::FromString(R"({"lineups": [{"car": "Falcon"}, null], "currentLineupIndex": 1})",
                                         withGap)
                    .ok);
    ASSERT_EQ(withGap.lineups->size(), 2u);
    EXPECT_FALSE((*withGap.lineups)[1].has_value());
    // Index 1 is within the list here, but the slot has no lineup, which is logged with its own
    // message.
    EXPECT_EQ(withGap.CurrentLineup(), nullptr);
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Lineup 1 is empty"));
    const std::string saved = Compact(withGap);
    // The gap is written back as null at the end of the list, not left out.
    EXPECT_NE(saved.find(R"(,null])"), std::string::npos) << saved;
    UserSettings reloaded;
    ASSERT_TRUE(Engine::Json::FromString(saved, reloaded).ok);
    EXPECT_FALSE((*reloaded.lineups)[1].has_value());
}

TEST_F(ProfileRecordsTest, SettingsOperations) {
    int saves = 0;
    std::vector<UserSettings::ControlType> handed;
    // The hooks record what the settings pass on: each control type handed over and the number of
    // saves.
    UserSettings::SetHooks({.setInputControlType = [&](UserSettings::ControlType t) { handed.push_back(t); },
                            .selectLanguage = {},
                            .saveSettings = [&] { ++saves; }});
    UserSettings settings;
    // Car names in the comma-separated list are compared without regard to case, so DELTA matches
    // Delta.
    settings.seenPopupForNewCars = "Falcon,DELTA";
    EXPECT_TRUE(settings.HasSeenPopupForCar(CarName::Delta));
    EXPECT_FALSE(settings.HasSeenPopupForCar(CarName::Capri));
    // With no list at all, marking Capri first starts from the default Falcon and then appends,
    // giving "Falcon,Capri".
    settings.seenPopupForNewCars.reset();
    settings.SetSeenPopupForCar(CarName::Capri);
    settings.SetSeenPopupForCar(CarName::Capri);
    EXPECT_EQ(settings.seenPopupForNewCars, "Falcon,Capri");
    // The second call finds Capri already listed, so it neither adds it again nor saves.
    EXPECT_EQ(saves, 1);

    int raised = 0;
    settings.OnChangeControlType.Add(Callback<>(this, "raised", [&] { ++raised; }));
    // One call stores the type, hands it to the input hook and raises the event once.
    settings.SetControlType(UserSettings::ControlType::ButtonSteering);
    EXPECT_EQ(settings.controlSettings.controlType, UserSettings::ControlType::ButtonSteering);
    EXPECT_EQ(handed, (std::vector<UserSettings::ControlType>{UserSettings::ControlType::ButtonSteering}));
    EXPECT_EQ(raised, 1);
    // Listeners are tied to one object, so copying the settings must not copy them, or a copy
    // would notify them as well.
    EXPECT_EQ(UserSettings(settings).OnChangeControlType.Count(), 0u) << "a copy has no listeners";

    // Quality 1 is the low level with the performance keyword; anything else, damaged values too,
    // is the baseline.
    const std::vector<std::string> names = Engine::QualitySettings::names();
    Engine::QualitySettings::SetNames({"LowQuality", "Baseline"});
    // Value 1 comes first so that the following 2 has to switch the keyword off again and not
    // merely leave it off.
    for (int value : {1, 2, 0, 3}) {
        settings.graphicQualityValue = value;
        settings.ApplyQualitySettings();
        EXPECT_EQ(Engine::QualitySettings::currentName(), value == 1 ? "LowQuality" : "Baseline") << value;
        EXPECT_EQ(Engine::Shader::IsKeywordEnabled("PERFORMANCEMODE_ON"), value == 1) << value;
    }
    Engine::QualitySettings::SetNames(names);
}

// The saved "last shown" date of the start package reaches the preference store only when the
// record is adopted, not when a downloaded copy is merely parsed.
TEST_F(ProfileRecordsTest, StartPackagePreferenceIsWrittenOnlyWhenTheRecordIsAdopted) {
    const std::string key = Records::StartPackageLastShown::preferenceKey;
    SetServerTime(kNow);
    auto local = std::make_unique<PlayerProfileStorageObject>();
    local->value = std::make_unique<ProfileData>();
    // The local copy was uploaded two hours ago, which lies between the two downloaded copies
    // below, at three hours and one hour.
    local->lastUpload = kNow - TimeSpan::FromHours(2);

    // Builds a downloaded copy with the given upload time and shown date. The date is taken from
    // the preference store when the record is written, so the key is set just before writing and
    // deleted just after. From then on a key in the store can only come from adopting a record.
    auto downloadedAt = [&](DateTime stamp, DateTime shown) {
        auto copy = std::make_unique<PlayerProfileStorageObject>();
        copy->value = std::make_unique<ProfileData>();
        copy->lastUpload = stamp;
        PrefsUtil::SetDateTime(key, shown);
        std::string text = Engine::Json::ToPretty(*copy);
        Engine::PlayerPrefs::DeleteKey(key);
        return PlayerProfileStorageObject::Deserialize<PlayerProfileStorageObject>(text);
    };

    // Three hours old against two for the local copy, so the merge turns it down.
    auto older = downloadedAt(kNow - TimeSpan::FromHours(3), kNow - TimeSpan::FromDays(5));
    ASSERT_NE(older, nullptr);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(key)) << "parsing alone writes nothing";
    EXPECT_FALSE(local->SynchronizeWithDownloadedData(older.get()));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(key)) << "a discarded copy writes nothing";

    // One hour old and so newer than the local copy: it is accepted, and the date it carries, one
    // day before kNow, lands in the store.
    auto newer = downloadedAt(kNow - TimeSpan::FromHours(1), kNow - TimeSpan::FromDays(1));
    EXPECT_TRUE(local->SynchronizeWithDownloadedData(newer.get()));
    EXPECT_EQ(PrefsUtil::GetDateTime(key).Ticks(), (kNow - TimeSpan::FromDays(1)).Ticks());

    // Loading the file adopts it too.
    PrefsUtil::SetDateTime(key, kNow - TimeSpan::FromDays(2));
    // The save picks up the date from the store, two days before kNow. The key is then deleted, so
    // the value found after loading must come from the file.
    local->Save(false);
    Engine::PlayerPrefs::DeleteKey(key);
    auto loaded = PlayerProfileStorageObject::LoadFrom(local->path());
    EXPECT_EQ(PrefsUtil::GetDateTime(key).Ticks(), (kNow - TimeSpan::FromDays(2)).Ticks());
}

TEST_F(ProfileRecordsTest, StorageClassesSaveLoadAndMerge) {
    EXPECT_EQ(std::string(PlayerProfileStorageObject::oldFileName), "player_profile.json");
    EXPECT_EQ(std::string(UserSettingsStorageObject::oldFileName), "user_settings.json");

    StorageObjectBase::LoadStatus status{};
    // A new object is created just to get the standard path. With no file there yet, loading
    // reports Missing but still returns a usable object.
    auto profile = PlayerProfileStorageObject::LoadFrom(PlayerProfileStorageObject().path(), &status);
    EXPECT_EQ(status, StorageObjectBase::LoadStatus::Missing);
    EXPECT_EQ(profile->value->inventory.carsData.size(), 1u) << "a first start uses the default profile";
    profile->value->inventory.wallet.gems = 25;
    // Saving with true marks the object as needing an upload, and the mark is stored in the file:
    // the object loaded below still has it.
    profile->Save(true);
    EXPECT_EQ(File(PlayerProfileStorageObject::fileName), std::filesystem::path(profile->path()));

    auto settings = UserSettingsStorageObject::LoadFrom(UserSettingsStorageObject().path(), &status);
    ASSERT_TRUE(settings->value->lineups.has_value());
    settings->value->language = "fr";
    settings->Save(true);
    EXPECT_EQ(File(UserSettingsStorageObject::fileName), std::filesystem::path(settings->path()));

    // Reading from the same path now reports Loaded and brings back the 25 gems.
    auto profileAgain = PlayerProfileStorageObject::LoadFrom(profile->path(), &status);
    EXPECT_EQ(status, StorageObjectBase::LoadStatus::Loaded);
    EXPECT_EQ(profileAgain->value->inventory.wallet.gems, 25);
    EXPECT_TRUE(profileAgain->needsUpload);
    auto settingsAgain = UserSettingsStorageObject::LoadFrom(settings->path(), &status);
    EXPECT_EQ(settingsAgain->value->language, "fr");

    // A newer server copy of the settings replaces the local one; a copy of the other kind is refused.
    SetServerTime(kNow);
    // The server copy carries another language, an id and an upload time one minute before the
    // server time. It goes through text and back, as a download would.
    auto server = std::make_unique<UserSettingsStorageObject>();
    server->value = std::make_unique<UserSettings>(UserSettings::DefaultSettings());
    server->value->language = "ja";
    server->id = 9;
    server->lastUpload = kNow - TimeSpan::FromMinutes(1);
    auto parsed =
        UserSettingsStorageObject::Deserialize<UserSettingsStorageObject>(Engine::Json::ToPretty(*server));
    ASSERT_NE(parsed, nullptr);
    // The profile is offered to the settings first; being refused, it must leave them unchanged
    // for the real merge that follows.
    EXPECT_FALSE(settingsAgain->SynchronizeWithDownloadedData(profileAgain.get()));
    EXPECT_TRUE(settingsAgain->SynchronizeWithDownloadedData(parsed.get()));
    EXPECT_EQ(settingsAgain->value->language, "ja");
    // The merge takes over the server's id along with the value, and clears the upload mark
    // because both sides now agree.
    EXPECT_EQ(settingsAgain->id, 9);
    EXPECT_FALSE(settingsAgain->needsUpload);
    // Loading the file again gives the new language without a Save here, so the merge itself
    // writes the result to disk.
    EXPECT_EQ(UserSettingsStorageObject::LoadFrom(settings->path())->value->language, "ja");
}

}  // namespace
}  // namespace Pellucor::Quarnvane
