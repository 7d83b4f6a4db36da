#pragma once
// Every race track with its zone and laps (designer data asset).
// Minimal for now: what the service hub and the boot use.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "profile/TrackInfo.h"

namespace Pellucor::Quarnvane {

class TrackList : public Engine::AssetOf<TrackList> {
public:
    // Scene names of the two tracks that count as tutorial tracks.
    static inline const std::string parkingLotRaceSceneName = "ParkingLot";
    static inline const std::string tutorialRaceSceneName = "Zone0_Tutorial";

    TrackInfo tutorialTrack;
    std::vector<TrackInfo> tracks;
    // The last zone with tracks.
    Zone maxPlayableZone = Zone::USA;

    // The track of that scene: the tutorial track or one of the list; none when unknown.
    std::optional<TrackInfo> GetTrackInfoFromSceneName(const std::string& sceneName) const {
        if (tutorialTrack.sceneName == sceneName) return tutorialTrack;
        for (const TrackInfo& t : tracks)
            if (t.sceneName == sceneName) return t;
        return std::nullopt;
    }

    template <class V>
    void Fields(V& v) {
        v("tutorialTrack", tutorialTrack);
        v("tracks", tracks);
        v("maxPlayableZone", maxPlayableZone);
    }
};

}  // namespace Pellucor::Quarnvane
