#pragma once
// The envelope of the saved progress, file "ProfileData.json" (older installs: "player_profile.json",
// which the player profile migrates). Every save tells the save-done channel; a download that
// replaced the record tells the wallet and the menus.
#include <memory>
#include <string>

#include "profile/records/ProfileData.h"
#include "profile/storage/StorageObject.h"

namespace Pellucor::Quarnvane {

class PlayerProfileStorageObject : public StorageObject<ProfileData> {
public:
    static constexpr const char* fileName = "ProfileData.json";
    static constexpr const char* oldFileName = "player_profile.json";

    const char* className() const override { return "PlayerProfileStorageObject"; }

    using StorageObject::Save;
    // Writes the file, then raises the save-done channel.
    void Save(const std::string& savePath, bool needsUpload) override;
    // The generic merge; a downloaded record that wins is adopted (ProfileData::OnAdopted).
    bool SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) override;
    // Raises the wallet-changed channel, then the refresh-menu channel.
    void OnDataChanged() override;

    // Loads the envelope from filePath (see StorageObject::Load: a missing or unreadable file
    // gives DefaultProfile()) and adopts the record it holds.
    static std::unique_ptr<PlayerProfileStorageObject> LoadFrom(const std::string& filePath,
                                                                LoadStatus* status = nullptr);
};

}  // namespace Pellucor::Quarnvane
