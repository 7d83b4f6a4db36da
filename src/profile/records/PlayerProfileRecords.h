#pragma once
// The records held inside the saved progress (ProfileData) and settings (UserSettings): what the
// player owns, the lineups, the card-pack slots, per-track statistics, controls, audio and the
// small state records of the reward track, the bonus cards, the start package, the daily deals
// and the bot difficulty. Each lists its saved members in order with Fields; defaults are the
// values a new record has. The player profile names them as its own nested types.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/EconomyRows.h"
#include "profile/UpgradeCardContents.h"
#include "profile/Wallet.h"
#include "profile/definitions/AvatarId.h"
#include "profile/definitions/CarPart.h"
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane::PlayerProfileRecords {

struct FuelData {
    FuelType fuel = FuelType::LowTest;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("fuel", fuel);
        v("amount", amount, Engine::kNonNegative);
    }
};

struct CarPartData {
    std::optional<std::string> name;  // the part's name
    CarPartType type = CarPartType::Body;
    int amount = 0;  // cards held
    int level = 0;

    // The part definition's lowest and highest level (1 for a starter part, and when the part list
    // has no part of this name and type).
    int GetMinLevel() const;
    int GetMaxLevel() const;
    // The stored level clamped to the definition's levels.
    int GetLevel() const;
    // The name contains "starter" in any letter case.
    bool IsStarterPart() const;
    bool IsLocked() const { return !IsStarterPart() && level <= 0 && amount < 1; }
    // A starter part always; otherwise the stored level at or above the definition's top level
    // (false when the part list has no such part).
    bool IsMaxed() const;
    // The same part: equal name and type.
    bool Equals(const CarPartData& other) const { return name == other.name && type == other.type; }
    std::size_t GetHashCode() const;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("amount", amount, Engine::kNonNegative);
        v("level", level, Engine::kNonNegative);
    }
};

struct CarData {
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 10;

    CarName carName = CarName::Falcon;
    int amount = 0;  // car cards held
    int level = 0;

    int GetMinLevel() const { return kMinLevel; }
    int GetMaxLevel() const { return kMaxLevel; }
    bool IsLocked() const { return level <= 0 && amount < 1; }
    bool IsMaxed() const { return level > kMaxLevel - 1; }

    template <class V>
    void Fields(V& v) {
        v("carName", carName);
        v("amount", amount, Engine::kNonNegative);
        v("level", level, Engine::kNonNegative);
    }
};

// One of the card-pack slots of the main menu.
struct CardPackSlot {
    bool hasCardPack = false;
    bool isQueued = false;            // the slot's timer runs
    int queueIndex = 0;               // place in the opening queue from 1; 0 when not queued
    std::optional<std::string> name;  // the pack's id
    CardPackId packId = CardPackId::Undefined;
    Zone zone = Zone::NewZealand;     // where it was won
    Engine::DateTime unlockTime{};    // when the timer ends
    Engine::TimeSpan timeToUnlock{};  // the timer's length

    // The same flag as isQueued (saved under its own name too).
    bool isOpening() const { return isQueued; }
    void setIsOpening(bool value) { isQueued = value; }

    static CardPackSlot EmptySlot() { return {}; }
    static CardPackSlot NewSlot(const std::string& name, CardPackId packId, Engine::TimeSpan timeToUnlock,
                                Zone zone);

    template <class V>
    void Fields(V& v) {
        v("hasCardPack", hasCardPack);
        v("isQueued", isQueued);
        v("queueIndex", queueIndex, Engine::kNonNegative);
        v("name", name);
        v("packId", packId);
        v("zone", zone);
        v("unlockTime", unlockTime);
        v("timeToUnlock", timeToUnlock);
        v("isOpening", isQueued);
    }
};

// Everything the player holds.
struct Inventory {
    static constexpr int currentVersion = 1;
    static constexpr int numCardPackSlots = 4;

    int version = 0;
    std::vector<FuelData> fuel;
    std::vector<CarPartData> carParts;
    std::vector<CarData> carsData;
    Wallet wallet;
    std::vector<CardPackSlot> cardPackSlots = std::vector<CardPackSlot>(numCardPackSlots);
    bool hasBoughtWelcomePack = false;   // older form of the welcome offer purchase
    std::vector<Zone> boughtZoneOffers;  // older form of the zone offer purchases
    std::map<std::string, int> numOfferPurchases;
    bool hasBoughtGems = false;
    bool hasBoughtIap = false;
    std::vector<AvatarId> unlockedAvatars;
    std::vector<AvatarId> newAvatars;
    AvatarId equippedAvatar = AvatarId::Invalid;
    int numFreeAvatarSpins = 0;

    // Purchases of an offer so far; 0 when none. Does not save.
    int GetNumOfferPurchases(const std::string& offerId) const;
    // Stores the count, replacing an earlier one. Does not save.
    void SetNumOfferPurchases(const std::string& offerId, int count);
    // The slot at index; an index outside the slots logs an error and gives null (a damaged file
    // can hold fewer slots than the game shows).
    CardPackSlot* GetCardPackSlot(int index);
    const CardPackSlot* GetCardPackSlot(int index) const;

    // Held part records that are not starter parts.
    int GetDifferentCarPartCount() const;
    int GetCurrentCountOfDifferentFuelTypes() const { return static_cast<int>(fuel.size()); }
    // Counts the purchase of the zone's offer (the offer's store item id). Does not save.
    void MarkZoneOfferAsPurchased(Zone zone);
    // Both flags set; saves the profile when either was not set before.
    void SetHasBoughtGems();
    // Sets the flag and saves once; the first time also points an open store at the
    // first-purchase gift while that gift has not been bought.
    void SetHasBoughtIap();
    bool IsAvatarUnlocked(AvatarId avatar) const;
    bool IsAvatarNew(AvatarId avatar) const;
    // Adds the avatar to the unlocked and the new ones (each once). Does not save.
    void AddAvatar(AvatarId avatar);
    void MarkAvatarAsSeen(AvatarId avatar);
    // Equips the avatar and announces it (force false). Does not save.
    void EquipAvatar(AvatarId avatar);
    // Adds one avatar not yet unlocked, chosen at random; a warning when none is left. Does not save.
    void AddRandomAvatar();

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("fuel", fuel);
        v("carParts", carParts);
        v("carsData", carsData);
        v("wallet", wallet);
        v("cardPackSlots", cardPackSlots);
        v("hasBoughtWelcomePack", hasBoughtWelcomePack);
        v("boughtZoneOffers", boughtZoneOffers);
        v("numOfferPurchases", numOfferPurchases, Engine::kNonNegative);
        v("hasBoughtGems", hasBoughtGems);
        v("hasBoughtIap", hasBoughtIap);
        v("unlockedAvatars", unlockedAvatars);
        v("newAvatars", newAvatars);
        v("equippedAvatar", equippedAvatar);
        v("numFreeAvatarSpins", numFreeAvatarSpins, Engine::kNonNegative);
    }
};

// The equipped parts, fuel and car of one lineup.
struct Lineup {
    std::optional<std::string> engine = "Starter Engine";
    std::optional<std::string> sponsor = "Starter Sponsor";
    std::optional<std::string> glass = "Starter Glass";
    std::optional<std::string> paint = "Starter White";
    std::optional<std::string> wheels = "Starter Wheels";
    std::optional<std::string> body = "Starter Body";
    std::optional<std::string> fuel = "LowTest";  // the equipped fuel's display name
    CarName car = CarName::Falcon;
    std::optional<std::string> lineupName;
    bool isUnlocked = false;

    // The slot of a part type: its text ("" when empty or for a value outside the six types).
    std::string GetPartName(CarPartType partType) const;
    // A copy of the part named in the slot (the type's starter part when the name names none);
    // null for a value outside the six types.
    std::unique_ptr<CarPart> GetEquippedCarPart(CarPartType partType) const;
    bool IsCarPartEquipped(CarPartType partType, const std::string& carPartName) const;
    bool IsCarPartEquipped(const CarPart& part) const;
    // The part's name is the name of the part the slot resolves to; false for no part.
    bool IsPartEquipped(const CarPart* part) const;
    bool IsUsingStarterPart(CarPartType partType) const;
    // The type of the fuel named in the lineup; LowTest when no fuel has that name.
    FuelType GetCurrentFuelType() const;
    bool IsFuelEquipped(FuelType fuelType) const { return GetCurrentFuelType() == fuelType; }
    // Equips the part (or fuel), saves the settings and announces the lineup change.
    void EquipCarPart(const CarPart& part);
    void EquipFuel(FuelType fuelType);
    // Fills empty part slots with their type's starter part; saves the settings when it filled one.
    void AutoEquipStarterPartsInEmptySlots();

    // The attribute level of this lineup in races of the zone: the six equipped parts at their
    // levels capped to the zone, the fuel's boost (unless excludeFuel) and the car card's bonus at
    // the car's level.
    int GetAttributeLevel(CarAttributeType attributeType, Zone zone, bool excludeFuel);
    int GetTotalAttributesLevelForAllParts(Zone zone, bool excludeFuel);

    template <class V>
    void Fields(V& v) {
        v("engine", engine);
        v("sponsor", sponsor);
        v("glass", glass);
        v("paint", paint);
        v("wheels", wheels);
        v("body", body);
        v("fuel", fuel);
        v("car", car);
        v("lineupName", lineupName);
        v("isUnlocked", isUnlocked);
    }
};

struct TrackStatistics {
    int numStartedRaces = 0;
    int numCompletedRaces = 0;
    int numWonRaces = 0;
    int weightedLostRaces = 0;
    float bestTime = std::numeric_limits<float>::max();  // seconds; no time yet

    template <class V>
    void Fields(V& v) {
        v("numStartedRaces", numStartedRaces, Engine::kNonNegative);
        v("numCompletedRaces", numCompletedRaces, Engine::kNonNegative);
        v("numWonRaces", numWonRaces, Engine::kNonNegative);
        v("weightedLostRaces", weightedLostRaces);
        v("bestTime", bestTime, Engine::kNonNegative);
    }
};

struct ControlSettings {
    bool showInputVisualizer = true;
    bool showVirtualStick = true;
    bool inverseXAxis = false;
    bool inverseYAxis = false;
    float vstickSize = 1.0f;
    float vstickSensitivity = 5.2f;
    ControlType controlType = ControlType::Default;

    template <class V>
    void Fields(V& v) {
        v("showInputVisualizer", showInputVisualizer);
        v("showVirtualStick", showVirtualStick);
        v("inverseXAxis", inverseXAxis);
        v("inverseYAxis", inverseYAxis);
        v("vstickSize", vstickSize);
        v("vstickSensitivity", vstickSensitivity);
        v("controlType", controlType);
    }
};

inline constexpr Engine::FieldRange kVolume{0.0, 1.0};

struct AudioSettings {
    float masterVolume = 1.0f;
    float sfxVolume = 0.7f;
    float menuMusicVolume = 1.0f;
    float raceMusicVolume = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("masterVolume", masterVolume, kVolume);
        v("sfxVolume", sfxVolume, kVolume);
        v("menuMusicVolume", menuMusicVolume, kVolume);
        v("raceMusicVolume", raceMusicVolume, kVolume);
    }
};

// The reward-track stash. Its rules live with the reward track, which answers isMaxTier through
// the hook below (false until it is set).
struct QuarnStash {
    bool hasSeenIntro = false;
    int tierIndex = 0;
    int tokens = 0;
    Engine::DateTime becameFullTime{};

    // Replaces the rule behind the written-only member "isMaxTier" (tests); empty restores it.
    static void SetIsMaxTierHook(std::function<bool(const QuarnStash&)> hook);
    // The tier index is at or beyond the tier sheet's rows (false while there is no sheet).
    bool isMaxTier() const;
    // The current tier is full and its claim window (when it has one) ended before device UTC now.
    bool HasExpired() const;
    // Moves to the next tier at its start amount and pays the saved tokens (at most the tier's
    // maximum) as gems. Saves only through the wallet; the callers save the stash.
    void ClaimCurrentTier();
    // The current tier falls back to its start amount; saves the profile with the upload mark.
    void ResetCurrentTier();
    // The saving shown with the tier's price; -1 without a product, a save percent below 1 or a
    // store price.
    float CalculateCurrentSavings() const;

    template <class V>
    void Fields(V& v) {
        v("hasSeenIntro", hasSeenIntro);
        v("tierIndex", tierIndex, Engine::kNonNegative);
        v("tokens", tokens, Engine::kNonNegative);
        v("becameFullTime", becameFullTime);
        bool maxTier = isMaxTier();  // written only: reading it back changes nothing
        v("isMaxTier", maxTier);
    }
};

struct BonusCards {
    std::map<CardType, int> collectedCardTypes;

    // Bonus cards given so far of a type; 0 when none.
    int GetNumCollectedCardsOfType(CardType cardType) const;
    // Bonus cards given so far of all types.
    int GetNumCollectedCards() const;
    // Builds the card of a bonus kind, counts it, grants it (one transaction with the source
    // "bonus_card", saved) and returns what the bonus-card widget shows.
    UpgradeCardContents EvaluateAndAddBonusToInventory(const BonusCardEntry& bonusType);

    template <class V>
    void Fields(V& v) {
        v("collectedCardTypes", collectedCardTypes);
    }
};

// The start package's "last shown" date. It lives in the preference store under
// "startPackageLastShown", not in the record: writing a record reads the preference, reading one
// only keeps the saved date here. The date reaches the preference store when the record is adopted
// (loaded or taken from a download, StartPackage::AdoptSavedPreferences), so that parsing a copy
// that is then discarded leaves the preference alone.
class StartPackageLastShown {
public:
    static constexpr const char* preferenceKey = "startPackageLastShown";

    // The date read from a saved record, until it is adopted.
    const std::optional<Engine::DateTime>& pending() const { return pending_; }
    // Writes a pending date to the preference store and forgets it; false when none was pending.
    bool Adopt();

    Engine::JsonValue ToJsonValue() const;
    bool FromJsonValue(const Engine::JsonValue& json, std::string& error);

private:
    std::optional<Engine::DateTime> pending_;
};

// The login-reward start package. Its rules live with the start package, which computes the
// written-only members through the hook below (all false until it is set).
struct StartPackage {
    // The written-only members, computed when the record is saved.
    struct DerivedState {
        bool isUnlocked = false;
        bool canClaimReward = false;
        bool shouldShowBuyOffer = false;
        bool isBuyOfferActive = false;
        bool isTimeToShowPopup = false;
        bool isLastChance = false;
    };

    int numClaimedRewards = 0;
    Engine::DateTime lastClaimedDateUtc{};
    Engine::DateTime offerActivatedDateUtc{};
    bool hasUnlockedSecondStreak = false;
    bool dontShowAgain = false;
    StartPackageLastShown lastShownDateUtc;

    // Replaces the rules behind the written-only members (tests); empty restores them.
    static void SetDerivedStateHook(std::function<DerivedState(const StartPackage&)> hook);
    DerivedState derivedState() const;

    // The local calendar date of the first install plus the remote unlock delay in days.
    Engine::DateTime unlockDate() const;
    // The package has opened for this player (needs the server time until a reward is claimed).
    bool isUnlocked() const;
    // A reward may be claimed today (local calendar days of the server clock).
    bool canClaimReward() const;
    // Seven rewards claimed and the second streak not bought: its offer applies.
    bool shouldShowBuyOffer() const;
    // The offer applies and its timer has started.
    bool isBuyOfferActive() const;
    // The main menu should show the start-package popup now (the offer at most once a local day).
    bool isTimeToShowPopup() const;
    // The offer's time is over.
    bool isLastChance() const;
    // When the popup was last shown, kept in the preference store (MinValue when never); setting it
    // stores the date and writes the preference store at once.
    Engine::DateTime GetLastShownDateUtc() const;
    void SetLastShownDateUtc(Engine::DateTime date);
    // Call when the record becomes the player's: moves the saved "last shown" date into the
    // preference store.
    void AdoptSavedPreferences() { lastShownDateUtc.Adopt(); }

    template <class V>
    void Fields(V& v) {
        v("numClaimedRewards", numClaimedRewards, Engine::kNonNegative);
        v("lastClaimedDateUtc", lastClaimedDateUtc);
        v("offerActivatedDateUtc", offerActivatedDateUtc);
        v("hasUnlockedSecondStreak", hasUnlockedSecondStreak);
        v("dontShowAgain", dontShowAgain);
        v("lastShownDateUtc", lastShownDateUtc);
        DerivedState state = derivedState();  // written only
        v("isUnlocked", state.isUnlocked);
        v("canClaimReward", state.canClaimReward);
        v("shouldShowBuyOffer", state.shouldShowBuyOffer);
        v("isBuyOfferActive", state.isBuyOfferActive);
        v("isTimeToShowPopup", state.isTimeToShowPopup);
        v("isLastChance", state.isLastChance);
    }
};

// A car's customisation choices (held by no saved record).
struct CarCustomizationData {
    int baseColorIndex = 0;
    int decalIndex = 0;
    int windowsColorIndex = 0;
    int wheelRimsColorIndex = 0;
    int spoilerIndex = 0;
    int hoodIndex = 0;
    int sideskirtIndex = 0;
    int diffuserIndex = 0;
    int wheelRimsIndex = 0;
    int raceNumber = -1;

    template <class V>
    void Fields(V& v) {
        v("baseColorIndex", baseColorIndex);
        v("decalIndex", decalIndex);
        v("windowsColorIndex", windowsColorIndex);
        v("wheelRimsColorIndex", wheelRimsColorIndex);
        v("spoilerIndex", spoilerIndex);
        v("hoodIndex", hoodIndex);
        v("sideskirtIndex", sideskirtIndex);
        v("diffuserIndex", diffuserIndex);
        v("wheelRimsIndex", wheelRimsIndex);
        v("raceNumber", raceNumber);
    }
};

// One deal of the current daily-deal set (saved form; the deal rules live with the daily deals).
struct DailyDeal {
    DailyDealsOfferType offerType = DailyDealsOfferType::CardPack;
    std::int32_t subType = 0;  // the CarPartType of a part deal, the CarName of a car deal
    std::optional<std::string> partName;
    std::int32_t numPurchases = 0;
    std::int32_t purchaseLimit = 0;
    Zone zoneRequirement = Zone::NewZealand;
    std::int32_t rewardAmount = 0;
    std::int32_t fullPrice = 0;
    std::int32_t discountedPrice = 0;
    std::int32_t priceIncrease = 0;

    template <class V>
    void Fields(V& v) {
        v("offerType", offerType);
        v("subType", subType);
        v("partName", partName);
        v("numPurchases", numPurchases, Engine::kNonNegative);
        v("purchaseLimit", purchaseLimit, Engine::kNonNegative);
        v("zoneRequirement", zoneRequirement);
        v("rewardAmount", rewardAmount, Engine::kNonNegative);
        v("fullPrice", fullPrice, Engine::kNonNegative);
        v("discountedPrice", discountedPrice, Engine::kNonNegative);
        v("priceIncrease", priceIncrease);
    }
};

// The saved race results that drive the bot difficulty (saved form; the difficulty rules live
// with the bot skill manager).
struct BotDifficultyRaceStatistics {
    // Target shares of first, second and third place (the bot skill manager's placement rates).
    struct WinRates {
        float firstPlaceRate = 0.0f;
        float secondPlaceRate = 0.0f;
        float thirdPlaceRate = 0.0f;
    };

    struct RaceRecord {
        Zone zone = Zone::NewZealand;
        std::vector<int> raceResults;  // finishing places, oldest first
        int enhancedFuelWins = 0;
        int enhancedFuelRaceStreak = 0;

        // How many results the queue keeps: the zone's row of the remote bot settings.
        int maxNumWinRateRecordings() const;
        // clamp01(results / maxNumWinRateRecordings); 0 when nothing may be kept.
        float normalizedRecordingsFillProgress() const;
        // Enhanced fuel counts the run of enhanced-fuel races and wins; the starter fuel queues the
        // place, dropping the oldest beyond the maximum.
        void RegisterRaceResult(int racePosition, bool usedEnhancedFuel);
        // Share of results equal to the place (a result of 0 or less matches places 4 and up);
        // defaultValue without results.
        float CalculatePlacementRate(int racePosition, float defaultValue) const;
        float CalculateEnhancedFuelWinRate(float defaultValue) const;
        // Refills the queue to match the rates over its current size (at least one result); false,
        // changing nothing, when the maximum is below 1.
        bool SetWinRate(const WinRates& winRates);
        void PopulateWinRate(const WinRates& winRates, int samples);
        void ClearHistory();
        void ClearEnhancedFuelRaces();
        int CountPlacements(int racePosition) const;

        template <class V>
        void Fields(V& v) {
            v("zone", zone);
            v("raceResults", raceResults);
            v("enhancedFuelWins", enhancedFuelWins, Engine::kNonNegative);
            v("enhancedFuelRaceStreak", enhancedFuelRaceStreak, Engine::kNonNegative);
        }
    };

    // One record per zone, indexed by Zone value; absent until first used, slots may be empty.
    std::optional<std::vector<std::optional<RaceRecord>>> zoneRaceRecordings;
    float playerSkill = 0.0f;
    bool hasMadeIapRecently = false;
    int lastRaceTotalPower = 0;
    int racesLeftWithReducedBots = 0;

    // Makes sure the zone has its record (growing the list as needed) and gives it.
    RaceRecord& EnsureRecordingEntryExists(Zone zone);

    // The difficulty rules of the statistics (the bot skill manager's side).
    RaceRecord& GetZoneStats(Zone zone);
    // The zone's record without creating it, or null.
    const RaceRecord* FindZoneStats(Zone zone) const;
    RaceRecord* FindZoneStats(Zone zone);
    // Moves the skill estimate after the scripted races, then records the place.
    void RegisterRaceResult(Zone zone, int racePosition, FuelType playerFuel);
    float CalculatePlacementRate(Zone zone, int racePosition, float defaultValue);
    // Wins / races of the current enhanced-fuel run; 0.5 for a zone without enhanced-fuel races.
    float CalculateEnhancedFuelWinRate(Zone zone, float defaultValue);
    bool SetWinRate(Zone zone, const WinRates& winRates);
    void ClearZoneHistory(Zone zone);
    void ClearEnhancedFuelRaces(Zone zone);
    bool IsFirstRaceInZone(Zone zone) const;
    // Developer tool: plays n simulated races against a player of known skill and logs how often
    // the difficulty missed the desired place.
    void DebugSimulateResults(Zone zone, int n, float skillRange);

    static constexpr float kMinPlayerSkill = -0.5f;
    static constexpr float kMaxPlayerSkill = 2.0f;

    template <class V>
    void Fields(V& v) {
        v("zoneRaceRecordings", zoneRaceRecordings);
        v("playerSkill", playerSkill);
        v("hasMadeIapRecently", hasMadeIapRecently);
        v("lastRaceTotalPower", lastRaceTotalPower, Engine::kNonNegative);
        v("racesLeftWithReducedBots", racesLeftWithReducedBots, Engine::kNonNegative);
    }
};

}  // namespace Pellucor::Quarnvane::PlayerProfileRecords
