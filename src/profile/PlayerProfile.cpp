#include "profile/PlayerProfile.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/events/IntEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/serialization/Enum.h"
#include "hub/DV.h"
#include "hub/assets/Avatars.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Fuel.h"
#include "hub/assets/Store/Items/ZoneOffers.h"
#include "profile/ControlTypeTarget.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/Wallet.h"
#include "profile/definitions/Avatars.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/Fuel.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/AnalyticsEvents.h"
#include "services/Attribution.h"
#include "store/StoreItem.h"

namespace Pellucor::Quarnvane {

namespace {

using ::Pellucor::Utils::PathUtil;

// The profile whose hooks the wallet and the settings currently call; cleared when it goes away
// so that no hook outlives its profile.
PlayerProfile* hookOwner = nullptr;

// Anything at the path counts, a folder or a broken link too: the storage object keeps what it
// cannot read aside instead of the profile saving a new record over it.
bool FileExists(const std::string& path) {
    return Engine::Files::EntryExists(path);
}

// Loads one record into slot: from newPath when it exists, else from oldPath, which is then
// rewritten under the new name without the upload mark and deleted once the copy exists. An
// unreadable file is kept aside by the storage object and the record starts from its defaults.
// Without either file the slot keeps its record. True when no file was found. Should loading throw
// all the same, the file is kept aside (or never written over) and the slot keeps its record.
template <class S>
bool LoadRecord(std::unique_ptr<S>& slot, const std::string& newPath, const std::string& oldPath,
                const char* loadingLine, const char* migratingLine) {
    Log::Info(std::string(loadingLine) + " '" + newPath + "'");
    const bool fromOld = !FileExists(newPath);
    const std::string& path = fromOld ? oldPath : newPath;
    try {
        if (!fromOld) {
            slot = S::LoadFrom(newPath);
            return false;
        }
        if (!FileExists(oldPath)) return true;
        Log::Info(std::string(migratingLine) + " did not exist at '" + newPath + "', loading from '" +
                  oldPath + "' instead...");
        StorageObjectBase::LoadStatus status = StorageObjectBase::LoadStatus::Missing;
        slot = S::LoadFrom(oldPath, &status);
        if (status != StorageObjectBase::LoadStatus::Loaded &&
            status != StorageObjectBase::LoadStatus::Repaired)
            return false;
        slot->Save(false);
        if (FileExists(newPath)) PathUtil::DeleteSafely(oldPath);
        return false;
    } catch (const std::exception& exception) {
        Log::Exception(exception, std::string(migratingLine) + ": loading failed");
        if (slot) slot->KeepAsideAfterFailedLoad(path, std::string("loading failed: ") + exception.what());
        return false;
    }
}

// The engine clock's device time, like every other date of the record.
Engine::DateTime DeviceUtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros())
        .SpecifyKind(Engine::DateTimeKind::Utc);
}

// A copy of an envelope with its own copy of the record.
template <class S>
std::unique_ptr<S> CopyEnvelope(const std::unique_ptr<S>& source) {
    if (!source) return nullptr;
    auto copy = std::make_unique<S>();
    copy->id = source->id;
    copy->lastUpload = source->lastUpload;
    copy->lastDownload = source->lastDownload;
    copy->needsUpload = source->needsUpload;
    if (source->value)
        copy->value = std::make_unique<typename decltype(copy->value)::element_type>(*source->value);
    return copy;
}

}  // namespace

PlayerProfile::PlayerProfile(const PlayerProfile& other)
    : AssetOf(other),
      playerCarPhysicsSettings(other.playerCarPhysicsSettings),
      joystickConfig(other.joystickConfig),
      didWinLastRace(other.didWinLastRace),
      profileDataObject(CopyEnvelope(other.profileDataObject)),
      userSettingsObject(CopyEnvelope(other.userSettingsObject)) {}

PlayerProfile::PlayerProfile()
    : profileDataObject(std::make_unique<PlayerProfileStorageObject>()),
      userSettingsObject(std::make_unique<UserSettingsStorageObject>()) {
    profileDataObject->value = std::make_unique<ProfileData>(ProfileData::DefaultProfile());
    userSettingsObject->value = std::make_unique<UserSettings>(UserSettings::DefaultSettings());
}

PlayerProfile::~PlayerProfile() {
    if (hookOwner != this) return;
    hookOwner = nullptr;
    // Every wallet hook is the profile's; of the settings' only its own, so that the
    // localization's language hook stays.
    Wallet::SetHooks({});
    UserSettings::Hooks settings = UserSettings::hooks();
    settings.setInputControlType = nullptr;
    settings.saveSettings = nullptr;
    UserSettings::SetHooks(std::move(settings));
}

void PlayerProfile::setProfileData(std::unique_ptr<ProfileData> data) {
    if (profileDataObject) profileDataObject->value = std::move(data);
}

void PlayerProfile::setUserSettings(std::unique_ptr<UserSettings> settings) {
    if (userSettingsObject) userSettingsObject->value = std::move(settings);
}

PlayerProfile::Inventory* PlayerProfile::inventory() const {
    ProfileData* data = profileData();
    return data ? &data->inventory : nullptr;
}

bool PlayerProfile::isBeforeFirstGemPurchase() const {
    const Inventory* items = inventory();
    return items && !items->hasBoughtGems;
}

std::optional<Zone> PlayerProfile::unlockedZone() const {
    const ProfileData* data = profileData();
    return data ? std::optional<Zone>(data->unlockedZone) : std::nullopt;
}

bool PlayerProfile::hasAgreedToTermsOfService() const {
    const UserSettings* settings = userSettings();
    return settings && settings->hasAgreedToTermsOfService;
}

void PlayerProfile::setHasAgreedToTermsOfService(bool value) {
    UserSettings* settings = userSettings();
    if (!settings) return;
    settings->hasAgreedToTermsOfService = value;
    userSettingsObject->Save(true);
}

void PlayerProfile::RegisterEvents() {
    InstallHooks();
    if (auto* channel = DVAssets::LoadPlayerProfileChannel())
        channel->OnEventRaised.Add(this, &PlayerProfile::Load);
    // The other channels are subscribed by the rules that handle them.
    RegisterCardPackEvents();
    RegisterRaceEvents();
    RegisterPurchaseEvents();
}

void PlayerProfile::InstallHooks() {
    hookOwner = this;
    Wallet::Hooks wallet;
    wallet.saveProfile = [this] {
        if (profileDataObject) profileDataObject->Save(true);
    };
    wallet.totalCoinsEarned = [this]() -> int* {
        ProfileData* data = profileData();
        return data ? &data->totalCoinsEarned : nullptr;
    };
    wallet.transactionLog = [] { return DV::TransactionLogObject(); };
    wallet.spendVirtualCurrency = [](const std::string& source, const std::string& item, Currency currency,
                                     int amount, int before) {
        Analytics::AnalyticsEvents::SpendVirtualCurrency(source, item, currency, amount, before);
    };
    wallet.currencyReceived = [](const std::string& source, Currency currency, int amount) {
        Analytics::AnalyticsEvents::CurrencyReceived(source, currency, amount);
    };
    wallet.spendGems = [](int amount) { Pellucor::Attribution::SpendGems(amount); };
    Wallet::SetHooks(std::move(wallet));

    // Only the settings' members the profile fills: the localization's selectLanguage stays, or
    // the saved language would never be applied.
    UserSettings::Hooks settings = UserSettings::hooks();
    settings.setInputControlType = [](ControlType type) {
        if (ControlTypeTarget* input = DV::ControlTypeTarget()) input->SetControlType(type);
    };
    settings.saveSettings = [this] {
        if (userSettingsObject) userSettingsObject->Save(true);
    };
    UserSettings::SetHooks(std::move(settings));
}

void PlayerProfile::Load() {
    // Each record loads on its own: a failure with one leaves the other to load.
    LoadRecord(profileDataObject, PathUtil::playerProfileSavePath(), PathUtil::oldPlayerProfileSavePath(),
               "Loading profile data from", "Profile data");
    const bool newSettings =
        LoadRecord(userSettingsObject, PathUtil::userSettingsSavePath(), PathUtil::oldUserSettingsSavePath(),
                   "Loading user settings from", "Settings data");

    ApplyProfile();

    ProfileData* data = profileData();
    if (data) {
        if (data->currentSessionNumber < std::numeric_limits<int>::max()) ++data->currentSessionNumber;
        Log::Verbose("Starting session number {0}", data->currentSessionNumber);
        profileDataObject->Save(true);
    }
    // A new player's settings are written at once, so that both records exist from the first start.
    if (newSettings && userSettingsObject) userSettingsObject->Save(true);

    if (auto* channel = DVAssets::LoadPlayerProfileDoneChannel()) channel->RaiseEvent();
}

void PlayerProfile::ApplyProfile() {
    UserSettings* settings = userSettings();
    ProfileData* data = profileData();
    if (!settings || !data) return;
    settings->ApplySelectedLanguage();
    settings->ApplyQualitySettings();
    ClearUnknownCardPackSlots();

    const Lineup* lineup = GetCurrentLineup();
    const CarName car = lineup && DoesPlayerOwnCar(lineup->car) ? lineup->car : CarName::Falcon;
    SelectCar(car, false);

    data->UpdateOldOffers(ZoneOfferItems());
    RepairStatisticsFromOldUsers();
    if (JoystickConfiguration* config = joystickConfig.get()) config->LoadFromProfile(*this);

    for (const auto& entry : Engine::EnumEntries<Zone>())
        data->botDifficultyRaceStatistics.EnsureRecordingEntryExists(entry.value);

    GiveStarterAvatars();
    UpdateDailyDeals();
}

std::vector<ProfileData::ZoneOfferItem> PlayerProfile::ZoneOfferItems() {
    std::vector<ProfileData::ZoneOfferItem> items;
    // The zone-offer store items in the registry's order.
    for (const StoreItem* item :
         {DVAssets::ArgentinaOfferItem(), DVAssets::AustraliaOfferItem(), DVAssets::FranceOfferItem(),
          DVAssets::JapanOfferItem(), DVAssets::SpainOfferItem(), DVAssets::SwedenOfferItem(),
          DVAssets::USAOfferItem()})
        if (item && !item->id.empty()) items.push_back({item->id, item->subType});
    return items;
}

void PlayerProfile::GiveStarterAvatars() {
    Inventory* held = inventory();
    const Avatars* avatars = DVAssets::Avatars();
    if (!held) return;
    const std::vector<AvatarId> starters = avatars ? avatars->starterAvatars : std::vector<AvatarId>();
    for (AvatarId avatar : starters) {
        if (held->IsAvatarUnlocked(avatar)) continue;
        Log::Verbose("Giving player avatar starter avatar: {0}", Engine::EnumToString(avatar));
        held->AddAvatar(avatar);
    }
    if (held->equippedAvatar != AvatarId::Invalid) {
        if (auto* channel = DVAssets::PlayerAvatarChangedChannel())
            channel->RaiseEvent(static_cast<int>(held->equippedAvatar), false);
        return;
    }
    if (starters.empty()) return;
    const AvatarId avatar =
        starters[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(starters.size())))];
    Log::Verbose("Equipping avatar {0}", Engine::EnumToString(avatar));
    held->EquipAvatar(avatar);
    held->MarkAvatarAsSeen(avatar);
}

void PlayerProfile::RepairStatisticsFromOldUsers() {
    ProfileData* data = profileData();
    if (!data) return;
    bool changed = false;
    // A new player gets today as the install date; an existing player without one gets the date the
    // backend first saw them, when the backend session knows it.
    if (data->firstInstallDateUTC.dateTime.Ticks() == 0) {
        if (!hasAgreedToTermsOfService()) {
            data->firstInstallDateUTC = Utils::TimeUtil::hasServerTime()
                                            ? Utils::TimeUtil::serverTimeNow().ToUniversalTime()
                                            : DeviceUtcNow();
            changed = true;
        } else if (IBackendClient* backend = DV::BackendClient();
                   backend && backend->isInitialized() && backend->firstSeen().Ticks() != 0) {
            data->firstInstallDateUTC = backend->firstSeen();
            changed = true;
        }
    }
    // Players who raced before these counters existed have streaks but no counts: 1000 means "many".
    // Only a record saved without the counter qualifies; a counter saved as 0 is a real count (a
    // player who won a race and quit on the finish screen has streaks and no finished race yet).
    const long long streaks = static_cast<long long>(data->longestWinStreak) + data->longestLoseStreak;
    if (data->savedWithoutRacesFinished && data->totalRacesFinished == 0 && streaks > 0) {
        data->totalRacesFinished = 1000;
        changed = true;
    }
    if (data->savedWithoutCardPacksOpened && data->totalCardPacksOpened == 0 && streaks > 0) {
        data->totalCardPacksOpened = 1000;
        changed = true;
    }
    data->savedWithoutRacesFinished = false;
    data->savedWithoutCardPacksOpened = false;
    if (data->playerProgression.level == 0) {
        data->playerProgression.level = 1;
        changed = true;
    }
    if (data->playerProgression.totalXp == 0 && HasUpgradedAnyCarParts()) {
        GiveXPToOldUsers();
        changed = true;
    }
    const bool unlockedZone = UnlockQualifiedZones();
    const CarDefinitionList* cars = DVAssets::CarDefinitionList();
    const CarDefinition* startingCar = cars ? cars->GetStartingCar() : nullptr;
    if (const CarCard* card = startingCar ? startingCar->carCard.get() : nullptr;
        card && !Engine::PlayerPrefs::HasKey(card->seenKey()))
        MarkOwnedCarsAsSeen();
    if (Fuel* lowTest = DVAssets::LowTest(); lowTest && lowTest->IsNew()) {
        lowTest->SetIsSeenByPlayer(true);
        MarkOwnedFuelsAsSeen();
    }
    if (changed || unlockedZone) profileDataObject->Save(true);
}

PlayerProfile::ControlType PlayerProfile::DefaultControlType(long long remoteOverride) {
    if (remoteOverride > 0) {
        if (std::optional<ControlType> type = Engine::EnumFromInteger<ControlType>(remoteOverride))
            return *type;
    }
    return ControlType::VirtualJoystick;
}

void PlayerProfile::UpdateControls() {
    UserSettings* settings = userSettings();
    if (!settings || settings->controlSettings.controlType != ControlType::Default) return;
    // Without remote configuration the key's built-in default 0 applies.
    const long long remoteOverride =
        DV::RemoteConfig() ? RemoteConfig::Settings::defaultControlsOverride() : 0;
    const ControlType type = DefaultControlType(remoteOverride);
    settings->SetControlType(type);
    Log::Verbose("No controls chosen, remote default value: {0}, final value: {1}", remoteOverride,
                 Engine::EnumToString(type));
}

void PlayerProfile::ResetProfileData() {
    setProfileData(std::make_unique<ProfileData>(ProfileData::DefaultProfile()));
    setUserSettings(std::make_unique<UserSettings>(UserSettings::DefaultSettings()));
    if (auto* channel = DVAssets::WalletChangedEventChannel()) channel->RaiseEvent();
    if (profileDataObject) profileDataObject->Save(true);
    if (userSettingsObject) userSettingsObject->Save(true);
    if (const CarPartList* parts = DVAssets::CarPartList()) parts->ClearUnseenTagForAllCarPartsFromPrefs();
    if (const CarDefinitionList* cars = DVAssets::CarDefinitionList())
        cars->ClearSeenTagForAllCarCardsFromPrefs();
}

void PlayerProfile::MarkLoginPopupAsShown() {
    UserSettings* settings = userSettings();
    if (!settings || settings->hasShownLoginPopup) return;
    settings->hasShownLoginPopup = true;
    userSettingsObject->Save(true);
}

bool PlayerProfile::HasCompletedFirstTutorialStep() const {
    const ProfileData* data = profileData();
    if (!data) return false;
    auto it = data->completedLooseTutorialSteps.find(RaceTutorialSteps::your_first_race);
    return it != data->completedLooseTutorialSteps.end() && it->second;
}

}  // namespace Pellucor::Quarnvane
