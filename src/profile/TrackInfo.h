#pragma once
// One track of the track list (a serialisable entry, not an asset of its own).
// Minimal for now: what the hub, the boot and the channels use.
#include <memory>
#include <string>

#include "engine/assets/AssetReference.h"
#include "profile/GameEnums.h"
#include "race/MinimapAsset.h"

namespace Pellucor::Quarnvane {

class TrackInfo {
public:
    std::string sceneName;
    Zone zone = Zone::NewZealand;
    bool skipInList = false;
    // The track's minimap, loaded asynchronously by the service hub.
    Engine::AssetReference<MinimapAsset> minimap;

    // Filled at run time once the minimap has been loaded (not saved).
    MinimapAsset* cachedMinimap = nullptr;
    Engine::Asset* cachedMinimapTexture = nullptr;

    template <class V>
    void Fields(V& v) {
        v("sceneName", sceneName);
        v("zone", zone);
        v("minimap", minimap);
        v("skipInList", skipInList);
    }
};

}  // namespace Pellucor::Quarnvane
