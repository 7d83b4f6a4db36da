#pragma once
// The player profile: the one data asset holding the player's saved state (progress and settings,
// each in its storage envelope) and the rules that change it. Every change of a record ends with
// Save(true) on that record's storage object; the only unmarked save is the copy written when a
// file is migrated from its older name. Main thread only.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "profile/GameEnums.h"
#include "profile/records/PlayerProfileRecords.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/ProfileData.h"
#include "profile/records/UserSettings.h"
#include "profile/records/UserSettingsStorageObject.h"

namespace Pellucor::Quarnvane {

class PlayerProfile : public Engine::AssetOf<PlayerProfile> {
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
    // ---- end of inventory and progression ----

    // ---- Card-pack slots, unlock queue, contents and opening ----
    // Clears every slot whose card pack is unknown (also empty ones); called when the profile is applied.
    void ClearUnknownCardPackSlots();
    // ---- end of card packs ----

    // ---- Purchases, rewards, reward track, bonus cards, start package, daily deals, offers ----
    // Replaces the daily deals when their day has passed.
    void UpdateDailyDeals();
    // ---- end of purchases and rewards ----

    template <class V>
    void Fields(V&) {}

private:
    void InstallHooks();
    // Channel subscriptions of each group of rules, made by RegisterEvents.
    void RegisterRaceEvents();
    void RegisterCardPackEvents();
    void RegisterPurchaseEvents();

    // ---- private: inventory and progression ----
    // ---- end private: inventory and progression ----
    // ---- private: card packs ----
    // ---- end private: card packs ----
    // ---- private: purchases and rewards ----
    // ---- end private: purchases and rewards ----
};

}  // namespace Pellucor::Quarnvane
