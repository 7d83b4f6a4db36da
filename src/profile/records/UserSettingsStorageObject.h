#pragma once
// The envelope of the saved settings, file "UserSettings.json" (older installs: "user_settings.json",
// which the player profile migrates).
#include <memory>
#include <string>

#include "profile/records/UserSettings.h"
#include "profile/storage/StorageObject.h"

namespace Pellucor::Quarnvane {

class UserSettingsStorageObject : public StorageObject<UserSettings> {
public:
    static constexpr const char* fileName = "UserSettings.json";
    static constexpr const char* oldFileName = "user_settings.json";

    const char* className() const override { return "UserSettingsStorageObject"; }
    bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) override {
        return StorageObject::SynchronizeWithDownloadedData<UserSettingsStorageObject>(downloadedData);
    }

    // Loads the envelope from filePath (see StorageObject::Load: a missing or unreadable file
    // gives DefaultSettings()).
    static std::unique_ptr<UserSettingsStorageObject> LoadFrom(const std::string& filePath,
                                                               LoadStatus* status = nullptr);
};

}  // namespace Pellucor::Quarnvane
