#pragma once
// The player's saved progress: inventory, wallet, statistics, trophies, tutorial progress, offers,
// level progression and more. Saved as "ProfileData.json" inside PlayerProfileStorageObject; the
// members are written in the order of Fields, and a member missing from a file keeps the default
// given here. The rules that change the fields live with the player profile.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/util/SerializedDateTime.h"
#include "engine/serialization/Json.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "enums/GameEnums.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/records/PlayerProfileRecords.h"
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane {

class ProfileData {
public:
    static constexpr const char* TypeName = "ProfileData";

    using SerializedDateTime = Utils::SerializedDateTime;
    using Step = PlayerProfileRecords::Step;

    struct EscalatingDailyRewards {
        bool claimedFreeCoins = false;  // today's free coins taken
        int numClaimedAdRewards = 0;    // advert rewards taken in the current cycle
        SerializedDateTime startTime;   // start of the current cycle

        template <class V>
        void Fields(V& v) {
            v("claimedFreeCoins", claimedFreeCoins);
            v("numClaimedAdRewards", numClaimedAdRewards, Engine::kNonNegative);
            v("startTime", startTime);
        }
    };

    struct ZoneUnlock {
        Zone lastShown = Zone::NewZealand;  // the last zone whose unlock popup was shown
        bool isNewZoneUnlocked = false;     // the stage select still has to play the animation

        template <class V>
        void Fields(V& v) {
            v("lastShown", lastShown);
            v("isNewZoneUnlocked", isNewZoneUnlocked);
        }
    };

    struct PlayerProgression {
        int level = 0;
        int totalXp = 0;
        // Reward ids "<level>_<reward number>"; absent in a constructed record.
        std::optional<std::vector<std::string>> claimedLevelUpRewards;

        template <class V>
        void Fields(V& v) {
            v("level", level, Engine::kNonNegative);
            v("totalXp", totalXp, Engine::kNonNegative);
            v("claimedLevelUpRewards", claimedLevelUpRewards);
        }
    };

    struct DailyDeals {
        SerializedDateTime endTime;
        // Absent in a constructed record.
        std::optional<std::vector<PlayerProfileRecords::DailyDeal>> currentDeals;
        bool isActive = false;

        template <class V>
        void Fields(V& v) {
            v("endTime", endTime);
            v("currentDeals", currentDeals);
            v("isActive", isActive);
        }
    };

    // A zone-offer store item as UpdateOldOffers needs it: its id and its zone (the item's subType).
    struct ZoneOfferItem {
        std::string id;
        int zone = 0;
    };

    std::map<std::string, PlayerProfileRecords::TrackStatistics> trackStatistics;  // by track scene name
    PlayerProfileRecords::Inventory inventory;
    PlayerProfileRecords::QuarnStash quarnStash;
    PlayerProfileRecords::BonusCards bonusCards;
    PlayerProfileRecords::StartPackage startPackage;
    int winStreak = 0;
    int loseStreak = 0;
    int lastLosingStreakWhenClaimingCardPack = 0;
    std::map<Zone, int> zoneWinLoseStreaks;  // above 0 wins in a row, below 0 losses in a row
    int longestWinStreak = 0;
    int longestLoseStreak = 0;
    int heavyImpactCount = 0;
    int respawnCount = 0;
    int lastReceivedLootBoxListIndex = -1;               // cursor of the race card-pack rotation
    std::vector<int> trophyCountPerZone;                 // indexed by Zone value, grown on demand
    int lastReceivedCarCardIndexFromPodiumboxList = -1;  // kept for older files
    int totalCoinsEarned = 0;
    Step tutorialProgress = Step::None;
    std::map<RaceTutorialSteps, bool> completedLooseTutorialSteps;
    std::map<Step, bool> completedMenuTutorialSteps;
    Zone unlockedZone = Zone::NewZealand;
    Zone lastPlayedZone = Zone::NewZealand;
    std::string lastPlayedTrack;
    int numCompletedRacesWhenWelcomeOfferFirstShown = 0;
    int numCompletedRacesWhenWelcomeOfferLastShown = 0;
    SerializedDateTime welcomeOfferStartTime;  // older form, moved by UpdateOldOffers
    SerializedDateTime firstInstallDateUTC;
    int totalRacesFinished = 0;
    int totalCardPacksOpened = 0;
    int bronzeCarPacksOpened = 0;  // this and the next three: kept for older files
    int silverCarPacksOpened = 0;
    int goldCarPacksOpened = 0;
    int platinumCarPacksOpened = 0;
    Engine::TimeSpan lostFocusTime{};  // not saved
    // Not saved: the record was read from a file written before these counters existed (the file
    // lacks the member). RepairStatisticsFromOldUsers uses and clears them.
    bool savedWithoutRacesFinished = false;
    bool savedWithoutCardPacksOpened = false;
    int currentSessionNumber = 0;
    int numSessionsWhenQuarnRichesEnded = 0;
    std::vector<SerializedDateTime> zoneOfferStartTimes;        // older form, indexed by Zone
    std::map<std::string, SerializedDateTime> offerStartTimes;  // by offer id
    std::vector<std::string> claimedNotifications;
    EscalatingDailyRewards escalatingDailyRewards;
    ZoneUnlock zoneUnlock;
    PlayerProgression playerProgression;
    PlayerProfileRecords::BotDifficultyRaceStatistics botDifficultyRaceStatistics;
    DailyDeals dailyDeals;

    // A new record holding the starting car (Falcon, one card, level 1) at player level 1.
    static ProfileData DefaultProfile();

    // The stored start of an offer; zero ticks when there is none.
    Engine::DateTime GetOfferStartTime(const std::string& offerId) const;
    // Stores the start of an offer, replacing an earlier one. Does not save.
    void SetOfferStartTime(const std::string& offerId, Engine::DateTime startTime);
    // Moves the older offer members (welcome offer start and purchase, zone-offer start times and
    // purchases) into the offer maps, then clears the older start times. zoneOffers are the
    // zone-offer store items in registry order. Does not save.
    void UpdateOldOffers(std::span<const ZoneOfferItem> zoneOffers);
    // The deal at an index of the current set; an index outside the set (or no set) logs an error
    // and gives null.
    const PlayerProfileRecords::DailyDeal* GetDailyDeal(int offerIndex) const;

    // Per-zone streaks: the zone's signed counter read as wins (above 0) or losses (below 0).
    int GetZoneWinStreak(Zone zone) const;
    int GetZoneLoseStreak(Zone zone) const;
    // A win after losses (or a loss after wins) starts the counter again at n. Do not save.
    void IncrementZoneWinStreak(Zone zone, int n);
    void IncrementZoneLoseStreak(Zone zone, int n);
    // Races started on the listed (not skipped) tracks of the zone.
    int GetNumberOfTracksStartedForZone(Zone zone) const;

    // Level-up rewards: a player level L from 2 on brings two, recorded as "<level>_<number>".
    bool HasUnclaimedLevelUpRewards() const;
    // Creates the claimed list when absent (without saving).
    bool HasClaimedLevelUpReward(const std::string& rewardId);
    bool HasClaimedLevelUpReward(int level, int rewardNr);
    // Records the reward unless claimed already or above the player's level. Does not save.
    void MarkLevelUpRewardAsClaimed(int level, int rewardNr);
    static std::string LevelUpRewardId(int level, int rewardNr);

    // Call when the record becomes the player's (loaded, or taken from a download).
    void OnAdopted() { startPackage.AdoptSavedPreferences(); }
    // Called by the storage object with the saved form the record was read from.
    void OnRead(const Engine::JsonValue& saved) {
        savedWithoutRacesFinished = !saved.contains("totalRacesFinished");
        savedWithoutCardPacksOpened = !saved.contains("totalCardPacksOpened");
    }

    template <class V>
    void Fields(V& v) {
        v("trackStatistics", trackStatistics);
        v("inventory", inventory);
        v("quarnStash", quarnStash);
        v("bonusCards", bonusCards);
        v("startPackage", startPackage);
        v("winStreak", winStreak, Engine::kNonNegative);
        v("loseStreak", loseStreak, Engine::kNonNegative);
        v("lastLosingStreakWhenClaimingCardPack", lastLosingStreakWhenClaimingCardPack, Engine::kNonNegative);
        v("zoneWinLoseStreaks", zoneWinLoseStreaks);
        v("longestWinStreak", longestWinStreak, Engine::kNonNegative);
        v("longestLoseStreak", longestLoseStreak, Engine::kNonNegative);
        v("heavyImpactCount", heavyImpactCount, Engine::kNonNegative);
        v("respawnCount", respawnCount, Engine::kNonNegative);
        v("lastReceivedLootBoxListIndex", lastReceivedLootBoxListIndex);
        v("trophyCountPerZone", trophyCountPerZone, Engine::kNonNegative);
        v("lastReceivedCarCardIndexFromPodiumboxList", lastReceivedCarCardIndexFromPodiumboxList);
        v("totalCoinsEarned", totalCoinsEarned, Engine::kNonNegative);
        v("tutorialProgress", tutorialProgress);
        v("completedLooseTutorialSteps", completedLooseTutorialSteps);
        v("completedMenuTutorialSteps", completedMenuTutorialSteps);
        v("unlockedZone", unlockedZone);
        v("lastPlayedZone", lastPlayedZone);
        v("lastPlayedTrack", lastPlayedTrack);
        v("numCompletedRacesWhenWelcomeOfferFirstShown", numCompletedRacesWhenWelcomeOfferFirstShown,
          Engine::kNonNegative);
        v("numCompletedRacesWhenWelcomeOfferLastShown", numCompletedRacesWhenWelcomeOfferLastShown,
          Engine::kNonNegative);
        v("welcomeOfferStartTime", welcomeOfferStartTime);
        v("firstInstallDateUTC", firstInstallDateUTC);
        v("totalRacesFinished", totalRacesFinished, Engine::kNonNegative);
        v("totalCardPacksOpened", totalCardPacksOpened, Engine::kNonNegative);
        v("bronzeCarPacksOpened", bronzeCarPacksOpened, Engine::kNonNegative);
        v("silverCarPacksOpened", silverCarPacksOpened, Engine::kNonNegative);
        v("goldCarPacksOpened", goldCarPacksOpened, Engine::kNonNegative);
        v("platinumCarPacksOpened", platinumCarPacksOpened, Engine::kNonNegative);
        v("currentSessionNumber", currentSessionNumber, Engine::kNonNegative);
        v("numSessionsWhenQuarnRichesEnded", numSessionsWhenQuarnRichesEnded, Engine::kNonNegative);
        v("zoneOfferStartTimes", zoneOfferStartTimes);
        v("offerStartTimes", offerStartTimes);
        v("claimedNotifications", claimedNotifications);
        v("escalatingDailyRewards", escalatingDailyRewards);
        v("zoneUnlock", zoneUnlock);
        v("playerProgression", playerProgression);
        v("botDifficultyRaceStatistics", botDifficultyRaceStatistics);
        v("dailyDeals", dailyDeals);
    }
};

}  // namespace Pellucor::Quarnvane
