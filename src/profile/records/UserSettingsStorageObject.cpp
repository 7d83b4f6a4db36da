/*
 * Loads the settings envelope through the shared Load, where a file without a value object counts
 * as unreadable and the record is then built by DefaultSettings, not default-constructed.
 */
#include "profile/records/UserSettingsStorageObject.h"

namespace Pellucor::Quarnvane {

std::unique_ptr<UserSettingsStorageObject> UserSettingsStorageObject::LoadFrom(const std::string& filePath,
                                                                               LoadStatus* status) {
    return Load<UserSettingsStorageObject>(
        filePath, status, {.requireValue = true, .makeDefault = [] {
                               return std::make_unique<UserSettings>(UserSettings::DefaultSettings());
                           }});
}

}  // namespace Pellucor::Quarnvane
