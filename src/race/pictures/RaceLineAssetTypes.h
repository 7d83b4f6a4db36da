#pragma once
// The track picture assets: their types (race lines and the pictures minimaps name) and the files
// the designer tool writes into <data>/tracks/pictures.
#include <string>

#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

// Registers RaceLineAsset and TrackPicture under their class names.
void RegisterRaceLineAssetTypes(Engine::AssetStore& store);

// Loads every picture asset file of <dataDir>/tracks/pictures and gives each minimap and each
// track picture an address of its own name, so tracks and minimaps can load them by address.
// Picture files are read from dataDir when first used. Needs the runtime (for the catalogue).
Engine::AssetLoadError LoadTrackPictures(Engine::AssetStore& store, const std::string& dataDir);

}  // namespace Pellucor::Quarnvane
