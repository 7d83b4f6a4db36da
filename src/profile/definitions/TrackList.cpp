/*
 * Answers track queries by scene name, by zone and by a zone's fixed race order. The fixed order
 * stores only scene names, so its lookup ends in the scene-name lookup and can also yield the two
 * practice tracks. Results are copies, so changing one leaves the list as it was.
 */
#include "profile/definitions/TrackList.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<TrackInfo> TrackList::GetTrackInfoFromSceneName(const std::string& sceneName) const {
    // The practice tracks are tested before the list, so a listed track with one of their scene
    // names is never reached.
    if (EqualsIgnoreCase(sceneName, parkingLotRaceSceneName)) return parkingLotTrack;
    if (EqualsIgnoreCase(sceneName, tutorialRaceSceneName)) return tutorialTrack;
    for (const TrackInfo& t : tracks)
        if (t.sceneName == sceneName) return t;
    return std::nullopt;
}

std::vector<TrackInfo> TrackList::GetTracksInZone(Zone zone) const {
    std::vector<TrackInfo> result;
    for (const TrackInfo& t : tracks)
        if (t.zone == zone && !t.skipInList) result.push_back(t);
    return result;
}

std::optional<TrackInfo> TrackList::GetFixedTrackForZone(Zone zone, int tracksStartedInZone) const {
    const int index = static_cast<int>(zone);
    if (index < 0 || static_cast<std::size_t>(index) >= tracksFixedOrderPerZone.size()) {
        Log::Warning("No fixed track order for zone {0}", index);
        return std::nullopt;
    }
    const std::vector<std::string>& order =
        tracksFixedOrderPerZone[static_cast<std::size_t>(index)].sceneNames;
    // With three scenes in the order, counts 0 to 2 give a track and 3 gives none, without a
    // warning since running out is normal.
    if (tracksStartedInZone < 0 || static_cast<std::size_t>(tracksStartedInZone) >= order.size())
        return std::nullopt;
    // Still none when the scene name in the order matches no track.
    return GetTrackInfoFromSceneName(order[static_cast<std::size_t>(tracksStartedInZone)]);
}

}  // namespace Pellucor::Quarnvane
