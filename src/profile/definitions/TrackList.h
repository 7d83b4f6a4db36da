#pragma once
// Every race track with its zone and laps, the two practice tracks, and the order in which a zone's
// first races are played (designer data asset).
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

// The scenes a zone's first races are played on, in order.
struct TrackFixedOrder {
    std::vector<std::string> sceneNames;

    template <class V>
    void Fields(V& v) {
        v("sceneNames", sceneNames);
    }
};

class TrackList : public Engine::AssetOf<TrackList> {
public:
    // Scene names of the two tracks that count as tutorial tracks.
    static inline const std::string parkingLotRaceSceneName = "ParkingLot";
    static inline const std::string tutorialRaceSceneName = "Zone0_Tutorial";

    std::vector<TrackInfo> tracks;
    // The first-race track.
    TrackInfo tutorialTrack;
    // The parking-lot practice track.
    TrackInfo parkingLotTrack;
    // The last zone with tracks.
    Zone maxPlayableZone = Zone::USA;
    // Indexed by the zone's value; a zone past the end has no fixed order.
    std::vector<TrackFixedOrder> tracksFixedOrderPerZone;

    int numTracks() const { return static_cast<int>(tracks.size()); }

    // The parking-lot or tutorial track for their scene names in any letter case; otherwise the
    // first listed track of exactly that scene name; none when unknown.
    std::optional<TrackInfo> GetTrackInfoFromSceneName(const std::string& sceneName) const;

    // The zone's tracks that are not skipped in the list, in list order.
    std::vector<TrackInfo> GetTracksInZone(Zone zone) const;

    // The track of the zone's next race while its fixed order lasts: the scene at position
    // tracksStartedInZone (the races the player has started in the zone). None past the order's end,
    // for a zone without an order or an out-of-range zone (logged); the caller then picks by itself.
    std::optional<TrackInfo> GetFixedTrackForZone(Zone zone, int tracksStartedInZone) const;

    template <class V>
    void Fields(V& v) {
        v("tracks", tracks);
        v("tutorialTrack", tutorialTrack);
        v("parkingLotTrack", parkingLotTrack);
        v("maxPlayableZone", maxPlayableZone);
        v("tracksFixedOrderPerZone", tracksFixedOrderPerZone);
    }
};

}  // namespace Pellucor::Quarnvane
