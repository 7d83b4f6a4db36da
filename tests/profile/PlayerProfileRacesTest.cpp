// Race results raised on the real race channels (statistics, streaks, best times), and the trophy
// counts per zone with the zones they unlock, on the shipped race-reward table and track list.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "core/variables/StringVariable.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "online/RemoteRaceRewards.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackList.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "race/car/CarController.h"
#include "race/events/RaceFinishedEventChannel.h"

namespace ProfileTests {
namespace {

// Raises race starts and finishes on the real channels and checks the statistics the profile
// derives from them, then checks trophy counts and the zones they unlock. For races, the links
// handed to the profile supply the game mode, the result of a car and a sink for reported results;
// each is read when an event arrives, so a test steers a race by changing the members first. For
// trophies, the tests edit rows of the reward table to set maximums and requirements and then
// apply changes. Both groups use ForgetSaves to see which call saved.
constexpr const char* kSpainTrack = "Zone3_Spain_01";

class PlayerProfileRacesTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        DVAssets::TrackName()->SetValue(kSpainTrack);
        track = DVAssets::TrackList()->GetTrackInfoFromSceneName(kSpainTrack).value();
        // The variable receives the address of the member, which is why the track is not a local
        // of this method.
        DVAssets::CurrentTrack()->SetValue(&track);
        car = Engine::GameObject::Create("Player")->AddComponent<Game::CarController>();
        PlayerProfile::Links links;
        links.gameMode = [this] { return mode; };
        links.raceResultOf = [this](Game::CarController* c) {
            // Only the test's own car has a result; another car gets an empty one.
            return c == car ? result : std::optional<PlayerProfile::RaceResult>();
        };
        links.registerRaceResult = [this](Zone zone, int place, FuelType fuel) {
            reported.emplace_back(zone, place, fuel);
        };
        PlayerProfile::SetLinks(std::move(links));
    }

    // Starts and finishes one race on the track in the given place and time.
    void Race(int place, float time = 60.0f) {
        // The start is raised first and the result is set before the finish, because the profile
        // asks for it while handling that event.
        DVAssets::RaceStartedChannel()->RaiseEvent();
        result = PlayerProfile::RaceResult{place, time};
        DVAssets::RaceFinishedChannel()->RaiseEvent(car, {}, {});
    }
    // Throws when the track has no entry yet, so call it after a race.
    PlayerProfile::TrackStatistics& Stats() { return data().trackStatistics.at(kSpainTrack); }

    TrackInfo track;
    Game::CarController* car = nullptr;
    std::optional<GameMode> mode = GameMode::Racing;
    std::optional<PlayerProfile::RaceResult> result;
    std::vector<std::tuple<Zone, int, FuelType>> reported;
};

TEST_F(PlayerProfileRacesTest, ALossThenAWinMoveTheStreaksAndTheZoneCounter) {
    ForgetSaves();
    Race(2);
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(Stats().numStartedRaces, 1);
    EXPECT_EQ(Stats().numCompletedRaces, 1);
    EXPECT_EQ(Stats().weightedLostRaces, 1);
    EXPECT_EQ(data().loseStreak, 1);
    EXPECT_EQ(data().winStreak, 0);
    // One signed counter per zone holds both streaks: losses count down from zero, and a win after
    // three losses sets it to 1, not to -2.
    EXPECT_EQ(data().zoneWinLoseStreaks.at(Zone::Spain), -1);
    EXPECT_FALSE(profile->didWinLastRace);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_tuple(Zone::Spain, 2, FuelType::LowTest));

    Race(3);
    Race(4);
    // The losses in places 2, 3 and 4 add 1, 2 and 3, so the sum is 6 where a plain count would be
    // 3.
    EXPECT_EQ(Stats().weightedLostRaces, 1 + 2 + 3);
    EXPECT_EQ(data().GetZoneLoseStreak(Zone::Spain), 3);
    // Set by hand so that the win below can be seen to clear it.
    data().lastLosingStreakWhenClaimingCardPack = 3;
    Race(1, 50.0f);
    EXPECT_EQ(data().zoneWinLoseStreaks.at(Zone::Spain), 1);
    EXPECT_EQ(data().loseStreak, 0);
    EXPECT_EQ(data().winStreak, 1);
    EXPECT_EQ(data().longestLoseStreak, 3);
    EXPECT_EQ(data().longestWinStreak, 1);
    EXPECT_EQ(data().lastLosingStreakWhenClaimingCardPack, 0);
    EXPECT_TRUE(profile->didWinLastRace);
    EXPECT_EQ(profile->GetNumWonRaces(), 1);
    EXPECT_EQ(profile->GetNumAttemptsOnTrack(kSpainTrack), 4);
    // Counts starts and not distinct tracks: four races on one track give 4.
    EXPECT_EQ(data().GetNumberOfTracksStartedForZone(Zone::Spain), 4);
    EXPECT_EQ(data().GetNumberOfTracksStartedForZone(Zone::Japan), 0);
}

TEST_F(PlayerProfileRacesTest, BestTimesAndTheTutorialAndPracticeExceptions) {
    Race(3, 70.0f);
    EXPECT_EQ(Stats().bestTime, 70.0f) << "a first finish always sets the best time";
    Race(3, 70.0f);
    Race(3, 75.0f);
    EXPECT_EQ(Stats().bestTime, 70.0f);

    // Practice starts are not counted as started; its finish still counts.
    mode = GameMode::Practice;
    Race(1, 40.0f);
    // Still 3 from the races before; the practice finish nevertheless set the new best time.
    EXPECT_EQ(Stats().numStartedRaces, 3);
    EXPECT_EQ(Stats().bestTime, 40.0f);

    // The tutorial counts a completed race and reports it, but records no outcome.
    mode = GameMode::Tutorial;
    const int streak = data().winStreak;
    Race(1, 10.0f);
    // Three races, one practice and one tutorial finish make 5. The tutorial's 10 seconds would
    // beat 40 but are not recorded.
    EXPECT_EQ(Stats().numCompletedRaces, 5);
    EXPECT_EQ(Stats().numWonRaces, 1);
    EXPECT_EQ(Stats().bestTime, 40.0f);
    EXPECT_EQ(data().winStreak, streak);
    EXPECT_EQ(reported.size(), 5u);

    // A finish without race progress creates nothing more than the entry.
    result.reset();
    // Raised directly because Race would fill in a result again.
    DVAssets::RaceFinishedChannel()->RaiseEvent(car, {}, {});
    EXPECT_EQ(Stats().numCompletedRaces, 5);
}

TEST_F(PlayerProfileRacesTest, TrackSearchesTakeTheFirstStrictlyGreatestAndSkipDebugProgress) {
    EXPECT_EQ(profile->GetMostPlayedTrack(), "");
    data().trackStatistics["debugProgress"].numCompletedRaces = 50;
    EXPECT_EQ(profile->GetMostPlayedTrack(), "");
    data().trackStatistics["A"].numCompletedRaces = 5;
    data().trackStatistics["B"].numCompletedRaces = 5;
    data().trackStatistics["B"].numWonRaces = 2;
    data().trackStatistics["A"].weightedLostRaces = 1;
    // A and B both have 5, and an equal count does not replace the one found first. The 50 of
    // debugProgress are passed over.
    EXPECT_EQ(profile->GetMostPlayedTrack(), "A");
    EXPECT_EQ(profile->GetBestPerformingTrack(), "B");
    EXPECT_EQ(profile->GetWorstPerformingTrack(), "A");
    // The total does include debugProgress: 50 + 5 + 5 = 60.
    EXPECT_EQ(profile->GetNumCompletedRaces(), 60);
}

class PlayerProfileTrophiesTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        table = DVAssets::RaceCostsAndRewards();
        ASSERT_NE(table, nullptr);
        trophyChanges = Count(DVAssets::TrophiesChangedEventChannel());
    }
    // Uses the zone's number as the row index, so the table must still have that row.
    RemoteRaceRewards::ZoneRewardData& Row(Zone zone) { return table->zones[static_cast<size_t>(zone)]; }

    RemoteRaceRewards* table = nullptr;
    std::shared_ptr<int> trophyChanges;
};

TEST_F(PlayerProfileTrophiesTest, ChangesGrowTheArrayAndStayWithinZeroAndTheZoneMaximum) {
    Row(Zone::Spain).maxTrophies = 25;
    ForgetSaves();
    profile->ApplyTrophyChange(30, Zone::Spain);
    // Spain has index 2, so the array grows to three entries, and 30 is cut to the maximum of 25.
    EXPECT_EQ(data().trophyCountPerZone, (std::vector<int>{0, 0, 25}));
    EXPECT_TRUE(ProfileSaved());
    EXPECT_EQ(*trophyChanges, 1);

    data().trophyCountPerZone = {12};
    profile->ApplyTrophyChange(-20, Zone::NewZealand);
    // 12 - 20 would be -8, and the count stops at 0.
    EXPECT_EQ(data().trophyCountPerZone[0], 0);

    // The table lowered a maximum: reading the count lowers it and saves.
    data().trophyCountPerZone = {0, 300};
    Row(Zone::Japan).maxTrophies = 250;
    ForgetSaves();
    EXPECT_EQ(profile->GetTrophyCountForZone(Zone::Japan), 250);
    EXPECT_EQ(data().trophyCountPerZone[1], 250);
    EXPECT_TRUE(ProfileSaved());
    ForgetSaves();
    // The count now fits its maximum, so reading it again saves nothing. USA lies beyond the
    // stored array and reads as 0.
    EXPECT_EQ(profile->GetTrophyCountForZone(Zone::Japan), 250);
    EXPECT_EQ(profile->GetTrophyCountForZone(Zone::USA), 0);
    EXPECT_FALSE(ProfileSaved());
}

TEST_F(PlayerProfileTrophiesTest, TheTotalUnlocksEveryQualifiedPlayableZoneInOnePass) {
    // High maximums keep the cap from cutting the totals used below.
    for (auto& row : table->zones) row.maxTrophies = 1000;
    Row(Zone::Japan).requiredTrophies = 50;
    Row(Zone::Spain).requiredTrophies = 120;
    Row(Zone::France).requiredTrophies = 500;
    EXPECT_TRUE(profile->IsZoneUnlocked(Zone::NewZealand));
    EXPECT_FALSE(profile->IsZoneUnlocked(Zone::Japan));

    profile->ApplyTrophyChange(40, Zone::NewZealand);
    EXPECT_EQ(data().unlockedZone, Zone::NewZealand);
    // The total becomes 130, which passes 50 and 120 but not 500, so Japan and Spain open in one
    // call.
    profile->ApplyTrophyChange(90, Zone::NewZealand);
    EXPECT_EQ(data().unlockedZone, Zone::Spain);
    EXPECT_TRUE(profile->IsZoneUnlocked(Zone::Japan));

    // A requirement met above the playable zones unlocks nothing beyond them.
    DVAssets::TrackList()->maxPlayableZone = Zone::France;
    // The total of 130 meets all three requirements, so only the playable limit stops the
    // unlocking at France.
    for (Zone zone : {Zone::France, Zone::Australia, Zone::Argentina}) Row(zone).requiredTrophies = 100;
    EXPECT_TRUE(profile->UnlockQualifiedZones());
    EXPECT_EQ(data().unlockedZone, Zone::France);
    // The result tells whether something was unlocked, and a second pass finds nothing new.
    EXPECT_FALSE(profile->UnlockQualifiedZones());
    EXPECT_FALSE(profile->IsZonePlayable(Zone::Australia));
}

TEST_F(PlayerProfileTrophiesTest, AZoneMissingFromTheTableIsUnknownNotZero) {
    table->zones.resize(3);  // Spain is the last zone the table knows
    data().trophyCountPerZone = {0, 0, 0, 40};
    ForgetSaves();
    // France has no row, so its maximum is unknown and the stored 40 is returned uncut.
    EXPECT_EQ(profile->GetTrophyCountForZone(Zone::France), 40);
    EXPECT_FALSE(ProfileSaved());

    profile->ApplyTrophyChange(15, Zone::France);
    // 40 + 15 = 55 is stored without a cap and a warning is logged; the lower limit of 0 still
    // holds below.
    EXPECT_EQ(data().trophyCountPerZone[3], 55);
    EXPECT_FALSE(Warnings().empty());
    profile->ApplyTrophyChange(-100, Zone::France);
    EXPECT_EQ(data().trophyCountPerZone[3], 0);

    // France's requirement is unknown, so a large total never unlocks it.
    profile->ApplyTrophyChange(5000, Zone::France);
    EXPECT_EQ(data().unlockedZone, Zone::Spain);
    EXPECT_FALSE(Errors().empty());
}

TEST_F(PlayerProfileTrophiesTest, DeveloperUnlocksStopAtTheLastZoneAndSave) {
    profile->DEBUG_UnlockNextZone();
    EXPECT_EQ(data().unlockedZone, Zone::Japan);
    profile->DEBUG_UnlockAllZones();
    EXPECT_EQ(data().unlockedZone, Zone::USA);
    ForgetSaves();
    // The last zone is already open, so the zone stays as it is, but the call saves all the same.
    profile->DEBUG_UnlockNextZone();
    EXPECT_EQ(data().unlockedZone, Zone::USA);
    EXPECT_TRUE(ProfileSaved());
}

}  // namespace
}  // namespace ProfileTests
