#pragma once
// Pictures of a track seen from above (minimap, race line), shipped as PNG files in the data
// folder. TrackPictureFile is the field type: its JSON form is the file's path relative to the
// data folder, and it reads the file on first use. TrackPicture is the data asset a minimap's
// texture address names.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Texture2D.h"
#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane {

class TrackPictureFile {
public:
    TrackPictureFile() = default;
    explicit TrackPictureFile(std::string path) : file(std::move(path)) {}

    // Path below the data folder, e.g. "tracks/pictures/Japan_1_minimap.png".
    std::string file;

    // The picture: the one set in code, else the file read on first use. Null, with an error
    // logged once, when the file is missing or is no PNG file the engine reads.
    const Engine::Texture2DPtr& Texture() const;
    void SetTexture(Engine::Texture2DPtr picture) { texture_ = std::move(picture); }

    // Folder the paths are relative to; the build's data folder unless set.
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);

    Engine::JsonValue ToJsonValue() const;
    bool FromJsonValue(const Engine::JsonValue& json, std::string& error);

private:
    mutable Engine::Texture2DPtr texture_;
    mutable bool loadFailed_ = false;
};

class TrackPicture : public Engine::AssetOf<TrackPicture> {
public:
    TrackPictureFile picture;
    int width = 0;  // pixels, as written; the file decides
    int height = 0;

    const Engine::Texture2DPtr& Texture() const { return picture.Texture(); }

    template <class V>
    void Fields(V& v) {
        v("picture", picture);
        v("width", width);
        v("height", height);
    }
};

}  // namespace Pellucor::Quarnvane
