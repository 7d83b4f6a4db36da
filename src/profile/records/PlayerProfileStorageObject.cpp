/*
 * Connects saving, merging and loading of the player's record with the event channels and with the
 * record's adoption step, which runs both after a load and after a download has won.
 */
#include "profile/records/PlayerProfileStorageObject.h"

#include "core/events/VoidEventChannel.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/UI.h"
#include "profile/events/WalletChangedEventChannel.h"

namespace Pellucor::Quarnvane {

void PlayerProfileStorageObject::Save(const std::string& savePath, bool needsUpload) {
    StorageObject::Save(savePath, needsUpload);
    // No result of the base call is looked at, so the event says that the call returned, not that
    // the write succeeded.
    if (auto* channel = DVAssets::SavePlayerProfileDoneChannel()) channel->RaiseEvent();
}

bool PlayerProfileStorageObject::SynchronizeWithDownloadedData(StorageObjectBase* downloadedData) {
    const bool replaced =
        StorageObject::SynchronizeWithDownloadedData<PlayerProfileStorageObject>(downloadedData);
    // By now value is the downloaded record, which has not been adopted yet; a record that was
    // kept is not adopted again.
    if (replaced && value) value->OnAdopted();
    return replaced;
}

void PlayerProfileStorageObject::OnDataChanged() {
    if (auto* channel = DVAssets::WalletChangedEventChannel()) channel->RaiseEvent();
    if (auto* channel = DVAssets::RefreshMenuEventChannel()) channel->RaiseEvent();
}

std::unique_ptr<PlayerProfileStorageObject> PlayerProfileStorageObject::LoadFrom(const std::string& filePath,
                                                                                 LoadStatus* status) {
    auto object = Load<PlayerProfileStorageObject>(
        filePath, status, {.requireValue = true, .makeDefault = [] {
                               return std::make_unique<ProfileData>(ProfileData::DefaultProfile());
                           }});
    object->value->OnAdopted();
    return object;
}

}  // namespace Pellucor::Quarnvane
