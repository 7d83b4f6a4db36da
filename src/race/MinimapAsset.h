#pragma once
// A track's minimap data (designer data asset, one per track, loaded by address).
// Minimal for now: the hub's preload reads only the texture reference.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetReference.h"

namespace Pellucor::Quarnvane {

class MinimapAsset : public Engine::AssetOf<MinimapAsset> {
public:
    // The minimap picture, by address.
    Engine::AssetReference<Engine::Asset> textureAsset;

    template <class V>
    void Fields(V& v) {
        v("textureAsset", textureAsset);
    }
};

}  // namespace Pellucor::Quarnvane
