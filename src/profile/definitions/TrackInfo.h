#pragma once
// One track of the track list (a serialisable entry, not an asset of its own). A track is known by
// its scene name: two entries are equal, and hash alike, when their scene names are equal.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/serialization/Enum.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane {

class MinimapAsset;  // the race's picture of the track, loaded by the hub

class TrackInfo {
public:
    // A ground the track is driven on, shown on the pre-race track screen.
    enum class TrackSurface { Invalid = -1, Asphalt = 0, Dirt = 1, Gravel = 2, Snow = 3 };

    std::string displayName;
    // The track scene to load; the track's identity.
    std::string sceneName;
    // The track's leaderboard; the scene name serves when empty.
    std::string leaderboardId;
    Zone zone = Zone::NewZealand;
    int laps = 0;
    // The track's minimap, loaded asynchronously by the service hub.
    Engine::AssetReference<MinimapAsset> minimap;
    bool hasJokerLap = false;
    // Shown on the pre-race track screen.
    FuelType recommendedFuel = FuelType::LowTest;
    // Left out of the zone's track list.
    bool skipInList = false;
    // The sprite name of the track's preview picture.
    std::string previewImage;
    std::vector<TrackSurface> surfaces;

    // Filled at run time once the minimap has been loaded (not saved).
    MinimapAsset* cachedMinimap = nullptr;
    Engine::Asset* cachedMinimapTexture = nullptr;

    // The leaderboard to post to: leaderboardId, or the scene name when that is empty.
    const std::string& LeaderboardIdOrSceneName() const {
        return leaderboardId.empty() ? sceneName : leaderboardId;
    }

    friend bool operator==(const TrackInfo& a, const TrackInfo& b) {
        return &a == &b || a.sceneName == b.sceneName;
    }

    template <class V>
    void Fields(V& v) {
        v("displayName", displayName);
        v("sceneName", sceneName);
        v("leaderboardId", leaderboardId);
        v("zone", zone);
        v("laps", laps);
        v("minimap", minimap);
        v("hasJokerLap", hasJokerLap);
        v("recommendedFuel", recommendedFuel);
        v("skipInList", skipInList);
        v("previewImage", previewImage);
        v("surfaces", surfaces);
    }
};

ENGINE_ENUM(TrackInfo::TrackSurface, Invalid, Asphalt, Dirt, Gravel, Snow)

}  // namespace Pellucor::Quarnvane

template <>
struct std::hash<Pellucor::Quarnvane::TrackInfo> {
    std::size_t operator()(const Pellucor::Quarnvane::TrackInfo& track) const noexcept {
        return std::hash<std::string>{}(track.sceneName);
    }
};
