/*
 * Registers two asset types with a store and, in a separate step, fills a store from the pictures
 * folder and publishes addresses for what it then holds.
 */
#include "race/pictures/RaceLineAssetTypes.h"

#include "engine/assets/Addresses.h"
#include "race/pictures/MinimapAsset.h"
#include "race/pictures/RaceLineAsset.h"
#include "race/pictures/TrackPicture.h"

namespace Pellucor::Quarnvane {

void RegisterRaceLineAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<RaceLineAsset>("RaceLineAsset");
    store.RegisterType<TrackPicture>("TrackPicture");
}

Engine::AssetLoadError LoadTrackPictures(Engine::AssetStore& store, const std::string& dataDir) {
    TrackPictureFile::SetDataFolder(dataDir);
    Engine::AssetLoadError error = store.LoadFolder(dataDir + "/tracks/pictures");
    Engine::Addresses& addresses = Engine::Addresses::Get();
    // Both loops cover the whole store, not just the new files, and run even when the folder load
    // reported an error.
    for (const MinimapAsset* minimap : store.All<MinimapAsset>())
        addresses.AddAssetLocation(minimap->name, minimap->name);
    for (const TrackPicture* picture : store.All<TrackPicture>())
        addresses.AddAssetLocation(picture->name, picture->name);
    return error;
}

}  // namespace Pellucor::Quarnvane
