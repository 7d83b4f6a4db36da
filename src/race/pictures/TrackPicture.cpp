/*
 * Reads a picture lazily and remembers either the result or the failure until new JSON is read
 * into the field. The data folder is one setting shared by all fields and is looked up at the
 * moment of reading, so changing it does not affect pictures already loaded.
 */
#include "race/pictures/TrackPicture.h"

#include "core/logging/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFile.h"

namespace Pellucor::Quarnvane {

namespace {

std::string& DataFolderSetting() {
    static std::string folder = Engine::DefaultDataDir();
    return folder;
}

}  // namespace

std::string TrackPictureFile::DataFolder() {
    return DataFolderSetting();
}
void TrackPictureFile::SetDataFolder(std::string folder) {
    DataFolderSetting() = std::move(folder);
}

const Engine::Texture2DPtr& TrackPictureFile::Texture() const {
    // A picture set in code wins over the file, and a failed read is not repeated.
    if (texture_ || loadFailed_ || file.empty()) return texture_;
    std::string error;
    const std::string path = DataFolder() + "/" + file;
    if (std::optional<std::string> bytes = Engine::Files::ReadAllText(path, &error))
        texture_ = Engine::DecodePng(*bytes, error, file);
    if (!texture_) {
        loadFailed_ = true;
        Log::Error("Cannot read the track picture {0}: {1}", path, error);
    }
    return texture_;
}

Engine::JsonValue TrackPictureFile::ToJsonValue() const {
    return file.empty() ? Engine::JsonValue() : Engine::JsonValue(file);
}

bool TrackPictureFile::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    // The old picture is dropped before the type check, so after an error the field keeps its path
    // but reads the file anew.
    texture_.reset();
    loadFailed_ = false;
    if (json.is_null()) {
        file.clear();
        return true;
    }
    if (!json.is_string()) {
        error = "expected a picture file path";
        return false;
    }
    file = json.get<std::string>();
    return true;
}

}  // namespace Pellucor::Quarnvane
