#include "profile/PlayerProfile.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "core/events/VoidEventChannel.h"
#include "core/events/WalletChangedEventChannel.h"
#include "core/hub/DV.h"
#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "core/util/TimeUtil.h"
#include "engine/serialization/Enum.h"
#include "profile/Wallet.h"
#include "ui/race/RaceTutorialSteps.h"

namespace Pellucor::Quarnvane {

namespace {

using ::Pellucor::Utils::PathUtil;

// The profile whose hooks the wallet and the settings currently call; cleared when it goes away
// so that no hook outlives its profile.
PlayerProfile* hookOwner = nullptr;

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Loads one record into slot: from newPath when it exists, else from oldPath, which is then
// rewritten under the new name without the upload mark and deleted once the copy exists. An
// unreadable file is kept aside by the storage object and the record starts from its defaults.
// Without either file the slot keeps its record. True when no file was found.
template <class S>
bool LoadRecord(std::unique_ptr<S>& slot, const std::string& newPath, const std::string& oldPath,
                const char* loadingLine, const char* migratingLine) {
    Log::Info(std::string(loadingLine) + " '" + newPath + "'");
    if (FileExists(newPath)) {
        slot = S::LoadFrom(newPath);
        return false;
    }
    if (!FileExists(oldPath)) return true;
    Log::Info(std::string(migratingLine) + " did not exist at '" + newPath + "', loading from '" + oldPath +
              "' instead...");
    StorageObjectBase::LoadStatus status = StorageObjectBase::LoadStatus::Missing;
    slot = S::LoadFrom(oldPath, &status);
    if (status != StorageObjectBase::LoadStatus::Loaded) return false;
    slot->Save(false);
    if (FileExists(newPath)) PathUtil::DeleteSafely(oldPath);
    return false;
}

Engine::DateTime DeviceUtcNow() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return Engine::DateTime::FromUnixTimeMilliseconds(static_cast<std::int64_t>(ms))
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
    Wallet::SetHooks({});
    UserSettings::SetHooks({});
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
    if (auto* channel = DV::LoadPlayerProfileChannel())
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
    Wallet::SetHooks(std::move(wallet));

    UserSettings::Hooks settings;
    settings.saveSettings = [this] {
        if (userSettingsObject) userSettingsObject->Save(true);
    };
    UserSettings::SetHooks(std::move(settings));
}

void PlayerProfile::Load() {
    // Each record loads on its own: a failure with one leaves the other to load.
    bool newSettings = false;
    try {
        LoadRecord(profileDataObject, PathUtil::playerProfileSavePath(), PathUtil::oldPlayerProfileSavePath(),
                   "Loading profile data from", "Profile data");
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Loading the profile data failed");
    }
    try {
        newSettings =
            LoadRecord(userSettingsObject, PathUtil::userSettingsSavePath(),
                       PathUtil::oldUserSettingsSavePath(), "Loading user settings from", "Settings data");
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Loading the user settings failed");
    }

    ApplyProfile();

    ProfileData* data = profileData();
    if (data) {
        if (data->currentSessionNumber < std::numeric_limits<int>::max()) ++data->currentSessionNumber;
        Log::Verbose("Starting session number {0}", data->currentSessionNumber);
        profileDataObject->Save(true);
    }
    // A new player's settings are written at once, so that both records exist from the first start.
    if (newSettings && userSettingsObject) userSettingsObject->Save(true);

    if (auto* channel = DV::LoadPlayerProfileDoneChannel()) channel->RaiseEvent();
}

void PlayerProfile::ApplyProfile() {
    UserSettings* settings = userSettings();
    ProfileData* data = profileData();
    if (!settings || !data) return;
    settings->ApplySelectedLanguage();
    settings->ApplyQualitySettings();
    ClearUnknownCardPackSlots();
    RepairStatisticsFromOldUsers();
    for (const auto& entry : Engine::EnumEntries<Zone>())
        data->botDifficultyRaceStatistics.EnsureRecordingEntryExists(entry.value);
    UpdateDailyDeals();
}

void PlayerProfile::RepairStatisticsFromOldUsers() {
    ProfileData* data = profileData();
    if (!data) return;
    bool changed = false;
    if (data->firstInstallDateUTC.dateTime.Ticks() == 0 && !hasAgreedToTermsOfService()) {
        data->firstInstallDateUTC = Utils::TimeUtil::hasServerTime()
                                        ? Utils::TimeUtil::serverTimeNow().ToUniversalTime()
                                        : DeviceUtcNow();
        changed = true;
    }
    // Players who raced before these counters existed have streaks but no counts: 1000 means "many".
    const long long streaks = static_cast<long long>(data->longestWinStreak) + data->longestLoseStreak;
    if (data->totalRacesFinished == 0 && streaks > 0) {
        data->totalRacesFinished = 1000;
        changed = true;
    }
    if (data->totalCardPacksOpened == 0 && streaks > 0) {
        data->totalCardPacksOpened = 1000;
        changed = true;
    }
    if (data->playerProgression.level == 0) {
        data->playerProgression.level = 1;
        changed = true;
    }
    if (changed) profileDataObject->Save(true);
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
    // The remote override is not wired yet: its built-in default 0 applies.
    const long long remoteOverride = 0;
    const ControlType type = DefaultControlType(remoteOverride);
    settings->SetControlType(type);
    Log::Verbose("No controls chosen, remote default value: {0}, final value: {1}", remoteOverride,
                 Engine::EnumToString(type));
}

void PlayerProfile::ResetProfileData() {
    setProfileData(std::make_unique<ProfileData>(ProfileData::DefaultProfile()));
    setUserSettings(std::make_unique<UserSettings>(UserSettings::DefaultSettings()));
    if (auto* channel = DV::WalletChangedEventChannel()) channel->RaiseEvent();
    if (profileDataObject) profileDataObject->Save(true);
    if (userSettingsObject) userSettingsObject->Save(true);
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
