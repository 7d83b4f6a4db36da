#pragma once
// The player profile: the one data asset holding the player's saved state (progress and settings,
// each in its storage envelope) and the rules that change it. Every change of a record ends with
// Save(true) on that record's storage object; the only unmarked save is the copy written when a
// file is migrated from its older name. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/EconomyRows.h"
#include "profile/JoystickConfiguration.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "profile/definitions/RewardCard.h"
#include "profile/records/PlayerProfileRecords.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/ProfileData.h"
#include "profile/records/UserSettings.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "services/AdManager.h"
#include "store/DynamicSoftProduct.h"
#include "store/StoreCustomer.h"
#include "store/events/PurchaseUpdatedChannel.h"

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}
class CarDefinition;
class CarPart;
class RaceProgress;

class PlayerProfile : public Engine::AssetOf<PlayerProfile>, public StoreCustomer {
public:
    using Inventory = PlayerProfileRecords::Inventory;
    using CardPackSlot = PlayerProfileRecords::CardPackSlot;
    using CarData = PlayerProfileRecords::CarData;
    using CarPartData = PlayerProfileRecords::CarPartData;
    using FuelData = PlayerProfileRecords::FuelData;
    using Lineup = PlayerProfileRecords::Lineup;
    using TrackStatistics = PlayerProfileRecords::TrackStatistics;
    using ControlSettings = PlayerProfileRecords::ControlSettings;
    using AudioSettings = PlayerProfileRecords::AudioSettings;
    using QuarnStash = PlayerProfileRecords::QuarnStash;
    using BonusCards = PlayerProfileRecords::BonusCards;
    using StartPackage = PlayerProfileRecords::StartPackage;
    using DailyDeal = PlayerProfileRecords::DailyDeal;
    using ControlType = PlayerProfileRecords::ControlType;

    // The physics values of the player's car, filled by SetPhysicsSettings; when the designers set
    // none, the registry's PlayerCarRuntimePhysicsSettings is used.
    Engine::AssetRef<RuntimeCarPhysicsSettings> playerCarPhysicsSettings;
    // The virtual-stick configuration, refreshed from the control settings when the profile is applied.
    Engine::AssetRef<JoystickConfiguration> joystickConfig;
    // Outcome of the last finished race; memory only.
    bool didWinLastRace = false;
    // The envelopes of the two records. Before Load they hold a new player's records.
    std::unique_ptr<PlayerProfileStorageObject> profileDataObject;
    std::unique_ptr<UserSettingsStorageObject> userSettingsObject;

    PlayerProfile();
    // A copy holds its own copies of the records; only the profile that registered keeps the hooks.
    PlayerProfile(const PlayerProfile& other);
    PlayerProfile& operator=(const PlayerProfile&) = delete;
    ~PlayerProfile() override;

    // The records inside the envelopes; null without an envelope. The setters replace the record
    // without saving.
    ProfileData* profileData() const { return profileDataObject ? profileDataObject->value.get() : nullptr; }
    UserSettings* userSettings() const {
        return userSettingsObject ? userSettingsObject->value.get() : nullptr;
    }
    void setProfileData(std::unique_ptr<ProfileData> data);
    void setUserSettings(std::unique_ptr<UserSettings> settings);
    Inventory* inventory() const;
    // What the store catalogue asks: an inventory without a gem purchase; the unlocked zone.
    bool isBeforeFirstGemPurchase() const override;
    std::optional<Zone> unlockedZone() const override;
    bool hasAgreedToTermsOfService() const;
    // Stores the value and saves the settings with the upload mark.
    void setHasAgreedToTermsOfService(bool value);

    // Subscribes the profile to its channels and installs the wallet's and the settings' hooks;
    // the hub calls it once when it starts.
    void RegisterEvents();
    // Loads both records (each on its own, migrating older file names), applies them, counts the
    // session, saves and raises the profile-loaded channel.
    void Load();
    // Makes freshly loaded records usable.
    void ApplyProfile();
    // Chooses a control type when the player has chosen none (the remote override, else the
    // virtual stick). Does not save.
    void UpdateControls();
    // Repairs records written by older versions of the game; saves when something changed.
    void RepairStatisticsFromOldUsers();
    // Both records back to a new player's, saved with the upload mark; the envelopes stay.
    void ResetProfileData();
    // Remembers that the login popup was shown (saved once).
    void MarkLoginPopupAsShown();

    // The first tutorial race has been completed (an entry set to false counts as not).
    bool HasCompletedFirstTutorialStep() const;
    // The zone has tracks to race: at or below the track list's last playable zone.
    static bool IsZonePlayable(Zone zone, Zone maxPlayableZone) { return maxPlayableZone >= zone; }
    // The control type a player without one gets for a remote override: the override when it names
    // a defined type (1 to 4), else the virtual stick.
    static ControlType DefaultControlType(long long remoteOverride);

    // ---- Inventory, lineups, attributes, race results, trophies, zones, upgrades, levels, tutorial ----
    // What the race, menu and online subsystems tell or do for these rules. Each link may be unset:
    // the rule then does the rest of its work and skips that step.
    struct RaceResult {
        int position = 0;        // from 1 for the winner
        float totalTime = 0.0f;  // seconds
    };
    struct Links {
        // The game mode of the loaded track's setup; none without a setup.
        std::function<std::optional<GameMode>()> gameMode;
        // The place and time of a car's race progress; none for a car without race progress.
        std::function<std::optional<RaceResult>(Game::CarController*)> raceResultOf;
        // Brings the raced distance of every local player's race progress up to date.
        std::function<void()> updateLocalPlayersDistanceRaced;
        // The bot skill manager's record of the player's result: zone, place, equipped fuel.
        std::function<void(Zone, int, FuelType)> registerRaceResult;
        // Lets the zone-offer popup show again in this session.
        std::function<void()> clearZoneOfferShownThisSession;
        // Starts the backend's avatar update without waiting; asked only while logged in.
        std::function<void(AvatarId)> updateBackendAvatar;
        // Switches an open store menu to the first-purchase-gift category.
        std::function<void()> showFirstPurchaseGiftInStore;
    };
    static void SetLinks(Links links);
    static const Links& links();

    // Inventory queries. Falcon, the starting car, is always owned: asking for it adds it.
    bool DoesPlayerOwnCar(CarName carName);
    // The name of a car (exact case) or its number; false for anything else.
    bool DoesPlayerOwnCar(const std::string& name);
    CarData* GetCarInventoryData(CarName carName) const;
    CarName CurrentCar() const;
    const CarDefinition* CurrentCarDefinition() const;
    // The held record of the part (valid while the part list is unchanged). A starter part without
    // one gives a fresh record at amount 1 and level 1 that is not in the inventory (valid until the
    // next call; changes to it do not last).
    CarPartData* GetCarPartInventoryData(CarPartType type, const std::string& partName) const;
    bool DoesPlayerOwnCarPart(CarPartType type, const std::string& partName) const;
    int GetFuelAmount(FuelType fuelType) const;
    // The current lineup; an index outside the lineups is set back to 0 (not saved).
    Lineup* GetCurrentLineup() const;
    int GetCurrentLineupIndex() const;

    // Inventory changes. The Add... operations leave saving to their caller.
    void GiveCarToPlayer(const CarDefinition& car);
    void AddCarToInventory(CarName carName, int amount);
    void AddCarPartToInventory(const CarPart& part, int amount);
    void AddFuelToInventory(FuelType fuel, int amount, bool save);
    // False, changing nothing, when the player holds less than amount.
    bool ConsumeFuel(FuelType fuelType, int amount);
    void AddAvatarSpinsToInventory(int amount, bool save);
    void SelectCar(CarName carName, bool forceReloadCar);
    void EquipLineup(int index);
    void MarkOwnedCarsAsSeen();
    void MarkOwnedFuelsAsSeen();

    // Car attributes and the player car's physics.
    int GetTotalAttributesUpgradeCount(Zone zone) const;
    // Fills the player car's runtime settings from the car's settings and the current lineup's
    // attribute levels in the zone, then raises their values-changed notice.
    void SetPhysicsSettings(const CarPhysicsSettings& newSettings, Zone zone);
    // playerCarPhysicsSettings, or the registry's player settings when none is set.
    RuntimeCarPhysicsSettings* PlayerCarPhysicsSettings() const;

    // Race results and statistics (the handlers are subscribed by RegisterEvents).
    void OnRaceStartedEvent();
    void OnCarFinishedEvent(Game::CarController* car, RaceProgress* raceProgress);
    void OnRaceFinishedEvent(Game::CarController* localPlayerCar, const RaceReward& reward);
    int GetNumStartedRaces() const;
    int GetNumCompletedRaces() const;
    int GetNumWonRaces() const;
    int GetNumAttemptsOnTrack(const std::string& trackName) const;
    int GetNumWonRacesForTrack(const std::string& trackName) const;
    // The track with the most completed races, wins and weighted losses; "" when none has any.
    std::string GetMostPlayedTrack() const;
    std::string GetBestPerformingTrack() const;
    std::string GetWorstPerformingTrack() const;
    int GetCurrentWinStreak() const;
    int GetCurrentLoseStreak() const;
    int GetLongestWinStreak() const;

    // Trophies and zones. A zone the race-reward table does not list has no known maximum or
    // requirement: its trophies are not capped and it is never unlocked by the trophy total.
    int GetTrophiesTotal() const;
    // A count above the zone's maximum is lowered to it and saved.
    int GetTrophyCountForZone(Zone zone);
    void ApplyTrophyChange(int trophyChange, Zone zone);
    bool UnlockQualifiedZones();
    void UnlockZone(Zone zone);
    bool IsZoneUnlocked(Zone zone) const;
    bool IsZonePlayable(Zone zone) const;

    // Upgrades, experience and card queries. The upgrade buttons test affordability first.
    void UpgradeCarPart(const CarPart& part);
    void UpgradeCar(CarName carName);
    bool HasUpgradedAnyCarParts() const;
    void GiveXPToOldUsers();
    // asset is the CarPart, Fuel or CarCard the card stands for.
    int GetInventoryAmount(PlayerProfileRecords::CardType cardType, const Engine::Asset* asset) const;
    int GetAmountRequiredForLevelUp(PlayerProfileRecords::CardType cardType,
                                    const Engine::Asset* asset) const;
    int GetCurrentLevel(PlayerProfileRecords::CardType cardType, const Engine::Asset* asset) const;

    // Tutorial progress and developer actions.
    void SkipTutorial();
    void ResetTutorial();
    void DEBUG_GainAndUpgradeAllParts();
    void DEBUG_UnlockNextZone();
    void DEBUG_UnlockAllZones();
    void DEBUG_ApplyMaxOrMinCarSettings(bool maxedSettings);
    // ---- end of inventory and progression ----

    // ---- Card-pack slots, unlock queue, contents and opening ----
    // Slots hold the packs won in races until their timer has run; one timer runs at a time and
    // further packs may wait in a queue that starts them in turn. Timers run on the server clock,
    // the tutorial pack's on the device's UTC clock. Slot indexes run 0 to 3.

    // Handler of the card-pack-awarded channel: the pack goes to the first empty slot, or is lost
    // when all are full. Logs the gain and saves.
    void LootBoxAwarded(CardPack* cardPack, const std::string& source, Zone zone);
    // Fewer than four slots hold a pack / some slot holds one (both false without a record).
    bool CanGetCardPack() const;
    bool HasCardPacks() const;
    // The definition of the first slot whose pack is known; null when none.
    CardPack* GetAnyCardPack() const;
    // The slot's definition: null for an empty slot, a bad index or an unknown pack (reported).
    CardPack* GetCardPackFromSlot(int slotIndex) const;
    // The slot's timer has been started (ready packs included).
    bool IsCardPackBeingOpened(int slotIndex) const;
    // The slot's unlock time while its timer runs, else DateTime::MinValue.
    Engine::DateTime GetCardPackUnlockTime(int slotIndex) const;
    // Idle pack, nothing else opening or queued, and a clock to time it (server time unless the
    // tutorial pack).
    bool CanStartOpeningCardPack(int slotIndex) const;
    // The slot's timer has run out.
    bool CanOpenCardPack(int slotIndex) const;
    // Idle pack while another is opening, and the queue below its remote size.
    bool CanQueueCardPack(int slotIndex) const;
    // Some pack's timer runs and has not finished yet.
    bool isOpeningCardPack() const;
    int GetNumCardPacksInOpeningQueue() const;
    // The first slot whose timer runs and is not finished; -1 when none.
    int GetFirstOpeningCardPackSlotIndex() const;
    // Now plus the slot's timer length (device UTC for the tutorial pack, server time otherwise).
    Engine::DateTime GetSlotUnlockTime(int index) const;
    // Until the slot's unlock time; the full timer length while no server time is known.
    Engine::TimeSpan GetSlotTimeLeft(int index) const;
    void StartOpeningCardPack(int slotIndex);
    void AddCardPackToQueue(int slotIndex);
    // Closes the gap a queue place leaves: every place at or above it moves up one.
    void RemovePackFromQueue(int queueIndex);
    // The first slot holding that queue place; -1 when none.
    int GetCardPackSlotFromQueueIndex(int queueIndex) const;
    bool IsCardPackSlotQueued(int slotIndex) const;
    // Chains the queued packs' unlock times behind the opening pack, starting those whose turn has come.
    void RefreshCardPackUnlockQueue();
    // Starts a queued pack once the pack ahead of it has finished.
    void StartOpeningQueuedCardPackIfNeeded(int slotIndex);
    // Moves the slot's unlock time (and the queue behind it) earlier; saves.
    void ReduceUnlockTime(int index, Engine::TimeSpan timeReduction);
    // Empties the slot and moves the filled slots to the front; does not save.
    void ClearSlot(int slotIndex);
    void LeftAlignCardPackSlots();
    // Empties the slot and opens its pack in the lower of the unlocked zone and the pack's zone.
    std::vector<RewardCard> OpenCardPackInSlot(int index);
    // Logs one line per slot with its widget state.
    void DebugPrintCardPackSlots();
    // Clears every slot whose card pack is unknown (also empty ones); called when the profile is applied.
    void ClearUnknownCardPackSlots();

    // Opening packs: each opening is one transaction, one save and one set of analytics events.
    std::vector<RewardCard> OpenCardPack(CardPack* cardPack, Zone zone);
    std::vector<RewardCard> OpenLevelUpCardPack(CardPack* cardPack, int playerLevel);
    // Opens the pack `amount` times in the unlocked zone and shows all contents in one popup.
    void OpenAndShowCardPack(CardPack* cardPack, int amount, bool addBonusCard,
                             std::function<void()> onComplete);
    // Grants a list of cards, logs them as one transaction with the source cardPackId and saves.
    void AddPackContentsToInventory(const std::vector<RewardCard>& contents, const std::string& cardPackId);
    void SendCardPackOpenedAnalyticsEvent(const CardPack& cardPack, const std::vector<RewardCard>& content);
    void AddCurrencyToWallet(const std::vector<RewardCard>& cards, const std::string& source);
    void AddCarPartsToInventory(const std::vector<RewardCard>& cards);
    void AddFuelToInventory(const std::vector<RewardCard>& lootArray, bool save);
    void AddCarCardsToInventory(const std::vector<RewardCard>& carCards);

    // Developer actions.
    void DEBUG_AwardCardPack(CardPack* lootBox, Zone zone);
    void DEBUG_AwardTutorialCardPack();
    void DEBUG_SkipAllCardPackTimers();
    void DEBUG_ReduceCardPackTimers(int secondsToReduce);

    // What opening a pack shows to the player: the single card-pack opening popup.
    using CardPackPopup = std::function<void(CardPack*, const std::vector<RewardCard>&, bool addBonusCard,
                                             std::function<void()>)>;
    static void SetCardPackOpeningPopup(CardPackPopup show);
    // ---- end of card packs ----

    // ---- Purchases, rewards, reward track, bonus cards, start package, daily deals, offers ----
    // What a race reward is granted for; its source text is "race_price" or "race_reward_boost".
    enum class RewardSource { RaceReward = 0, RaceRewardBoost = 1 };
    // The source text of a reward source; throws std::invalid_argument for any other value.
    static std::string RewardSourceText(RewardSource source);

    // What the purchase and reward rules tell other subsystems. Each link may be unset: the rule
    // then skips that step (a real-money purchase then eases the next races itself).
    struct PurchaseLinks {
        // The bot skill manager's note of a completed real-money purchase.
        std::function<void()> registerIap;
        // Sends the trophy total to the trophy leaderboard (when connected).
        std::function<void(int)> updateTrophies;
    };
    static void SetPurchaseLinks(PurchaseLinks links);
    static const PurchaseLinks& purchaseLinks();

    // Payment handlers of the purchase-started channels: each answers on the purchase-updated
    // channel. A currency price is paid in the product's currency (gold, gems or podium points);
    // an advert product answers when the advert closes.
    void OnBuySoftProduct(SoftProduct* product);
    void OnBuyDynamicSoftProduct(Store::DynamicSoftProduct* product);
    void OnBuyVideoProduct(Ads::AdManager::Placements::AdPlacement adPlacement, VideoProduct* product);
    // Grants a completed purchase: counts the offer, grants by the item's reward type (or claims
    // the reward-track tier or unlocks the paid start-package streak for a product without item),
    // then forces the upload of the profile and the transaction log. Nothing throws out of it.
    void OnPurchaseUpdated(const PurchaseUpdatedChannel::Purchase& purchase);
    // Grants one remote offer's contents. Does not save: the purchase handler saves after it.
    void AddOfferContentToInventory(const StoreOfferContent& offerContent, const std::string& source);
    // Grants a race reward: currencies, trophies (in `zone`), fuel, the card pack (awarded in the
    // reward's own zone) and reward-track tokens.
    void ApplyReward(const RaceReward& reward, Zone zone, RewardSource source);

    // Pays tokens into the current reward-track tier, at most the room left; stamps and saves the
    // moment the tier becomes full. The token count itself is saved by the caller's next save.
    void AddQuarnStashTokens(int amount);
    // Renews the daily deals when their set has ended or does not exist (now: the server time, else
    // the device's UTC time). Does not save.
    void UpdateDailyDeals();
    // A new set of daily deals ending one day after now. Does not save.
    void ResetDailyDeals(Engine::DateTime now);
    // ---- end of purchases and rewards ----

    template <class V>
    void Fields(V& v) {
        v("playerCarPhysicsSettings", playerCarPhysicsSettings);
        v("joystickConfig", joystickConfig);
    }

private:
    void InstallHooks();
    // Channel subscriptions of each group of rules, made by RegisterEvents.
    void RegisterRaceEvents();
    void RegisterCardPackEvents();
    void RegisterPurchaseEvents();

    // ---- private: inventory and progression ----
    void SaveProfileData() const;
    void SaveUserSettings() const;
    // The entry of the track being raced (created when missing); null without a track name.
    TrackStatistics* CurrentTrackStatistics();
    // The zone-offer store items (id and zone) in the registry's order.
    static std::vector<ProfileData::ZoneOfferItem> ZoneOfferItems();
    // Gives the starter avatars the player lacks and equips one at random when none is equipped.
    void GiveStarterAvatars();
    // A fresh record handed out for starter parts the inventory does not hold.
    mutable CarPartData starterPartRecord_;
    // ---- end private: inventory and progression ----
    // ---- private: card packs ----
    // The slot when the record exists and the index is in range; null otherwise (no message).
    CardPackSlot* SlotAt(int index) const;
    int NumSlots() const;
    // Now on the clock of the slot's pack: device UTC for the tutorial pack, else server time.
    static bool IsTutorialSlot(const CardPackSlot& slot);
    void SaveCardPackChange() const;
    // ---- end private: card packs ----
    // ---- private: purchases and rewards ----
    void CountOfferPurchase(const StoreItem& item);
    void GrantStoreItem(const StoreItem& item);
    void GrantProductWithoutItem(const IapProduct& product);
    void GrantOffer(const StoreOfferContent* content, const std::string& source, const std::string& offerId);
    void GrantDailyDeal(const StoreItem& item);
    void OpenStorePack(CardPack* cardPack, int amount, bool addBonusCard);
    // ---- end private: purchases and rewards ----
};

}  // namespace Pellucor::Quarnvane
